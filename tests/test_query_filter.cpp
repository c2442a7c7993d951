// The query window's filters: the SQL each combination assembles, the
// water-body list and its number label, the site list, and the date boxes
// with their checks, clamps, colours and bounds.
#include "tests/test_query_helpers.h"
#include <functional>

// Each test builds its own fixture database, opens the query window on a canton and works it
// through its controls as a user would. What it then compares is the SQL in datAbfrage, the number
// of records, the caption that reports this number, and the text and colour of the date boxes.
// Since the SQL is compared as text, a changed blank or bracket in the window's query is enough to
// fail a test.
class TestQueryFilter : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { processEvents(); }
    void surveyQuery_data();
    void surveyQuery();
    void waterBodyListAndNumberLabel();
    void cantonWithoutWaterBodies();
    void siteList();
    void boundsFollowStatus();
    void dateClamps_data();
    void dateClamps();
    void fromAfterTo();
    void notADate();
    void unchangedBoxRunsNoQuery();
    void statusChangeKeepsUserDate();
    void maximalRange();
    void boundOutsideTheSurveyYears_data();
    void boundOutsideTheSurveyYears();
    void anyTypingIsSafe_data();
    void anyTypingIsSafe();
};

namespace {

// Luzern (3) with the water bodies 12 Emme, 13 Kleine Emme and 15 Reuss, as
// the list sorts them; the selection window stands on Emme.
struct Luzern : QueryFixture {
    // Each water body gets one site with three surveys, of status 1 in 2004, 2 in 2008 and 3 in
    // 2012. That makes nine surveys in all, and per water body one incomplete and two complete,
    // the numbers the cases below count on.
    Luzern()
    {
        for (const auto& [id, name] : {std::pair{12, "Emme"}, {13, "Kleine Emme"}, {15, "Reuss"}}) {
            // Inserted with fixed keys rather than through the fixture's helper, so that the
            // expected SQL can name 12 and 15 literally.
            exec("INSERT INTO tblGewaesser (GewID, GewNrVELMAR, GewName, ErfassungKtNr) VALUES (?1, ?2, ?3, 3)",
                 {id, 4000 + id, name});
            const int us = addSite(addGewKt(id, 3, QString("LU-%1").arg(id)), "1", "Ort");
            addSurvey(us, QDate(2004, 7, 5), anna, 1);
            addSurvey(us, QDate(2008, 3, 1), anna, 2);
            addSurvey(us, QDate(2012, 9, 30), anna, 3);
        }
    }
    // The canton and the output target are set before the window is first asked for, so that it
    // loads with them.
    frmOutput& offen()
    {
        imKanton("Luzern");
        gAusgabeZiel = 1;
        frmOutput& q = frmOutput::instance();
        q.Show();
        return q;
    }
};

// One case of the table: what the user does in the open window, and the condition and record count
// that must result from it.
struct Fall {
    const char* name;
    std::function<void(frmOutput&)> tun;
    // Covers the sort order too, so a case also notices a changed ORDER BY.
    QString bedingung;  // from "Where " to the end
    int anzahl;
};

// Ends with a blank. Cases that go on with " And" therefore expect two blanks and those with "And"
// one, just as the window builds them. It must also stand before Faelle, whose texts are built
// from it when the program starts.
const QString Kt3 = "Where (((tblGewKt.KtNr) = 3) ";

// The counts follow from the Luzern data: three surveys for Emme, nine for the whole canton, one
// of Emme's with a status of at most 1 and two above it. With no water body ticked the condition
// is (1=0), which lists nothing instead of everything.
const Fall Faelle[] = {
    {"at load: the selection's water body, every status", [](frmOutput&) {},
     Kt3 + " And ((tblGewaesser.GewID)=12)" + OrderBy, 3},
    {"two water bodies, complete",
     [](frmOutput& q) {
         // Entry 2 of the sorted list is Reuss, key 15. Emme stays ticked from loading, so the two
         // keys are joined with Or, and two complete surveys each make four.
         q.lstGewName->SetSelected(2, true);
         q.optErhebungen(2).SetValue(true);
     },
     "Where (((tblGewKt.KtNr) = 3) And ((tblErhebung.ErhebungStatus)> 1) And ((tblGewaesser.GewID)=12 Or "
     "(tblGewaesser.GewID)=15)) ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum",
     4},
    {"nothing ticked", [](frmOutput& q) { q.lstGewName->SetSelected(0, false); }, Kt3 + " And (1=0)" + OrderBy, 0},
    {"all water bodies", [](frmOutput& q) { q.optGewaesser(1).SetValue(true); }, Kt3 + OrderBy, 9},
    {"incomplete", [](frmOutput& q) { q.optErhebungen(1).SetValue(true); },
     Kt3 + "And ((tblErhebung.ErhebungStatus)<= 1) And ((tblGewaesser.GewID)=12)" + OrderBy, 1},
    {"complete, locked ones included", [](frmOutput& q) { q.optErhebungen(2).SetValue(true); },
     Kt3 + "And ((tblErhebung.ErhebungStatus)> 1) And ((tblGewaesser.GewID)=12)" + OrderBy, 2},
    {"a date range",
     [](frmOutput& q) {
         // Of Emme's surveys, the one of 5.7.2004 lies exactly on the lower limit and counts, 2008
         // lies inside, and 2012 falls out: two records. The literals are written month first, so
         // 5.7.2004 becomes #07/05/04#.
         datumTippen(q, *q.txtDatumBis, "31.12.2010");
         datumTippen(q, *q.txtDatumVon, "5.7.2004");
     },
     Kt3 + " And ((tblGewaesser.GewID)=12) And ((tblErhebung.Datum) >= #07/05/04# AND (tblErhebung.Datum) <= #12/31/10#) " +
         OrderBy,
     2},
};

} // namespace

