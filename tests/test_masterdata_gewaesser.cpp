// Water-body dialog and take-over chooser, driven through the selection window.
#include "OrvelaConfig.h"
#include "tests/test_masterdata_helpers.h"

// Drives the water-body dialog and the chooser it can open through real button clicks in the
// selection window, then compares the database, the recorded message boxes and that window's combo
// texts with what is expected. A modal window holds up the click that opens it, so a test queues
// its script with fx.onModal first and clicks afterwards. An empty fx.modalActions at the end
// shows that the queued scripts were used up. Slots ending in _data feed rows to the slot of the
// same name. The order Fixture, sample data, imKanton matters, because the start-up dialog works
// on the data already loaded.
class TestGewaesser : public QObject {
    Q_OBJECT
private slots:
    void kantonsnummer_data();
    void kantonsnummer();
    void neuesGewaesser();
    void okFreigabe();
    void uebernahme_data();
    void uebernahme();
    void keineAuswahlNoetig_data();
    void keineAuswahlNoetig();
    void fehlerZwischenDenZeilen();
    void nameGesperrt_data();
    void nameGesperrt();
    void bearbeitenWaehltWiederAus();
};

void TestGewaesser::kantonsnummer_data()
{
    QTest::addColumn<QString>("bearbeiten");  // cantonal number of the entry to edit; empty: add
    QTest::addColumn<QString>("nr");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("meldung");     // empty: accepted

    // The message quotes the existing entry in its stored spelling but repeats the typed number as
    // typed: entering sg-10 names "sg-10" as taken and then lists "SG-10: Thur".
    const QString thur = "SG-10: Thur (VELMAR-Nr.: 1200)";
    QTest::newRow("add, other case") << "" << "sg-10" << true
                                     << "Nummer sg-10 ist in Kt. St. Gallen bereits vergeben:\n\n" + thur;
    QTest::newRow("add, french") << "" << "Sg-10" << false
                                 << QString::fromUtf8("Numéro Sg-10 existe déjà dans le canton St. Gallen:\n\n") + thur;
    // The entry being edited must not count as its own duplicate, so saving SG-20 over SG-20
    // passes, and so does the change to sg-20 in the next row.
    QTest::newRow("edit keeps its number") << "SG-20" << "SG-20" << true << "";
    QTest::newRow("edit changes only case") << "SG-20" << "sg-20" << true << "";
    QTest::newRow("edit takes another's") << "SG-20" << "sg-10" << true
                                          << "Nummer sg-10 ist in Kt. St. Gallen bereits vergeben:\n\n" + thur;
}

