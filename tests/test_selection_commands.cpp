// The selection window's commands: the three deletes with their confirmations
// and rules, a delete the database refuses, and Abbrechen with the hand-off file.
#include "protocol/frmProtokollblatt.h"
#include "tests/test_selection_helpers.h"
#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {
// Sets off the counts in deleteWaterBody's partial match; the tests of whole messages spell out
// \r\n themselves.
const QString CrLf = "\r\n";
}

// Drives the real selection window by setting its combo boxes and clicking its buttons, then
// checks the database, the recorded message boxes and the refilled lists. The expected numbers
// rest on the sample data: Thur has site 1 with two surveys and site 2 with one, Sitter has site A
// with none. A change there changes the counts here.
class TestSelectionCommands : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs this before each test function and each data row, so a delete in one row
        // cannot lower the counts the next one expects.
        fx = std::make_unique<Fixture>();
        fx->addSampleData();
    }
    // Also runs when a QCOMPARE has failed and left the test early.
    void cleanup() { fx.reset(); }

    void deleteWaterBody_data();
    void deleteWaterBody();
    void deleteWaterBodyConfirmationTexts();
    void answerNoDeletesNothing();
    void deleteSite();
    void deleteLastSite();
    void deleteSurveyOfSecondSite();
    void refusedDeleteLeavesDataWhole_data();
    void refusedDeleteLeavesDataWhole();
    void abbrechenWritesHandOffAndNextStartRestores();
    void abbrechenOnCantonWithoutWaterBodies();
    void abbrechenEndsAlsoWhenFileCannotBeWritten();
    void abbrechenReturnsToTheSheetsSurvey();

private:
    // An empty result turns into 0 through toInt, which deleteWaterBody uses as "no such entry".
    int zahl(const QString& sql, const QVariantList& p = {}) { return fx->scalar(sql, p).toInt(); }
    int gewId(const QString& name) { return zahl("SELECT GewID FROM tblGewaesser WHERE GewName = ?1", {name}); }
    std::unique_ptr<Fixture> fx;
};

void TestSelectionCommands::deleteWaterBody_data()
{
    // n and m are the sites and surveys under the St. Gallen entry. The question has to name them,
    // and the totals have to fall by exactly that much.
    QTest::addColumn<QString>("gewaesser");
    QTest::addColumn<bool>("zweiterKanton");   // a second cantonal entry exists (in Zürich)
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("m");
    QTest::addColumn<bool>("gewaesserBleibt");
    // Thur has a national number and an entry in Zürich already.
    QTest::newRow("national number: only the entry goes") << "Thur" << false << 2 << 3 << true;
    QTest::newRow("no national number, only entry: the water body goes") << "Sitter" << false << 1 << 0 << false;
    // Differs from the row above just by the added entry in canton 1, which is enough to keep the
    // water body itself.
    QTest::newRow("no national number, second entry: only this entry goes") << "Sitter" << true << 1 << 0 << true;
}

