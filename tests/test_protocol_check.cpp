// The parameter matrix, the completeness rule and its messages, the decision
// of the check and save, and the write of one save into a real survey row.
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "protocol/ErhebungPruefen.h"
#include "protocol/Erhebungszeile.h"
#include "protocol/ParameterMatrix.h"
#include "tests/fixtures/TestFixture.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QtTest>
#include <sqlite3.h>

namespace {

// Index is the matrix row: entry 0 is row 0, entry 4 ("Schlamm") row 4, entry 11 row 11. The
// expected lists of missing rows are spelled out with these same texts, so an entry moved or
// reworded here breaks them.
const QStringList DeutscheZeilen{"Witterung", "Pflanzenbewuchs", "Heterotropher Bewuchs (*)", "Eisensulfid (*)",
                                 "Schlamm", "Schaum", QString::fromUtf8("Trübung"), QString::fromUtf8("Verfärbung"),
                                 "Geruch", "Kolmation", "Feststoffe", QString::fromUtf8("Strömung (Zusatz zu *)")};
// Same row order as the German list, so "Boues" stands at index 4 like "Schlamm". The asterisks
// belong to the captions and must come out unchanged in the message.
const QStringList FranzZeilen{QString::fromUtf8("Conditions météo"), QString::fromUtf8("Végétation"),
                              QString::fromUtf8("Organismes hétérotrophes *"), "Sulfure de fer *", "Boues", "Mousse",
                              QString::fromUtf8("Turbidité"), "Coloration", "Odeur", "Colmatage",
                              QString::fromUtf8("Déchets solides"), "* Courant"};

// A matrix as a complete survey leaves it: every row chosen (2,1 level 1,
// origin 0), the captions of the language.
ParameterMatrix vollstaendig(const QStringList& zeilen = DeutscheZeilen)
{
    // Returns a matrix by value, so each test can change its copy freely. None of its cells holds
    // -1 or 99, which is what makes every row count as complete.
    ParameterMatrix m;
    // Sets the value cells to 0 first, so that cells not assigned below, such as (0,2) or (11,3),
    // hold a number rather than nothing.
    m.WerteLeeren();
    for (int z = 0; z < 12; ++z)
        m(z, 0) = zeilen[z];
    // writeRefusedLeavesRow relies on this 3: it expects to read it back as WitterungID once the
    // save has gone through.
    m(0, 1) = 3;
    m(1, 1) = 1, m(1, 2) = 2, m(1, 3) = 3;
    for (int z = 2; z <= 10; ++z)
        m(z, 1) = 1, m(z, 2) = 0;
    m(7, 3) = 0;
    m(11, 1) = 2;
    return m;
}

// Cells to set, as "row,column=value;..." ("n" = no value).
ParameterMatrix mit(const QString& zellen, const QStringList& zeilen = DeutscheZeilen)
{
    // Starts from the complete matrix, so only the cells named in the text differ from it.
    // "4,1=-1;4,2=-1" splits into two parts; the first gives "4,1" and "-1", then row 4 and column
    // 1, and m(4,1) becomes -1.
    ParameterMatrix m = vollstaendig(zeilen);
    // Empty parts are skipped, so "" yields the unchanged complete matrix and a trailing semicolon
    // does no harm. Each remaining part must contain one "=" and one comma, because the pieces are
    // indexed without a check.
    for (const QString& teil : zellen.split(';', Qt::SkipEmptyParts)) {
        const QStringList zw = teil.split('=');
        const QStringList rc = zw[0].split(',');
        // "n" stores an empty QVariant, which the rule treats differently from -1: a cell without
        // value is not missing. Other text goes through toInt, so a typing slip would silently
        // become 0.
        m(rc[0].toInt(), rc[1].toInt()) = zw[1] == "n" ? QVariant() : QVariant(zw[1].toInt());
    }
    return m;
}

// The messages are compared character by character, so the expected texts need this two-character
// line break and not a bare "\n".
const QString CrLf = "\r\n";

// A small window that gives the save real bound controls to work on. The tests reach it through
// instance(), bind a control to a data source and hand that control to ErhebungZeileSchreiben;
// cleanup unloads it again.
class Fenster : public SingleForm<Fenster> {
public:
    Fenster() : SingleForm<Fenster>("frmFenster")
    {
        chk = new CheckBox(this, this, "chkHetBewBem_sL");
        txt = new TextBox(this, this, "txtHbBem");
    }
    CheckBox* chk;
    TextBox* txt;
};

// One survey in a fresh database, the data source the save writes through
// and the one the window's remark controls are bound to.
struct EineErhebung {
    // Declared before the data sources on purpose: members are built in this order and destroyed
    // in reverse, so the database outlives both sources that read from it.
    Fixture fx;
    int id = 0;
    DataSource ds{"datErhebung"};
    DataSource gebunden{"datErhebung"};
    EineErhebung()
    {
        // The rows depend on each other: the site needs the key of its water body, the survey
        // those of its site and worker. The survey's key is kept for the checks that read the row
        // back.
        const int us = fx.addSite(fx.addGewaesser("Thur", 0, 17, "SG-1"), "1", "Wil");
        id = fx.addSurvey(us, QDate(2020, 6, 15), fx.addWorker("Anna", "Muster"));
        // Both sources get the same file and query but hold their own copy of the row. The query
        // needs no WHERE because this database contains just the one survey.
        for (DataSource* d : {&ds, &gebunden}) {
            d->SetDatabaseName(fx.dbPath());
            d->SetRecordSource("SELECT * FROM tblErhebung");
            d->Refresh();
        }
    }
};

} // namespace

