// Survey dialog: the survey-date rules, one survey per site and date, copying
// an earlier survey, the writes and the selection window afterwards.
#include "tests/test_masterdata_helpers.h"
#include "data/DataSource.h"
#include <sqlite3.h>

// Adds and edits surveys through the real dialog and checks three results together: the message
// boxes, the rows of tblErhebung and the selection window afterwards. Tests queue a lambda with
// onModal before they click, and the lambda types a date, presses Ok and notes whether the dialog
// stayed open; if it did, the lambda has to cancel it or try again, or the click never returns.
// gNeueErhebungID carries the id of an added survey out of the dialog and must stay untouched by
// an edit. The last test also opens the database file with SQLite directly, to act as a second
// program.
class TestErhebung : public QObject {
    Q_OBJECT
private slots:
    void datumsRegeln_data();
    void datumsRegeln();
    void datumVergeben_data();
    void datumVergeben();
    void gesperrteErhebungKopieren();
    void stelleOhneErhebungen();
    void abbrechenStelltErhebungZurueck();
    void bearbeitenLaesstNeueIdStehen();
    void speichernTrotzFremderSperre();
};

// Site "1" (Wil) of Thur: surveys of 15.06.2020 (Anna Muster) and 01.07.2021 (Beat Keller).
static frmAuswahl& beiWil(bool deutsch = true)
{
    // The language is chosen together with the canton, before a dialog opens, so the dialog's
    // texts and boxes follow it.
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("1");
    return a;
}

// Today and tomorrow are written out once the locale is pinned (the fixture pins it).
static QString tagText(const QString& datum)
{
    if (datum == "heute")
        return heute();
    if (datum == "morgen")
        return DatumText(QDate::currentDate().addDays(1));
    // Any other text passes through unchanged, including dates without leading zeros.
    return datum;
}

void TestErhebung::datumsRegeln_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("titel");    // empty: no box
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kritisch");
    QTest::addColumn<bool>("geschrieben");

    const QString vor2000 = QString::fromUtf8("Sie haben ein Datum vor dem 1.1.2000 eingegeben.\n\nDatum trotzdem hinzufügen?");
    const QString zukunft = QString::fromUtf8("Das eingegebene Datum liegt in der Zukunft.\n\nDatum trotzdem hinzufügen?");
    // Dates from 1930 to 2029 can be stored. Within that range, a date before 2000 or after today
    // needs a Yes first, and the rest is saved without a box.
    QTest::newRow("2005 silent") << "10.10.2005" << true << 0 << "" << "" << false << true;
    QTest::newRow("today silent") << "heute" << true << 0 << "" << "" << false << true;
    QTest::newRow("1985 Yes") << "15.06.1985" << true << int(vbYes) << "Warnung" << vor2000 << false << true;
    QTest::newRow("1985 No") << "15.06.1985" << true << int(vbNo) << "Warnung" << vor2000 << false << false;
    // The first day that can be stored. It still gets the question about dates before 2000, and
    // leaving out the leading zeros does no harm.
    QTest::newRow("1930 first year") << "1.1.1930" << true << int(vbYes) << "Warnung" << vor2000 << false << true;
    QTest::newRow("1985 french") << "15.06.1985" << false << int(vbNo) << "Attention"
                                 << QString::fromUtf8("Vous avez entré une date antérieur au 1.1.2000.\n\nAjouter la date ?")
                                 << false << false;
    QTest::newRow("tomorrow Yes") << "morgen" << true << int(vbYes) << "Warnung" << zukunft << false << true;
    QTest::newRow("tomorrow french No") << "morgen" << false << int(vbNo) << "Attention"
                                        << QString::fromUtf8("Vous avez entré und date dans le futur.\n\nAjouter la date  ?")
                                        << false << false;
    // 1920 is before 2000 as well, yet the row expects a single critical box: the limit of the
    // database takes precedence over the question.
    QTest::newRow("1920") << "15.06.1920" << true << 0 << "Eingabefehler"
                          << "Die Datenbank kann kein Datum vor 1930 speichern." << true << false;
    QTest::newRow("1920 french") << "15.06.1920" << false << 0 << "Erreur"
                                 << QString::fromUtf8("La base de données ne peut pas enregistrer des dates avant 1930.")
                                 << true << false;
    QTest::newRow("2030") << "01.01.2030" << true << 0 << "Eingabefehler"
                          << "Die Datenbank kann kein Datum nach 31.12.2029 speichern." << true << false;
    QTest::newRow("2030 french") << "01.01.2030" << false << 0 << "Erreur"
                                 << QString::fromUtf8("La base de données ne peut pas enregistrer des dates après le 31.12.2029.")
                                 << true << false;
}

