// The selection window's cascade: water body, site and survey lists, the number
// chooser for names shared by several water bodies, the status repair and the
// enabling of the window's parts.
#include "selection/frmGewNrList.h"
#include "selection/frmEditErhebung.h"
#include "tests/test_selection_helpers.h"
#include "toolkit/Twips.h"
#include <QSet>
#include <QtTest>

// Drives the selection window through its combo boxes and compares what the other lists, labels,
// buttons and data controls then show. A test changes the data where it needs to, opens St. Gallen
// or another canton with imKanton, and sets one list's text, which runs the window's own handlers
// as a user's choice would. Changes to the data come before imKanton, so that the window reads
// them when it fills its lists. Modal windows block the call that opens them, so their handling is
// registered beforehand. Messages are collected in the fixture's boxes, and the global
// gAuswahlAktiv decides whether a shared name opens the chooser.
class TestSelectionLists : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and before each row of a data-driven one, so a
    // status or date changed by one row is not there for the next.
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSampleData();
    }
    // Destroys the fixture before the next init builds its own. Without this, make_unique would
    // construct the new one while the old one still existed, since the assignment releases the old
    // object last.
    void cleanup() { fx.reset(); }

    void listsOfCanton();
    void surveysNewestFirstWithWorker();
    void zeroEntryKeepsWaterBody();
    void emptyCantonalEntrySnapsBack();
    void sharedNameOpensChooser();
    void sharedNameWithoutChooserWhileNotActive();
    void chooserIsLeftOnlyByChoosing();
    void siteKeptByNumberAcrossWaterBodies();
    // QtTest pairs the two slots by name: statusCheck_data fills the table and statusCheck runs
    // once per row. Rename both together, or QFETCH finds no data.
    void statusCheck_data();
    void statusCheck();
    void enabling_data();
    void enabling();
    void surveyDatedOutsideTheSurveyYears_data();
    void surveyDatedOutsideTheSurveyYears();

private:
    // Looks the key up by name and canton, and scalar gives back a single value. The name must
    // therefore be unique in the canton: "Sitter" and "Necker" are, "Bach" stands there twice.
    // Callers that leave kt out go on to open St. Gallen.
    int gewKtId(const QString& name, int kt = 17)
    {
        return fx->scalar("SELECT k.GewKtID FROM tblGewKt k JOIN tblGewaesser g ON g.GewID = k.GewID "
                          "WHERE g.GewName = ?1 AND k.KtNr = ?2",
                          {name, kt})
            .toInt();
    }
    // Empty between tests: init fills it and cleanup releases it.
    std::unique_ptr<Fixture> fx;
};

