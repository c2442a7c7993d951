// The start: the start-up dialog restores the last selection from the hand-off
// file and confirms itself, or shows itself; its Ok fixes language and captions;
// reopening it from the selection window. The file's checks at the start, and
// the full check whose verdict comes while the windows are up.
#include "tests/test_selection_helpers.h"
#include "selection/DatenbankStart.h"
#include "tests/test_data_helpers.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// startTable turns this marker into List(0) of the dialog's canton list once the dialog exists, so
// the rows need not know which canton the list begins with.
const QString Erster = "<erster>";  // stands for the first canton of the list

// A hand-off file that restores completely: Bischofszell's survey of 3 May 2019 on the Thur.
const QStringList AufBischofszell{"de", "St. Gallen", "1200", "SG-10", "2", "03.05.2019"};

// Processes events until `erfuellt` holds (a verdict has come), or gives up after a long while.
bool warten(const std::function<bool()>& erfuellt)
{
    // Thirty seconds, in milliseconds. The condition is tested before events are processed, so one
    // that already holds returns at once, and each round spends at most about 5 ms on events
    // before asking again.
    const QDeadlineTimer frist(30000);
    while (!erfuellt() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more after the loop, so a verdict that arrived in the last round before the
    // deadline still counts as success.
    return erfuellt();
}

const char* const Beschaedigt = "Die Datenbank ist beschädigt";

// Picks the damage messages by their German wording. A message carries both languages in one box,
// so one verdict gives one entry, and a size of 1 serves as the sign that the verdict was reported
// exactly once.
QList<MsgBoxCall> beschaedigtMeldungen(const QList<MsgBoxCall>& boxes)
{
    QList<MsgBoxCall> out;
    for (const MsgBoxCall& b : boxes)
        if (b.text.contains(QString::fromUtf8(Beschaedigt)))
            out.append(b);
    return out;
}
}

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, calling it once per row. The slots share only fx; what a test does to the database file
// or the hand-off file has to stay within its own Fixture.
class TestSelectionStart : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so a row that deletes, cuts or locks the database
    // leaves nothing behind for the next one.
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSampleData();
    }
    // Runs after failed tests too. Without it the assignment in init would build the new Fixture
    // while the old one was still alive.
    void cleanup() { fx.reset(); }

    void startTable_data();
    void startTable();
    void okWithoutLanguageGivesFrench();
    void captionsInGerman();
    void reopenKeepsNationalNumberInAnotherCanton();
    void reopenOnCantonWithoutWaterBodiesFallsBack();
    void databaseAtStart_data();
    void databaseAtStart();
    void readOnlyDatabaseAtStart();
    void soundFileWindowsBeforeTheVerdict();
    void damagedFileFoundAfterTheStart_data();
    void damagedFileFoundAfterTheStart();

private:
    std::unique_ptr<Fixture> fx;
};

