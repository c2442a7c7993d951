// The shared procedures: list fillers, finds, lookups, dates, the close box
// and the desktop shell, and the program-wide state.
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "tests/fixtures/TestFixture.h"
#include "tests/test_window_helpers.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QCoreApplication>
#include <QtTest>

namespace {

// Runs each shared procedure against a database and the program-wide state that a local Fixture
// provides, then checks what the procedure returned or left behind. The fillers read a DataSource
// into the boxes of one small window, from which the tests read the entries back, while message
// boxes and shell calls are recorded by the fixture instead of being shown or run. The window is a
// single shared instance and the language is a global, so a test depends on the window being
// unloaded after the one before it.
class Fenster : public SingleForm<Fenster> {
public:
    Fenster() : SingleForm<Fenster>("frmFenster")
    {
        cbo = new ComboBox(this, this, "cboListe");
        lst = new ListBox(this, this, "lstListe");
        txt = new TextBox(this, this, "txtDatum");
        txt->Move(0, 2000, 1500, 300);
        // A second control that can hold the focus: checkDateBox parks it here to see whether the
        // check moves it to the date box.
        cmd = new CommandButton(this, this, "cmdOk");
        cmd->Move(0, 2500, 1200, 400);
        // Counts clicks so that listFillers can show that filling the list raises none.
        cbo->Click = [this] { ++klicks; };
    }
    ComboBox* cbo;
    ListBox* lst;
    TextBox* txt;
    CommandButton* cmd;
    int klicks = 0;
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name; Qt Test runs that one
// once per row, with cleanup after each row.
class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void programState();
    void listFillers_data();
    void listFillers();
    void fillerLeavesSourcePastEnd();
    void twoFieldList();
    void findText();
    void findNumber();
    void lookupText();
    void readDates_data();
    void readDates();
    void checkDateBox_data();
    void checkDateBox();
    void closeBox();
    void shell();
};

// Also runs when a check has failed and returned early. By then the test's local Fixture and
// DataSource are gone, so the windows must not need either while they unload. Without this,
// instance() would hand the next row the old window with its entries, text and focus.
void TestCommon::cleanup()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
}

void TestCommon::programState()
{
    Fixture fx;
    gSprache = "de";
    gGestartet = true;
    gGewNrListIndex = 7;
    // This one counts as unset only when it is invalid, which is a different state from holding
    // empty text; hence isValid() after the reset.
    gEditGewNrKt = QString("SG-10");
    gAusgabeZiel = 2;
    gTitelZusatz = " - Kadri Orvela v1.0.0";
    QVERIFY(IstDeutsch());
    QCOMPARE(DeFr("Ja", "Oui"), QString("Ja"));
    // Each value above was set away from its default, so that one the reset forgets shows up
    // below.
    ResetProgramState();
    QVERIFY(gSprache.isEmpty() && !gGestartet && gGewNrListIndex == 0 && gAusgabeZiel == 0);
    QVERIFY(!gEditGewNrKt.isValid() && gTitelZusatz.isEmpty());
    QVERIFY(!IstDeutsch());  // anything but "de" is French
    QCOMPARE(DeFr("Ja", "Oui"), QString("Oui"));

    // The folder is not part of what ResetProgramState clears: it is still the fixture's, and the
    // database path is built from it.
    QCOMPARE(ProgrammOrdner(), fx.folder());
    QCOMPARE(DatenbankPfad(), fx.folder() + "/Orvela.db");
    // An empty folder means the directory of the executable. The fixture's folder is put back
    // afterwards so that the fallback does not outlast this check.
    SetProgrammOrdner(QString());
    QCOMPARE(ProgrammOrdner(), QCoreApplication::applicationDirPath());
    SetProgrammOrdner(fx.folder());
}