// Qt Test calls the private slots in turn; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The tests climb from single matrix cells to the
// list of missing rows, then to the decision with a recorded write, and last to real writes into
// SQLite. The language is the global gSprache, so tests that compare message texts set it
// themselves before calling anything.
class TestProtocolCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void edited_data();
    void edited();
    void subscriptRange();
    void clearingKeepsCaptions();
    void missingList_data();
    void missingList();
    void completeMessage();
    void decisionTable_data();
    void decisionTable();
    void failedWriteKeepsSheet();
    void writeRow();
    void textsLiterally_data();
    void textsLiterally();
    void writeRefusedLeavesRow_data();
    void writeRefusedLeavesRow();
};

// Qt Test runs this after every test and after every data row, also when a check has failed and
// the test function returned early.
void TestProtocolCheck::cleanup()
{
    // Without the unload, a window from one data row would still be loaded, with its old binding,
    // when the next row asks for Fenster::instance().
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
}

// Two numbers count as not edited, -1 and 99; everything else does, including 0, an empty value
// and the out-of-range level 7. Some rows carry the same numbers as 64-bit or 16-bit integers,
// because the comparison must go by number and not by the variant's type.
void TestProtocolCheck::edited_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<bool>("edited");
    QTest::newRow("missing") << QVariant(-1) << false;
    QTest::newRow("no data") << QVariant(99) << false;
    QTest::newRow("not set") << QVariant(0) << true;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("2 as loaded") << QVariant(qint64(2)) << true;
    QTest::newRow("3") << QVariant(3) << true;
    QTest::newRow("-1 as loaded") << QVariant(qint64(-1)) << false;
    QTest::newRow("99 as 16-bit") << QVariant::fromValue<qint16>(99) << false;
    QTest::newRow("no value") << QVariant() << true;
    QTest::newRow("level above 3") << QVariant(7) << true;
}