void TestSelectionLists::listsOfCanton()
{
    frmAuswahl& a = imKanton("St. Gallen");
    // Values are listed once: "0" stands for Sitter as well as for the Bach with SG-30, and "Bach"
    // below is one entry for two water bodies.
    QCOMPARE(eintraege(*a.cboGewNrVELMAR), (QStringList{"1200", "2300", "0"}));
    QCOMPARE(eintraege(*a.cboGewNrKt), (QStringList{"SG-10", "SG-20", "SG-30", ""}));
    QCOMPARE(eintraege(*a.cboGewName), (QStringList{"Bach", "Necker", "Sitter", "Thur"}));
    QCOMPARE(a.cboGewName->Text(), QString("Bach"));

    a.cboGewName->SetText("Thur");
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("1200"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-10"));
    QCOMPARE(eintraege(*a.cboUsNr), (QStringList{"1", "2"}));
    // The two site lists are sorted separately, so the same position means different sites: number
    // "1" belongs to Wil, the second name. They have to be matched by site, not by index.
    QCOMPARE(eintraege(*a.cboUsName), (QStringList{"Bischofszell", "Wil"}));
    // Bach had no sites, so no number to keep: the first site in name order.
    QCOMPARE(a.cboUsNr->Text(), QString("2"));
    QCOMPARE(a.cboUsName->Text(), QString("Bischofszell"));
    QCOMPARE(a.lblXKoord->Caption(), QString("735000"));
}

void TestSelectionLists::surveysNewestFirstWithWorker()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("1");
    QCOMPARE(a.cboUsName->Text(), QString("Wil"));
    QCOMPARE(a.lblYKoord->Caption(), QString("255000"));
    // Newest first by date, and the first entry is chosen without a click, so worker and data
    // control already stand on a survey here.
    QCOMPARE(eintraege(*a.cboUsDatum), (QStringList{"01.07.2021", "15.06.2020"}));
    QCOMPARE(a.cboUsDatum->Text(), QString("01.07.2021"));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Keller"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Wil: Erhebung wählen"));

    a.cboUsDatum->SetText("15.06.2020");
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Anna Muster"));
    // The data control has to move with the list, not just the label.
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2020, 6, 15));

    // The same choice from the name side: number, coordinates, surveys and the current survey
    // follow.
    a.cboUsName->SetText("Bischofszell");
    QCOMPARE(a.cboUsNr->Text(), QString("2"));
    QCOMPARE(a.lblXKoord->Caption(), QString("735000"));
    QCOMPARE(eintraege(*a.cboUsDatum), QStringList{"03.05.2019"});
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2019, 5, 3));
    // Not one of these choices may have raised a message.
    QCOMPARE(fx->boxes.size(), 0);
}

void TestSelectionLists::zeroEntryKeepsWaterBody()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("2");
    // "0" means no national number, which is not true of Thur, so the entry is refused and the
    // current water body stays.
    a.cboGewNrVELMAR->SetText("0");
    // The water body has a national number: the list shows it again.
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("1200"));
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.datGewName.Value("GewName").toString(), QString("Thur"));

    a.cboGewName->SetText("Sitter");
    // Sitter has no national number, so here "0" matches the current water body and stands.
    a.cboGewNrVELMAR->SetText("0");
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("0"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-20"));
    QCOMPARE(a.datGewName.Value("GewName").toString(), QString("Sitter"));
    QCOMPARE(a.cboUsNr->Text(), QString("A"));

    // Choosing a number selects its water body.
    a.cboGewNrVELMAR->SetText("1200");
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-10"));
    // The number settles which Bach is meant: 2300 is the one with an empty cantonal number, not
    // the one with SG-30.
    a.cboGewNrVELMAR->SetText("2300");
    QCOMPARE(a.cboGewName->Text(), QString("Bach"));
    QCOMPARE(a.cboGewNrKt->Text(), QString(""));
    QCOMPARE(a.datGewName.Value("GewNrVELMAR").toInt(), 2300);
}

void TestSelectionLists::emptyCantonalEntrySnapsBack()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewNrKt->SetText("SG-10");
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    // The empty entry is in the list because a water body without a cantonal number exists.
    // Choosing it must not move the window away from Thur.
    a.cboGewNrKt->SetText("");
    QCOMPARE(a.cboGewNrKt->Text(), QString("SG-10"));
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.datGewName.Value("GewNrKt").toString(), QString("SG-10"));

    a.cboGewNrKt->SetText("SG-20");
    QCOMPARE(a.cboGewName->Text(), QString("Sitter"));
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("0"));
}

