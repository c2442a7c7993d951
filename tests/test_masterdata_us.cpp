// Site dialog: number and coordinate checks, the first survey, the writes.
#include "tests/test_masterdata_helpers.h"

// Fills in the site dialog from the selection window and checks which input is refused, what is
// written to the site and survey tables, and what the selection window shows afterwards. Adds
// mostly go through stelleHinzufuegen, which queues the dialog script, clicks the add button and
// hands the dialog to a callback right after Ok; edits queue their own script. A water body must
// be selected in the window before either button is clicked, since the dialog works on that
// selection. Refusals are recognised by the dialog staying open, together with unchanged row
// counts.
class TestUs : public QObject {
    Q_OBJECT
private slots:
    void koordinaten_data();
    void koordinaten();
    void nummer_data();
    void nummer();
    void ortsbezeichnungVorgabe();
    void ersteErhebung_data();
    void ersteErhebung();
    void ohneErhebung();
    void stelleUndErhebungZusammen();
    void bearbeitenAendertNurDieseStelle();
    void runderKoordinatenwertBleibtZahl();
};

// Opens the site dialog of water body Sitter (site "A") for adding, fills it, and runs `danach` in it.
static void stelleHinzufuegen(Fixture& fx, frmAuswahl& a, const QString& nr, const QString& x, const QString& y,
                              bool mitErhebung, const std::function<void(frmEditUs&)>& danach)
{
    // The script copies the texts and the callback. danach runs after Ok whether the dialog closed
    // or stayed, so a callback that needs to know asks offen itself; a dialog still open after
    // that is cancelled.
    fx.onModal([=](Form& f) {
        auto& d = als<frmEditUs>(f);
        d.txtUsNr->SetText(nr);
        d.txtXKoordAdd->SetText(x);
        d.txtYKoordAdd->SetText(y);
        // The survey check box starts ticked, so only a site without a survey has to change it.
        if (!mitErhebung)
            d.chkErhebung1->SetValue(0);
        d.cmdChangeUsOk->PerformClick();
        danach(d);
        if (offen<frmEditUs>())
            d.cmdChangeUsCancel->PerformClick();
    });
    // The water body is the one the caller selected in the window beforehand.
    a.cmdUsAdd->PerformClick();
}

void TestUs::koordinaten_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("meldung");  // empty: accepted
    QTest::addColumn<QString>("box");      // the box that gets the focus

    const QString xBereich = "X-Koordinate muss zwischen 480'000 und 850'000 liegen";
    const QString yBereich = "Y-Koordinate muss zwischen 60'000 und 320'000 liegen";
    // The limits themselves are allowed. This row takes the lower one of both axes, the next row
    // the upper ones.
    QTest::newRow("x low bound") << "480000" << "60000" << "" << "";
    QTest::newRow("x high bound") << "850000" << "320000" << "" << "";
    QTest::newRow("decimal") << "720000.5" << "255000" << "" << "";
    // The value is compared unrounded: 479999.5 would round to 480000 and pass, but has to be
    // refused, just as 850000.1 is above 850000.
    QTest::newRow("x below") << "479999.5" << "200000" << xBereich << "x";
    QTest::newRow("x above") << "850000.1" << "200000" << xBereich << "x";
    QTest::newRow("y below") << "600000" << "59999" << yBereich << "y";
    QTest::newRow("y above") << "600000" << "320001" << yBereich << "y";
    QTest::newRow("x text") << "abc" << "200000" << "X-Koordinate muss numerisch sein" << "x";
    QTest::newRow("y text") << "600000" << "abc" << "Y-Koordinate muss numerisch sein" << "y";
    // Common number parsers accept nan and inf. Comparisons with NaN are false, so a test for
    // "below" or "above" would not catch it; both inputs must be reported as not numeric.
    QTest::newRow("x not a number") << "nan" << "200000" << "X-Koordinate muss numerisch sein" << "x";
    QTest::newRow("y infinite") << "600000" << "inf" << "Y-Koordinate muss numerisch sein" << "y";
    // With both values wrong a single box is expected, the one for x.
    QTest::newRow("x checked before y") << "abc" << "abc" << "X-Koordinate muss numerisch sein" << "x";
}

