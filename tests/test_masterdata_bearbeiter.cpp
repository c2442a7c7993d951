// Field workers: the block in the survey and site dialogs, the worker dialog,
// the duplicate and deletion guards.
#include "tests/test_masterdata_helpers.h"

// Drives the survey and site dialogs from the selection window and compares their worker block
// with tblBearbeiter. A test prepares the data, queues one lambda with onModal for each window it
// expects and then clicks; the lambdas are used up in the order they were queued, and one for a
// worker dialog runs while the lambda of the dialog beneath it is still inside its click. The
// dialogs share gEditModus and the gEditBearbeiter names, so several checks look at these globals
// between two clicks. Every lambda must close its window, or the click that opened it does not
// return.
class TestBearbeiter : public QObject {
    Q_OBJECT
private slots:
    void hinzufuegenWaehltVor();
    void abbrechenBehaeltVorauswahl();
    void doppelt_data();
    void doppelt();
    void loeschen_data();
    void loeschen();
    void datenbankVerweigertLoeschen();
    void bearbeitenImBearbeitungsModus();
    void ohneBearbeiter();
    void franzoesischeBeschriftungen();
};

static frmAuswahl& beiWil()
{
    frmAuswahl& a = imKanton();
    // The water comes before the site, because a site number such as "1" means something only
    // within a water.
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("1");
    return a;
}

// The name list and the selection window's hidden number list denote the same workers.
static void parallel(Fixture& fx, ComboBox& namen)
{
    // The hidden list belongs to the selection window even while a dialog shows the names, so it
    // is fetched from there and not from the dialog.
    ComboBox& nummern = *frmAuswahl::instance().cboBearbeiterNr;
    QCOMPARE(nummern.ListCount(), namen.ListCount());
    QCOMPARE(nummern.ListIndex(), namen.ListIndex());
    // The number in row i must lead to the name in row i, which catches lists that are equally
    // long but sorted differently. This needs real workers: the "(leer)" entry of an empty list
    // would turn into number 0.
    for (int i = 0; i < namen.ListCount(); ++i)
        QCOMPARE(fx.scalar("SELECT BearbeiterVorname || ' ' || BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1",
                           {nummern.List(i).toInt()})
                     .toString(),
                 namen.List(i));
    // The current record of datBearbeiter has to follow the selection as well, so three things are
    // kept in step: names, numbers and record.
    QCOMPARE(frmAuswahl::instance().datBearbeiter.Value(0).toString(), nummern.Text());
}