void TestErhebung::datumsRegeln()
{
    QFETCH(QString, datum);
    QFETCH(bool, deutsch);
    QFETCH(int, antwort);
    QFETCH(QString, titel);
    QFETCH(QString, text);
    QFETCH(bool, kritisch);
    QFETCH(bool, geschrieben);

    Fixture fx;
    fx.addSampleData();
    datum = tagText(datum);
    frmAuswahl& a = beiWil(deutsch);
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");
    fx.clearBoxes();
    // An answer is prepared only for rows with a question; 0 stands for none.
    if (antwort)
        fx.answer(antwort);

    QString nachher;
    bool blieb = false, fokus = false;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.txtDatum->SetText(datum);
        d.cmdOk->PerformClick();
        nachher = d.txtDatum->Text();
        blieb = offen<frmEditErhebung>();
        if (blieb) {
            // Focus and marking exist only while the dialog is open, so they are read before
            // Cancel.
            fokus = fokusMitMarkierung(d.txtDatum);
            d.cmdCancel->PerformClick();
        }
    });
    a.cmdErhebungAdd->PerformClick();

    if (titel.isEmpty()) {
        QVERIFY(fx.boxes.isEmpty());
    } else {
        QCOMPARE(fx.boxes.size(), 1);
        QCOMPARE(fx.boxes[0].title, titel);
        QCOMPARE(fx.boxes[0].text, text);
        QCOMPARE(fx.boxes[0].critical(), kritisch);
        // A box is either a critical refusal or a Yes/No question, so one flag settles both
        // checks.
        QCOMPARE(fx.boxes[0].yesNo(), !kritisch);
    }
    QCOMPARE(blieb, !geschrieben);
    // The table holds ISO text: "1.1.1930" becomes "1930-01-01". The selection window shows the
    // same day as "01.01.1930".
    const QString iso = DatumLesen(datum).toString(Qt::ISODate);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), vorher + (geschrieben ? 1 : 0));
    if (geschrieben) {
        QCOMPARE(a.cboUsDatum->Text(), DatumText(DatumLesen(datum)));
        QCOMPARE(a.datErhebung.Value(2).toDate(), DatumLesen(datum));
        // The added survey must be the current record in the selection window, and the global must
        // name the same one.
        QCOMPARE(gNeueErhebungID, a.datErhebung.Value(0).toInt());
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung WHERE Datum = ?1 AND ErhebungID = ?2",
                        {iso, gNeueErhebungID}),
                 1);
    } else {
        // After a refusal or a No the box goes back to today's date. A date that is already taken
        // is handled differently: there the typed text stays, see datumVergeben.
        QCOMPARE(nachher, heute());
        // A refusal or No leaves the date box ready for another date.
        QVERIFY(fokus);
    }
}