void TestProtocolCheck::edited()
{
    QFETCH(QVariant, wert);
    QFETCH(bool, edited);
    // Only cell (4,1) is set, so the check below also shows that the untouched rows of a new
    // matrix are not reported as incomplete.
    ParameterMatrix m;
    m.Setzen(4, 1, wert);
    QCOMPARE(m.Edited(4, 1), edited);
    // A missing cell makes its row incomplete; nothing else does.
    const bool fehlt = !edited && wert.toInt() == -1;
    // For 99, edited is false but the number is not -1, so fehlt is false and the list must be
    // empty. For -1 it must name row 4, whether the value came as int or as qint64.
    QCOMPARE(m.UnvollstaendigeZeilen(), fehlt ? QList<int>{4} : QList<int>{});
}

void TestProtocolCheck::subscriptRange()
{
    ParameterMatrix m;
    // Valid rows are 0 to 11 and valid columns 0 to 3. Each pair breaks one limit by a single
    // step: row 12, row -1, column 4, column -1.
    for (auto [z, s] : {std::pair{12, 1}, std::pair{-1, 1}, std::pair{0, 4}, std::pair{3, -1}}) {
        try {
            m.Setzen(z, s, 1);
            // Reached only if Setzen returned normally. QFAIL records the failure and leaves the
            // test function, so it is not caught by the handler below.
            QFAIL("no error");
        } catch (const ToolkitError& e) {
            QCOMPARE(e.number(), 9);
        }
        // Reading has to refuse the same subscripts as writing, otherwise a wrong row number would
        // go unnoticed in Edited.
        QVERIFY_THROWS_EXCEPTION(ToolkitError, m.Edited(z, s));
    }
    // The last valid cell, with a 5 to show that Setzen stores a number as given and does not
    // clamp it to the levels in use.
    m.Setzen(11, 3, 5);
    QCOMPARE(m(11, 3).toInt(), 5);
}

void TestProtocolCheck::clearingKeepsCaptions()
{
    // One missing cell, one without data and one without a value, so that the clearing has to
    // replace each kind and not just numbers.
    ParameterMatrix m = mit("3,1=-1;7,3=99;0,1=n");
    m.WerteLeeren();
    for (int z = 0; z < 12; ++z) {
        // Column 0 carries the caption, not a value, which is why the inner loop starts at 1. Were
        // it cleared too, the next list of missing rows would have no names in it.
        QCOMPARE(m.Beschriftung(z), DeutscheZeilen[z]);
        for (int s = 1; s < 4; ++s)
            QVERIFY(m.Haelt(z, s, 0));
    }
    // A cleared cell holds 0, and 0 is not missing, so a freshly cleared matrix counts as
    // complete.
    QVERIFY(m.UnvollstaendigeZeilen().isEmpty());
}

void TestProtocolCheck::missingList_data()
{
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QString>("zellen");
    QTest::addColumn<QStringList>("genannt");

    QTest::newRow("complete") << "de" << "" << QStringList{};
    QTest::newRow("weather only") << "de" << "0,1=-1" << QStringList{"Witterung"};
    QTest::newRow("weather only, French") << "fr" << "0,1=-1" << QStringList{QString::fromUtf8("Conditions météo")};
    // Both cells of row 4 are -1, yet the list names rows and not cells, so "Schlamm" appears once
    // and the count is 1.
    QTest::newRow("level and origin missing: once") << "de" << "4,1=-1;4,2=-1" << QStringList{"Schlamm"};
    QTest::newRow("algae and mosses missing: once") << "de" << "1,1=-1;1,2=-1" << QStringList{"Pflanzenbewuchs"};
    // The cells are set for rows 11, 7, 0 and 2 in that order; the list must come back as 0, 2, 7,
    // 11.
    QTest::newRow("row order, not edit order")
        << "de" << "11,1=-1;7,3=-1;0,1=-1;2,2=-1"
        << QStringList{"Witterung", "Heterotropher Bewuchs (*)", QString::fromUtf8("Verfärbung"),
                       QString::fromUtf8("Strömung (Zusatz zu *)")};
    QTest::newRow("no data never named") << "de" << "5,1=99;5,2=99;1,1=99;1,2=99;1,3=99" << QStringList{};
    QTest::newRow("level 1 origin 0 complete") << "de" << "6,1=1;6,2=0" << QStringList{};
    QTest::newRow("level 2 origin missing") << "de" << "6,1=2;6,2=-1" << QStringList{QString::fromUtf8("Trübung")};
    // These cells hold 0 because nothing on the sheet fills them. If they were treated as
    // unanswered, rows 2 and 11 could never become complete.
    QTest::newRow("cells no control writes") << "de" << "2,3=0;11,2=0;11,3=0" << QStringList{};
    QTest::newRow("a cell without value never missing") << "de" << "9,1=n;9,2=n" << QStringList{};
    QTest::newRow("current missing beside starred rows marked")
        << "fr" << "2,1=99;2,2=99;3,1=99;3,2=99;11,1=-1" << QStringList{"* Courant"};
}