// Runs one row as an add or an edit. The script notes whether the dialog survived Ok, and the
// checks after the click split into accepted and refused on whether a message is expected.
void TestGewaesser::kantonsnummer()
{
    QFETCH(QString, bearbeiten);
    QFETCH(QString, nr);
    QFETCH(bool, deutsch);
    QFETCH(QString, meldung);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    // The counts are taken before the click, so the checks do not depend on how many rows the
    // sample data holds.
    const int gewVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser");
    const int ktVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewKt");
    // Clearing here leaves only boxes raised by the dialog for the size checks below.
    fx.clearBoxes();

    bool blieb = false, fokus = false, aktivWaehrend = true;
    // Capturing by reference works because the script runs inside the PerformClick further down,
    // while these locals still exist.
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewNrKt->SetText(nr);
        // An add starts with an empty name, and Ok stays disabled until both boxes hold text. An
        // edit already carries the name.
        if (bearbeiten.isEmpty())
            d.txtGewName->SetText("Aare");
        d.cmdGewEditOk->PerformClick();
        blieb = offen<frmEditGewaesser>();
        // Focus, selection and gAuswahlAktiv have to be read before Cancel, since they describe
        // the state right after the refusal.
        if (blieb) {
            fokus = fokusMitMarkierung(d.txtGewNrKt);
            aktivWaehrend = gAuswahlAktiv;
            d.cmdGewEditCancel->PerformClick();
        }
    });
    if (bearbeiten.isEmpty()) {
        a.cmdGewaesserAdd->PerformClick();
    } else {
        // The number chosen here decides which entry the edit button opens.
        a.cboGewNrKt->SetText(bearbeiten);
        a.cmdGewaesserEdit->PerformClick();
    }

    QVERIFY(fx.modalActions.isEmpty());
    QVERIFY(gAuswahlAktiv);  // also after a refusal and Cancel
    if (meldung.isEmpty()) {
        QVERIFY(!blieb);
        QVERIFY(fx.boxes.isEmpty());
        // COLLATE BINARY makes the comparison case-sensitive, so for the row that turns SG-20 into
        // sg-20 a row still spelled SG-20 would not be found.
        QCOMPARE(fx.scalar("SELECT GewNrKt FROM tblGewKt WHERE GewNrKt = ?1 COLLATE BINARY", {nr}).toString(), nr);
        QCOMPARE(a.cboGewNrKt->Text(), nr);
        // Both accepted rows are edits, so the number of canton rows must stay the same.
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt"), ktVorher);
        return;
    }
    QVERIFY(blieb);
    QVERIFY(fokus);
    QVERIFY(aktivWaehrend);  // gAuswahlAktiv back to True once the refusal ends the handler
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].title, deutsch ? QString("Eingabefehler") : QString::fromUtf8("Erreur d'entrée"));
    QVERIFY(fx.boxes[0].critical());
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser"), gewVorher);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt"), ktVorher);
    // Sitter still holding SG-20 shows that a refused edit to sg-10 changed nothing, which the row
    // counts alone could not tell.
    QCOMPARE(fx.scalar("SELECT GewNrKt FROM tblGewKt WHERE GewKtID = (SELECT GewKtID FROM tblGewKt k JOIN "
                       "tblGewaesser g ON g.GewID = k.GewID WHERE g.GewName = 'Sitter')").toString(),
             QString("SG-20"));
}

// One Ok must produce two rows: the water body in tblGewaesser with national number 0, and its
// number for canton 17 in tblGewKt. The selection window must then show the new entry as selected.
void TestGewaesser::neuesGewaesser()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    QString titel;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        titel = d.Caption();
        // While adding there is no national number to show, so the label carries this text; in an
        // edit it shows the number itself, such as 1200.
        QCOMPARE(d.lblGewNrVELMAR->Caption(), QString("Vergabe durch OSTRA/FENDA"));
        d.txtGewNrKt->SetText("SG-99");
        d.txtGewName->SetText("Aare");
        d.cmdGewEditOk->PerformClick();
    });
    a.cmdGewaesserAdd->PerformClick();

    QCOMPARE(titel, QString::fromUtf8("Gewässer hinzufügen - Kadri Orvela v1.0.0"));
    QVERIFY(!offen<frmEditGewaesser>());
    const int gewId = fx.scalar("SELECT GewID FROM tblGewaesser WHERE GewName = 'Aare'").toInt();
    // The ID is checked first, because the comparison with 0 on the next line would say little if
    // no row had been found.
    QVERIFY(gewId > 0);
    QCOMPARE(fx.scalar("SELECT GewNrVELMAR FROM tblGewaesser WHERE GewID = ?1", {gewId}).toInt(), 0);
    QCOMPARE(fx.scalar("SELECT ErfassungKtNr FROM tblGewaesser WHERE GewID = ?1", {gewId}).toInt(), 17);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt WHERE GewID = ?1", {gewId}), 1);
    // Joining the three columns into one text lets a single comparison cover number, canton and
    // status.
    QCOMPARE(fx.scalar("SELECT GewNrKt || '/' || KtNr || '/' || GewKtStatus FROM tblGewKt WHERE GewID = ?1", {gewId})
                 .toString(),
             QString("SG-99/17/3"));
    QCOMPARE(a.cboGewName->Text(), QString("Aare"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-99"));
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("0"));
    // The new water body has no sites yet, so the site box shows its placeholder.
    QCOMPARE(a.cboUsNr->Text(), QString("(leer)"));
    QVERIFY(gAuswahlAktiv);
}