void TestCommon::listFillers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("combo");   // ComboFuellen, column 0
    QTest::addColumn<QStringList>("liste");   // ListeFuellen, column 0
    // Holds for each filler separately, as the boxes are cleared between the two.
    QTest::addColumn<int>("fehler");          // "Error: " boxes

    // Worker names: "Muster" twice (one of them after a Null), "Keller", "" and Null.
    QTest::newRow("empty result") << "SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr < 0"
                                  << QStringList{"(leer)"} << QStringList{"(leer)"} << 0;
    // The condition drops the Null name along with the empty one, because NULL <> '' is not true
    // in SQL. Keller, Muster, Muster remain; the combo box drops the repeat and the list box keeps
    // it.
    QTest::newRow("sorted with repeats")
        << "SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterName <> '' ORDER BY BearbeiterName"
        << QStringList{"Keller", "Muster"} << QStringList{"Keller", "Muster", "Muster"} << 0;
    // By number the rows are Muster, Null, Muster. The combo box ends with one entry, so the
    // skipped Null does not make the second Muster count as new.
    QTest::newRow("Null never listed, repeat across it")
        << "SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterVorname IN ('Anna', 'Null', 'Zora') "
           "ORDER BY BearbeiterNr"
        << QStringList{"Muster"} << QStringList{"Muster", "Muster"} << 0;
    QTest::newRow("empty value first is not listed")
        << "SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterName IS NOT NULL ORDER BY BearbeiterName"
        << QStringList{"Keller", "Muster"} << QStringList{"", "Keller", "Muster", "Muster"} << 0;
    // UNION ALL keeps the duplicate row that UNION would remove, so dropping the third value is
    // left to the filler.
    QTest::newRow("case counts as different")
        << "SELECT 'Thur' UNION ALL SELECT 'thur' UNION ALL SELECT 'thur'" << QStringList{"Thur", "thur"}
        << QStringList{"Thur", "thur", "thur"} << 0;
    // The text has no grouping mark, decimals or exponent, although the fixture's locale is Swiss
    // German.
    QTest::newRow("numbers as decimal text")
        << "SELECT UsXKoord FROM tblUntersuchungsstelle ORDER BY UsXKoord"
        << QStringList{"720000", "735000", "745000"} << QStringList{"720000", "735000", "745000"} << 0;
    QTest::newRow("integers") << "SELECT 12 UNION ALL SELECT 3" << QStringList{"12", "3"} << QStringList{"12", "3"} << 0;
    // Sorting is done by the query on the stored dates, before they become text: sorted as
    // displayed text, 15.06.2020 would come ahead of 01.07.2021.
    QTest::newRow("dates in the short format")
        << "SELECT Datum FROM tblErhebung ORDER BY Datum DESC"
        << QStringList{"01.07.2021", "15.06.2020", "03.05.2019"} << QStringList{"01.07.2021", "15.06.2020", "03.05.2019"}
        << 0;
    QTest::newRow("failing query") << "SELECT * FROM tblGibtEsNicht" << QStringList{"Unable to read"}
                                   << QStringList{"Unable to read"} << 1;
}

void TestCommon::listFillers()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, combo);
    QFETCH(QStringList, liste);
    QFETCH(int, fehler);

    Fixture fx;
    fx.addSampleData();  // Anna Muster, Beat Keller
    fx.addWorker("Null", QString());
    fx.addWorker("Zora", "Muster");
    fx.addWorker("Leer", "");
    // The first name "Null" is ordinary text that marks the row; only this update gives it a real
    // Null as last name, distinct from the empty one of "Leer".
    fx.exec("UPDATE tblBearbeiter SET BearbeiterName = NULL WHERE BearbeiterVorname = 'Null'");

    Fenster& f = Fenster::instance();
    // A leftover entry, selected as well: the filler has to clear both, even when its query fails.
    f.cbo->AddItem("alt");
    f.cbo->SetText("alt");
    // Set back here so that clicks raised by the preparation above do not count.
    f.klicks = 0;
    DataSource ds("datListe");
    ds.SetDatabaseName(fx.dbPath());

    ComboFuellen(*f.cbo, ds, 0, sql);
    QCOMPARE(eintraege(*f.cbo), combo);
    QCOMPARE(f.cbo->ListIndex(), -1);  // nothing selected, no click
    QCOMPARE(f.klicks, 0);
    QCOMPARE(fx.boxes.size(), fehler);
    if (fehler) {
        QVERIFY(fx.boxes[0].text.startsWith("Error: "));
        bool zahl = false;
        // "Error: " is seven characters long, and toInt accepts the rest only if all of it is a
        // number, so the box must carry the error number and nothing more.
        fx.boxes[0].text.mid(7).toInt(&zahl);
        QVERIFY(zahl);
        QCOMPARE(fx.boxes[0].title, QString("KadriOrvela"));
        QVERIFY(!fx.boxes[0].yesNo() && !fx.boxes[0].critical() && !fx.boxes[0].information());
    }

    fx.clearBoxes();
    f.lst->AddItem("alt");
    ListeFuellen(*f.lst, ds, sql, 0);
    QCOMPARE(eintraege(*f.lst), liste);
    QCOMPARE(fx.boxes.size(), fehler);
}