void TestSelectionLists::sharedNameOpensChooser()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    // Precondition for the chooser: with this flag false the shared name is resolved without
    // asking.
    QVERIFY(gAuswahlAktiv);

    QStringList zeilen;
    QString titel;
    // Starts at a value that the check for 0 below cannot mistake for a selected first row.
    int ersteZeile = -2;
    int oben = 0, links = 0;
    QString gewaehlt;
    // Registered before the choice, because SetText("Bach") returns only after the modal chooser
    // has closed. What the checks need is copied out here, as the window is unloaded by then.
    fx->onModal([&](Form& f) {
        auto& w = dynamic_cast<frmGewNrList&>(f);
        for (int i = 0; i < w.lstGewNr->ListCount(); ++i)
            zeilen << w.lstGewNr->List(i);
        titel = w.lblTitle->Caption();
        ersteZeile = w.lstGewNr->ListIndex();
        oben = w.Top();
        links = w.Left();
        QVERIFY(!w.HasSystemMenu());
        // Takes the row that is not preselected, so the result must come from this choice and not
        // from the default.
        w.lstGewNr->SetListIndex(1);
        gewaehlt = w.lstGewNr->List(1);
        w.cmdOk->PerformClick();
    });
    a.cboGewName->SetText("Bach");

    QCOMPARE(zeilen.size(), 2);
    // Compared as a set, because the order of the two rows is left open. The columns are separated
    // by tabs: national number first, cantonal number last.
    QCOMPARE(QSet<QString>(zeilen.begin(), zeilen.end()), (QSet<QString>{"0\t\tSG-30", "2300\t\t"}));
    QCOMPARE(titel, QString::fromUtf8("Mehrere Einträge für 'Bach' gefunden.\r\nBitte gewünschte Nummer wählen."));
    QCOMPARE(ersteZeile, 0);  // the first row is selected when it appears
    QCOMPARE(gGewNrListIndex, 1);
    // Positions are in twips; two pixels of tolerance absorb the rounding between twips and
    // pixels.
    QVERIFY(qAbs(oben - (a.Top() + 1200)) <= 2 * Twips::fromPx(1));
    // Centred over the selection window, but kept on the screen. With Left 3000 and Width 9000 it
    // is 3000 + 4500 - 1327 = 6173; a negative result becomes 0.
    const int mitte = qBound(0, a.Left() + a.Width() / 2 - 2655 / 2, Twips::screenWidth() - 2655);
    QVERIFY(qAbs(links - mitte) <= 2 * Twips::fromPx(1));

    // The row chosen decides which water body is current.
    const bool mitVelmar = gewaehlt.startsWith("2300");
    QCOMPARE(a.datGewName.Value("GewNrVELMAR").toInt(), mitVelmar ? 2300 : 0);
    QCOMPARE(a.cboGewNrVELMAR->Text(), mitVelmar ? QString("2300") : QString("0"));
    QCOMPARE(a.cboGewNrKt->Text(), mitVelmar ? QString("") : QString("SG-30"));
    QVERIFY(!frmGewNrList::isLoaded());
}

void TestSelectionLists::sharedNameWithoutChooserWhileNotActive()
{
    int modal = 0;
    // Counts modal windows and unloads them at once, so an unexpected one shows up as a wrong
    // count instead of blocking the run. It is set before imKanton to cover the start as well.
    setModalHook([&](Form& f) {
        ++modal;
        f.Unload();
    });
    // The start selects the first water body, "Bach", while the user is not at work yet.
    frmAuswahl& a = imKanton("St. Gallen");
    QCOMPARE(modal, 0);
    QCOMPARE(a.cboGewName->Text(), QString("Bach"));

    a.cboGewName->SetText("Thur");
    gAuswahlAktiv = false;
    a.cboGewName->SetText("Bach");
    QCOMPARE(modal, 0);
    QCOMPARE(a.datGewName.Value("GewName").toString(), QString("Bach"));
    gAuswahlAktiv = true;
    // The text is already "Bach", yet choosing it again must run the handler: with the flag set,
    // the chooser now appears.
    a.cboGewName->SetText("Bach");
    QCOMPARE(modal, 1);
}