// Ok depends on both boxes holding text and is evaluated again on each change: number alone leaves
// it off, number plus a blank name turns it on, clearing the number turns it off again.
void TestGewaesser::okFreigabe()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        // A failing check in a script returns from the script, not from the test slot, but the
        // test is still recorded as failed.
        QVERIFY(!d.cmdGewEditOk->Enabled());
        d.txtGewNrKt->SetText("SG-77");
        QVERIFY(!d.cmdGewEditOk->Enabled());
        d.txtGewName->SetText(" ");  // blanks count as filled
        QVERIFY(d.cmdGewEditOk->Enabled());
        d.txtGewNrKt->SetText("");
        QVERIFY(!d.cmdGewEditOk->Enabled());
        d.cmdGewEditCancel->PerformClick();
    });
    a.cmdGewaesserAdd->PerformClick();

    // An entry without a cantonal number opens with Ok disabled until one is typed.
    a.cboGewName->SetText("Necker");
    QCOMPARE(a.cboGewNrKt->Text(), QString());
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        QCOMPARE(d.txtGewName->Text(), QString("Necker"));
        QVERIFY(!d.cmdGewEditOk->Enabled());
        d.txtGewNrKt->SetText("SG-50");
        QVERIFY(d.cmdGewEditOk->Enabled());
        d.cmdGewEditCancel->PerformClick();
    });
    a.cmdGewaesserEdit->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());
    // Both visits ended in Cancel, so neither typed number may have reached the table.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt WHERE GewNrKt IN ('SG-77', 'SG-50')"), 0);
}

void TestGewaesser::uebernahme_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("name");
    // The lower-case name checks that the search ignores case; after the take-over the stored
    // spelling "Rhein" must appear, not the typed one.
    QTest::newRow("take over the ZH row") << "uebernehmen" << "rhein";
    QTest::newRow("new entry") << "neu" << "Rhein";
    QTest::newRow("cancel") << "abbrechen" << "Rhein";
}