// A test table takes only types known to Qt's meta-object system, so each row carries the index of
// its case instead of the case itself.
void TestQueryFilter::surveyQuery_data()
{
    QTest::addColumn<int>("fall");
    for (int i = 0; i < int(std::size(Faelle)); ++i)
        QTest::newRow(Faelle[i].name) << i;
}

void TestQueryFilter::surveyQuery()
{
    QFETCH(int, fall);
    const Fall& f = Faelle[fall];
    Luzern fx;
    frmOutput& q = fx.offen();
    // The window is already shown here, so the action changes a loaded query, and the condition is
    // read only after the window has reacted.
    f.tun(q);
    QCOMPARE(bedingung(q), f.bedingung);
    QVERIFY(q.datAbfrage.RecordSource().startsWith(
        "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
        "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord, "
        "tblErhebung.Datum, tblBearbeiter.BearbeiterVorname, tblBearbeiter.BearbeiterName, tblKanton.KtKurz FROM " +
        QString(ErhebungJoin::FromKlausel) + " Where"));
    QCOMPARE(q.datAbfrage.RecordCount(), f.anzahl);
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(f.anzahl));
    // Editing needs a survey to open, so the button has to be off when the list is empty, as in
    // the case without a tick.
    QCOMPARE(q.cmdEdit->Enabled(), f.anzahl > 0);
    QVERIFY(fx.boxes.isEmpty());
}