void TestSelectionCommands::deleteWaterBody()
{
    QFETCH(QString, gewaesser);
    QFETCH(bool, zweiterKanton);
    QFETCH(int, n);
    QFETCH(int, m);
    QFETCH(bool, gewaesserBleibt);

    // Looked up before the delete, because afterwards the name may no longer lead to a row.
    const int id = gewId(gewaesser);
    if (zweiterKanton)
        fx->addGewKt(id, 1, "ZH-9");
    // Sites and surveys of the other canton's entry are not counted and stay.
    const int zhKt = zahl("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1 AND KtNr = 1", {id});
    // Gives the totals below something to catch: a delete that also took the other canton's site
    // would lower them by more than n. For Sitter without a second entry zhKt is 0 and nothing is
    // added.
    if (zhKt) {
        const int s = fx->addSite(zhKt, "Z1", "Winterthur");
        fx->addSurvey(s, QDate(2022, 8, 1), zahl("SELECT MIN(BearbeiterNr) FROM tblBearbeiter"));
    }
    // Counted after the Zürich site and survey are in, so that the differences checked at the end
    // are n and m alone.
    const int sitesVorher = zahl("SELECT COUNT(*) FROM tblUntersuchungsstelle");
    const int erhVorher = zahl("SELECT COUNT(*) FROM tblErhebung");

    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText(gewaesser);
    fx->clearBoxes();
    // No answer is set beforehand; the checks below expect the delete to go through, so the
    // fixture has to answer Yes by default.
    a.cmdGewaesserDelete->PerformClick();

    // One box means the question alone: a delete that succeeds reports nothing further.
    QCOMPARE(fx->boxes.size(), 1);
    const MsgBoxCall& b = fx->boxes.first();
    QVERIFY(b.yesNo());
    QVERIFY(!b.critical() && !b.information());
    QCOMPARE(b.title, QString::fromUtf8("Löschen bestätigen"));
    // The line breaks are part of the match. Without the leading ones, "12 Untersuchungsstellen"
    // would pass for n = 2.
    QVERIFY2(b.text.contains(CrLf + CrLf + QString::number(n) + " Untersuchungsstellen und" + CrLf +
                             QString::number(m) + " Erhebungen" + CrLf),
             qPrintable(b.text));

    // In the third row the water body stays in tblGewaesser, yet has to vanish from this canton's
    // list.
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblGewaesser WHERE GewID = ?1", {id}), gewaesserBleibt ? 1 : 0);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblGewKt WHERE GewID = ?1 AND KtNr = 17", {id}), 0);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblGewKt WHERE GewID = ?1 AND KtNr = 1", {id}), zhKt ? 1 : 0);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblUntersuchungsstelle"), sitesVorher - n);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblErhebung"), erhVorher - m);

    // The lists are refilled; the first water body is selected.
    QVERIFY(!eintraege(*a.cboGewName).contains(gewaesser));
    QCOMPARE(a.cboGewName->Text(), QString("Bach"));
}

void TestSelectionCommands::deleteWaterBodyConfirmationTexts()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    // Set before every click, since the question is asked and answered while PerformClick runs.
    // Without it the delete would be carried out and the later texts would have no Thur to name.
    fx->answer(vbNo);
    a.cmdGewaesserDelete->PerformClick();
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Dieser Vorgang löscht das Gewässer\r\n\r\n1200 - SG-10 - Thur\r\n\r\naus der "
                               "Gewässerliste, inkl.\r\n\r\n2 Untersuchungsstellen und\r\n3 Erhebungen\r\n\r\n"
                               "Weiterfahren?"));

    // Switched while the window is open: the text has to follow the language at the moment of the
    // click.
    gSprache = "fr";
    a.cboGewName->SetText("Necker");
    fx->answer(vbNo);
    a.cmdGewaesserDelete->PerformClick();
    QCOMPARE(fx->boxes.last().title, QString("Effacer ?"));
    // Necker has neither number. The national one shows as 0 and the cantonal one as nothing,
    // which leaves the two spaces in "0 -  - Necker".
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Cette action annulle le cours d'eau\r\n\r\n0 -  - Necker\r\n\r\nde la liste des "
                               "cours d'eau, y compris\r\n\r\n0 station(s) et\r\n0 relevé(s).\r\n\r\nContinuer ?"));

    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("2");
    fx->answer(vbNo);
    a.cmdUsDelete->PerformClick();
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Cette action annulle la station\r\n\r\n2 - Bischofszell\r\n\r\ny compris tous les "
                               "relevés!\r\n\r\nContinuer ?"));
    fx->answer(vbNo);
    a.cmdErhebungDelete->PerformClick();
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Cette action anulle le relevé sélectionné!\r\n\r\nContinuer ?"));
    QCOMPARE(fx->boxes.last().title, QString("Effacer ?"));

    // Site 2 is still selected after the refused questions, so the German texts can be checked
    // without choosing it again.
    gSprache = "de";
    fx->answer(vbNo);
    a.cmdUsDelete->PerformClick();
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Dieser Vorgang löscht die Untersuchungsstelle\r\n\r\n2 - Bischofszell\r\n\r\ninkl. "
                               "vorhandener Erhebungen!\r\n\r\nWeiterfahren?"));
    fx->answer(vbNo);
    a.cmdErhebungDelete->PerformClick();
    QCOMPARE(fx->boxes.last().text,
             QString::fromUtf8("Dieser Vorgang löscht die ausgewählte Erhebung!\r\n\r\nWeiterfahren?"));
    QCOMPARE(fx->boxes.last().title, QString::fromUtf8("Löschen bestätigen"));
}