void TestCommon::fillerLeavesSourcePastEnd()
{
    Fixture fx;
    fx.addSampleData();
    Fenster& f = Fenster::instance();
    DataSource ds("datListe");
    ds.SetDatabaseName(fx.dbPath());
    const QString sql = "SELECT * FROM tblBearbeiter ORDER BY BearbeiterName";
    // Callers must know that filling uses up the source: it keeps the new query but stands behind
    // the last record, so they have to move before reading a value.
    ComboFuellen(*f.cbo, ds, 2, sql);
    QVERIFY(ds.Eof());
    QCOMPARE(ds.RecordSource(), sql);
    QCOMPARE(ds.RecordCount(), 2);
    ds.MoveFirst();
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString("Keller"));
}

void TestCommon::twoFieldList()
{
    Fixture fx;
    fx.addWorker("Anna", "Muster");
    fx.addWorker(QString(), "Muster");
    fx.addWorker("Anna", "Muster");
    // Relies on numbers being given from 1 in the order of adding, which makes this the second
    // worker.
    fx.exec("UPDATE tblBearbeiter SET BearbeiterVorname = NULL WHERE BearbeiterNr = 2");
    Fenster& f = Fenster::instance();
    DataSource ds("datBearbeiter");
    ds.SetDatabaseName(fx.dbPath());

    // Column 3, the first name, comes before column 2, the last name, joined by a blank. Both
    // count from 0 in the table's own order because of SELECT *, so a column inserted ahead of
    // them would change the entries. The blank stays even when the first part is Null.
    ComboFuellenZweiFelder(*f.cbo, ds, 3, 2, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    // No repeat filter; a Null part is empty.
    QCOMPARE(eintraege(*f.cbo), (QStringList{"Anna Muster", " Muster", "Anna Muster"}));

    ComboFuellenZweiFelder(*f.cbo, ds, 3, 2, "SELECT * FROM tblBearbeiter WHERE BearbeiterNr > 99");
    QCOMPARE(eintraege(*f.cbo), QStringList{"(leer)"});

    // A failing query: "Unable to read" without a message box.
    ComboFuellenZweiFelder(*f.cbo, ds, 3, 2, "SELECT * FROM tblNichts");
    QCOMPARE(eintraege(*f.cbo), QStringList{"Unable to read"});
    QVERIFY(fx.boxes.isEmpty());
}

void TestCommon::findText()
{
    Fixture fx;
    fx.addGewaesser("Thur", 1, 17, "SG-1");
    fx.addGewaesser("Bach's Graben", 2, 17, "SG-2");
    fx.addGewaesser("Bach", 3, 17, "SG-3");
    DataSource ds("datGewaesser");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblGewaesser ORDER BY GewNrVELMAR");
    ds.Refresh();
    // Starts on number 3, behind the match at number 2, so a search that only went forward from
    // the current record would miss it.
    ds.MoveLast();
    DatensatzSuchenText(ds, "GewName", "Bach's Graben");
    QVERIFY(!ds.NoMatch());
    // The number tells the two names apart: a text cut off at its apostrophe would be "Bach",
    // which is number 3.
    QCOMPARE(ds.Value("GewNrVELMAR").toInt(), 2);
    // A text that would end the quoted value early finds nothing, and breaks nothing.
    DatensatzSuchenText(ds, "GewName", "x' OR GewName <> '");
    QVERIFY(ds.NoMatch());
}

void TestCommon::findNumber()
{
    Fixture fx;
    fx.addGewaesser("Thur", 1200, 17, "SG-1");
    fx.addGewaesser("Sitter", 2300, 17, "SG-2");
    DataSource ds("datGewaesser");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblGewaesser ORDER BY GewNrVELMAR");
    ds.Refresh();
    DatensatzSuchenZahl(ds, "GewNrVELMAR", 2300);
    QVERIFY(!ds.NoMatch());
    QCOMPARE(ds.Value("GewName").toString(), QString("Sitter"));
    // A miss is reported through NoMatch, not as an error, so callers have to ask before reading a
    // value.
    DatensatzSuchenZahl(ds, "GewNrVELMAR", 9999);
    QVERIFY(ds.NoMatch());
}

void TestCommon::lookupText()
{
    Fixture fx;
    DataSource ds("datLut");
    ds.SetDatabaseName(fx.dbPath());
    // The last argument is a piece of SQL, not a plain value: it brings its own quotes and can add
    // a condition, here the one on RangeIndex. It must therefore never be built from typed text
    // without quoting.
    QCOMPARE(LutTextLesen(ds, "lutRange", "RangeValue", 2, "RangeSprache", "'de' AND RangeIndex = 4"), QString("leicht"));
    QCOMPARE(LutTextLesen(ds, "lutRange", "RangeValue", 2, "RangeSprache", "'fr' AND RangeIndex = 4"),
             QString::fromUtf8("légère"));
    // The lookup points the source it is given at the table, so a caller loses whatever record set
    // that source held before.
    QCOMPARE(ds.RecordSource(), QString("lutRange"));
    // No such row: empty.
    QCOMPARE(LutTextLesen(ds, "lutRange", "RangeValue", 9, "RangeSprache", "'de'"), QString());
}

void TestCommon::readDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");

    QTest::newRow("dd.MM.yyyy") << "05.06.2020" << QDate(2020, 6, 5);
    QTest::newRow("d.M.yyyy") << "5.6.2020" << QDate(2020, 6, 5);
    QTest::newRow("d.M.yy, 2000s") << "5.6.29" << QDate(2029, 6, 5);
    // Two-digit years turn over between 29 and 30: 29 is read as 2029, 30 as 1930.
    QTest::newRow("d.M.yy, 1900s") << "5.6.30" << QDate(1930, 6, 5);
    QTest::newRow("dd.MM.yy") << "31.12.99" << QDate(1999, 12, 31);
    QTest::newRow("ISO") << "2021-07-01" << QDate(2021, 7, 1);
    QTest::newRow("blanks around") << " 1.7.2021 " << QDate(2021, 7, 1);
    // An impossible day is refused, not carried over into March.
    QTest::newRow("no such day") << "31.02.2020" << QDate();
    QTest::newRow("month 13") << "1.13.2020" << QDate();
    QTest::newRow("text") << "abc" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("day and month only") << "1.7." << QDate();
    QTest::newRow("three-digit year") << "1.7.202" << QDate();
}