void TestBearbeiter::hinzufuegenWaehltVor()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    QStringList liste;
    QString titel;
    // Queued first because the survey dialog opens first. The worker dialog's lambda below runs
    // inside the click on cmdBearbeiterAdd.
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        QCOMPARE(d.cboBearbeiter->Text(), QString("Anna Muster"));  // first by first name
        d.cmdBearbeiterAdd->PerformClick();
        QVERIFY(!gEditModus);  // the survey dialog's own mode again
        QCOMPARE(d.cboBearbeiter->Text(), QString("Carla Berger"));
        // Taken while the dialog is open and compared at the end, to show that the new name was
        // sorted in and not just selected.
        liste = eintraege(*d.cboBearbeiter);
        parallel(fx, *d.cboBearbeiter);
        d.txtDatum->SetText("10.10.2022");
        d.cmdOk->PerformClick();
    });
    fx.onModal([&](Form& f) {
        auto& w = als<frmEditBearbeiter>(f);
        titel = w.Caption();
        // Ok is tried with both boxes empty, with the first name alone and with both filled; only
        // the last state may enable it.
        QVERIFY(!w.cmdBearbeiterEditOk->Enabled());
        w.txtVorname->SetText("Carla");
        QVERIFY(!w.cmdBearbeiterEditOk->Enabled());
        w.txtName->SetText("Berger");
        QVERIFY(w.cmdBearbeiterEditOk->Enabled());
        w.cmdBearbeiterEditOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();

    QCOMPARE(titel, QString::fromUtf8("Bearbeiter/-in hinzufügen - Kadri Orvela v1.0.0"));
    QCOMPARE(liste, (QStringList{"Anna Muster", "Beat Keller", "Carla Berger"}));
    // The test never enters a FirmaID, so the 1 has to be supplied when the worker is saved.
    QCOMPARE(fx.scalar("SELECT FirmaID FROM tblBearbeiter WHERE BearbeiterName = 'Berger'").toInt(), 1);
    // The join shows that the survey was stored with the worker added a moment before, not with
    // the one preselected when the dialog opened. The typed 10.10.2022 is stored as 2022-10-10.
    QCOMPARE(fx.scalar("SELECT b.BearbeiterVorname FROM tblErhebung e JOIN tblBearbeiter b "
                       "ON b.BearbeiterNr = e.BearbeiterNr WHERE e.Datum = '2022-10-10'")
                 .toString(),
             QString("Carla"));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Carla Berger"));
}

void TestBearbeiter::abbrechenBehaeltVorauswahl()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    a.cboUsNr->SetText("1");
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter");
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        // The second worker is chosen on purpose: the first is what the dialog preselects, so a
        // selection lost on cancelling would go unnoticed with that one.
        d.cboBearbeiter->SetText("Beat Keller");
        d.cmdBearbeiterAdd->PerformClick();
        QCOMPARE(d.cboBearbeiter->Text(), QString("Beat Keller"));
        parallel(fx, *d.cboBearbeiter);
        d.cmdChangeUsCancel->PerformClick();
    });
    fx.onModal([&](Form& f) {
        auto& w = als<frmEditBearbeiter>(f);
        QCOMPARE(w.txtVorname->Text(), QString());  // adding starts empty
        w.txtVorname->SetText("Dora");
        w.txtName->SetText("Frei");
        w.cmdBearbeiterEditCancel->PerformClick();
    });
    a.cmdUsAdd->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());
    // The name typed before Cancel must not have reached the table.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter"), vorher);
}

void TestBearbeiter::doppelt_data()
{
    QTest::addColumn<int>("modus");  // 0 add, 1 edit Anna Muster
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("meldung");
    // Names are compared without regard to case, so "anna muster" collides with the stored
    // spelling. The message repeats the name as it was typed.
    QTest::newRow("add, other case") << 0 << "anna" << "muster" << true
                                     << "Bearbeiter/in anna muster ist bereits eingetragen.";
    QTest::newRow("add, french") << 0 << "anna" << "MUSTER" << false
                                 << QString::fromUtf8("Opérateur/trice anna MUSTER est déjà présent.");
    // Changing only the case of a worker's own name is allowed, because the record being edited
    // does not count as its own duplicate. An empty message marks an accepted row.
    QTest::newRow("edit, only case") << 1 << "ANNA" << "MUSTER" << true << "";
    QTest::newRow("edit into another") << 1 << "beat" << "keller" << true
                                       << "Bearbeiter/in beat keller ist bereits eingetragen.";
    QTest::newRow("edit, new name") << 1 << "Anna" << "Meister" << true << "";
}