void TestSelectionCommands::answerNoDeletesNothing()
{
    // Joins the row counts of four tables into one string, so a single comparison notices a loss
    // in any of them. One lost survey would turn the last part from 3 into 2.
    const QString zaehlung = "SELECT (SELECT COUNT(*) FROM tblGewaesser) || '/' || (SELECT COUNT(*) FROM tblGewKt) "
                             "|| '/' || (SELECT COUNT(*) FROM tblUntersuchungsstelle) || '/' || "
                             "(SELECT COUNT(*) FROM tblErhebung)";
    const QString vorher = fx->scalar(zaehlung).toString();
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    for (CommandButton* b : {a.cmdErhebungDelete, a.cmdUsDelete, a.cmdGewaesserDelete}) {
        fx->answer(vbNo);
        b->PerformClick();
    }
    // One question per button and no message after a No.
    QCOMPARE(fx->boxes.size(), 3);
    QCOMPARE(fx->scalar(zaehlung).toString(), vorher);
    QCOMPARE(a.cboUsNr->Text(), QString("1"));
    QCOMPARE(a.cboUsDatum->Text(), QString("01.07.2021"));
}

void TestSelectionCommands::deleteSite()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    // Read before the click, because afterwards the record source stands on another site.
    const int usId = a.datUntersuchungsstelle.Value("UsID").toInt();
    a.cmdUsDelete->PerformClick();

    QCOMPARE(zahl("SELECT COUNT(*) FROM tblUntersuchungsstelle WHERE UsID = ?1", {usId}), 0);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblErhebung WHERE UsID = ?1", {usId}), 0);  // its surveys went with it
    // Three surveys less the two of site 1 leave the one of site 2.
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblErhebung"), 1);
    QCOMPARE(eintraege(*a.cboUsNr), QStringList{"2"});
    QCOMPARE(a.cboUsName->Text(), QString("Bischofszell"));
    QCOMPARE(a.cboUsDatum->Text(), QString("03.05.2019"));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Anna Muster"));
}

void TestSelectionCommands::deleteLastSite()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Sitter");
    // Choosing the water body also selects its site; the test does not set the number itself.
    QCOMPARE(a.cboUsNr->Text(), QString("A"));
    a.cmdUsDelete->PerformClick();

    QCOMPARE(zahl("SELECT COUNT(*) FROM tblUntersuchungsstelle WHERE UsNr = 'A'"), 0);
    // An empty site list holds the placeholder "(leer)" as its one entry, whereas the date list
    // further down has no entries at all.
    QCOMPARE(eintraege(*a.cboUsNr), QStringList{"(leer)"});
    QCOMPARE(eintraege(*a.cboUsName), QStringList{"(leer)"});
    QCOMPARE(a.lblXKoord->Caption(), QString());
    QCOMPARE(a.lblYKoord->Caption(), QString());
    QCOMPARE(a.lblBearbeiter->Caption(), QString());
    QCOMPARE(a.cboUsDatum->ListCount(), 0);
    QVERIFY(!a.cmdUsDelete->Enabled());
    // Adding has to stay possible, or a water body without sites could not get a new one here.
    QVERIFY(a.cmdUsAdd->Enabled());
}

void TestSelectionCommands::deleteSurveyOfSecondSite()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("2");
    const int erhId = a.datErhebung.Value(0).toInt();
    // Makes sure the record about to be deleted is the one of site 2 before its ID is relied on.
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2019, 5, 3));
    a.cmdErhebungDelete->PerformClick();

    QCOMPARE(zahl("SELECT COUNT(*) FROM tblErhebung WHERE ErhebungID = ?1", {erhId}), 0);
    QCOMPARE(zahl("SELECT COUNT(*) FROM tblErhebung"), 2);
    // The first site by number is current again, its newest survey selected.
    QCOMPARE(a.cboUsNr->Text(), QString("1"));
    QCOMPARE(a.cboUsName->Text(), QString("Wil"));
    // Newest first by date, not by text: sorted as text in descending order, "15.06.2020" would
    // come before "01.07.2021".
    QCOMPARE(eintraege(*a.cboUsDatum), (QStringList{"01.07.2021", "15.06.2020"}));
    QCOMPARE(a.cboUsDatum->Text(), QString("01.07.2021"));
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2021, 7, 1));
}