// Enters a name that other cantons already use with a national number, and answers the chooser in
// one of three ways. Taking over adds a canton row to the existing water body, a new entry adds
// both rows, and cancelling writes nothing.
void TestGewaesser::uebernahme()
{
    QFETCH(QString, knopf);
    QFETCH(QString, name);

    Fixture fx;
    fx.addSampleData();
    // Rhein carries national number 500 in Zürich and Bern; Luzern has a Rhein without one.
    const int rhein = fx.addGewaesser("Rhein", 500, 1, "ZH-R");
    // A second canton row on the same GewID makes one water body appear twice in the chooser, once
    // for each canton.
    fx.addGewKt(rhein, 2, "BE-R");
    // This entry must stay out of the list, as its national number is 0.
    fx.addGewaesser("Rhein", 0, 3, "LU-R");
    frmAuswahl& a = imKanton();
    const int gewVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser");
    const int ktVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewKt");

    QStringList zeilen;
    QString titel, text;
    bool dialogOffen = false;
    // Two scripts are queued. The first one's Ok click opens the chooser, which uses the second,
    // so dialogOffen is read only after the chooser has been answered.
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewNrKt->SetText("SG-60");
        d.txtGewName->SetText(name);
        d.cmdGewEditOk->PerformClick();
        dialogOffen = offen<frmEditGewaesser>();
        if (dialogOffen)
            d.cmdGewEditCancel->PerformClick();
    });
    fx.onModal([&](Form& f) {
        auto& w = als<frmGewFreigabe>(f);
        zeilen = eintraege(*w.lstGew);
        titel = w.Caption();
        text = w.lblTitle->Caption();
        QCOMPARE(w.lstGew->ListIndex(), 0);
        if (knopf == "uebernehmen") {
            w.lstGew->SetListIndex(1);
            w.cmdOk->PerformClick();
        } else if (knopf == "neu") {
            w.cmdNeu->PerformClick();
        } else {
            w.cmdCancel->PerformClick();
        }
    });
    a.cmdGewaesserAdd->PerformClick();

    QVERIFY(fx.modalActions.isEmpty());
    // Bern comes first although Zürich was added first, so the list does not follow the order of
    // insertion.
    QCOMPARE(zeilen, (QStringList{"BE:\tVELMAR-Nr. = 500", "ZH:\tVELMAR-Nr. = 500"}));
    QCOMPARE(titel, QString::fromUtf8("Gewässername vorhanden - Kadri Orvela v1.0.0"));
    QVERIFY(text.startsWith("Dem Namen '" + name + "' ist bereits eine VELMAR-Nr. zugeordnet.\n\n"));
    QVERIFY(gAuswahlAktiv);

    if (knopf == "abbrechen") {
        // Cancelling the chooser leads back to the dialog, still open and with nothing written.
        QVERIFY(dialogOffen);
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser"), gewVorher);
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt"), ktVorher);
        return;
    }
    QVERIFY(!dialogOffen);
    // Both remaining answers add exactly one canton row; they differ in whether tblGewaesser grows
    // as well.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt"), ktVorher + 1);
    if (knopf == "uebernehmen") {
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser"), gewVorher);
        // The new canton row hangs on the GewID that Zürich and Bern already share.
        QCOMPARE(fx.scalar("SELECT GewNrKt || '/' || GewKtStatus FROM tblGewKt WHERE GewID = ?1 AND KtNr = 17", {rhein})
                     .toString(),
                 QString("SG-60/3"));
        QCOMPARE(a.cboGewName->Text(), QString("Rhein"));
        QCOMPARE(a.cboGewNrVELMAR->Text(), QString("500"));
        QCOMPARE(a.cboGewNrKt->Text(), QString("SG-60"));
    } else {
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser"), gewVorher + 1);
        // A new entry keeps national number 0 even though its namesake carries 500.
        QCOMPARE(fx.scalar("SELECT g.GewNrVELMAR FROM tblGewaesser g JOIN tblGewKt k ON k.GewID = g.GewID "
                           "WHERE k.KtNr = 17 AND k.GewNrKt = 'SG-60'")
                     .toInt(),
                 0);
        QCOMPARE(a.cboGewNrVELMAR->Text(), QString("0"));
        QCOMPARE(a.cboGewNrKt->Text(), QString("SG-60"));
    }
}

void TestGewaesser::keineAuswahlNoetig_data()
{
    QTest::addColumn<QString>("name");
    // THUR matches Thur in canton St. Gallen itself. Despite its national number 1200, a name
    // already present in the own canton does not open the chooser.
    QTest::newRow("name in the own canton (with national number)") << "THUR";
    QTest::newRow("name elsewhere only without national number") << "Limmat";
}

// Covers names that exist already but must not lead to the chooser. Only the dialog's script is
// queued, and a separate water body with national number 0 must result.
void TestGewaesser::keineAuswahlNoetig()
{
    QFETCH(QString, name);
    Fixture fx;
    fx.addSampleData();
    fx.addGewaesser("Limmat", 0, 1, "ZH-L");
    frmAuswahl& a = imKanton();
    // The count is compared with itself plus one, so it does not matter whether the comparison in
    // SQL treats THUR and Thur as equal.
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser WHERE GewName = ?1", {name});

    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewNrKt->SetText("SG-61");
        d.txtGewName->SetText(name);
        d.cmdGewEditOk->PerformClick();
    });
    a.cmdGewaesserAdd->PerformClick();

    // Had the chooser opened, the unanswered window would have cancelled and nothing been written.
    QVERIFY(!offen<frmEditGewaesser>());
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser WHERE GewName = ?1", {name}), vorher + 1);
    QCOMPARE(fx.scalar("SELECT g.GewNrVELMAR FROM tblGewaesser g JOIN tblGewKt k ON k.GewID = g.GewID "
                       "WHERE k.GewNrKt = 'SG-61'")
                 .toInt(),
             0);
}