void TestBearbeiter::doppelt()
{
    QFETCH(int, modus);
    QFETCH(QString, vorname);
    QFETCH(QString, name);
    QFETCH(bool, deutsch);
    QFETCH(QString, meldung);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewNrKt->SetText("SG-10");
    // The number is fetched before the edit, so the record can be found afterwards whatever its
    // name has become.
    const int anna = fx.scalar("SELECT BearbeiterNr FROM tblBearbeiter WHERE BearbeiterVorname = 'Anna'").toInt();
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter");
    // Clears what opening the canton may have left, so that the single box counted later is the
    // duplicate message.
    fx.clearBoxes();

    bool blieb = false, fokus = false;
    QString nachher;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.cboBearbeiter->SetText("Anna Muster");
        if (modus == 0)
            d.cmdBearbeiterAdd->PerformClick();
        else
            d.cmdBearbeiterEdit->PerformClick();
        // Read after the worker dialog has closed: the new spelling after an accepted edit, the
        // old selection after a refusal.
        nachher = d.cboBearbeiter->Text();
        d.cmdCancel->PerformClick();
    });
    fx.onModal([&](Form& f) {
        auto& w = als<frmEditBearbeiter>(f);
        if (modus == 1) {
            QCOMPARE(w.txtVorname->Text(), QString("Anna"));
            QCOMPARE(w.txtName->Text(), QString("Muster"));
        }
        w.txtVorname->SetText(vorname);
        w.txtName->SetText(name);
        w.cmdBearbeiterEditOk->PerformClick();
        // A refused name leaves the worker dialog open. The focus has to be read before Cancel,
        // and Cancel is needed for the click in the survey dialog to return.
        blieb = offen<frmEditBearbeiter>();
        if (blieb) {
            fokus = fokusMitMarkierung(w.txtVorname);
            w.cmdBearbeiterEditCancel->PerformClick();
        }
    });
    a.cmdErhebungAdd->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());

    // True for each row: the rows that add are refused, and the accepted ones merely rename a
    // worker.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter"), vorher);
    if (meldung.isEmpty()) {
        QVERIFY(!blieb);
        // Looked up by the old number, which shows that the edit changed the record in place.
        QCOMPARE(fx.scalar("SELECT BearbeiterVorname || ' ' || BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1",
                           {anna})
                     .toString(),
                 vorname + " " + name);
        QCOMPARE(nachher, vorname + " " + name);  // preselected after the edit
        return;
    }
    QVERIFY(blieb);
    QVERIFY(fokus);
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].title, deutsch ? QString("Eingabefehler") : QString::fromUtf8("Erreur d'entrée"));
    QVERIFY(fx.boxes[0].critical());
    QCOMPARE(fx.scalar("SELECT BearbeiterVorname || ' ' || BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1",
                       {anna})
                 .toString(),
             QString("Anna Muster"));
    QCOMPARE(nachher, QString("Anna Muster"));
}

void TestBearbeiter::loeschen_data()
{
    QTest::addColumn<QString>("wer");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("geloescht");
    // 0 means that no answer is prepared, because a worker with surveys is refused without a
    // question.
    QTest::newRow("with surveys") << "Anna Muster" << 0 << false;
    QTest::newRow("without surveys, Yes") << "Carla Berger" << int(vbYes) << true;
    QTest::newRow("without surveys, No") << "Carla Berger" << int(vbNo) << false;
}