void TestSelectionStart::startTable_data()
{
    // The lines of the hand-off file in order: language, canton, national number, cantonal number,
    // site number, survey date.
    QTest::addColumn<QStringList>("datei");      // empty: no hand-off file
    QTest::addColumn<bool>("dialog");            // the dialog stays and is shown
    QTest::addColumn<QString>("kanton");         // what its canton list shows
    QTest::addColumn<int>("option");             // 0 none, 1 Deutsch, 2 Français
    // In the order startTable collects them: water body name, national number, cantonal number,
    // site number, site name, date, and the person shown in lblBearbeiter. Rows that keep the
    // dialog leave it empty, because that branch does not compare it.
    QTest::addColumn<QStringList>("auswahlListen");  // selection window after confirming itself
    QTest::addColumn<bool>("dateiBleibt");

    QTest::newRow("first start, no file") << QStringList() << true << Erster << 0 << QStringList() << false;
    QTest::newRow("restores completely")
        << QStringList{"de", "St. Gallen", "1200", "SG-10", "2", "03.05.2019"} << false << "St. Gallen" << 1
        << QStringList{"Thur", "1200", "SG-10", "2", "Bischofszell", "03.05.2019", "Anna Muster"} << false;
    // A national number of "0" does not stop the restoring: SG-20 leads to Sitter. The "(leer)"
    // date is restored as such, and the last expected text, the person, is then empty.
    QTest::newRow("restores through the cantonal number")
        << QStringList{"fr", "St. Gallen", "0", "SG-20", "A", "(leer)"} << false << "St. Gallen" << 2
        << QStringList{"Sitter", "0", "SG-20", "A", "St. Gallen", "(leer)", ""} << false;
    // The only row where the dialog stays and still has a language chosen: "fr" with no canton
    // name gives option 2, while the rows below with a canton that fails to restore end with
    // option 0.
    QTest::newRow("without canton name") << QStringList{"fr", "", "", "", "", ""} << true << Erster << 2
                                         << QStringList() << false;
    QTest::newRow("canton without water bodies")
        << QStringList{"de", "Jura", "(leer)", "(leer)", "(leer)", ""} << true << Erster << 0 << QStringList()
        << false;
    // Canton, water body and site are those of the sample data, but the date is not among the
    // site's surveys. One part that is not found is enough to drop the whole selection, language
    // included.
    QTest::newRow("deleted survey date")
        << QStringList{"de", "St. Gallen", "1200", "SG-10", "1", "01.01.2000"} << true << Erster << 0
        << QStringList() << false;
    // The date 15.06.2020 restores with site 1 in reopenKeepsNationalNumberInAnotherCanton, so
    // here the site number 9 is what fails.
    QTest::newRow("unknown site") << QStringList{"de", "St. Gallen", "1200", "SG-10", "9", "15.06.2020"} << true
                                  << Erster << 0 << QStringList() << false;
    QTest::newRow("unknown canton") << QStringList{"de", "Atlantis", "1200", "SG-10", "1", ""} << true << Erster
                                    << 0 << QStringList() << false;
    // An empty line is not the same as "0": the row with "0" restores through the cantonal number,
    // this one falls back to the dialog although SG-10 exists.
    QTest::newRow("empty national-number line")
        << QStringList{"de", "St. Gallen", "", "SG-10", "1", ""} << true << Erster << 0 << QStringList() << false;
    // Three lines instead of six. This is the only row whose file is still there after the start;
    // in the other rows with a file, it is gone whether the restoring worked or not.
    QTest::newRow("short file") << QStringList{"de", "St. Gallen", "1200"} << true << Erster << 0 << QStringList()
                                << true;
}