void TestErhebung::datumVergeben_data()
{
    QTest::addColumn<bool>("bearbeiten");  // edit the survey of 01.07.2021
    QTest::addColumn<QString>("datum");
    QTest::addColumn<bool>("abgelehnt");
    QTest::newRow("add, same text") << false << "15.06.2020" << true;
    // Days are compared, not spellings, so leaving out a zero does not get past the check.
    QTest::newRow("add, other format") << false << "15.6.2020" << true;
    QTest::newRow("edit keeps its date") << true << "01.07.2021" << false;
    // The same day as in the row above but with different text, and this one is refused: the
    // survey's own date is accepted only in the spelling the dialog showed.
    QTest::newRow("edit retypes its date") << true << "1.7.2021" << true;
    QTest::newRow("edit to another survey's date") << true << "15.06.2020" << true;
    QTest::newRow("edit to a free date") << true << "02.07.2021" << false;
}

void TestErhebung::datumVergeben()
{
    QFETCH(bool, bearbeiten);
    QFETCH(QString, datum);
    QFETCH(bool, abgelehnt);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    a.cboUsDatum->SetText("01.07.2021");
    const int id = a.datErhebung.Value(0).toInt();
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");
    // A known starting value: both accepted rows are edits, so it must still be 0 at the end.
    gNeueErhebungID = 0;
    fx.clearBoxes();

    bool blieb = false;
    QString text;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        if (bearbeiten)
            QCOMPARE(d.txtDatum->Text(), QString("01.07.2021"));
        d.txtDatum->SetText(datum);
        d.cmdOk->PerformClick();
        blieb = offen<frmEditErhebung>();
        text = d.txtDatum->Text();
        if (blieb)
            d.cmdCancel->PerformClick();
    });
    if (bearbeiten)
        a.cmdErhebungEdit->PerformClick();
    else
        a.cmdErhebungAdd->PerformClick();

    QCOMPARE(blieb, abgelehnt);
    if (abgelehnt) {
        QCOMPARE(fx.boxes.size(), 1);
        // The message shows the date in the standard form while the box keeps what was typed: for
        // "15.6.2020" the message says 15.06.2020.
        const QString gezeigt = DatumText(DatumLesen(datum));
        QCOMPARE(fx.boxes[0].text, "Erhebung vom " + gezeigt + " wurde bereits eingegeben.");
        QCOMPARE(fx.boxes[0].title, QString("Eingabefehler"));
        QVERIFY(fx.boxes[0].critical());
        QCOMPARE(text, datum);  // the typed text stays
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), vorher);
        // The selected survey keeps its date after a refusal, whether the attempt was an edit or
        // an addition.
        QCOMPARE(fx.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(),
                 QString("2021-07-01"));
        return;
    }
    QVERIFY(fx.boxes.isEmpty());
    // Both accepted rows edit, so the number of surveys stays the same and the new date is found
    // under the old id.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), vorher);
    QCOMPARE(fx.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(),
             DatumLesen(datum).toString(Qt::ISODate));
    QCOMPARE(a.cboUsDatum->Text(), DatumText(DatumLesen(datum)));
    QCOMPARE(a.datErhebung.Value(0).toInt(), id);
    QCOMPARE(gNeueErhebungID, 0);
}