void TestQueryFilter::waterBodyListAndNumberLabel()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    // One entry per cantonal entry, a shared name twice; the sheet's water body ticked and marked.
    QCOMPARE(eintraege(*q.lstGewName), (QStringList{"Bach", "Bach", "Necker", "Sitter", "Thur"}));
    // Entry 4 is Thur, where the selection window stands; it has to be both the marked entry and a
    // ticked one, which are separate states in this list.
    QCOMPARE(q.lstGewName->ListIndex(), 4);
    QVERIFY(q.lstGewName->Selected(4));
    QCOMPARE(q.lblGewNr->Caption(), QString("1200 / SG-10"));
    QVERIFY(q.optGewaesser(0).Value() && q.optErhebungen(0).Value());
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(4));

    // The label follows the marked entry, ticked or not.
    const QList<std::pair<int, QString>> marken = {{0, "-- / SG-30"}, {1, "2300 / --"}, {2, "-- / --"}, {3, "-- / SG-20"}};
    // The label joins two numbers with a slash and puts "--" in place of one that is not there;
    // with neither it reads "-- / --".
    for (const auto& [i, label] : marken) {
        q.lstGewName->SetListIndex(i);
        QCOMPARE(q.lblGewNr->Caption(), label);
    }
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(4));  // marking ticks nothing

    // Of two water bodies named alike, a tick filters by its own key only.
    q.lstGewName->SetSelected(4, false);
    // Entries 0 and 1 are both called "Bach". The filter must use the key behind entry 1, since a
    // filter by name would also bring in the other one's surveys.
    q.lstGewName->SetSelected(1, true);
    QCOMPARE(q.FilterGew(), " And ((tblGewaesser.GewID)=" + QString::number(fx.bachVelmar) + ")");
    QCOMPARE(q.datAbfrage.RecordCount(), 1);
    QCOMPARE(q.datAbfrage.Value("UsNr").toString(), QString("B2"));

    // "alle" lists every water body and keeps the ticks; "auswählen" applies them again.
    q.optGewaesser(1).SetValue(true);
    // The list is switched off but not cleared, which is why the tick on entry 1 can take effect
    // again below without a new click.
    QVERIFY(!q.lstGewName->Enabled());
    QCOMPARE(q.FilterGew(), QString());
    // Without a water-body filter the canton condition still holds, so these are the canton's
    // eight surveys and not all nine in the table.
    QCOMPARE(q.datAbfrage.RecordCount(), 8);
    QVERIFY(q.lstGewName->Selected(1));
    q.optGewaesser(0).SetValue(true);
    QVERIFY(q.lstGewName->Enabled());
    QCOMPARE(q.datAbfrage.RecordCount(), 1);
}

void TestQueryFilter::cantonWithoutWaterBodies()
{
    // The canton is changed after the fixture is set up and before the window loads, so the window
    // never sees the fixture's usual water bodies.
    QueryFixture fx;
    imKanton("Jura");
    gAusgabeZiel = 1;
    frmOutput& q = frmOutput::instance();
    q.Show();
    // The list shows a placeholder entry. It stands for no water body, so the groups around it
    // must be off and it cannot lead to a filter.
    QCOMPARE(eintraege(*q.lstGewName), QStringList{"(leer)"});
    QVERIFY(!q.fraGewaesser->Enabled() && !q.fraErhebungen->Enabled());
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(0));
    QVERIFY(!q.cmdEdit->Enabled());
    // Without surveys there is no earliest date, and the box stays empty instead of showing some
    // default day.
    QCOMPARE(q.txtDatumVon->Text(), QString());
    QVERIFY(fx.boxes.isEmpty());
}

void TestQueryFilter::siteList()
{
    QueryFixture fx;
    // Added before the window opens: a site without surveys can appear in the site list but never
    // in the survey list, which sets the two queries apart.
    fx.addSite(fx.gewKt, "3", "Ohne Erhebung");
    frmOutput& q = fx.abfrage(1);
    // Remembered before the switch, to show later that neither the site list nor the way back from
    // it changes the dates.
    const QString von = q.txtDatumVon->Text(), bis = q.txtDatumBis->Text();
    const QDate min = q.DatumMin();

    q.chkUs->SetValue(1);
    // The site query joins neither surveys nor workers. That keeps sites without surveys in the
    // result and avoids listing a site once per survey.
    QCOMPARE(q.datAbfrage.RecordSource(),
             "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
             "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM "
             "tblKanton INNER JOIN  ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER "
             "JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = "
             "tblGewKt.KtNr Where (((tblGewKt.KtNr) = 17)  And ((tblGewaesser.GewID)=" +
                 QString::number(fx.gew) + ")) ORDER BY tblGewaesser.GewName");
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(4));  // with or without surveys
    QVERIFY(!q.cmdEdit->Enabled());
    // All of these act on surveys or their columns and would have no effect on a list of sites.
    // The element type is spelled out because the controls are of different classes.
    for (Control* c : std::initializer_list<Control*>{&q.optErhebungen(0), &q.optErhebungen(2), q.txtDatumVon,
                                                      q.txtDatumBis, q.cmdMinMaxDate, q.fraErhebungen,
                                                      &q.chkFeld(7), &q.chkFeld(8)})
        QVERIFY2(!c->Enabled(), qPrintable(c->Name()));

    // Water-body ticks run the site query only: the bounds stay those found before.
    q.lstGewName->SetSelected(3, true);  // Sitter
    // Thur's four sites and the one at Sitter.
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(5));
    QCOMPARE(q.DatumMin(), min);
    QCOMPARE(q.txtDatumVon->Text(), von);

    // Back to the survey list with the current ticks, without a new bounds query.
    q.chkUs->SetValue(0);
    QVERIFY(q.datAbfrage.RecordSource().startsWith("SELECT tblGewaesser.GewNrVELMAR"));
    // The number is the same as for the sites but now counts surveys: Thur's four and Sitter's
    // one.
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(5));
    QVERIFY(q.cmdEdit->Enabled() && q.txtDatumVon->Enabled() && q.optErhebungen(1).Enabled());
    QCOMPARE(q.DatumMin(), min);
    QCOMPARE(q.txtDatumVon->Text(), von);
    QCOMPARE(q.txtDatumBis->Text(), bis);
}