void TestProtocolCheck::missingList()
{
    QFETCH(QString, sprache);
    QFETCH(QString, zellen);
    QFETCH(QStringList, genannt);
    // The heading follows gSprache while the row names come from the matrix, so both have to be
    // set to the same language or the text would be mixed.
    gSprache = sprache;
    const ParameterMatrix m = mit(zellen, sprache == "de" ? DeutscheZeilen : FranzZeilen);
    // Starts at a count that no result can have, so the comparison below fails if the function
    // leaves it untouched.
    int anzahl = -1;
    const QString text = FehlendeWerteText(m, &anzahl);
    QString erwartet = sprache == "de" ? QString::fromUtf8("Angaben unvollständig bei:") : QString::fromUtf8("Entrées incomplètes :");
    // The heading ends with one line break and each row adds another plus a tab. For "Schlamm"
    // alone this gives the heading, an empty line, then the indented name; for a complete matrix
    // just the heading and its break remain.
    erwartet += CrLf;
    for (const QString& g : genannt)
        erwartet += CrLf + "\t" + g;
    QCOMPARE(text, erwartet);
    QCOMPARE(anzahl, int(genannt.size()));
}

void TestProtocolCheck::completeMessage()
{
    gSprache = "de";
    QCOMPARE(VollstaendigText("7 - Wil"),
             QString::fromUtf8("Die Eingaben für Untersuchungsstelle \r\n\r\n7 - Wil\r\n\r\nsind bereits vollständig.\r\n\r\n"
                               "Sperren-Taste klicken, um unbeabsichtigte\r\nÄnderungen zu vermeiden"));
    // The French text is not a line-by-line translation: it has a blank before some line breaks
    // and ends with one, so it is compared in full as well.
    gSprache = "fr";
    QCOMPARE(VollstaendigText("7 - Wil"),
             QString::fromUtf8("Les entrées pour le relevé \r\n\r\n7 - Wil\r\n\r\nsont déjà complètes.\r\n\r\n"
                               "Cliquez sur l'icône cadenas \r\npour protéger les données !\r\n"));
}