void TestErhebung::gesperrteErhebungKopieren()
{
    Fixture fx;
    fx.addSampleData();
    // The survey of 03.05.2019 at site "2" is locked (status 3): give it entries to take over.
    const int quelle = fx.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2019-05-03'").toInt();
    // These values differ from the defaults that stelleOhneErhebungen finds, such as -1 for
    // WitterungID, so a copy can be told from a fresh survey.
    fx.exec("UPDATE tblErhebung SET Bem = 'trüb nach Regen', WitterungID = 2, Stroemung = 1, PbAlgen = 3, "
            "HetBewRange = 2, HetBewOrigin = 1, HetBewAb = 1, SchaumBem = 'wenig', VerfaerbungFarbe = 'braun', "
            "FeststoffeRange = 99 WHERE ErhebungID = ?1",
            {quelle});
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("2");

    QStringList kopierListe;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        // 1 means ticked: with an earlier survey at the site, copying is on from the start.
        // Without one the value is 2, see stelleOhneErhebungen.
        QCOMPARE(d.chkCopyEntries->Value(), 1);
        QVERIFY(d.cboDate->Enabled());
        kopierListe = eintraege(*d.cboDate);
        // The worker shown is the worker stored, not the copy source's (Anna Muster).
        d.cboBearbeiter->SetText("Beat Keller");
        d.cboDate->SetText("03.05.2019");
        QCOMPARE(d.cboBearbeiter->Text(), QString("Beat Keller"));
        d.txtDatum->SetText("04.05.2019");
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();

    QCOMPARE(kopierListe, QStringList{"03.05.2019"});
    const int neu = fx.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2019-05-04'").toInt();
    // A query without a result gives 0, so this stops the test before it compares records that do
    // not exist.
    QVERIFY(neu > 0);
    QCOMPARE(gNeueErhebungID, neu);
    // Source and copy are read afresh from the file, independently of the records the selection
    // window holds.
    DataSource alt("alt"), kopie("kopie");
    for (DataSource* ds : {&alt, &kopie}) {
        ds->SetDatabaseName(fx.dbPath());
        ds->SetRecordSource("SELECT * FROM tblErhebung WHERE ErhebungID = ?1", {ds == &alt ? quelle : neu});
        ds->Refresh();
    }
    // Tied to the table's layout: a new column changes this number and the upper end of the loop
    // below.
    QCOMPARE(kopie.FieldCount(), 87);
    // The first four fields are left out because id, date and worker differ from the source.
    // Fields 1 and 3 are checked separately further down, which leaves 83 fields that must match.
    for (int i = 4; i < 87; ++i)
        QVERIFY2(kopie.Value(i) == alt.Value(i), qPrintable(kopie.FieldName(i)));
    // The status is copied too, so the copy of a locked survey is itself locked. Naming two fields
    // with known values also rules out a match between two empty records.
    QCOMPARE(kopie.Value("ErhebungStatus").toInt(), 3);
    QCOMPARE(kopie.Value("Bem").toString(), QString::fromUtf8("trüb nach Regen"));
    QCOMPARE(kopie.Value(1), alt.Value(1));
    QCOMPARE(kopie.Value(3).toInt(), fx.scalar("SELECT BearbeiterNr FROM tblBearbeiter WHERE BearbeiterVorname = 'Beat'").toInt());
    QCOMPARE(a.cboUsDatum->Text(), QString("04.05.2019"));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Keller"));
}

void TestErhebung::stelleOhneErhebungen()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");  // Sitter, site "A" without surveys
    QCOMPARE(a.cboUsDatum->Text(), QString("(leer)"));

    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        // 2 is the greyed state of the check box: there is nothing to copy, and the date list is
        // disabled along with it.
        QCOMPARE(d.chkCopyEntries->Value(), 2);
        QVERIFY(!d.cboDate->Enabled());
        QCOMPARE(d.Caption(), QString::fromUtf8("Erhebung hinzufügen - Kadri Orvela v1.0.0"));
        d.txtDatum->SetText("12.08.2022");
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();

    const int neu = fx.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2022-08-12'").toInt();
    QVERIFY(neu > 0);
    // Only site, date and worker: the rest holds the database's defaults.
    QCOMPARE(fx.scalar("SELECT ErhebungStatus || '/' || WitterungID || '/' || FeststoffeRange || '/' || "
                       "ifnull(Bem, 'null') FROM tblErhebung WHERE ErhebungID = ?1",
                       {neu})
                 .toString(),
             QString("1/-1/-1/null"));
    QCOMPARE(a.cboUsDatum->Text(), QString("12.08.2022"));
    QCOMPARE(gNeueErhebungID, neu);
}

void TestErhebung::abbrechenStelltErhebungZurueck()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    // The older survey is selected, so a return to the top of the list, which starts with
    // 01.07.2021, would be noticed.
    a.cboUsDatum->SetText("15.06.2020");
    const int id = a.datErhebung.Value(0).toInt();
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        // The dates to copy from are listed with the newest first.
        QCOMPARE(eintraege(*d.cboDate), (QStringList{"01.07.2021", "15.06.2020"}));
        d.cmdCancel->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    QCOMPARE(a.cboUsDatum->Text(), QString("15.06.2020"));
    QCOMPARE(a.datErhebung.Value(0).toInt(), id);
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Anna Muster"));
}