void TestSelectionLists::chooserIsLeftOnlyByChoosing()
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    // An earlier choice of the second row.
    fx->onModal([](Form& f) {
        auto& w = dynamic_cast<frmGewNrList&>(f);
        w.lstGewNr->SetListIndex(1);
        w.cmdOk->PerformClick();
    });
    a.cboGewName->SetText("Bach");
    // The index is a global that outlives the chooser, so the second round starts with 1 left over
    // from here.
    QCOMPARE(gGewNrListIndex, 1);
    a.cboGewName->SetText("Thur");

    // A close request from the window system does not leave the chooser; the row
    // chosen afterwards decides, not the one chosen the time before.
    bool bleibt = false;
    QString gewaehlt;
    fx->onModal([&](Form& f) {
        auto& w = dynamic_cast<frmGewNrList&>(f);
        w.close();
        bleibt = frmGewNrList::isLoaded() && w.Visible();
        // If the window did go away, its controls must not be touched; QVERIFY(bleibt) then
        // reports it after the call.
        if (!bleibt)
            return;
        gewaehlt = w.lstGewNr->List(0);
        w.lstGewNr->SetListIndex(0);
        w.cmdOk->PerformClick();
    });
    a.cboGewName->SetText("Bach");

    QVERIFY(bleibt);
    QCOMPARE(gGewNrListIndex, 0);
    // The first tab-separated column of the chosen row is the national number, for example "2300"
    // from a row "2300" followed by two tabs.
    QCOMPARE(a.cboGewNrVELMAR->Text(), gewaehlt.section('\t', 0, 0));
    QVERIFY(!frmGewNrList::isLoaded());
}

void TestSelectionLists::siteKeptByNumberAcrossWaterBodies()
{
    const int sitter = gewKtId("Sitter");
    fx->addSite(sitter, "1", "Wittenbach", 748000, 257000);
    fx->addSite(gewKtId("Necker"), "7", "Zuzwil", 725000, 256000);
    frmAuswahl& a = imKanton("St. Gallen");

    // From Thur (first site number "1") to Sitter: its site "1" stays chosen.
    a.cboGewName->SetText("Thur");
    // Chooses "2" so that the next check can tell the first number of Thur's list, which is looked
    // up in Sitter, from the number selected.
    a.cboUsNr->SetText("2");
    a.cboGewName->SetText("Sitter");
    QCOMPARE(a.cboUsNr->Text(), QString("1"));
    QCOMPARE(a.cboUsName->Text(), QString("Wittenbach"));
    QCOMPARE(a.lblXKoord->Caption(), QString("748000"));

    // Necker has no site "1": its first site in name order.
    a.cboGewName->SetText("Necker");
    QCOMPARE(a.cboUsNr->Text(), QString("7"));

    // From Necker (first number "7") to Thur, which has none: first by name, Bischofszell.
    a.cboGewName->SetText("Thur");
    QCOMPARE(a.cboUsName->Text(), QString("Bischofszell"));
    QCOMPARE(a.cboUsNr->Text(), QString("2"));
    QCOMPARE(a.cboUsDatum->Text(), QString("03.05.2019"));
}

void TestSelectionLists::statusCheck_data()
{
    // A QVariant column, because an int could not carry the Null row.
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<bool>("loeschbar");
    QTest::addColumn<bool>("meldung");
    QTest::newRow("1 forbids deleting") << QVariant(1) << false << false;
    QTest::newRow("2 forbids deleting") << QVariant(2) << false << false;
    QTest::newRow("3 allows it") << QVariant(3) << true << false;
    QTest::newRow("7 is repaired") << QVariant(7) << true << true;
    QTest::newRow("0 is repaired") << QVariant(0) << true << true;
    QTest::newRow("Null is repaired") << QVariant() << true << true;
}