void TestBearbeiter::loeschen()
{
    QFETCH(QString, wer);
    QFETCH(int, antwort);
    QFETCH(bool, geloescht);

    Fixture fx;
    fx.addSampleData();
    // The sample workers are two; this third one has no surveys and so gets as far as the
    // question.
    fx.addWorker("Carla", "Berger");
    frmAuswahl& a = beiWil();
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter");
    if (antwort)
        fx.answer(antwort);
    fx.clearBoxes();

    QString nachher;
    QString nachAktivierung;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.cboBearbeiter->SetText(wer);
        // Adding and cancelling makes the chosen worker the one to preselect...
        d.cmdBearbeiterAdd->PerformClick();
        QCOMPARE(gEditBearbeiterVorname + " " + gEditBearbeiterName, wer);
        // Chosen again so that the deletion acts on this worker, whatever selection the cancelled
        // dialog left behind.
        d.cboBearbeiter->SetText(wer);
        d.cmdBearbeiterDelete->PerformClick();
        nachher = d.cboBearbeiter->Text();
        parallel(fx, *d.cboBearbeiter);
        // ...and any deletion attempt forgets it.
        QVERIFY(gEditBearbeiterVorname.isEmpty() && gEditBearbeiterName.isEmpty());
        // The worker dialog opened next starts from the worker then current.
        d.cmdBearbeiterAdd->PerformClick();
        nachAktivierung = d.cboBearbeiter->Text();
        d.cmdCancel->PerformClick();
    });
    // Two identical lambdas, one for each click on cmdBearbeiterAdd above. With only one, the
    // second worker dialog would have nothing to close it.
    fx.onModal([](Form& f) { als<frmEditBearbeiter>(f).cmdBearbeiterEditCancel->PerformClick(); });
    fx.onModal([](Form& f) { als<frmEditBearbeiter>(f).cmdBearbeiterEditCancel->PerformClick(); });
    a.cmdErhebungAdd->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());

    // One box in every case: either the refusal or the question, never both.
    QCOMPARE(fx.boxes.size(), 1);
    if (wer == "Anna Muster") {
        QCOMPARE(fx.boxes[0].title, QString("Vorgang abgebrochen"));
        QCOMPARE(fx.boxes[0].text, QString::fromUtf8("Bearbeiter/in Anna Muster kann nicht aus der Datenbank\n"
                                                     "entfernt werden, da verknüpfte Datensätze bestehen."));
        QVERIFY(fx.boxes[0].critical());
    } else {
        QCOMPARE(fx.boxes[0].title, QString::fromUtf8("Löschen bestätigen"));
        QCOMPARE(fx.boxes[0].text, QString("Bearbeiter Carla Berger\naus Datenbank entfernen?"));
        QVERIFY(fx.boxes[0].yesNo());
    }
    // With three workers at the start, Yes leaves two, while No and the refusal leave three.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter"), vorher - (geloescht ? 1 : 0));
    // After a deletion the selection falls to the first name in the list; otherwise the worker
    // stays selected.
    QCOMPARE(nachher, geloescht ? QString("Anna Muster") : wer);
    QCOMPARE(nachAktivierung, nachher);
}

void TestBearbeiter::datenbankVerweigertLoeschen()
{
    Fixture fx;
    fx.addSampleData();
    fx.addWorker("Carla", "Berger");
    // The trigger aborts every DELETE on the table. This worker has no surveys, so the program's
    // own guard lets the deletion through and the failure comes from the database.
    fx.exec("CREATE TRIGGER t BEFORE DELETE ON tblBearbeiter BEGIN SELECT RAISE(ABORT, 'x'); END");
    frmAuswahl& a = beiWil();
    fx.clearBoxes();
    fx.answer(vbYes);
    bool blieb = false;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.cboBearbeiter->SetText("Carla Berger");
        d.cmdBearbeiterDelete->PerformClick();
        // The survey dialog must survive the failed deletion, so that the user can go on working
        // in it.
        blieb = offen<frmEditErhebung>();
        d.cmdCancel->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    QVERIFY(blieb);
    QCOMPARE(fx.boxes.size(), 2);  // the question, then the failure
    QVERIFY(fx.boxes[1].text.contains("x"));
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblBearbeiter WHERE BearbeiterVorname = 'Carla'"), 1);
    // The remembered name is dropped even though nothing was deleted, as in loeschen.
    QVERIFY(gEditBearbeiterVorname.isEmpty());
}

void TestBearbeiter::bearbeitenImBearbeitungsModus()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    a.cboUsDatum->SetText("01.07.2021");
    // The id is kept, because the date that identifies the survey in the list is about to change.
    const int id = a.datErhebung.Value(0).toInt();
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.cboBearbeiter->SetText("Beat Keller");
        d.cmdBearbeiterEdit->PerformClick();
        // The worker dialog has been through its own mode by now. The survey dialog must be back
        // in edit mode, or the Ok below would add a survey; the unchanged count at the end checks
        // the same. hinzufuegenWaehltVor covers the opposite case.
        QVERIFY(gEditModus);
        QCOMPARE(d.cboBearbeiter->Text(), QString("Beat Kellner"));
        d.txtDatum->SetText("02.07.2021");
        d.cmdOk->PerformClick();
    });
    fx.onModal([&](Form& f) {
        auto& w = als<frmEditBearbeiter>(f);
        QCOMPARE(w.txtName->Text(), QString("Keller"));
        w.txtName->SetText("Kellner");
        w.cmdBearbeiterEditOk->PerformClick();
    });
    a.cmdErhebungEdit->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), vorher);
    QCOMPARE(fx.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), QString("2021-07-02"));
    QCOMPARE(a.cboUsDatum->Text(), QString("02.07.2021"));
    // The renamed worker has to reach the selection window too, although only the survey was saved
    // there.
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Kellner"));
}