void TestQueryFilter::boundsFollowStatus()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    // Thur has surveys from 2004 to 2021, and the latest is its only incomplete one. Status 1
    // therefore gives the same day twice, and status 2 ends in 2020. The last step goes back to 0
    // to show that the bounds widen again.
    const QList<std::tuple<int, QDate, QDate>> stufen = {
        {0, QDate(2004, 7, 5), QDate(2021, 7, 1)},
        {1, QDate(2021, 7, 1), QDate(2021, 7, 1)},
        {2, QDate(2004, 7, 5), QDate(2020, 6, 15)},
        {0, QDate(2004, 7, 5), QDate(2021, 7, 1)},
    };
    for (const auto& [status, von, bis] : stufen) {
        q.optErhebungen(status).SetValue(true);
        QVERIFY(q.datAbfrage.RecordSource().contains("tblUntersuchungsstelle.UsNr, tblErhebung.Datum"));
        QCOMPARE(q.txtDatumVon->Text(), DatumText(von));
        QCOMPARE(q.txtDatumBis->Text(), DatumText(bis));
        // White marks a date the window has filled in itself, in contrast to light green for one
        // the user typed.
        QCOMPARE(farbe(*q.txtDatumVon), Weiss);
        QCOMPARE(farbe(*q.txtDatumBis), Weiss);
    }
    QCOMPARE(q.txtDatumVon->Text(), QString("05.07.2004"));  // the system's short date text
}

// The filter writes years with two digits. 1930 to 2029 are exactly one hundred years, so 30 to 99
// and 00 to 29 each stand for one year; a date outside that span is moved to its nearer end.
void TestQueryFilter::dateClamps_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<bool>("vonBox");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<QString>("literal");
    QTest::newRow("before 1930") << true << true << "1.1.1920" << "Datum muss mindestens 1.1.1930 sein."
                                 << "Eingabefehler" << "1.1.1930" << ">= #01/01/30#";
    QTest::newRow("after 2029") << true << false << "15.3.2035" << "Datum darf höchstens 31.12.2029 sein."
                                << "Eingabefehler" << "31.12.2029" << "<= #12/31/29#";
    QTest::newRow("French, before 1930") << false << true << "31.12.1929"
                                         << "La date doit être postérieure au 1.1.1930." << "Erreur" << "1.1.1930"
                                         << ">= #01/01/30#";
    QTest::newRow("French, after 2029") << false << false << "1.1.2030" << "La date doit être antérieure au 31.12.2029."
                                        << "Erreur" << "31.12.2029" << "<= #12/31/29#";
}