void TestCommon::readDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    Fixture fx;  // de_CH
    QCOMPARE(DatumLesen(text), datum);
    QCOMPARE(IstDatum(text), datum.isValid());
    // Writing a date and reading it back must give the same day, also for years entered with two
    // digits: 5.6.30 has to come back as 1930.
    if (datum.isValid())
        QCOMPARE(DatumLesen(DatumText(datum)), datum);
    QCOMPARE(DatumText(QDate(2004, 3, 15)), QString("15.03.2004"));
    QCOMPARE(DatumText(QDate()), QString());
}

void TestCommon::checkDateBox_data()
{
    QTest::addColumn<QString>("sprache");
    QTest::addColumn<QString>("text");
    // An empty title marks a row whose date is accepted, with no message expected.
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("inhalt");

    QTest::newRow("empty, german") << "de" << "" << "Eingabefehler" << QString::fromUtf8("Bitte gültiges Datum eingeben");
    QTest::newRow("empty, french") << "fr" << "" << QString::fromUtf8("Erreur d'entrée") << "Entrez une date valide";
    QTest::newRow("no date, german") << "de" << "32.1.2020" << "Eingabefehler"
                                     << QString::fromUtf8("Bitte gültiges Datum eingeben");
    QTest::newRow("no language is french") << "" << "morgen" << QString::fromUtf8("Erreur d'entrée")
                                           << "Entrez une date valide";
    QTest::newRow("a date") << "de" << "1.7.2021" << "" << "";
}