void TestSelectionStart::startTable()
{
    QFETCH(QStringList, datei);
    QFETCH(bool, dialog);
    QFETCH(QString, kanton);
    QFETCH(int, option);
    QFETCH(QStringList, auswahlListen);
    QFETCH(bool, dateiBleibt);

    // Has to be written before starten(), which reads it. An empty list means that no file is
    // made, not that an empty one is.
    if (!datei.isEmpty())
        schreibeAuswahlDatei(datei);

    // Null when the dialog has confirmed itself, otherwise the dialog that is waiting for the
    // user; the two branches below rest on this.
    frmSprachwahl* s = starten();
    QCOMPARE(QFileInfo::exists(AuswahlDatei()), dateiBleibt);
    frmAuswahl& a = auswahl();

    // The dialog is gone here, so the language can only be seen in the selection window's title:
    // option 1 expects the German one, any other value the French one.
    if (!dialog) {
        QVERIFY(!s);
        QVERIFY(a.Visible());
        QVERIFY(gGestartet);
        QVERIFY(gAuswahlAktiv);
        QCOMPARE(a.lblKanton->Caption(), kanton);
        const QStringList ist{a.cboGewName->Text(), a.cboGewNrVELMAR->Text(), a.cboGewNrKt->Text(),
                              a.cboUsNr->Text(),    a.cboUsName->Text(),      a.cboUsDatum->Text(),
                              a.lblBearbeiter->Caption()};
        QCOMPARE(ist, auswahlListen);
        const QString titel = option == 1 ? QString::fromUtf8("Stammdaten - Kadri Orvela v1.0.0")
                                          : QString::fromUtf8("Données générales - Kadru Orvele v1.0.0");
        QCOMPARE(a.Caption(), titel);
        QCOMPARE(fx->boxes.size(), 0);
        return;
    }

    QVERIFY(s);
    QVERIFY(s->Visible());
    QVERIFY(!a.Visible());  // never shown before Ok
    QVERIFY(!gGestartet);
    QCOMPARE(s->Caption(), QString::fromUtf8("Choisir svp / Bitte wählen"));
    QVERIFY(s->CloseBoxRemoved());
    // The marker is resolved only now because the list is filled by the dialog itself.
    const QString erwartet = kanton == Erster ? s->cboKtName->List(0) : kanton;
    QCOMPARE(s->cboKtName->Text(), erwartet);
    QCOMPARE(s->optSprache(1).Value(), option == 1);
    QCOMPARE(s->optSprache(2).Value(), option == 2);
    // The selection window's lists are those of the canton shown.
    QVERIFY(erwartet != "St. Gallen");
    // Most of the failing rows name St. Gallen and Thur. "(leer)" shows that nothing of the
    // attempted restoring is left in the selection window behind the dialog.
    QCOMPARE(a.cboGewName->Text(), QString("(leer)"));
    QCOMPARE(fx->boxes.size(), 0);  // the fallback shows no message
}

void TestSelectionStart::okWithoutLanguageGivesFrench()
{
    frmSprachwahl* s = starten();
    QVERIFY(s);
    // Only the canton is set and neither language option is touched, so the French texts below
    // come from Ok's default.
    s->cboKtName->SetText("St. Gallen");
    QTest::keyClick(s, Qt::Key_Return);  // Enter confirms

    QVERIFY(!frmSprachwahl::isLoaded());
    frmAuswahl& a = auswahl();
    QVERIFY(a.Visible());
    QCOMPARE(gSprache, QString("fr"));
    // This suffix is appended to the window's own title: "Données générales" and " - Kadru Orvele
    // v1.0.0" give the caption checked next.
    QCOMPARE(gTitelZusatz, QString(" - Kadru Orvele v1.0.0"));
    QCOMPARE(a.Caption(), QString::fromUtf8("Données générales - Kadru Orvele v1.0.0"));
    QCOMPARE(a.cmdKantonSprache->Caption(), QString("Changer canton / langue"));
    QCOMPARE(a.lblGewNrKt->Caption(), QString("No cantonal:"));
    QCOMPARE(a.cmdUsAdd->Caption(), QString("A&jouter"));
    QCOMPARE(a.cmdErhebungDelete->Caption(), QString("E&ffacer"));
    QCOMPARE(a.lblBearbeiterTitle->Caption(), QString::fromUtf8("Opérateur/trice:"));
    QCOMPARE(a.cmdAbbrechen->Caption(), QString("&Annuler"));
    QCOMPARE(a.cmdOk->Caption(), QString("&Ok"));
    QCOMPARE(a.lblKanton->Caption(), QString("St. Gallen"));
    // Ok writes the frames' plain captions; the lists' handlers name the selection again.
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString("Choisir une station"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Choisir un relevé"));
    // Setting the text runs the list's handler as a choice would. It also selects a site of Thur,
    // which is why the second frame is named after Bischofszell without a site being chosen here.
    a.cboGewName->SetText("Thur");
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString("Thur: Choisir une station"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Bischofszell: Choisir un relevé"));
    QVERIFY(gGestartet);
    QVERIFY(gAuswahlAktiv);
}

void TestSelectionStart::captionsInGerman()
{
    frmAuswahl& a = imKanton("St. Gallen");
    QCOMPARE(gSprache, QString("de"));
    QCOMPARE(a.Caption(), QString("Stammdaten - Kadri Orvela v1.0.0"));
    QCOMPARE(a.cmdKantonSprache->Caption(), QString("Kanton / Sprache wechseln"));
    QCOMPARE(a.lblGewNrVELMAR->Caption(), QString("VELMAR-Nr.:"));
    QCOMPARE(a.lblGewNrKt->Caption(), QString("kant. Nr.:"));
    QCOMPARE(a.cmdGewaesserAdd->Caption(), QString::fromUtf8("&Hinzufügen"));
    QCOMPARE(a.cmdUsEdit->Caption(), QString("&Bearbeiten"));
    QCOMPARE(a.cmdGewaesserDelete->Caption(), QString::fromUtf8("&Löschen"));
    QCOMPARE(a.lblYKoordTitle->Caption(), QString("Y-Koordinate:"));
    QCOMPARE(a.lblDatumTitle->Caption(), QString("Datum:"));
    QCOMPARE(a.cmdAbbrechen->Caption(), QString("&Abbrechen"));
    // Checked before a water body is chosen, because the handlers then put the selected name in
    // front of the plain caption.
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Untersuchungsstelle wählen"));
    a.cboGewName->SetText("Thur");
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Thur: Untersuchungsstelle wählen"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Bischofszell: Erhebung wählen"));
}