void TestQueryFilter::dateClamps()
{
    QFETCH(bool, deutsch);
    QFETCH(bool, vonBox);
    QFETCH(QString, getippt);
    QFETCH(QString, meldung);
    QFETCH(QString, titel);
    QFETCH(QString, danach);
    QFETCH(QString, literal);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1, deutsch);
    TextBox& box = vonBox ? *q.txtDatumVon : *q.txtDatumBis;
    datumTippen(q, box, getippt);
    // Exactly one message: putting the clamped date into the box must not start the check a second
    // time.
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].title, titel);
    QVERIFY(fx.boxes[0].critical());
    // The clamped date is the user's entry.
    QCOMPARE(box.Text(), danach);
    // Light green, although the date shown is not the one typed, so a later change of status will
    // not overwrite it.
    QCOMPARE(farbe(box), Hellgruen);
    QVERIFY2(q.FilterDatum().contains(literal), qPrintable(q.FilterDatum()));
    // Both limits lie beyond Thur's surveys, so all four stay listed. Only the first word of the
    // caption is compared, as the rest depends on the language.
    QCOMPARE(q.lblAnzahlRecords->Caption().section(' ', 0, 0), QString("4"));
}

void TestQueryFilter::fromAfterTo()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    datumTippen(q, *q.txtDatumBis, "1.1.2019");
    QCOMPARE(farbe(*q.txtDatumBis), Hellgruen);
    // The to-date cuts off the surveys of 2019, 2020 and 2021.
    QCOMPARE(q.datAbfrage.RecordCount(), 1);  // 5.7.2004

    // A from-date after the to-date: the to-box takes it in light red; the list shows that day.
    datumTippen(q, *q.txtDatumVon, "15.6.2020");
    QCOMPARE(q.txtDatumBis->Text(), QString("15.6.2020"));
    // Light red tells the user that the window moved this date, not they. The range is now a
    // single day, with the same literal on both sides, and never runs backwards.
    QCOMPARE(farbe(*q.txtDatumBis), Hellrot);
    QCOMPARE(farbe(*q.txtDatumVon), Hellgruen);
    QCOMPARE(q.FilterDatum(), QString(" And ((tblErhebung.Datum) >= #06/15/20# AND (tblErhebung.Datum) <= #06/15/20#) "));
    QCOMPARE(q.datAbfrage.RecordCount(), 1);
    QCOMPARE(q.datAbfrage.Value("Datum").toDate(), QDate(2020, 6, 15));

    // The mirror: a to-date before the from-date moves the from-box.
    datumTippen(q, *q.txtDatumBis, "3.5.2019");
    // Now the from-box gives way: the date typed last wins and the other box is set to it.
    QCOMPARE(q.txtDatumVon->Text(), QString("3.5.2019"));
    QCOMPARE(farbe(*q.txtDatumVon), Hellrot);
    QCOMPARE(q.datAbfrage.RecordCount(), 1);
    // Site 2 has the survey of 3.5.2019, the one day left in the range.
    QCOMPARE(q.datAbfrage.Value("UsNr").toString(), QString("2"));
    QVERIFY(fx.boxes.isEmpty());
}

void TestQueryFilter::notADate()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1, false);
    // Kept so that the check below can show that a refused entry leaves the list's query exactly
    // as it was.
    const QString sql = q.datAbfrage.RecordSource();
    datumTippen(q, *q.txtDatumVon, "32.13.2020");
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, QString("Entrez une date valide"));
    QCOMPARE(fx.boxes[0].title, QString("Erreur d'entrée"));
    // The focus stays in the box with its text; the filters stay.
    QVERIFY(q.txtDatumVon->hasFocus());
    QCOMPARE(q.txtDatumVon->Text(), QString("32.13.2020"));
    // All ten characters of "32.13.2020" are selected, so the next key typed replaces the entry.
    QCOMPARE(q.txtDatumVon->SelLength(), 10);
    QCOMPARE(farbe(*q.txtDatumVon), Weiss);
    QCOMPARE(q.FilterDatum(), QString());
    QCOMPARE(q.datAbfrage.RecordSource(), sql);
    // Leaving it again shows the message again.
    q.txtDatumBis->SetFocus();
    // The refused text is still in the box, and an unchanged box must not slip past the check just
    // because its message was shown once.
    QCOMPARE(fx.boxes.size(), 2);
}