// Enters one pair of coordinates for a new site B on Sitter. An accepted pair must be stored and
// selected; a refused one must show its message and put the focus on the box at fault.
void TestUs::koordinaten()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, meldung);
    QFETCH(QString, box);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle");
    fx.clearBoxes();

    bool blieb = false, fokus = false;
    // The survey is switched off, so its date and person cannot influence the result.
    stelleHinzufuegen(fx, a, "B", x, y, false, [&](frmEditUs& d) {
        blieb = offen<frmEditUs>();
        if (blieb)
            fokus = fokusMitMarkierung(box == "x" ? d.txtXKoordAdd : d.txtYKoordAdd);
    });

    if (meldung.isEmpty()) {
        QVERIFY(!blieb);
        QVERIFY(fx.boxes.isEmpty());
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle"), vorher + 1);
        double xw = 0, yw = 0;
        // The expected values come from the program's own reader, so 720000.5 is compared as a
        // number with its fraction.
        QVERIFY(KoordinateLesen(x, &xw) && KoordinateLesen(y, &yw));
        QCOMPARE(fx.scalar("SELECT UsXKoord FROM tblUntersuchungsstelle WHERE UsNr = 'B'").toDouble(), xw);
        QCOMPARE(fx.scalar("SELECT UsYKoord FROM tblUntersuchungsstelle WHERE UsNr = 'B'").toDouble(), yw);
        QCOMPARE(a.cboUsNr->Text(), QString("B"));
        return;
    }
    QVERIFY(blieb);
    QVERIFY(fokus);
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].title, QString("Eingabefehler"));
    QVERIFY(fx.boxes[0].critical());
    // A refused coordinate must not leave a site behind.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle"), vorher);
}

void TestUs::nummer_data()
{
    QTest::addColumn<QString>("gewNrKt");     // water body: Sitter (site A) or Thur (sites 1 Wil, 2 Bischofszell)
    QTest::addColumn<QString>("stelle");      // the site selected before
    QTest::addColumn<QString>("bearbeiten");  // "x": edit that site; empty: add
    QTest::addColumn<QString>("nr");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("add, other case") << "SG-20" << "A" << "" << "a" << true << "Nummer a ist schon vergeben.";
    QTest::newRow("add, french") << "SG-20" << "A" << "" << "a" << false << QString::fromUtf8("Numéro a existe déjà.");
    QTest::newRow("add, new number") << "SG-20" << "A" << "" << "B" << true << "";
    // An unchanged number is no conflict with the site itself.
    QTest::newRow("edit keeps its number") << "SG-20" << "A" << "x" << "A" << true << "";
    // Here a change of case alone is refused: A to a counts as taken although the site in question
    // is the one being edited.
    QTest::newRow("edit changes only case") << "SG-20" << "A" << "x" << "a" << true << "Nummer a ist schon vergeben.";
    // The search runs over the selection window's sites and leaves its current one (Wil) current.
    QTest::newRow("edit takes another site's number") << "SG-10" << "1" << "x" << "2" << true
                                                      << "Nummer 2 ist schon vergeben.";
}

// Checks the site number against the other sites of the water body, for adding and editing, and
// then that the check has not moved the selection window off its current site.
void TestUs::nummer()
{
    QFETCH(QString, gewNrKt);
    QFETCH(QString, stelle);
    QFETCH(QString, bearbeiten);
    QFETCH(QString, nr);
    QFETCH(bool, deutsch);
    QFETCH(QString, meldung);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewNrKt->SetText(gewNrKt);
    a.cboUsNr->SetText(stelle);
    // Remembered now so that the current record can be compared with it after the dialog has
    // searched the sites.
    const QString name = a.cboUsName->Text();
    const int vorher = anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle");
    fx.clearBoxes();

    bool blieb = false, fokus = false;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        // A new site needs coordinates within the limits, so that the number is the only possible
        // reason for a refusal; an edited site brings its own.
        if (bearbeiten.isEmpty()) {
            d.txtXKoordAdd->SetText("700000");
            d.txtYKoordAdd->SetText("250000");
        }
        d.txtUsNr->SetText(nr);
        d.cmdChangeUsOk->PerformClick();
        blieb = offen<frmEditUs>();
        if (blieb) {
            fokus = fokusMitMarkierung(d.txtUsNr);
            d.cmdChangeUsCancel->PerformClick();
        }
    });
    if (bearbeiten.isEmpty())
        a.cmdUsAdd->PerformClick();
    else
        a.cmdUsEdit->PerformClick();

    QVERIFY(fx.modalActions.isEmpty());
    if (meldung.isEmpty()) {
        QVERIFY(!blieb);
        QCOMPARE(a.cboUsNr->Text(), nr);
        return;
    }
    QVERIFY(blieb);
    QVERIFY(fokus);
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].title, deutsch ? QString("Eingabefehler") : QString::fromUtf8("Erreur d'entrée"));
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle"), vorher);
    // The case-sensitive search proves that the stored number is still spelled A and was not
    // overwritten with a.
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle WHERE UsNr = ?1 COLLATE BINARY", {stelle}), 1);
    // The search left the selection window's site as it shows it.
    QCOMPARE(a.cboUsNr->Text(), stelle);
    // The combo text alone would not reveal a moved record. Columns 1 and 3 of the current record
    // must still give the number and name of the site on display.
    QCOMPARE(a.datUntersuchungsstelle.Value(1).toString(), stelle);
    QCOMPARE(a.datUntersuchungsstelle.Value(3).toString(), name);
}