void TestSelectionLists::statusCheck()
{
    QFETCH(QVariant, status);
    QFETCH(bool, loeschbar);
    QFETCH(bool, meldung);
    const int id = gewKtId("Sitter");
    // Written straight to the table, so that the window meets the value as stored data.
    fx->exec("UPDATE tblGewKt SET GewKtStatus = ?1 WHERE GewKtID = ?2", {status, id});
    frmAuswahl& a = imKanton("St. Gallen");
    // Drops messages from the start, so that the count below belongs to the choice of Sitter
    // alone.
    fx->clearBoxes();

    a.cboGewName->SetText("Sitter");
    QCOMPARE(a.cmdGewaesserDelete->Enabled(), loeschbar);
    QCOMPARE(fx->boxes.size(), meldung ? 1 : 0);
    if (meldung) {
        const MsgBoxCall& b = fx->boxes.first();
        QCOMPARE(b.text, QString::fromUtf8("Ungültiger Wert für Status - wird auf den Default-Wert 3 gesetzt."));
        QCOMPARE(b.title, QString::fromUtf8("Ungültiger Wert"));
        QVERIFY(b.information());
        QVERIFY(!b.yesNo());
        QCOMPARE(fx->scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewKtID = ?1", {id}).toInt(), 3);
    } else {
        // A valid status must be left as it was.
        QCOMPARE(fx->scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewKtID = ?1", {id}).toInt(), status.toInt());
    }

    // Reported once: coming back to it, in French too, shows nothing more.
    a.cboGewName->SetText("Thur");
    QVERIFY(a.cmdGewaesserDelete->Enabled());
    gSprache = "fr";
    // The repair was stored, so the second visit reads a valid 3 and has nothing to report.
    a.cboGewNrKt->SetText("SG-20");
    QCOMPARE(fx->boxes.size(), meldung ? 1 : 0);
    QCOMPARE(a.cmdGewaesserDelete->Enabled(), loeschbar);
}

void TestSelectionLists::enabling_data()
{
    QTest::addColumn<QString>("kanton");
    QTest::addColumn<QString>("gewaesser");  // empty: leave as the canton's choice
    QTest::addColumn<QString>("stelle");
    // site controls + add, water-body edit, survey part (list + add), site edit/delete, survey edit/delete/Ok
    QTest::addColumn<QList<bool>>("erwartet");
    QTest::newRow("canton without water bodies") << "Jura" << "" << ""
                                                 << QList<bool>{false, false, false, false, false};
    QTest::newRow("water body without sites") << "St. Gallen" << "Necker" << ""
                                              << QList<bool>{true, true, false, false, false};
    // A site without surveys still enables the survey part, because the first survey is added
    // there; edit, delete and Ok need an existing one.
    QTest::newRow("site without surveys") << "St. Gallen" << "Sitter" << "A"
                                          << QList<bool>{true, true, true, true, false};
    QTest::newRow("survey selected") << "St. Gallen" << "Thur" << "2" << QList<bool>{true, true, true, true, true};
}

void TestSelectionLists::enabling()
{
    QFETCH(QString, kanton);
    QFETCH(QString, gewaesser);
    QFETCH(QString, stelle);
    QFETCH(QList<bool>, erwartet);
    frmAuswahl& a = imKanton(kanton);
    if (!gewaesser.isEmpty())
        a.cboGewName->SetText(gewaesser);
    if (!stelle.isEmpty())
        a.cboUsNr->SetText(stelle);

    // True only if all the controls are in the wanted state. Expecting false therefore means that
    // all are disabled, not just one.
    auto alle = [](std::initializer_list<Control*> cs, bool on) {
        for (Control* c : cs)
            if (c->Enabled() != on)
                return false;
        return true;
    };
    QVERIFY2(alle({a.fraSelectUntersuchungsstelle, a.cboUsNr, a.cboUsName, a.lblXKoord, a.lblYKoordTitle, a.cmdUsAdd},
                  erwartet[0]),
             "site controls");
    QCOMPARE(a.cmdGewaesserEdit->Enabled(), erwartet[1]);
    QVERIFY2(alle({a.cboUsDatum, a.lblDatumTitle, a.lblBearbeiterTitle, a.cmdErhebungAdd, a.fraErhebung}, erwartet[2]),
             "survey part");
    QVERIFY2(alle({a.cmdUsEdit, a.cmdUsDelete}, erwartet[3]), "site edit and delete");
    QVERIFY2(alle({a.cmdErhebungEdit, a.cmdErhebungDelete, a.cmdOk}, erwartet[4]), "survey edit, delete, Ok");
    if (kanton == "Jura") {
        QVERIFY(!a.cmdGewaesserDelete->Enabled());
        QCOMPARE(eintraege(*a.cboUsNr), QStringList{"(leer)"});
        QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Untersuchungsstelle wählen"));
        a.cboGewName->SetText("(leer)");  // the list's handler names the empty choice
        QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Untersuchungsstelle auswählen"));
        QVERIFY(!a.fraSelectUntersuchungsstelle->Enabled());
        QCOMPARE(a.cboGewNrVELMAR->Text(), QString("(leer)"));
    }
    if (stelle == "A")
        QCOMPARE(eintraege(*a.cboUsDatum), QStringList{"(leer)"});
    if (gewaesser == "Necker") {
        QCOMPARE(a.cboUsNr->Text(), QString("(leer)"));
        // Without a site the survey list has no entries at all, unlike a site without surveys,
        // which shows "(leer)".
        QCOMPARE(a.cboUsDatum->ListCount(), 0);
        QCOMPARE(a.lblXKoord->Caption(), QString());
    }
}

void TestSelectionLists::surveyDatedOutsideTheSurveyYears_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QStringList>("liste");
    // The order must follow the date, not the text: sorted as text, newest first, "31.12.1929" in
    // the next row would come before "01.07.2021".
    QTest::newRow("1925") << "1925-06-01" << QStringList{"01.07.2021", "01.06.1925"};
    QTest::newRow("the day before 1930") << "1929-12-31" << QStringList{"01.07.2021", "31.12.1929"};
    QTest::newRow("the day after 2029") << "2030-01-01" << QStringList{"01.01.2030", "01.07.2021"};
}

// Another program dated a survey outside 1930 to 2029: it is listed, chosen,
// opened and copied from as any other.
void TestSelectionLists::surveyDatedOutsideTheSurveyYears()
{
    QFETCH(QString, iso);
    QFETCH(QStringList, liste);
    // The key is read by the old date before the update replaces it; afterwards it identifies the
    // survey whatever its date is.
    const int id = fx->scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2020-06-15'").toInt();
    fx->exec("UPDATE tblErhebung SET Datum = ?1, Bem = 'von damals' WHERE ErhebungID = ?2", {iso, id});
    // The list is addressed by its displayed text, so the ISO date is converted: "1925-06-01"
    // becomes "01.06.1925".
    const QString datum = DatumText(QDate::fromString(iso, Qt::ISODate));
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("1");
    QCOMPARE(eintraege(*a.cboUsDatum), liste);
    a.cboUsDatum->SetText(datum);
    QCOMPARE(a.datErhebung.Value(0).toInt(), id);
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Anna Muster"));
    QVERIFY(a.cmdOk->Enabled() && a.cmdErhebungEdit->Enabled());
    QVERIFY(fx->boxes.isEmpty());

    // A new survey takes its entries over.
    fx->onModal([&](Form& f) {
        auto& d = dynamic_cast<frmEditErhebung&>(f);
        d.chkCopyEntries->SetValue(1);
        // Names the survey to copy from by its date; txtDatum takes the date of the new one.
        d.cboDate->SetText(datum);
        d.txtDatum->SetText("02.02.2022");
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    QVERIFY(fx->boxes.isEmpty());
    QCOMPARE(fx->scalar("SELECT Bem FROM tblErhebung WHERE Datum = '2022-02-02'").toString(), QString("von damals"));

    // It opens in the sheet under its own date.
    a.cboUsDatum->SetText(datum);
    a.cmdOk->PerformClick();
    QVERIFY(frmProtokollblatt::isLoaded());
    const frmProtokollblatt& b = *frmProtokollblatt::loadedInstance();
    QCOMPARE(b.lblDatum->Caption(), datum);
    QCOMPARE(b.datErhebung.Value(0).toInt(), id);
    QCOMPARE(b.txtBem->Text(), QString("von damals"));
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

// Generates main for this class. The moc file has to be included below, since a class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSelectionLists)
#include "test_selection_lists.moc"