void TestQueryFilter::unchangedBoxRunsNoQuery()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    const int wil = fx.scalar("SELECT UsID FROM tblUntersuchungsstelle WHERE UsName = 'Wil'").toInt();
    // Added behind the open window's back, so the caption tells whether a query has run: it stays
    // at 4 until one does.
    fx.addSurvey(wil, QDate(2010, 1, 1), fx.anna, 2);  // a query would now find five
    q.txtDatumVon->SetFocus();
    q.txtDatumBis->SetFocus();
    q.lstGewName->SetFocus();
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(4));
    // The button for the full range does run the query, which proves that the new survey could
    // have been found before.
    q.cmdMinMaxDate->PerformClick();
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(5));
}

void TestQueryFilter::statusChangeKeepsUserDate()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    datumTippen(q, *q.txtDatumVon, "1.1.2010");
    // Only the from-date was typed, but the clause takes both boxes, so its upper limit is the
    // latest survey, 1.7.2021.
    const QString klausel = q.FilterDatum();
    QCOMPARE(klausel, QString(" And ((tblErhebung.Datum) >= #01/01/10# AND (tblErhebung.Datum) <= #07/01/21#) "));
    q.optErhebungen(2).SetValue(true);
    // The to-box follows the new latest date; the from-box keeps the user's; the range stays the edit's.
    QCOMPARE(q.txtDatumBis->Text(), DatumText(QDate(2020, 6, 15)));
    QCOMPARE(farbe(*q.txtDatumBis), Weiss);
    QCOMPARE(q.txtDatumVon->Text(), QString("1.1.2010"));
    QCOMPARE(farbe(*q.txtDatumVon), Hellgruen);
    // The to-box now shows 15.6.2020 while the clause still ends on 1.7.2021. The clause is built
    // when a date is edited and not when the boxes follow a status.
    QCOMPARE(q.FilterDatum(), klausel);
    QCOMPARE(q.datAbfrage.RecordCount(), 2);  // 2019 locked and 2020 complete

    // A status without surveys in that range lists nothing and leaves the boxes as they are.
    q.optErhebungen(1).SetValue(true);
    q.lstGewName->SetSelected(4, false);
    // Sitter's survey of 2018 lies after 1.1.2010, so the user's range lets it through.
    q.lstGewName->SetSelected(3, true);  // Sitter: one incomplete survey, 2018
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(1));
    q.lstGewName->SetSelected(3, false);
    QCOMPARE(q.lblAnzahlRecords->Caption(), anzahlText(0));
    QVERIFY(!q.cmdEdit->Enabled());
    QCOMPARE(q.txtDatumVon->Text(), QString("1.1.2010"));
}

void TestQueryFilter::maximalRange()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    datumTippen(q, *q.txtDatumVon, "1.1.2019");
    datumTippen(q, *q.txtDatumBis, "31.12.2020");
    QCOMPARE(q.datAbfrage.RecordCount(), 2);
    q.cmdMinMaxDate->PerformClick();
    // No date clause at all, rather than one running from the earliest to the latest survey.
    QCOMPARE(q.FilterDatum(), QString());
    QCOMPARE(q.txtDatumVon->Text(), DatumText(QDate(2004, 7, 5)));
    QCOMPARE(q.txtDatumBis->Text(), DatumText(QDate(2021, 7, 1)));
    QCOMPARE(farbe(*q.txtDatumVon), Weiss);
    QCOMPARE(farbe(*q.txtDatumBis), Weiss);
    QCOMPARE(q.datAbfrage.RecordCount(), 4);
    // The boxes follow the bounds again.
    q.optErhebungen(1).SetValue(true);
    // Had the typed date left a trace, the from-box would not move to the only incomplete survey's
    // day here.
    QCOMPARE(q.txtDatumVon->Text(), DatumText(QDate(2021, 7, 1)));
}