// The script leaves the site name alone, so the dialog has to supply it from number and water
// body: 12 and Aare give 12_Aare, both in the box and in the table.
void TestUs::ortsbezeichnungVorgabe()
{
    Fixture fx;
    fx.addSampleData();
    // A water body without sites starts from the placeholder, which also covers adding the very
    // first site.
    fx.addGewaesser("Aare", 0, 17, "SG-40");
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-40");
    QCOMPARE(a.cboUsNr->Text(), QString("(leer)"));

    QString titel;
    stelleHinzufuegen(fx, a, "12", "700000", "250000", false, [&](frmEditUs& d) {
        titel = d.Caption();
        QCOMPARE(d.txtUsName->Text(), QString("12_Aare"));
    });
    QVERIFY(!offen<frmEditUs>());
    QCOMPARE(titel, QString::fromUtf8("Aare: Untersuchungsstelle hinzufügen - Kadri Orvela v1.0.0"));
    QCOMPARE(fx.scalar("SELECT UsName FROM tblUntersuchungsstelle WHERE UsNr = '12'").toString(), QString("12_Aare"));
    // The list holds just the new site; the placeholder is gone.
    QCOMPARE(eintraege(*a.cboUsNr), QStringList{"12"});
    QCOMPARE(a.cboUsName->Text(), QString("12_Aare"));
}

void TestUs::ersteErhebung_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<int>("antwort");       // answer to a warning (0: none expected)
    QTest::addColumn<bool>("geschrieben");
    QTest::newRow("plain date") << "15.03.2004" << 0 << true;
    // A date in the 1990s raises a question, and the answer decides whether anything is written.
    QTest::newRow("1990s, Yes") << "15.03.1995" << int(vbYes) << true;
    QTest::newRow("1990s, No") << "15.03.1995" << int(vbNo) << false;
    // This date is refused outright. One box appears here too, but it needs no particular answer,
    // hence the 0.
    QTest::newRow("before 1930") << "15.03.1925" << 0 << false;
}