void TestSelectionStart::reopenKeepsNationalNumberInAnotherCanton()
{
    schreibeAuswahlDatei({"de", "St. Gallen", "1200", "SG-10", "1", "15.06.2020"});
    QVERIFY(!starten());
    frmAuswahl& a = auswahl();
    QCOMPARE(a.cboUsDatum->Text(), QString("15.06.2020"));

    // Set by the callback and checked after the click. If the dialog never opened, the checks
    // inside the callback would be skipped without a failure.
    bool gesehen = false;
    // Registered before the click because the dialog is modal: the callback plays the user while
    // PerformClick is still running. A failing check inside leaves only the callback, not the
    // test.
    fx->onModal([&](Form& f) {
        auto& s = dynamic_cast<frmSprachwahl&>(f);
        gesehen = true;
        // The current selection is restored, the file is not read, nothing confirms itself.
        QCOMPARE(s.cboKtName->Text(), QString("St. Gallen"));
        QVERIFY(s.optSprache(1).Value());
        // The flag is off while the dialog is open and on again once Ok has led back to the
        // selection window.
        QVERIFY(!gAuswahlAktiv);
        s.cboKtName->SetText(QString::fromUtf8("Zürich"));
        s.optSprache(2).SetValue(true);
        s.cmdSpracheOk->PerformClick();
    });
    a.cmdKantonSprache->PerformClick();

    QVERIFY(gesehen);
    QVERIFY(!frmSprachwahl::isLoaded());
    QVERIFY(a.Visible());
    QVERIFY(gAuswahlAktiv);
    QCOMPARE(a.lblKanton->Caption(), QString::fromUtf8("Zürich"));
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("1200"));
    // The national number 1200 carries the river over to the new canton, and the cantonal number
    // changes with it from SG-10 to ZH-5.
    QCOMPARE(a.cboGewNrKt->Text(), QString("ZH-5"));
    QCOMPARE(a.cboUsNr->Text(), QString("(leer)"));  // Thur has no sites in Zürich: skipped silently
    QCOMPARE(a.Caption(), QString::fromUtf8("Données générales - Kadru Orvele v1.0.0"));
    QCOMPARE(fx->boxes.size(), 0);
}