// Each row gives the situation and then the four things to observe: message, status written,
// return value and, where a question is asked, the answer. The 12 locked rows and 13 for each of
// the statuses 1 and 2 make 38 rows.
void TestProtocolCheck::decisionTable_data()
{
    QTest::addColumn<QString>("anlass");      // activation, lock or leaving
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("luecken");        // some row incomplete
    QTest::addColumn<bool>("neu");
    QTest::addColumn<int>("antwort");         // to a question
    QTest::addColumn<QString>("meldung");     // none, incomplete, complete, question
    QTest::addColumn<int>("geschrieben");     // status written, 0 = nothing
    QTest::addColumn<bool>("weiter");

    // Status 3 ends the check at once: no message, nothing written, and the user may go on,
    // whatever the occasion, the gaps or the new flag say.
    for (const QString anlass : {"activation", "lock", "leaving"}) {
        for (bool luecken : {false, true})
            for (bool neu : {false, true})
                QTest::addRow("%s, locked, %s%s", qPrintable(anlass), luecken ? "gaps" : "complete", neu ? ", new" : "")
                    << anlass << 3 << luecken << neu << int(vbYes) << "none" << 0 << true;
    }
    // Statuses 1 and 2 must lead to identical results, so a survey stored as complete falls back
    // to 1 when it is locked or left with gaps.
    for (int status : {1, 2}) {
        const QByteArray s = QByteArray::number(status);
        QTest::addRow("activation, %s, complete", s.data()) << "activation" << status << false << false << 0 << "complete" << 0 << true;
        QTest::addRow("activation, %s, complete, new", s.data()) << "activation" << status << false << true << 0 << "complete" << 0 << true;
        // The one case without a question that holds the user back. Nothing is written, so the
        // stored status stays as it was.
        QTest::addRow("activation, %s, gaps", s.data()) << "activation" << status << true << false << 0 << "incomplete" << 0 << false;
        // A new survey naturally has gaps, so activation does not report them; it writes status 1
        // and lets the user go on.
        QTest::addRow("activation, %s, gaps, new", s.data()) << "activation" << status << true << true << 0 << "none" << 1 << true;
        QTest::addRow("lock, %s, complete", s.data()) << "lock" << status << false << false << 0 << "none" << 2 << true;
        QTest::addRow("lock, %s, complete, new", s.data()) << "lock" << status << false << true << 0 << "none" << 2 << true;
        // Locking with gaps shows the list but does not stop: status 1 is written and the result
        // is true, unlike activation with the same gaps.
        QTest::addRow("lock, %s, gaps", s.data()) << "lock" << status << true << false << 0 << "incomplete" << 1 << true;
        QTest::addRow("lock, %s, gaps, new", s.data()) << "lock" << status << true << true << 0 << "none" << 1 << true;
        QTest::addRow("leaving, %s, complete", s.data()) << "leaving" << status << false << false << 0 << "none" << 2 << true;
        QTest::addRow("leaving, %s, complete, new", s.data()) << "leaving" << status << false << true << 0 << "none" << 2 << true;
        QTest::addRow("leaving, %s, gaps, Yes", s.data()) << "leaving" << status << true << false << int(vbYes) << "question" << 1 << true;
        QTest::addRow("leaving, %s, gaps, No", s.data()) << "leaving" << status << true << false << int(vbNo) << "question" << 0 << false;
        // The new flag silences the list on activation and lock, but not the question on leaving;
        // a No still keeps the user on the sheet and writes nothing.
        QTest::addRow("leaving, %s, gaps, new, No", s.data()) << "leaving" << status << true << true << int(vbNo) << "question" << 0 << false;
    }
}