void TestCommon::checkDateBox()
{
    QFETCH(QString, sprache);
    QFETCH(QString, text);
    QFETCH(QString, titel);
    QFETCH(QString, inhalt);

    Fixture fx;
    gSprache = sprache;
    Fenster& f = Fenster::instance();
    f.Show();
    // The focus begins away from the date box, so both outcomes can be seen: an accepted date
    // leaves it here, a refused one takes it to the box.
    f.cmd->SetFocus();
    f.txt->SetText(text);
    const bool gut = DatumPruefen(*f.txt);
    QCOMPARE(gut, titel.isEmpty());
    if (gut) {
        QVERIFY(fx.boxes.isEmpty());
        QVERIFY(f.cmd->hasFocus());
        return;
    }
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].title, titel);
    QCOMPARE(fx.boxes[0].text, inhalt);
    QVERIFY(fx.boxes[0].critical() && !fx.boxes[0].yesNo());
    QVERIFY(f.txt->hasFocus());
    QCOMPARE(f.txt->SelStart(), 0);
    // The whole refused text is selected, so that typing replaces it: 9 characters for
    // "32.1.2020", none for an empty box.
    QCOMPARE(f.txt->SelLength(), int(text.size()));
}

void TestCommon::closeBox()
{
    Fixture fx;
    Fenster& f = Fenster::instance();
    SchliessenEntfernen(f);
    f.Show();
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    // Removing the button is not enough, since a window can be closed in other ways; close()
    // itself must be refused. Unload() still works, as used below.
    QVERIFY(!f.close());
    QVERIFY(Fenster::isLoaded() && f.Visible());

    // A borderless window has no system menu: left as it is.
    f.Unload();
    processEvents();
    Fenster& b = Fenster::instance();
    b.SetBorderless();
    const Qt::WindowFlags vorher = b.windowFlags();
    SchliessenEntfernen(b);
    QCOMPARE(b.windowFlags(), vorher);
    QVERIFY(!b.CloseBoxRemoved());
}

void TestCommon::shell()
{
    Fixture fx;
    MailSenden("kadri@example.ch", "Gewässer Thur & Sitter?", "Zeile 1\nZeile 2 #3");
    QCOMPARE(fx.shellCalls.size(), 1);
    const QString link = fx.shellCalls[0].target;
    // The text is percent-encoded so that its own &, ? and # cannot split the link: & becomes %26,
    // ? becomes %3F and # becomes %23. The ä is encoded as its two UTF-8 bytes, and the line break
    // as %0A.
    QCOMPARE(link, QString("mailto:kadri@example.ch?subject=Gew%C3%A4sser%20Thur%20%26%20Sitter%3F"
                           "&body=Zeile%201%0AZeile%202%20%233"));
    QCOMPARE(fx.shellCalls[0].directory, fx.folder());
    const QUrl url(link);
    QCOMPARE(QUrlQuery(url).queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8("Gewässer Thur & Sitter?"));

    DateiOeffnen("https://www.example.ch/orvela");
    QCOMPARE(fx.shellCalls[1].target, QString("https://www.example.ch/orvela"));
    QCOMPARE(fx.shellCalls[1].directory, fx.folder());

    // DokumentOeffnen hands the shell's code back.
    for (int code : {42, 2, 31}) {
        fx.shellResult = code;
        QCOMPARE(DokumentOeffnen(fx.folder() + "/Hilfe.pdf"), code);
    }
    QCOMPARE(fx.shellCalls.last().target, fx.folder() + "/Hilfe.pdf");
    QVERIFY(fx.shellCalls.last().parameters.isEmpty());

    // Without the recorder: a missing document gives 2, nothing is opened.
    setShellRecorder(nullptr);
    // Kept for the end, because without the recorder a call for a file that exists would reach the
    // desktop.
    QCOMPARE(DokumentOeffnen(fx.folder() + "/fehlt.pdf"), 2);
}

// The tests build real windows and check their focus, so they need the application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestCommon)
#include "test_common.moc"