void TestSelectionStart::reopenOnCantonWithoutWaterBodiesFallsBack()
{
    frmAuswahl& a = imKanton("Jura");
    QCOMPARE(a.cboGewName->Text(), QString("(leer)"));

    QString kanton;
    // Both begin as true so that a callback that never ran fails the checks below; the empty
    // kanton alone would pass as "not Jura".
    bool deutsch = true, franz = true;
    fx->onModal([&](Form& f) {
        auto& s = dynamic_cast<frmSprachwahl&>(f);
        kanton = s.cboKtName->Text();
        deutsch = s.optSprache(1).Value();
        franz = s.optSprache(2).Value();
        QCOMPARE(kanton, s.cboKtName->List(0));
        // No language is preselected after the fallback, so one is chosen before Ok; otherwise the
        // program would switch to French.
        s.optSprache(1).SetValue(true);
        s.cmdSpracheOk->PerformClick();
    });
    a.cmdKantonSprache->PerformClick();

    QVERIFY(kanton != "Jura");
    QVERIFY(!deutsch);
    QVERIFY(!franz);
    QCOMPARE(a.lblKanton->Caption(), kanton);
    QVERIFY(a.Visible());
}

void TestSelectionStart::databaseAtStart_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("deutsch");     // empty: the start goes on
    QTest::addColumn<QString>("franzoesisch");
    QTest::addColumn<QString>("zusatz");      // what the message names besides the path
    QTest::newRow("sound") << "" << "" << "" << "";
    QTest::newRow("missing") << "fehlt" << "Die Datenbank wurde nicht gefunden:" << "La base de données est introuvable:" << "";
    QTest::newRow("damaged") << "beschaedigt" << "Die Datenbank ist beschädigt" << "La base de données est endommagée" << "";
    QTest::newRow("locked") << "gesperrt" << "von einem anderen Programm benutzt" << "utilisée par un autre programme" << "";
    QTest::newRow("read lock") << "gelesen" << "von einem anderen Programm benutzt" << "utilisée par un autre programme" << "";
    // The line break at the end of the expected text belongs to the check: the message has to list
    // these two missing parts and then end the line, with nothing further named.
    QTest::newRow("foreign") << "fremd" << "Die Datenbank passt nicht zu diesem Programm:"
                             << "La base de données ne correspond pas à ce programme:" << "tblErhebung.FeststoffeBem, lutOriginFs\n";
    QTest::newRow("newer") << "neuer" << "neueren Version des Programms" << "version plus récente du programme" << "Schema-Version 9";
    const char* keineDatei = "Unter diesem Pfad liegt keine Datenbankdatei";
    const char* pasUnFichier = "Ce chemin ne désigne pas un fichier de base de données";
    QTest::newRow("folder") << "folder" << keineDatei << pasUnFichier << "";
    QTest::newRow("pipe") << "pipe" << keineDatei << pasUnFichier << "";
    QTest::newRow("link to a device") << "device" << keineDatei << pasUnFichier << "";
    QTest::newRow("link to the database") << "link" << "" << "" << "";
    // The version of the file format is reported apart from the schema version of the row "newer",
    // though both share the same sentence about a newer program.
    QTest::newRow("newer file format") << "write version 3" << "neueren Version des Programms"
                                       << "version plus récente du programme" << "Dateiformat-Version 3";
    QTest::newRow("no cantons") << "no cantons" << "Die Datenbank enthält keine Kantone"
                                << "La base de données ne contient aucun canton" << "";
    QTest::newRow("nameless cantons") << "nameless cantons" << "In der Datenbank fehlt der Name eines Kantons"
                                      << "le nom d'un canton manque" << "Ohne Namen: KtNr 3, 5, 7";
}