void TestProtocolCheck::decisionTable()
{
    QFETCH(QString, anlass);
    QFETCH(int, status);
    QFETCH(bool, luecken);
    QFETCH(bool, neu);
    QFETCH(int, antwort);
    QFETCH(QString, meldung);
    QFETCH(int, geschrieben);
    QFETCH(bool, weiter);

    for (const QString sprache : {"de", "fr"}) {
        // A new fixture per language, so that boxes holds the messages of this pass alone and the
        // size check below can expect 0 or 1.
        Fixture fx;
        gSprache = sprache;
        const bool de = sprache == "de";
        // The answer has to be set before the call that may open a box. A 0 in the table means no
        // question is expected, and OK serves for plain messages.
        fx.answer(antwort ? antwort : int(vbOK));
        // The gaps lie in the first and the last row, so a loop that stops one row short would
        // change the list.
        const ParameterMatrix m = mit(luecken ? "0,1=-1;11,1=-1" : "", de ? DeutscheZeilen : FranzZeilen);
        PruefLage lage;
        // Leaving has no flag of its own: it is the state in which both flags are false.
        lage.aktivierung = anlass == "activation";
        lage.sperrKlick = anlass == "lock";
        lage.gespeicherterStatus = status;
        lage.neu = neu;
        lage.stelle = "1 - Wil";
        QList<int> schreibungen;
        // The check gets its write as a function, so this test records the statuses instead of
        // touching a database. Comparing the whole list also catches a second write.
        const bool ergebnis = ErhebungPruefen(m, lage, [&](qint16 s) { schreibungen.append(s); });

        QCOMPARE(ergebnis, weiter);
        QCOMPARE(schreibungen, geschrieben ? QList<int>{geschrieben} : QList<int>{});
        QCOMPARE(fx.boxes.size(), meldung == "none" ? 0 : 1);
        if (meldung == "none")
            continue;
        const MsgBoxCall& b = fx.boxes[0];
        const QString liste = FehlendeWerteText(m);
        if (meldung == "incomplete") {
            QCOMPARE(b.text, liste);
            QCOMPARE(b.title, de ? QString("Fehlende(r) Wert(e)") : QString("Valeur(s) manquante(s)"));
            QVERIFY(b.information() && !b.yesNo());
        } else if (meldung == "complete") {
            QCOMPARE(b.text, VollstaendigText("1 - Wil"));
            QCOMPARE(b.title, de ? QString("Achtung") : QString("Attention"));
            QVERIFY(b.critical() && !b.yesNo());
        } else {
            QCOMPARE(b.text, liste + CrLf + CrLf + (de ? "Weiterfahren?" : "Continuer ?"));
            QCOMPARE(b.title, de ? QString("Fehlende(r) Wert(e)") : QString("Valeur(s) manquante(s)"));
            QVERIFY(b.yesNo() && !b.critical() && !b.information());
        }
    }
}

void TestProtocolCheck::failedWriteKeepsSheet()
{
    Fixture fx;
    gSprache = "fr";
    PruefLage lage;  // leaving, complete
    // The write function throws the database error itself, so no locked file is needed. The check
    // must catch it, tell the user and return false, which keeps the sheet open with its entries.
    const bool weiter = ErhebungPruefen(vollstaendig(FranzZeilen), lage,
                                        [](qint16) { throw DbError(SQLITE_BUSY, "database is locked"); });
    QVERIFY(!weiter);
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].title, QString("Enregistrement impossible"));
    QVERIFY(fx.boxes[0].critical());
    QVERIFY(fx.boxes[0].text.contains(QString::fromUtf8("utilisée par un autre programme")));
    QVERIFY(fx.boxes[0].text.contains(QString::fromUtf8("réessayer")));
}