void TestErhebung::bearbeitenLaesstNeueIdStehen()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = beiWil();
    a.cboUsDatum->SetText("15.06.2020");
    const int id = a.datErhebung.Value(0).toInt();
    // An arbitrary marker. Only adding may change it, so it has to survive the edit below.
    gNeueErhebungID = 77;
    QString titel;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        titel = d.Caption();
        QVERIFY(!d.chkCopyEntries->Visible());
        QVERIFY(!d.cboDate->Visible());
        d.cboBearbeiter->SetText("Beat Keller");
        // The date is left as it was shown, so the check for a taken date lets the survey through
        // and only the worker changes.
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungEdit->PerformClick();
    QCOMPARE(titel, QString("Erhebung bearbeiten - Kadri Orvela v1.0.0"));
    QCOMPARE(gNeueErhebungID, 77);
    QCOMPARE(fx.scalar("SELECT b.BearbeiterVorname FROM tblErhebung e JOIN tblBearbeiter b "
                       "ON b.BearbeiterNr = e.BearbeiterNr WHERE e.ErhebungID = ?1",
                       {id})
                 .toString(),
             QString("Beat"));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Keller"));
}

QTEST_MAIN(TestErhebung)
#include "test_masterdata_erhebung.moc"

// Another program holds a read transaction while the user adds a survey: the
// save fails with a message and the dialog stays; once the lock is gone the
// same Ok saves, and so does the next survey, and both are in the file after quit.
void TestErhebung::speichernTrotzFremderSperre()
{
    Fixture fx;
    fx.addSampleData();
    Database::setBusyTimeout(100);
    frmAuswahl& a = beiWil();
    sqlite3* leser = nullptr;
    QCOMPARE(sqlite3_open_v2(fx.dbPath().toUtf8().constData(), &leser, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(leser, "BEGIN; SELECT count(*) FROM tblErhebung;", nullptr, nullptr, nullptr), SQLITE_OK);
    fx.clearBoxes();

    bool blieb = false;
    QStringList listeNachFehler;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.txtDatum->SetText("10.10.2005");
        d.cmdOk->PerformClick();
        blieb = offen<frmEditErhebung>();
        listeNachFehler = eintraege(*a.cboUsDatum);
        QCOMPARE(a.datErhebung.GetEditMode(), DataSource::EditMode::None);
        sqlite3_exec(leser, "COMMIT", nullptr, nullptr, nullptr);
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    QVERIFY(blieb);
    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].critical());
    QCOMPARE(fx.boxes[0].title, QString::fromUtf8("Speichern nicht möglich"));
    QVERIFY(fx.boxes[0].text.contains("von einem anderen Programm benutzt"));
    QVERIFY2(!fx.boxes[0].text.contains("locked"), qPrintable(fx.boxes[0].text));
    QVERIFY(!listeNachFehler.contains("10.10.2005"));
    QVERIFY(!offen<frmEditErhebung>());
    QCOMPARE(a.cboUsDatum->Text(), QString("10.10.2005"));

    fx.onModal([&](Form& f) {
        auto& d = als<frmEditErhebung>(f);
        d.txtDatum->SetText("11.10.2005");
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    QCOMPARE(fx.boxes.size(), 1);
    sqlite3_close(leser);
    Database::closeAll();
    Database::setBusyTimeout(5000);

    sqlite3* danach = nullptr;
    sqlite3_open_v2(fx.dbPath().toUtf8().constData(), &danach, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(danach, "SELECT count(*) FROM tblErhebung WHERE Datum IN ('2005-10-10', '2005-10-11')", -1, &st, nullptr);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close(danach);
}