// Each file the program cannot work in is named with its path in both
// languages, in one box, before any window; nothing is written into it or
// beside it, and the remembered selection (naming a canton that exists) is
// kept for the run that finds the file mended.
void TestSelectionStart::databaseAtStart()
{
    QFETCH(QString, fall);
    QFETCH(QString, deutsch);
    QFETCH(QString, franzoesisch);
    QFETCH(QString, zusatz);
    const QString pfad = fx->dbPath();
    // The program's own connections are closed first, so that the file can be removed, cut or
    // locked from outside and the check opens it afresh.
    Database::closeAll();
    // Keeps the two lock rows short: the check gives up after 100 ms instead of the 5000 ms set
    // again below.
    Database::setBusyTimeout(100);
    // Declared outside the branches so that the lock, or the odd file, lasts until the test ends.
    // The connections made inside the branches "fremd" and "neuer" are closed before the check
    // runs.
    std::unique_ptr<Raw> anderes;
    std::unique_ptr<OddFile> seltsam;
    schreibeAuswahlDatei({"de", "St. Gallen", "1200", "SG-10", "2", "03.05.2019"});
    if (fall == "fehlt") {
        QFile::remove(pfad);
    } else if (fall == "beschaedigt") {
        // Cut short, as an interrupted copy leaves it: seen at the start (damage
        // inside the pages waits for the full check, damagedFileFoundAfterTheStart).
        QVERIFY(QFile::resize(pfad, QFileInfo(pfad).size() - 4096));
    } else if (fall == "gesperrt" || fall == "gelesen") {
        anderes = std::make_unique<Raw>(pfad);
        // In SQLite a plain BEGIN locks nothing until the first read, so the SELECT is needed to
        // take the read lock, which the open transaction then holds. BEGIN IMMEDIATE reserves the
        // file for writing at once.
        anderes->exec(fall == "gesperrt" ? "BEGIN IMMEDIATE" : "BEGIN; SELECT count(*) FROM tblKanton;");
    } else if (fall == "fremd") {
        Raw r(pfad);
        r.exec("DROP TABLE lutOriginFs; ALTER TABLE tblErhebung DROP COLUMN FeststoffeBem;");
    } else if (fall == "neuer") {
        Raw(pfad).exec("PRAGMA user_version = 9");
    } else if (!fall.isEmpty()) {
        // The remaining case names go to OddFile as they stand, so a new row of that kind needs a
        // name OddFile knows.
        seltsam = std::make_unique<OddFile>(pfad, fall);
    }
    // Taken after all preparations, so the comparison at the end shows only what the check itself
    // changed.
    const QStringList vorher = folderState(fx->folder());
    fx->clearBoxes();

    const bool weiter = DatenbankPruefen(pfad);
    // Set back before the first comparison, because a failing QCOMPARE leaves the function and the
    // short timeout would then stay for the tests that follow.
    Database::setBusyTimeout(5000);
    QCOMPARE(weiter, deutsch.isEmpty());
    if (weiter) {
        QVERIFY(fx->boxes.isEmpty());
        return;
    }
    QCOMPARE(fx->boxes.size(), 1);
    const MsgBoxCall& box = fx->boxes[0];
    QVERIFY(box.critical());
    // Twice because the German and the French half each name the path, written with the platform's
    // separators.
    QCOMPARE(box.text.count(QDir::toNativeSeparators(pfad)), 2);
    QVERIFY2(box.text.contains(deutsch), qPrintable(box.text));
    QVERIFY2(box.text.contains(franzoesisch), qPrintable(box.text));
    QVERIFY(box.text.indexOf(deutsch) < box.text.indexOf(franzoesisch));
    if (!zusatz.isEmpty())
        QVERIFY2(box.text.contains(zusatz), qPrintable(box.text));
    QCOMPARE(folderState(fx->folder()), vorher);
    QVERIFY(Form::loadedForms().isEmpty());
    // Reading from a pipe takes the bytes out of it. If all of them are still waiting, the check
    // recognised the pipe without reading it.
    if (fall == "pipe")
        QCOMPARE(seltsam->waiting(), OddFile::PipeBytes);
}