void TestSelectionCommands::refusedDeleteLeavesDataWhole_data()
{
    QTest::addColumn<int>("knopf");  // 0 water body, 1 site, 2 survey
    QTest::newRow("water body") << 0;
    QTest::newRow("site") << 1;
    QTest::newRow("survey") << 2;
}

void TestSelectionCommands::refusedDeleteLeavesDataWhole()
{
    QFETCH(int, knopf);
    // The database refuses to remove any survey, also through a cascade.
    fx->exec("CREATE TRIGGER keinLoeschen BEFORE DELETE ON tblErhebung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    // RAISE(ABORT) takes back the failing statement but not earlier ones of the same transaction.
    // Counting all four tables shows whether a delete made of several steps left a part behind.
    const QString zaehlung = "SELECT (SELECT COUNT(*) FROM tblGewaesser) || '/' || (SELECT COUNT(*) FROM tblGewKt) "
                             "|| '/' || (SELECT COUNT(*) FROM tblUntersuchungsstelle) || '/' || "
                             "(SELECT COUNT(*) FROM tblErhebung)";
    const QString vorher = fx->scalar(zaehlung).toString();

    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    // This site has a survey, which is what sets off the trigger in the site case. A site without
    // any, such as Sitter's A, would be deleted unhindered.
    a.cboUsNr->SetText("2");
    fx->clearBoxes();
    CommandButton* b = knopf == 0 ? a.cmdGewaesserDelete : knopf == 1 ? a.cmdUsDelete : a.cmdErhebungDelete;
    b->PerformClick();

    QCOMPARE(fx->scalar(zaehlung).toString(), vorher);
    QCOMPARE(fx->boxes.size(), 2);  // the question, then the refusal
    QVERIFY(fx->boxes[1].critical());
    QCOMPARE(fx->boxes[1].title, QString::fromUtf8("Löschen nicht möglich"));
    // A cause the program has no words for: the database's own text.
    QCOMPARE(fx->boxes[1].text, QString::fromUtf8("Es wurde nichts gelöscht.\r\n\r\ngesperrt"));
    // The lists still show what is there, and the window goes on working.
    QVERIFY(eintraege(*a.cboGewName).contains("Thur"));
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("2");
    QCOMPARE(a.cboUsDatum->Text(), QString("03.05.2019"));
    // The flag has to be true again after the error path as well.
    QVERIFY(gKlickAktiv);
}

void TestSelectionCommands::abbrechenWritesHandOffAndNextStartRestores()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    // The older of the site's two surveys, so the restore below cannot pass merely because the
    // newest one is selected by default.
    a.cboUsDatum->SetText("15.06.2020");
    a.cmdAbbrechen->PerformClick();
    processEvents();

    QVERIFY(Form::loadedForms().isEmpty());  // the program ends
    // One value per line, each ended by CR LF: language, canton, national number, cantonal number,
    // site number, survey date.
    QCOMPARE(leseAuswahlDatei(), QByteArray("de\r\nSt. Gallen\r\n1200\r\nSG-10\r\n1\r\n15.06.2020\r\n"));

    // From here on the first run's window is no longer loaded; the checks go through the new one.
    neuerLauf(*fx);
    QVERIFY(!starten());  // confirms itself
    frmAuswahl& b = auswahl();
    QVERIFY(b.Visible());
    QCOMPARE(b.cboGewName->Text(), QString("Thur"));
    QCOMPARE(b.cboUsNr->Text(), QString("1"));
    QCOMPARE(b.cboUsDatum->Text(), QString("15.06.2020"));
    QCOMPARE(b.lblBearbeiter->Caption(), QString("Anna Muster"));
    QCOMPARE(b.Caption(), QString("Stammdaten - Kadri Orvela v1.0.0"));
    // The hand-off serves one start: it is gone once the selection has been restored.
    QVERIFY(!QFileInfo::exists(AuswahlDatei()));

    // Through the cantonal number, in French, after a change of canton and language.
    b.cboGewName->SetText("Sitter");
    // Registered before the click, because the modal dialog holds up PerformClick until it is
    // closed. Option 2 is French, as the check of gSprache shows.
    fx->onModal([](Form& f) {
        auto& s = dynamic_cast<frmSprachwahl&>(f);
        s.optSprache(2).SetValue(true);
        s.cmdSpracheOk->PerformClick();
    });
    b.cmdKantonSprache->PerformClick();
    QCOMPARE(gSprache, QString("fr"));
    QTest::keyClick(&b, Qt::Key_Escape);  // Esc is Abbrechen
    processEvents();
    QVERIFY(Form::loadedForms().isEmpty());
    // With no national number the file says 0, so the next start has to find Sitter by SG-20. Site
    // A has no survey, hence "(leer)" in the last line.
    QCOMPARE(leseAuswahlDatei(), QByteArray("fr\r\nSt. Gallen\r\n0\r\nSG-20\r\nA\r\n(leer)\r\n"));

    neuerLauf(*fx);
    QVERIFY(!starten());
    QCOMPARE(auswahl().cboGewName->Text(), QString("Sitter"));
    QCOMPARE(auswahl().cboUsDatum->Text(), QString("(leer)"));
    QCOMPARE(gSprache, QString("fr"));
}