// The survey row as the check writes it: every coded cell that holds a number
// at its column, the texts, the status; a cell without value leaves its column.
void TestProtocolCheck::writeRow()
{
    Fixture fx;
    const int gew = fx.addGewaesser("Thur", 0, 17, "SG-1");
    const int us = fx.addSite(gew, "1", "Wil");
    const int id = fx.addSurvey(us, QDate(2020, 6, 15), fx.addWorker("Anna", "Muster"));
    // Both columns get a value beforehand, so that leaving a column alone and emptying it can be
    // told apart: the 3 must survive the save, 'alt' must become NULL.
    fx.exec("UPDATE tblErhebung SET KolmationOrigin = 3, PbBem = 'alt' WHERE ErhebungID = ?1", {id});
    DataSource ds("datErhebung");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblErhebung WHERE UsID = " + QString::number(us));
    ds.Refresh();

    ParameterMatrix m;
    m.WerteLeeren();
    // Each cell a value of its own, so that a cell written to a wrong column shows.
    int wert = 1;
    for (const CodeSpalte& c : CodeSpalten())
        m(c.zeile, c.zelle) = wert++;
    // Emptied after the numbering, so this cell has still used up its number and the second loop
    // can count along in step.
    m(9, 2) = QVariant();  // took an empty stored value
    // The three texts go to Bem, PbBem and VerfaerbungFarbe in this order; the last argument is
    // the status.
    ErhebungZeileSchreiben(ds, m, {"Bem", "", "rot"}, 2);

    wert = 1;
    for (const CodeSpalte& c : CodeSpalten()) {
        const QString name = ds.FieldName(c.spalte);
        // Column 77 is KolmationOrigin, the target of the emptied cell (9,2), so it keeps the 3
        // stored before the save.
        const int erwartet = c.spalte == 77 ? 3 : wert;
        ++wert;
        QCOMPARE(fx.scalar("SELECT " + name + " FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), erwartet);
        // The data source must show the new values as well, not just the file, since the window
        // goes on reading from it.
        QCOMPARE(ds.Value(c.spalte).toInt(), erwartet);
    }
    QCOMPARE(fx.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), QString("Bem"));
    // An empty text is stored as NULL and not as a zero-length string.
    QVERIFY(fx.scalar("SELECT PbBem IS NULL FROM tblErhebung WHERE ErhebungID = ?1", {id}).toBool());
    QCOMPARE(fx.scalar("SELECT VerfaerbungFarbe FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), QString("rot"));
    QCOMPARE(fx.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 2);
    QCOMPARE(fx.scalar("SELECT count(*) FROM tblErhebung").toInt(), 1);
}

void TestProtocolCheck::textsLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "d'eau l''eau";
    QTest::newRow("quotes") << "\"zitiert\" und \"\"";
    // Text that would end the statement if it were pasted into the SQL. It has to arrive in the
    // column unchanged, and the row count checks that the table is still there.
    QTest::newRow("percent and semicolon") << "100% ; DROP TABLE tblErhebung; --";
    QTest::newRow("line breaks") << "erste Zeile\r\nzweite\ndritte";
    QTest::newRow("umlauts") << QString::fromUtf8("Gülle, Trübung, Kehrichtsäcke");
    QTest::newRow("full length") << QString(255, QChar('x'));
}

void TestProtocolCheck::textsLiterally()
{
    QFETCH(QString, text);
    EineErhebung e;
    Fixture& fx = e.fx;
    DataSource& ds = e.ds;
    const int id = e.id;
    Fenster& f = Fenster::instance();
    f.txt->SetDataSource(&e.gebunden);
    f.txt->SetDataField("HetBewBem");
    // Setting the text leaves an edit pending in the control. It is bound to the second source,
    // yet the save through the first one has to pick it up.
    f.txt->SetText(text.left(50));

    ParameterMatrix m;
    m.WerteLeeren();
    // The control goes along in the list, so its text is stored by the same save as the sheet's
    // values. For the 255-character row the texts become 255, 120 and 50 characters long.
    ErhebungZeileSchreiben(ds, m, {text, text.left(120), text.left(50)}, 1, {f.txt});
    QCOMPARE(fx.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), text);
    QCOMPARE(fx.scalar("SELECT PbBem FROM tblErhebung").toString(), text.left(120));
    QCOMPARE(fx.scalar("SELECT VerfaerbungFarbe FROM tblErhebung").toString(), text.left(50));
    QCOMPARE(fx.scalar("SELECT HetBewBem FROM tblErhebung").toString(), text.left(50));
    QCOMPARE(fx.scalar("SELECT count(*) FROM tblErhebung").toInt(), 1);
    QVERIFY(!f.txt->boundDirty());  // written: the unload has nothing left to write
}

void TestProtocolCheck::writeRefusedLeavesRow_data()
{
    QTest::addColumn<QString>("fehler");
    QTest::newRow("locked by another program") << "locked";
    QTest::newRow("disk full") << "full";
}

// A save that the file refuses leaves the stored row and the data source as
// they were, and the remark control's edit still pending for the next try.
void TestProtocolCheck::writeRefusedLeavesRow()
{
    QFETCH(QString, fehler);
    EineErhebung e;
    Fixture& fx = e.fx;
    DataSource& ds = e.ds;
    const int id = e.id;
    Fenster& f = Fenster::instance();
    f.chk->SetDataSource(&e.gebunden);
    f.chk->SetDataField("HetBewsL");
    f.chk->SetValue(1);

    ParameterMatrix m = vollstaendig();
    const QString langerText(250, QChar('y'));
    // Stays null in the disk-full case, which needs no second connection; the release further down
    // depends on that.
    sqlite3* anderer = nullptr;
    if (fehler == "locked") {
        sqlite3_busy_timeout(fx.db().handle(), 50);  // the test need not wait for the lock
        QCOMPARE(sqlite3_open(fx.dbPath().toUtf8().constData(), &anderer), SQLITE_OK);
        // An exclusive transaction on a second connection keeps the first one from writing until
        // the rollback.
        QCOMPARE(sqlite3_exec(anderer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        // Caps the file at its present size, so SQLite reports a full disk as soon as a write
        // needs another page.
        fx.exec("PRAGMA max_page_count = " + fx.scalar("PRAGMA page_count").toString());
        fx.exec("UPDATE tblErhebung SET Bem = ?1", {QString(3000, QChar('z'))});  // fill the last page
        fx.exec("UPDATE tblErhebung SET Bem = NULL");
    }
    // Copied before the failing save, because the comparison needs the values the data source held
    // at that moment, not the ones it holds afterwards.
    const QVariantList vorher = [&] {
        QVariantList l;
        for (int i = 0; i < ds.FieldCount(); ++i)
            l << ds.Value(i);
        return l;
    }();

    bool abgelehnt = false;
    try {
        // The text is twice as long as the 3000 characters that just fitted, so it needs pages the
        // capped file cannot add. In the locked case its length plays no part.
        ErhebungZeileSchreiben(ds, m, {QString(6000, QChar('w')), "", ""}, 2, {f.chk});
    } catch (const DbError& e) {
        abgelehnt = true;
        // SQLite keeps the primary code in the low byte of an extended one. An extended busy code
        // of 517, for example, gives 517 & 255 = 5, which is SQLITE_BUSY.
        const int code = e.number() & 0xFF;
        QVERIFY2(code == (fehler == "locked" ? SQLITE_BUSY : SQLITE_FULL), qPrintable(e.text()));
    }
    // The lock has to go before the checks below, since they read the same file through the first
    // connection.
    if (anderer) {
        sqlite3_exec(anderer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(anderer);
    }
    QVERIFY(abgelehnt);
    // A source left in edit mode would carry the refused values into whatever is done with it
    // next.
    QCOMPARE(ds.GetEditMode(), DataSource::EditMode::None);
    for (int i = 0; i < ds.FieldCount(); ++i)
        QCOMPARE(ds.Value(i), vorher[i]);
    // The matrix holds 3, the check box 1 and the call asked for status 2; the row must still show
    // -1, 0 and 1, so no part of the save got through.
    QCOMPARE(fx.scalar("SELECT WitterungID FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), -1);
    QCOMPARE(fx.scalar("SELECT HetBewsL FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 0);
    QCOMPARE(fx.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 1);
    // The edit must still count as unsaved, otherwise the second save would leave the check box
    // out.
    QVERIFY(f.chk->boundDirty());

    // Once the file takes writes again, the same entries are saved.
    fx.exec("PRAGMA max_page_count = 1000000");
    // Same matrix and same control, untouched since the failure, with a text short enough to fit.
    ErhebungZeileSchreiben(ds, m, {"kurz", "", ""}, 2, {f.chk});
    QCOMPARE(fx.scalar("SELECT WitterungID FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 3);
    QCOMPARE(fx.scalar("SELECT HetBewsL FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 1);
    QCOMPARE(fx.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), 2);
}

QTEST_MAIN(TestProtocolCheck)
#include "test_protocol_check.moc"