// Adds a site together with its first survey. An accepted date writes both rows and publishes the
// new survey's ID in gNeueErhebungID; a refused one writes neither and sets the date box back to
// today.
void TestUs::ersteErhebung()
{
    QFETCH(QString, datum);
    QFETCH(int, antwort);
    QFETCH(bool, geschrieben);

    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");
    const int stellen = anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle");
    const int erhebungen = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");
    // No real ID is -5, so finding it unchanged later shows that a refused entry did not set the
    // variable.
    gNeueErhebungID = -5;
    // The answer has to be waiting before Ok, because the question comes up during that click.
    if (antwort)
        fx.answer(antwort);
    fx.clearBoxes();

    QString datumNachher;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        // A new site starts with the survey ticked, its frame visible and today's date filled in.
        QCOMPARE(d.chkErhebung1->Value(), 1);
        QVERIFY(d.fraErhebung1->Visible());
        QCOMPARE(d.txtDatumAdd->Text(), heute());
        d.txtUsNr->SetText("C");
        d.txtXKoordAdd->SetText("700000");
        d.txtYKoordAdd->SetText("250000");
        d.cboBearbeiter->SetText("Beat Keller");
        d.txtDatumAdd->SetText(datum);
        d.cmdChangeUsOk->PerformClick();
        // Read between Ok and Cancel, when a refused date has already been replaced.
        datumNachher = d.txtDatumAdd->Text();
        if (offen<frmEditUs>())
            d.cmdChangeUsCancel->PerformClick();
    });
    a.cmdUsAdd->PerformClick();

    if (!geschrieben) {
        // The reset applies both to the answer No and to a date before 1930.
        QCOMPARE(datumNachher, heute());
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle"), stellen);
        QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), erhebungen);
        QCOMPARE(gNeueErhebungID, -5);
        QCOMPARE(fx.boxes.size(), 1);
        return;
    }
    // An accepted entry shows no box except the question for the 1990s.
    QCOMPARE(fx.boxes.size(), antwort ? 1 : 0);
    const int usId = fx.scalar("SELECT UsID FROM tblUntersuchungsstelle WHERE UsNr = 'C'").toInt();
    const int neu = fx.scalar("SELECT ErhebungID FROM tblErhebung WHERE UsID = ?1", {usId}).toInt();
    QVERIFY(neu > 0);
    QCOMPARE(gNeueErhebungID, neu);
    // The table stores the date as ISO text, so 15.03.2004 is expected as 2004-03-15.
    QCOMPARE(fx.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {neu}).toString(),
             DatumLesen(datum).toString(Qt::ISODate));
    // The survey stores the person's number; the join leads back from it to the name picked in the
    // dialog.
    QCOMPARE(fx.scalar("SELECT b.BearbeiterVorname FROM tblErhebung e JOIN tblBearbeiter b "
                       "ON b.BearbeiterNr = e.BearbeiterNr WHERE e.ErhebungID = ?1",
                       {neu})
                 .toString(),
             QString("Beat"));
    QCOMPARE(fx.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {neu}).toInt(), 1);
    QCOMPARE(a.cboUsNr->Text(), QString("C"));
    QCOMPARE(a.cboUsDatum->Text(), datum);
    // The first column of the window's survey record is the ID, so the new survey is the current
    // one and not merely the one whose date is displayed.
    QCOMPARE(a.datErhebung.Value(0).toInt(), neu);
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Keller"));
}

// Unticking the survey hides its frame, moves Ok up to 200 below the check box, and leaves both
// the survey table and gNeueErhebungID untouched.
void TestUs::ohneErhebung()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");
    const int erhebungen = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");
    gNeueErhebungID = 0;
    stelleHinzufuegen(fx, a, "D", "700000", "250000", false, [&](frmEditUs& d) {
        QVERIFY(!d.fraErhebung1->Visible());
        QCOMPARE(d.cmdChangeUsOk->Top(), d.chkErhebung1->Top() + d.chkErhebung1->Height() + 200);
    });
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle WHERE UsNr = 'D'"), 1);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), erhebungen);
    QCOMPARE(gNeueErhebungID, 0);
    QCOMPARE(a.cboUsNr->Text(), QString("D"));
    // The new site is selected but has no survey, so the date box shows the placeholder.
    QCOMPARE(a.cboUsDatum->Text(), QString("(leer)"));
}

// Site and first survey must be written together or not at all.
void TestUs::stelleUndErhebungZusammen()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");
    const int stellen = anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle");
    // The trigger makes the survey insert fail after valid input. A site row written before it has
    // to be taken back, which the unchanged site count below confirms.
    fx.exec("CREATE TRIGGER t BEFORE INSERT ON tblErhebung BEGIN SELECT RAISE(ABORT, 'x'); END");
    fx.clearBoxes();

    bool blieb = false;
    stelleHinzufuegen(fx, a, "E", "700000", "250000", true, [&](frmEditUs&) { blieb = offen<frmEditUs>(); });
    QVERIFY(blieb);
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblUntersuchungsstelle"), stellen);
    // The failed add must leave the earlier site A selected.
    QCOMPARE(a.cboUsNr->Text(), QString("A"));
}