// A survey dated outside 1930 to 2029 by another program gives a bound that a
// two-digit year cannot carry: the range reaches to the years' end instead of
// turning into another century.
void TestQueryFilter::boundOutsideTheSurveyYears_data()
{
    QTest::addColumn<QDate>("fremd");
    QTest::addColumn<bool>("vonBox");  // the box the user then sets (the other shows the stored date)
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("klausel");
    QTest::addColumn<int>("anzahl");
    // Written with two digits, 1925 would become 25 and read as 2025, which lies after the
    // to-date. With the lower limit at 1930 instead, Thur's surveys of 2004, 2019 and 2020 are
    // found.
    QTest::newRow("earliest before 1930") << QDate(1925, 6, 1) << false << "31.12.2020"
                                          << " And ((tblErhebung.Datum) >= #01/01/30# AND (tblErhebung.Datum) <= #12/31/20#) "
                                          << 3;
    // The upper limit stops at the end of 2029, so the surveys of 2019, 2020 and 2021 are listed
    // and the one of 2035 is not.
    QTest::newRow("latest after 2029") << QDate(2035, 3, 1) << true << "1.1.2019"
                                       << " And ((tblErhebung.Datum) >= #01/01/19# AND (tblErhebung.Datum) <= #12/31/29#) "
                                       << 3;
}

void TestQueryFilter::boundOutsideTheSurveyYears()
{
    QFETCH(QDate, fremd);
    QFETCH(bool, vonBox);
    QFETCH(QString, getippt);
    QFETCH(QString, klausel);
    QFETCH(int, anzahl);
    QueryFixture fx;
    // At a site the selection window never stands on.
    const int gossau = fx.scalar("SELECT UsID FROM tblUntersuchungsstelle WHERE UsName = 'Gossau'").toInt();
    fx.addSurvey(gossau, fremd, fx.anna, 2);
    frmOutput& q = fx.abfrage(1);
    TextBox& andere = vonBox ? *q.txtDatumBis : *q.txtDatumVon;
    // The box shows the stored date as it is; the limit applies to the filter clause alone.
    QCOMPARE(andere.Text(), DatumText(fremd));
    // Typing in one box brings the other one's date into the clause, and that is where the foreign
    // year would do its damage.
    datumTippen(q, vonBox ? *q.txtDatumVon : *q.txtDatumBis, getippt);
    QCOMPARE(q.FilterDatum(), klausel);
    QCOMPARE(q.datAbfrage.RecordCount(), anzahl);
    // The user did not type the outlying date, so no message may blame them for it.
    QVERIFY(fx.boxes.isEmpty());
}

void TestQueryFilter::anyTypingIsSafe_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("datum");  // read as a date (then clamped into 1930 to 2029)
    // None of the rows marked false can be read as a date, including an empty box and a finished #
    // literal; they must leave the filter without a date clause.
    QTest::newRow("SQL") << "1.1.2020# OR 1=1 OR #1.1.2020" << false;
    QTest::newRow("statement") << "'); DROP TABLE tblErhebung; --" << false;
    QTest::newRow("no such day") << "31.2.2020" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a literal") << "#1/1/20#" << false;
    QTest::newRow("two-digit year") << "5.7.04" << true;
    QTest::newRow("ISO") << "2011-11-11" << true;
    // Readable but far out of range: it is clamped to 31.12.2029, so a filter results although a
    // message appears.
    QTest::newRow("far future") << "1.1.9999" << true;
}

void TestQueryFilter::anyTypingIsSafe()
{
    QFETCH(QString, getippt);
    QFETCH(bool, datum);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    datumTippen(q, *q.txtDatumVon, getippt);
    // The number of messages differs from row to row, so the loop checks the title of whatever
    // came and also passes when nothing did.
    for (const MsgBoxCall& b : fx.boxes)
        QCOMPARE(b.title, QString("Eingabefehler"));  // never a database error
    QCOMPARE(!q.FilterDatum().isEmpty(), datum);
    if (datum) {
        const QDate von = DatumLesen(q.txtDatumVon->Text());
        // Reads the box and not the typed text, because the box holds the date after clamping.
        QVERIFY(von >= QDate(1930, 1, 1) && von <= QDate(2029, 12, 31));
    }
    // The nine surveys of the fixture, so neither the table nor a row was lost to text typed into
    // the box.
    QCOMPARE(fx.scalar("SELECT count(*) FROM tblErhebung").toInt(), 9);
}

QTEST_MAIN(TestQueryFilter)
#include "test_query_filter.moc"