// Root writes anywhere; the check then runs in a child that has given up
// root's rights, and reports the box it showed.
void TestSelectionStart::readOnlyDatabaseAtStart()
{
    const QString pfad = fx->dbPath();
    Database::closeAll();
    // The child reports through a folder of its own, since after giving up its rights it may not
    // write into the database's folder.
    QTemporaryDir ablage;
    const QString bericht = ablage.path() + "/box.txt";
    // The execute bits are needed on a folder to reach the files in it. Without them the check
    // would fail to open the database at all instead of finding it read-only.
    const auto lesbar = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOwner
                        | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(fx->folder(), lesbar | QFileDevice::WriteOwner);
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(ablage.path(), lesbar | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    const QByteArray vorher = fileBytes(pfad);
    QString text;
    if (geteuid() != 0) {
        fx->clearBoxes();
        QVERIFY(!DatenbankPruefen(pfad));
        QCOMPARE(fx->boxes.size(), 1);
        text = fx->boxes[0].text;
    } else {
        // The child works on a copy of the memory, so the box it shows does not reach fx->boxes
        // here; its text comes back through the file and the outcome through the exit code.
        const pid_t kind = fork();
        if (kind == 0) {
            // Exit codes: 1 means the rights could not be given up, 2 that the check let the start
            // go on, 0 that it refused as expected.
            int code = 1;
            // The group goes first, because once the user is changed the process no longer has the
            // right to change its group.
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                QString gezeigt;
                setMsgBoxResponder([&](const MsgBoxCall& c) {
                    gezeigt = c.text;
                    return int(vbOK);
                });
                const bool weiter = DatenbankPruefen(pfad);
                QFile f(bericht);
                if (f.open(QIODevice::WriteOnly))
                    f.write(gezeigt.toUtf8());
                code = weiter ? 2 : 0;
            }
            // Ends the child without running destructors or exit handlers, which would otherwise
            // clean up temporary folders the parent still uses.
            _exit(code);
        }
        int status = -1;
        QCOMPARE(waitpid(kind, &status, 0), kind);
        // Tells a normal exit from an end by a signal; the exit code means something only in the
        // first case.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        text = QString::fromUtf8(fileBytes(bericht));
    }
    QVERIFY2(text.contains(QString::fromUtf8("In die Datenbank kann nicht geschrieben werden")), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("Impossible d'écrire dans la base de données")), qPrintable(text));
    QCOMPARE(text.count(QDir::toNativeSeparators(pfad)), 2);
    QCOMPARE(fileBytes(pfad), vorher);
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The windows come up while the full check still runs; a write meanwhile
// waits for its verdict and goes on.
void TestSelectionStart::soundFileWindowsBeforeTheVerdict()
{
    const QString pfad = fx->dbPath();
    Database::closeAll();
    schreibeAuswahlDatei(AufBischofszell);
    // Has to exist before DatenbankPruefen starts the full check. Otherwise the check could finish
    // before the windows are up, and the state Running below would depend on timing.
    HeldFileChecks pruefung;
    QVERIFY(DatenbankPruefen(pfad));
    QVERIFY(!starten());
    frmAuswahl& a = auswahl();
    QVERIFY(a.Visible());
    QCOMPARE(Database::open(pfad).checkState(), Database::CheckState::Running);
    const int stellen = fx->scalar("SELECT count(*) FROM tblUntersuchungsstelle").toInt();

    // The first write of this run. The test never releases the held check itself; the handler
    // waits for the verdict, and since the file is sound the delete then goes through, leaving one
    // site fewer.
    a.cmdUsDelete->PerformClick();
    QVERIFY(pruefung.waited);
    QCOMPARE(Database::open(pfad).checkState(), Database::CheckState::Sound);
    QCOMPARE(fx->scalar("SELECT count(*) FROM tblUntersuchungsstelle").toInt(), stellen - 1);
    QCOMPARE(fx->boxes.size(), 1);  // the question only
    QVERIFY(a.Visible());
}

void TestSelectionStart::damagedFileFoundAfterTheStart_data()
{
    QTest::addColumn<QString>("wann");
    QTest::newRow("the first write waits for the verdict") << "schreiben";
    QTest::newRow("verdict while a dialog is open") << "dialog";
    QTest::newRow("verdict while a message box is up") << "meldung";
}