// Makes the insert into tblGewKt fail and checks that no water body is left behind without its
// canton row, then lets the same dialog succeed on a second Ok.
void TestGewaesser::fehlerZwischenDenZeilen()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    const int gewVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser");
    const int ktVorher = anzahl(fx, "SELECT COUNT(*) FROM tblGewKt");
    // RAISE(ABORT) undoes just the failing statement in SQLite. A tblGewaesser row written before
    // it in the same transaction would remain unless the transaction is rolled back. The text x
    // must turn up in the message box.
    fx.exec("CREATE TRIGGER t BEFORE INSERT ON tblGewKt BEGIN SELECT RAISE(ABORT, 'x'); END");
    fx.clearBoxes();

    bool blieb = false;
    // No count can be -1, so the comparison fails if the script never ran.
    int gewNachFehler = -1;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewNrKt->SetText("SG-99");
        d.txtGewName->SetText("Aare");
        d.cmdGewEditOk->PerformClick();
        blieb = offen<frmEditGewaesser>();
        // Counted before the retry, because the second Ok adds the row for good.
        gewNachFehler = anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser");
        // Once the cause is gone, the same dialog writes both rows.
        fx.exec("DROP TRIGGER t");
        d.cmdGewEditOk->PerformClick();
    });
    a.cmdGewaesserAdd->PerformClick();

    QVERIFY(blieb);
    QCOMPARE(gewNachFehler, gewVorher);
    QCOMPARE(fx.boxes.size(), 1);  // the failure, shown
    QVERIFY(fx.boxes[0].text.contains("x"));
    QVERIFY(!offen<frmEditGewaesser>());
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser"), gewVorher + 1);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewKt"), ktVorher + 1);
    // Exactly one Aare shows that the failed attempt left no copy beside the one from the retry.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser WHERE GewName = 'Aare'"), 1);
    QVERIFY(gAuswahlAktiv);
}

void TestGewaesser::nameGesperrt_data()
{
    QTest::addColumn<QString>("nrKt");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<bool>("gesperrt");
    QTest::newRow("national number, german") << "SG-10" << true << true;
    QTest::newRow("national number, french") << "SG-10" << false << true;
    // SG-20 is Sitter, whose national number is 0, so its name stays editable; SG-10 is Thur with
    // 1200.
    QTest::newRow("no national number") << "SG-20" << true << false;
}