// Changes all four fields of one site and checks that the other sites and the surveys are
// untouched.
void TestUs::bearbeitenAendertNurDieseStelle()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("2");
    // The other sites are joined into one text, so a change in any of their four columns shows up
    // as a difference.
    const QString andereVorher =
        fx.scalar("SELECT group_concat(UsNr || UsName || UsXKoord || UsYKoord, ';') FROM tblUntersuchungsstelle "
                  "WHERE UsNr <> '2'")
            .toString();
    const int erhebungen = anzahl(fx, "SELECT COUNT(*) FROM tblErhebung");

    QString titel;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        titel = d.Caption();
        // The first survey is offered only when adding, so the check box is hidden here.
        QVERIFY(!d.chkErhebung1->Visible());
        QCOMPARE(d.txtUsNr->Text(), QString("2"));
        QCOMPARE(d.txtUsName->Text(), QString("Bischofszell"));
        d.txtUsNr->SetText("2b");
        d.txtUsName->SetText("Bischofszell Nord");
        d.txtXKoordAdd->SetText("736000");
        d.txtYKoordAdd->SetText("263000");
        d.cmdChangeUsOk->PerformClick();
    });
    a.cmdUsEdit->PerformClick();

    QCOMPARE(titel, QString::fromUtf8("Thur: Untersuchungsstelle bearbeiten - Kadri Orvela v1.0.0"));
    // SQLite writes a REAL with a decimal point when it turns it into text, so 736000 appears as
    // 736000.0 and shows that the column holds a number.
    QCOMPARE(fx.scalar("SELECT UsName || '/' || UsXKoord || '/' || UsYKoord FROM tblUntersuchungsstelle "
                       "WHERE UsNr = '2b'")
                 .toString(),
             QString("Bischofszell Nord/736000.0/263000.0"));
    // The site is now called 2b, so excluding that number leaves the same rows as excluding 2 did
    // before the edit.
    QCOMPARE(fx.scalar("SELECT group_concat(UsNr || UsName || UsXKoord || UsYKoord, ';') FROM tblUntersuchungsstelle "
                       "WHERE UsNr <> '2b'")
                 .toString(),
             andereVorher);
    QCOMPARE(anzahl(fx, "SELECT COUNT(*) FROM tblErhebung"), erhebungen);
    QCOMPARE(a.cboUsNr->Text(), QString("2b"));
    QCOMPARE(a.cboUsName->Text(), QString("Bischofszell Nord"));
}

// The Swiss grid's round values show as plain numbers in the selection window
// and in the site dialog's boxes, and an unchanged edit stores them as they were.
void TestUs::runderKoordinatenwertBleibtZahl()
{
    Fixture fx;
    fx.addSampleData();
    const int sitter = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewNrKt = 'SG-20'").toInt();
    // One site has round values on both axes; the next has a fraction on x only, so both forms are
    // covered.
    fx.addSite(sitter, "B", "Rund", 600000, 200000);
    fx.addSite(sitter, "C", "Halb", 600000.5, 100000);
    frmAuswahl& a = imKanton();
    a.cboGewNrKt->SetText("SG-20");
    a.cboUsNr->SetText("B");
    // Shortest-form formatting of a double can turn 600000 into 6e+05; the label has to show the
    // digits.
    QCOMPARE(a.lblXKoord->Caption(), QString("600000"));
    QCOMPARE(a.lblYKoord->Caption(), QString("200000"));
    QString x, y;
    fx.onModal([&](Form& f) {
        auto& d = als<frmEditUs>(f);
        x = d.txtXKoordAdd->Text();
        y = d.txtYKoordAdd->Text();
        // Ok without any change sends the displayed texts back through reading and storing, so a
        // text that lost precision would alter the row.
        d.cmdChangeUsOk->PerformClick();
    });
    a.cmdUsEdit->PerformClick();
    QCOMPARE(x, QString("600000"));
    QCOMPARE(y, QString("200000"));
    QCOMPARE(fx.scalar("SELECT UsXKoord || '/' || UsYKoord FROM tblUntersuchungsstelle WHERE UsNr = 'B'").toString(),
             QString("600000.0/200000.0"));
    a.cboUsNr->SetText("C");
    // The fraction must survive in the display while the round value beside it stays without
    // decimals.
    QCOMPARE(a.lblXKoord->Caption(), QString("600000.5"));
    QCOMPARE(a.lblYKoord->Caption(), QString("100000"));
}

// Runs the slots of TestUs as a program of their own, separate from the water-body tests.
QTEST_MAIN(TestUs)
#include "test_masterdata_us.moc"