// A file whose index lacks a row passes the start and gets the start's own
// message when the verdict comes: at once, also over a dialog or a box; the
// program ends in order once the running handler is done (the dialog is
// unloaded for it), nothing is written into the file, and the hand-off file
// keeps the selection as a quit would.
void TestSelectionStart::damagedFileFoundAfterTheStart()
{
    QFETCH(QString, wann);
    const QString pfad = fx->dbPath();
    Database::closeAll();
    loseIndexRow(pfad);
    schreibeAuswahlDatei(AufBischofszell);
    // Read before the start, because a successful restoring removes the file. The comparison at
    // the end therefore proves that it was written again with the same content.
    const QByteArray auswahlDatei = leseAuswahlDatei();
    const QByteArray vorher = fileBytes(pfad);
    HeldFileChecks pruefung;
    QVERIFY(DatenbankPruefen(pfad));
    QVERIFY(!starten());
    frmAuswahl& a = auswahl();
    QVERIFY(a.Visible());
    QVERIFY(fx->boxes.isEmpty());
    // Used as the condition for warten: it holds once the damage message has been recorded, and
    // would fail again on a second one.
    const auto gemeldet = [&] { return beschaedigtMeldungen(fx->boxes).size() == 1; };

    if (wann == "dialog") {
        bool offen = false;
        // The check is released while the dialog is open, and warten processes the events that
        // bring the verdict, so the message appears on top of the dialog, inside the running
        // click.
        fx->onModal([&](Form& f) {
            offen = f.Visible();
            holdFileChecks(false);
            QVERIFY(warten(gemeldet));
            QVERIFY(f.IsUnloading());  // the end unloads the dialog, its opener runs to its end
        });
        a.cmdGewaesserAdd->PerformClick();
        QVERIFY(offen);
    } else {
        if (wann == "meldung") {
            // The verdict comes while the delete's question is up; Yes then writes nothing.
            setMsgBoxResponder([&](const MsgBoxCall& c) {
                // This responder records the boxes itself, since gemeldet and the checks below
                // read fx->boxes.
                fx->boxes.append(c);
                // Only the question releases the check and waits. The damage message comes through
                // this same responder while the question is still being answered; it is not a
                // yes/no box, so it gets Ok at once and does not wait in turn.
                if (c.yesNo()) {
                    holdFileChecks(false);
                    warten(gemeldet);
                }
                return c.yesNo() ? int(vbYes) : int(vbOK);
            });
        }
        a.cmdUsDelete->PerformClick();
        QCOMPARE(fx->boxes.size(), 2);
        QVERIFY(fx->boxes[0].yesNo());  // the delete's question, then the message
    }
    // True only where the write itself had to wait; in the other two rows the test released the
    // check before any write began.
    QCOMPARE(pruefung.waited, wann == "schreiben");
    // Gives the pending end of the program its turn, so that the windows are gone before they are
    // counted below.
    processEvents();

    const QList<MsgBoxCall> meldungen = beschaedigtMeldungen(fx->boxes);
    QCOMPARE(meldungen.size(), 1);
    const MsgBoxCall& box = meldungen[0];
    QVERIFY(box.critical());
    QCOMPARE(box.text.count(QDir::toNativeSeparators(pfad)), 2);
    QVERIFY(box.text.indexOf(QString::fromUtf8(Beschaedigt)) < box.text.indexOf(QString::fromUtf8("La base de données est endommagée")));
    // With the dialog there is the damage message alone; in the other two rows the delete's
    // question comes before it.
    QCOMPARE(fx->boxes.size(), wann == "dialog" ? 1 : 2);  // nothing else: no refused save or delete
    QVERIFY(Form::loadedForms().isEmpty());
    QVERIFY(!Form::EndPending());
    QCOMPARE(leseAuswahlDatei(), auswahlDatei);
    // Closed before the bytes are compared, so that anything a connection might still write on
    // closing would show up as a difference.
    Database::closeAll();
    QCOMPARE(fileBytes(pfad), vorher);
}

// Supplies main with an application object, which the windows need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSelectionStart)
#include "test_selection_start.moc"