void TestSelectionCommands::abbrechenOnCantonWithoutWaterBodies()
{
    frmAuswahl& a = imKanton("Jura");
    a.cmdAbbrechen->PerformClick();
    processEvents();
    // Without a water body the date box has no text, so the last line is empty instead of
    // "(leer)".
    QCOMPARE(leseAuswahlDatei(), QByteArray("de\r\nJura\r\n(leer)\r\n(leer)\r\n(leer)\r\n\r\n"));

    neuerLauf(*fx);
    frmSprachwahl* s = starten();
    QVERIFY(s);  // nothing to restore there: the dialog, with the first canton
    // The dialog falls back to the first canton of its list and does not take Jura from the file.
    QCOMPARE(s->cboKtName->Text(), s->cboKtName->List(0));
}

void TestSelectionCommands::abbrechenEndsAlsoWhenFileCannotBeWritten()
{
    // A folder in the file's place: it can be neither removed nor written.
    QVERIFY(QDir(fx->folder()).mkdir("orvela.ini"));
    frmAuswahl& a = imKanton("St. Gallen");
    a.cmdAbbrechen->PerformClick();
    processEvents();
    QVERIFY(Form::loadedForms().isEmpty());
    // The folder is still there, so the window really closed without having written its file.
    QVERIFY(QFileInfo(AuswahlDatei()).isDir());
}

void TestSelectionCommands::abbrechenReturnsToTheSheetsSurvey()
{
    frmAuswahl& a = imKanton("St. Gallen");
    // As the sheet leaves it when it hands over: its survey remembered, another one selected.
    gProtokollblattOffen = true;
    // All three values are needed to name a survey: site "1" counts within its water body, and it
    // has two surveys.
    gRueckGewID = gewId("Thur");
    gRueckUsNr = "1";
    gRueckDatum = "15.06.2020";
    // Another water body, so that the return has to move the water body, the site and the date.
    a.cboGewName->SetText("Sitter");
    a.cmdAbbrechen->PerformClick();

    QVERIFY(frmAuswahl::isLoaded());
    QVERIFY(gPruefungAussetzen);
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.cboUsNr->Text(), QString("1"));
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2020, 6, 15));
    // The program goes on running in this case, so no hand-off is left for a next start.
    QVERIFY(!QFileInfo::exists(AuswahlDatei()));
    // The sheet is open on it; back in this window as the sheet's toolbar leads there.
    QVERIFY(frmProtokollblatt::isLoaded() && !a.Visible());
    frmProtokollblatt::loadedInstance()->Unload();
    a.Show();

    // A survey that is gone: the window stays as it is.
    gRueckDatum = "01.01.2001";
    // Water body and site are still those set above; just the date matches no survey. The click
    // then neither opens the sheet nor ends the program.
    a.cmdAbbrechen->PerformClick();
    QVERIFY(frmAuswahl::isLoaded());
    QVERIFY(!gPruefungAussetzen);
    // The boxes were not cleared in between, so this covers both clicks.
    QCOMPARE(fx->boxes.size(), 0);
}

// Supplies the application object that the windows and processEvents need. The moc include after
// it is required because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSelectionCommands)
#include "test_selection_commands.moc"