// A national number locks the name box and shows a note with a contact address below it. Without
// one, the note and the address stay hidden and the name can be changed.
void TestGewaesser::nameGesperrt()
{
    QFETCH(QString, nrKt);
    QFETCH(bool, deutsch);
    QFETCH(bool, gesperrt);
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewNrKt->SetText(nrKt);

    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        QCOMPARE(d.Caption(), (deutsch ? QString::fromUtf8("Gewässer bearbeiten") : QString("Editer cours d'eau"))
                                  + gTitelZusatz);
        QCOMPARE(d.lblGewNrVELMAR->Caption(), gesperrt ? QString("1200") : QString("0"));
        QCOMPARE(d.txtGewName->Enabled(), !gesperrt);
        QCOMPARE(d.lblNoNameEdit->Visible(), gesperrt);
        QCOMPARE(d.lblKox->Visible(), gesperrt);
        // Number and name are both filled from the entry, so Ok is available at once, even with
        // the name box locked.
        QVERIFY(d.cmdGewEditOk->Enabled());
        if (gesperrt) {
            QCOMPARE(d.lblNoNameEdit->Caption(),
                     deutsch ? QString::fromUtf8("Namen von Gewässern welche über eine VELMAR-Nr. verfügen, können "
                                                 "nicht geändert werden.\nSollte ein Schreibfehler vorliegen, wenden "
                                                 "Sie sich bitte an")
                             : QString::fromUtf8("Les noms des cours d'eau qui ont un numéro VELMAR ne peuvent pas "
                                                 "être modifiés.\nEn cas d'erreur, veuillez contacter"));
            QCOMPARE(d.lblKox->Caption(), QString::fromUtf8(OrvelaConfig::ContactMail));
            // The controls are stacked: the address starts where the note ends, and Ok follows 100
            // below the address. Changing the height of the note therefore moves both.
            QCOMPARE(d.lblKox->Top(), d.lblNoNameEdit->Top() + d.lblNoNameEdit->Height());
            QCOMPARE(d.cmdGewEditOk->Top(), d.lblKox->Top() + d.lblKox->Height() + 100);
            // A real mouse event on the label triggers the mail call, which the fixture records in
            // shellCalls.
            QTest::mouseClick(d.lblKox, Qt::LeftButton);
        }
        d.cmdGewEditCancel->PerformClick();
    });
    a.cmdGewaesserEdit->PerformClick();
    QVERIFY(fx.modalActions.isEmpty());
    if (gesperrt) {
        // The subject of one blank reaches the shell percent-encoded.
        QCOMPARE(fx.shellCalls.size(), 1);
        QCOMPARE(fx.shellCalls[0].target,
                 "mailto:" + QString::fromUtf8(OrvelaConfig::ContactMail) + "?subject=%20&body=");
    } else {
        QVERIFY(fx.shellCalls.isEmpty());
    }
}

// After an edit the selection window has to return to the same water body, site and date, although
// the number it was selected by has changed.
void TestGewaesser::bearbeitenWaehltWiederAus()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-10");  // Thur
    a.cboUsNr->SetText("2");
    a.cboUsDatum->SetText("03.05.2019");
    // The ID is kept from before the edit, as SG-10 no longer finds the row afterwards.
    const int thur = a.datGewName.Value(0).toInt();

    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewNrKt->SetText("SG-11");
        d.cmdGewEditOk->PerformClick();
    });
    a.cmdGewaesserEdit->PerformClick();

    QCOMPARE(fx.scalar("SELECT GewNrKt FROM tblGewKt WHERE GewID = ?1 AND KtNr = 17", {thur}).toString(),
             QString("SG-11"));
    // Thur also has a row for canton 1, and an edit made in canton 17 must leave that number
    // alone.
    QCOMPARE(fx.scalar("SELECT GewNrKt FROM tblGewKt WHERE GewID = ?1 AND KtNr = 1", {thur}).toString(),
             QString("ZH-5"));
    QCOMPARE(fx.scalar("SELECT GewName FROM tblGewaesser WHERE GewID = ?1", {thur}).toString(), QString("Thur"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-11"));
    QCOMPARE(a.cboUsNr->Text(), QString("2"));
    QCOMPARE(a.cboUsDatum->Text(), QString("03.05.2019"));

    // A water body without national number: the name is written too.
    a.cboGewNrKt->SetText("SG-20");
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditGewaesser>(f);
        d.txtGewName->SetText("Sitter Neu");
        d.cmdGewEditOk->PerformClick();
    });
    a.cmdGewaesserEdit->PerformClick();
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser WHERE GewName = 'Sitter Neu'"), 1);
    // The old name must be gone, which shows that the row was changed and not added a second time.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblGewaesser WHERE GewName = 'Sitter'"), 0);
    QCOMPARE(a.cboGewName->Text(), QString("Sitter Neu"));
    QCOMPARE(a.cboUsNr->Text(), QString("A"));
}

// QTEST_MAIN supplies main and the application object the widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestGewaesser)
#include "test_masterdata_gewaesser.moc"