void TestBearbeiter::ohneBearbeiter()
{
    // No sample data here: the test builds one water and one site by hand, so tblBearbeiter stays
    // empty.
    Fixture fx;
    const int gew = fx.addGewaesser("Aare", 0, 17, "SG-40");
    const int kt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gew}).toInt();
    fx.addSite(kt, "1", "Ufer");
    frmAuswahl& a = imKanton();
    fx.clearBoxes();
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        // An empty table gives both lists the same placeholder entry, which the buttons below must
        // not take for a worker.
        QCOMPARE(eintraege(*d.cboBearbeiter), QStringList{"(leer)"});
        QCOMPARE(frmAuswahl::instance().cboBearbeiterNr->Text(), QString("(leer)"));
        d.cmdBearbeiterEdit->PerformClick();    // nothing to edit: no window
        d.cmdBearbeiterDelete->PerformClick();  // nothing to delete: no question
        d.cmdOk->PerformClick();                // no worker: nothing written, stays open
        QVERIFY(offen<frmEditErhebung>());
        d.cmdCancel->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    // Queued only after the first dialog has finished, as this one is opened by a separate click.
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        d.txtUsNr->SetText("2");
        d.txtXKoordAdd->SetText("700000");
        d.txtYKoordAdd->SetText("250000");
        // The number and both coordinates are filled in beforehand, so it is the missing worker
        // that keeps Ok disabled.
        QVERIFY(!d.cmdChangeUsOk->Enabled());
        d.chkErhebung1->SetValue(0);
        QVERIFY(!d.cmdChangeUsOk->Enabled());  // a worker must exist even without a survey
        d.cmdChangeUsCancel->PerformClick();
    });
    a.cmdUsAdd->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());
    // Covers both dialogs: none of the clicks may have led to a question or an error.
    QVERIFY(fx.boxes.isEmpty());
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), 0);
}

void TestBearbeiter::franzoesischeBeschriftungen()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton("St. Gallen", false);
    a.cboGewNrKt->SetText("SG-10");
    QStringList erhebung, stelle;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        // Frame, add, edit, delete: the expected lists at the end use the same order.
        erhebung << d.fraBearbeiter->Caption() << d.cmdBearbeiterAdd->Caption() << d.cmdBearbeiterEdit->Caption()
                 << d.cmdBearbeiterDelete->Caption();
        d.cmdCancel->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        stelle << d.fraBearbeiter->Caption() << d.cmdBearbeiterAdd->Caption() << d.cmdBearbeiterEdit->Caption()
               << d.cmdBearbeiterDelete->Caption();
        d.cmdChangeUsCancel->PerformClick();
    });
    a.cmdUsAdd->PerformClick();
    // The two dialogs differ on purpose of this check in the colon and in the & that marks the
    // access key, so the lists cannot be merged into one.
    QCOMPARE(erhebung, (QStringList{QString::fromUtf8("Opérateur/trice"), "A&jouter", "Editer", "Effacer"}));
    QCOMPARE(stelle, (QStringList{QString::fromUtf8("Opérateur/trice:"), "A&jouter", "&Editer", "E&ffacer"}));
}

QTEST_MAIN(TestBearbeiter)
#include "test_masterdata_bearbeiter.moc"
