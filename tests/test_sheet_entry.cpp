// Entering a survey: the matrix and the controls after level, origin, kind
// and current choices, the "keine Angaben" marks with their questions, and
// loading a stored survey into the same state as entering it by hand.
#include "protocol/Erhebungszeile.h"
#include "tests/test_sheet_entry_helpers.h"

// Runs the protocol sheet through scripted steps and compares the resulting matrix cells and
// control states with expected text. Qt Test calls init and cleanup around every data row, so each
// row starts from a new fixture with sample data. A test opens the sheet, keeps the matrix as
// text, plays the steps with schritte, then lets zellenPruefen check the named cells against their
// new values and the remaining ones against the kept text. The loading tests change the stored row
// with SQL before opening the sheet and compare what appears with hand entry or with the untouched
// survey.
class TestSheetEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void options_data();
    void options();
    void userClicksRunTheSameRules();
    void marking_data();
    void marking();
    void unmarkedRowIsNamedMissing();
    void loadingAsByHand_data();
    void loadingAsByHand();
    void loadingOddValues_data();
    void loadingOddValues();

private:
    // Owns the database and the recorded message boxes of one data row; an UPDATE made in one row
    // does not reach the next.
    std::unique_ptr<Fixture> fx;
};

void TestSheetEntry::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
}

void TestSheetEntry::cleanup() { fx.reset(); }

void TestSheetEntry::options_data()
{
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QString>("zellen");     // cells that differ from the freshly loaded sheet
    QTest::addColumn<QString>("zustaende");

    QTest::newRow("level 2, origin 3, level 3: origin stays")
        << "L4:2 O4:3 L4:3" << "4,1=3;4,2=3" << "*optSchlammOrigin:3 +optSchlammOrigin:1 *optSchlammRange:3";
    // In the origin cell 0 stands for not applicable and -1 for still missing. Level 1 therefore
    // turns the 3 into 0, and the chosen option must go off as well as become disabled.
    QTest::newRow("level 2 then 1: origin cleared, not applicable")
        << "L4:2 O4:3 L4:1" << "4,1=1;4,2=0" << "_optSchlammOrigin:3 -optSchlammOrigin:1 -optSchlammOrigin:3";
    // Returning to level 2 does not bring the earlier origin 3 back: the cell becomes -1, so the
    // origin has to be chosen again.
    QTest::newRow("back to level 2: origin required again")
        << "L4:2 O4:3 L4:1 L4:2" << "4,1=2;4,2=-1" << "_optSchlammOrigin:3 +optSchlammOrigin:2";
    QTest::newRow("level 1 opens the remarks as 2 and 3 do")
        << "L2:1" << "2,1=1;2,2=0" << "+fraHetBewBem +chkHetBewBem_sL +chkHetBewBem_An ~txtHbBem -optHetBewOrigin:1";
    // The two boxes share cell 10,2 as a sum: box 1 counts 1, box 2 counts 2. Both give 3, and
    // clearing box 1 from there leaves 2.
    QTest::newRow("solid waste boxes 1, 3, 2, missing")
        << "L10:2 F1+" << "10,1=2;10,2=1" << "+chkFsOrigin:1 +chkFsOrigin:2 +fraFsBem";
    QTest::newRow("solid waste both boxes") << "L10:2 F1+ F2+" << "10,1=2;10,2=3" << "*chkFsOrigin:1 *chkFsOrigin:2";
    QTest::newRow("solid waste box 1 cleared") << "L10:2 F1+ F2+ F1-" << "10,1=2;10,2=2" << "_chkFsOrigin:1";
    // With no box ticked the sum would be 0, which means not applicable; at level 3 an origin is
    // required, so the cell must read -1 instead.
    QTest::newRow("solid waste none ticked") << "L10:3 F1+ F2+ F1- F2-" << "10,1=3;10,2=-1" << "";
    QTest::newRow("solid waste level 1 with both ticked ends at 0")
        << "L10:2 F1+ F2+ L10:1" << "10,1=1;10,2=0" << "_chkFsOrigin:1 _chkFsOrigin:2 -chkFsOrigin:1 -chkFsOrigin:2";
    // Row 7 is the one row here with a third dependent cell, the kind; level 2 sets both origin
    // and kind to -1 and enables both groups.
    QTest::newRow("discolouration level 2 requires origin and kind")
        << "L7:2" << "7,1=2;7,2=-1;7,3=-1" << "+optVfOrigin:1 +optVfArt:1 +optVfArt:2 +fraVfArtOpt +txtVfBemFarbe +lblVfBem_Farbe";
    QTest::newRow("discolouration origin and kind chosen") << "L7:3 O7:1 K2" << "7,1=3;7,2=1;7,3=2" << "*optVfArt:2";
    QTest::newRow("discolouration back to level 1: colour stays")
        << "L7:2 O7:2 K1 L7:1" << "7,1=1;7,2=0;7,3=0"
        << "_optVfArt:1 -optVfArt:1 -optVfOrigin:2 _optVfOrigin:2 +txtVfBemFarbe +lblVfBem_Farbe";
    QTest::newRow("clogging: levels without remarks") << "L9:3 O9:2" << "9,1=3;9,2=2" << "+optKolmOrigin:1";
    // Row 1 has no level and origin pair; its three columns are independent groups. The algae cell
    // 1,1 is not listed because it must keep its loaded -1.
    QTest::newRow("plant growth: each group its cell, remark opens")
        << "P2:2 P3:1" << "1,2=2;1,3=1" << "+fraPbBem +txtPbBem +cboPbBem ~cboPbBem _optPbAlgen:1";
    QTest::newRow("current alone") << "S2" << "11,1=2" << "*optStroemungRange:2";
    QTest::newRow("weather by its key") << "WRegen" << "0,1=2" << "";
}

void TestSheetEntry::options()
{
    QFETCH(QString, skript);
    QFETCH(QString, zellen);
    QFETCH(QString, zustaende);
    frmProtokollblatt& b = blattOeffnen();
    const QString geladen = matrix(b);
    // Pins the starting point that the data rows rely on: the first cells are -1, and the second
    // and third cells are 0 except in row 1, where each column is a group of its own.
    QCOMPARE(geladen, QString("0:-1,0,0 1:-1,-1,-1 2:-1,0,0 3:-1,0,0 4:-1,0,0 5:-1,0,0 6:-1,0,0 7:-1,0,0 8:-1,0,0 "
                              "9:-1,0,0 10:-1,0,0 11:-1,0,0"));
    // Opening the sheet may have recorded boxes; they are dropped so that the last check speaks
    // for the steps alone.
    fx->clearBoxes();
    schritte(b, skript);
    zellenPruefen(b, zellen, geladen);
    zustandPruefen(b, zustaende);
    QVERIFY(fx->boxes.isEmpty());
}

// The user's mouse and keys reach the same handlers as code does.
void TestSheetEntry::userClicksRunTheSameRules()
{
    frmProtokollblatt& b = blattOeffnen();
    b.SetHeight(20000);  // everything on the screen
    // Clicks 6 pixels in from the right edge at half height; a control 100 wide and 20 high is hit
    // at (94, 10).
    const auto klick = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2)); };
    klick(&b.optGeruchRange(2));
    QCOMPARE(zelle(b, 8, 1), QString("2"));
    QCOMPARE(zelle(b, 8, 2), QString("-1"));
    klick(&b.optGeruchOrigin(1));
    QCOMPARE(zelle(b, 8, 2), QString("1"));
    // The arrow keys move through an option group and choose as they go.
    b.optGeruchOrigin(1).setFocus();
    // Down on origin 1 moves to origin 2 and chooses it, so the cell changes without a click.
    QTest::keyClick(&b.optGeruchOrigin(1), Qt::Key_Down);
    QCOMPARE(zelle(b, 8, 2), QString("2"));
    klick(&b.optFsRange(3));
    klick(&b.chkFsOrigin(2));
    QCOMPARE(zelle(b, 10, 2), QString("2"));
    // A second click unticks box 2; level 3 still stands, so the empty sum is stored as -1 and not
    // as 0.
    klick(&b.chkFsOrigin(2));
    QCOMPARE(zelle(b, 10, 2), QString("-1"));
    klick(&b.optPbMakroph(3));
    QCOMPARE(zelle(b, 1, 3), QString("3"));
}

void TestSheetEntry::marking_data()
{
    QTest::addColumn<QString>("vorher");      // steps before the mark
    QTest::addColumn<QString>("markieren");   // the steps that mark (and unmark)
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<QStringList>("fragen");  // the questions asked, by title
    QTest::addColumn<QString>("zellen");      // cells that differ from before the mark
    QTest::addColumn<QString>("zustaende");

    const QStringList keine;
    const QStringList warnung{"Warnung"};
    // Only 6,1 and 6,2 take the 99; the third cell has no meaning in this row and keeps its 0.
    QTest::newRow("no level chosen: marked without a question")
        << "" << "N6+" << QList<int>{} << keine << "6,1=99;6,2=99"
        << "*chkTrNoEntries -fraTrRange -fraTrOriginOpt -fraTrBem -chkTrBem_Kw -optTrRange:1 _optTrRange:1";
    // marking() ticks chkEsBem_sL beforehand for this row. A ticked remark without a level raises
    // no question, yet the mark still clears it.
    QTest::newRow("iron sulphide remarks ticked, no level")
        << "" << "N3+" << QList<int>{} << keine << "3,1=99;3,2=99"
        << "_chkEsBem_sL -chkEsBem_sL -fraEsBem -fraEsRangeOpt";
    // After No the box itself must go back to unticked, otherwise it would show a mark that the
    // cells do not hold.
    QTest::newRow("level 1, No: nothing changes")
        << "L5:1" << "N5+" << QList<int>{vbNo} << warnung << ""
        << "_chkSchaumNoEntries *optSchaumRange:1 -optSchaumOrigin:1 +fraSchaumRange +fraSchaumBem +chkSchaumBem_Ra";
    QTest::newRow("level 2 with origin, Yes")
        << "L8:2 O8:3" << "N8+" << QList<int>{vbYes} << warnung << "8,1=99;8,2=99"
        << "_optGeruchRange:2 _optGeruchOrigin:3 -optGeruchOrigin:3 -optGeruchRange:2 -fraGeruchBem -fraGeruchRangeOpt";
    // One chosen group out of three is enough to raise the question, and the mark then fills all
    // three cells, including the two that were still empty.
    QTest::newRow("plant growth with mosses only, Yes")
        << "P2:1" << "N1+" << QList<int>{vbYes} << warnung << "1,1=99;1,2=99;1,3=99"
        << "_optPbMoose:1 -optPbMoose:1 -fraPbAlgen -fraPbMoose -fraPbMakrophyten -fraPbBem -txtPbBem -lblPbKein";
    QTest::newRow("solid waste at 2 with both boxes, Yes")
        << "L10:2 F1+ F2+" << "N10+" << QList<int>{vbYes} << warnung << "10,1=99;10,2=99"
        << "_chkFsOrigin:1 _chkFsOrigin:2 -chkFsOrigin:1 -chkFsOrigin:2 -fraFsOriginOpt -fraFsBem";
    // Unmarking asks nothing, hence one answer for two steps. The erased entries do not return,
    // and origin and kind become -1, not the 0 of a freshly loaded sheet.
    QTest::newRow("discolouration marked and unmarked: missing")
        << "L7:2 O7:1 K1" << "N7+ N7-" << QList<int>{vbYes} << warnung << "7,1=-1;7,2=-1;7,3=-1"
        << "+fraVfRange +optVfRange:2 -optVfOrigin:1 -optVfArt:1 -fraVfBem -txtVfBemFarbe";
    QTest::newRow("unmarked, level 2 asks for origin and kind")
        << "" << "N7+ N7- L7:2" << QList<int>{} << keine << "7,1=2;7,2=-1;7,3=-1" << "+optVfOrigin:1 +optVfArt:1";
    QTest::newRow("unmarked, level 1 makes both not applicable")
        << "" << "N7+ N7- L7:1" << QList<int>{} << keine << "7,1=1;7,2=0;7,3=0" << "-optVfOrigin:1";
    // Unmarking enables the level options again but not the remarks, which stay disabled until a
    // level is chosen.
    QTest::newRow("iron sulphide remarks wait for a level after unmarking")
        << "" << "N3+ N3-" << QList<int>{} << keine << "3,1=-1;3,2=-1" << "-fraEsBem -chkEsBem_sL +fraEsRangeOpt +optEsRange:3";
    QTest::newRow("clogging has only its option frames")
        << "L9:2 O9:1" << "N9+" << QList<int>{vbYes} << warnung << "9,1=99;9,2=99" << "-fraKolRangeOpt -fraKolOriginOpt _optKolmOrigin:1";
}

void TestSheetEntry::marking()
{
    QFETCH(QString, vorher);
    QFETCH(QString, markieren);
    QFETCH(QList<int>, antworten);
    QFETCH(QStringList, fragen);
    QFETCH(QString, zellen);
    QFETCH(QString, zustaende);
    // Each row runs in both languages, since the title and text of the question depend on the
    // language chosen at start-up.
    for (const bool deutsch : {true, false}) {
        neuerLauf(*fx);
        frmProtokollblatt& b = blattOeffnen(deutsch);
        // The step script has no letter for remark boxes, so the iron sulphide rows get their tick
        // here, before the matrix is kept.
        if (markieren.startsWith("N3"))
            b.chkEsBem_sL->SetValue(1);
        schritte(b, vorher);
        // Taken after the preparing steps, so the expected cells list only what marking changes.
        // With the answer No that list is empty.
        const QString stand = matrix(b);
        fx->clearBoxes();
        // The question comes up in the middle of a marking step, so its answer has to be waiting
        // before the steps run.
        for (int a : antworten)
            fx->answer(a);
        schritte(b, markieren);
        // A wrong count ends the test here, which keeps the index in the loop below within the
        // recorded boxes.
        QCOMPARE(fx->boxes.size(), fragen.size());
        for (int i = 0; i < fragen.size(); ++i) {
            const MsgBoxCall& f = fx->boxes[i];
            QVERIFY(f.yesNo() && !f.critical() && !f.information());
            QCOMPARE(f.title, deutsch ? fragen[i] : QString("Attention"));
            QCOMPARE(f.text, deutsch ? QString::fromUtf8("Diese Aktion löscht die vorhandenen Eingaben für diesen "
                                                         "Parameter!\r\n\r\nWeiterfahren?")
                                     : QString::fromUtf8("Cette action efface les entrées existantes pour ce "
                                                         "paramètre !\r\n\r\nContinuer ?"));
        }
        zellenPruefen(b, zellen, stand);
        zustandPruefen(b, zustaende);
    }
}

void TestSheetEntry::unmarkedRowIsNamedMissing()
{
    frmProtokollblatt& b = blattOeffnen();
    // Fills all twelve rows with the least input: level 1 sets the origins of rows 2 to 10 to 0,
    // so they need no origin step.
    schritte(b, "WRegen S1 P1:1 P2:1 P3:1 L2:1 L3:1 L4:1 L5:1 L6:1 L7:1 L8:1 L9:1 L10:1");
    QVERIFY(b.mParameter.UnvollstaendigeZeilen().isEmpty());
    // Unmarking leaves row 4 at -1 instead of restoring level 1, so it alone is listed.
    schritte(b, "N4+ N4-");
    QCOMPARE(b.mParameter.UnvollstaendigeZeilen(), QList<int>{4});
    schritte(b, "L4:3");
    QCOMPARE(b.mParameter.UnvollstaendigeZeilen(), QList<int>{4});  // level 3 needs its origin
    schritte(b, "O4:2");
    QVERIFY(b.mParameter.UnvollstaendigeZeilen().isEmpty());
}

void TestSheetEntry::loadingAsByHand_data()
{
    QTest::addColumn<QString>("gespeichert");  // the stored survey's columns
    QTest::addColumn<QString>("vonHand");      // the same entered by hand on a new survey

    QTest::newRow("levels with and without origin")
        << "HetBewRange = 2, HetBewOrigin = 3, EisensulfidRange = 3, EisensulfidOrigin = 1, SchlammRange = 1, SchlammOrigin = 0"
        << "L2:2 O2:3 L3:3 O3:1 L4:1";
    // A missing origin may be stored as -1 or as 0. At levels 2 and 3 both must open just as a
    // level chosen by hand without an origin.
    QTest::newRow("origins missing at levels 2 and 3")
        << "SchaumRange = 2, SchaumOrigin = -1, TruebungRange = 3, TruebungOrigin = 0" << "L5:2 L6:3";
    QTest::newRow("no data marks") << "TruebungRange = 99, TruebungOrigin = 99, KolmationRange = 99, KolmationOrigin = 99, "
                                      "FeststoffeRange = 99, FeststoffeOrigin = 99"
                                   << "N6+ N9+ N10+";
    QTest::newRow("plant growth") << "PbAlgen = 1, PbMoose = 2, PbMakrophyten = 3" << "P1:1 P2:2 P3:3";
    QTest::newRow("plant growth no data") << "PbAlgen = 99, PbMoose = 99, PbMakrophyten = 99" << "N1+";
    QTest::newRow("discolouration with colour and kind")
        << "VerfaerbungRange = 3, VerfaerbungOrigin = 2, VerfaerbungArt = 1, VerfaerbungFarbe = 'braun'"
        << "L7:3 O7:2 K1 Cbraun";
    QTest::newRow("discolouration no data") << "VerfaerbungRange = 99, VerfaerbungOrigin = 99, VerfaerbungArt = 99" << "N7+";
    QTest::newRow("solid waste both origins") << "FeststoffeRange = 2, FeststoffeOrigin = 3" << "L10:2 F1+ F2+";
    QTest::newRow("solid waste second origin") << "FeststoffeRange = 3, FeststoffeOrigin = 2" << "L10:3 F2+";
    QTest::newRow("solid waste level 1") << "FeststoffeRange = 1, FeststoffeOrigin = 0" << "L10:1";
    // The survey stores the weather's key and the script names its text; the two sides agree only
    // if key 4 is found as that entry.
    QTest::newRow("weather and current") << "WitterungID = 4, Stroemung = 3" << QString::fromUtf8("Wbewölkt S3");
}

// A stored survey opens in the state that entering the same by hand gives.
void TestSheetEntry::loadingAsByHand()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, vonHand);
    const int id = erhebungId(*fx, "2020-06-15");
    // The assignments are joined into the statement because column names cannot be bound as
    // parameters; only the key is bound.
    fx->exec("UPDATE tblErhebung SET " + gespeichert + " WHERE ErhebungID = ?1", {id});
    const QString geladen = zustand(blattOeffnen(true, "15.06.2020"));

    // The loaded state is already kept as text, so the first sheet is no longer needed. Hand entry
    // uses the 2021 survey, which the UPDATE did not touch; zustand() holds no date that would set
    // the two apart.
    neuerLauf(*fx);
    frmProtokollblatt& b = blattOeffnen(true, "01.07.2021");
    schritte(b, vonHand);
    const QString vonHandEingegeben = zustand(b);
    // Compares line by line first so that a failure names the control that differs instead of
    // printing two long texts.
    if (geladen != vonHandEingegeben) {
        const QStringList a = geladen.split('\n'), h = vonHandEingegeben.split('\n');
        for (int i = 0; i < qMin(a.size(), h.size()); ++i)
            QVERIFY2(a[i] == h[i], qPrintable("loaded " + a[i] + ", by hand " + h[i]));
    }
    // Catches what the loop cannot see: one state having more lines than the other.
    QCOMPARE(geladen, vonHandEingegeben);
}

void TestSheetEntry::loadingOddValues_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("zellen");     // cells that differ from a survey of defaults
    QTest::addColumn<QString>("zustaende");
    QTest::addColumn<QList<int>>("fehlend"); // incomplete rows

    const QList<int> alle{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Gives the rows still incomplete once the named ones are filled, in ascending order, because
    // the list comparison also checks the order. ohne({8}) yields 0 to 7, then 9 to 11.
    const auto ohne = [&](std::initializer_list<int> raus) {
        QList<int> l = alle;
        for (int r : raus)
            l.removeAll(r);
        return l;
    };
    // Only -1 counts as missing. A stored 0 chooses no option but still takes row 8 off the
    // incomplete list.
    QTest::newRow("level 0: nothing chosen, not missing")
        << "GeruchRange = 0, GeruchOrigin = 0" << "8,1=0" << "_optGeruchRange:1 -optGeruchOrigin:1" << ohne({8});
    // No option stands for 7, so none is chosen, but the cell keeps the number and the origin is
    // treated as valid.
    QTest::newRow("level above 3: kept, its origin chosen")
        << "GeruchRange = 7, GeruchOrigin = 2" << "8,1=7;8,2=2" << "_optGeruchRange:3 *optGeruchOrigin:2" << ohne({8});
    // The stored origin is shown as chosen though its group is disabled; the level is still -1, so
    // row 4 stays incomplete.
    QTest::newRow("origin without a level") << "SchlammOrigin = 1" << "4,2=1" << "*optSchlammOrigin:1 -optSchlammOrigin:1" << alle;
    QTest::newRow("current 99") << "Stroemung = 99" << "11,1=99" << "_optStroemungRange:1" << ohne({11});
    QTest::newRow("current 0") << "Stroemung = 0" << "11,1=0" << "" << ohne({11});
    QTest::newRow("mosses 99 alone marks nothing")
        << "PbMoose = 99" << "1,2=99" << "_chkPbNoEntries +optPbMoose:1" << alle;
    // The algae column alone decides the mark: its 99 ticks the box and spreads to all three
    // cells, whereas 99 in the mosses column does neither.
    QTest::newRow("algae 99 marks the plant growth")
        << "PbAlgen = 99" << "1,1=99;1,2=99;1,3=99" << "*chkPbNoEntries -optPbMoose:1 -fraPbMoose" << ohne({1});
    QTest::newRow("weather 0") << "WitterungID = 0" << "0,1=0" << "" << ohne({0});
    QTest::newRow("weather 99") << "WitterungID = 99" << "0,1=99" << "" << ohne({0});
    QTest::newRow("weather of the other language") << "WitterungID = 7" << "0,1=7" << "" << ohne({0});
    QTest::newRow("solid waste origin 1") << "FeststoffeRange = 2, FeststoffeOrigin = 1" << "10,1=2;10,2=1"
                                          << "*chkFsOrigin:1 _chkFsOrigin:2 +chkFsOrigin:2" << ohne({10});
}

void TestSheetEntry::loadingOddValues()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, zellen);
    QFETCH(QString, zustaende);
    QFETCH(QList<int>, fehlend);
    // Key 7 exists only as a French entry while the sheet is opened in German, so the key is valid
    // but absent from the list.
    fx->exec("INSERT INTO lutWitterung (WitterungID, WitterungText, WitterungSprache) VALUES (7, 'brume', 'fr')");
    const int id = erhebungId(*fx, "2020-06-15");
    // The matrix of the same survey before the UPDATE; the expected cells are differences from it.
    const QString vorher = matrix(blattOeffnen(true, "15.06.2020"));
    neuerLauf(*fx);
    fx->exec("UPDATE tblErhebung SET " + gespeichert + " WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen(true, "15.06.2020");
    zellenPruefen(b, zellen, vorher);
    zustandPruefen(b, zustaende);
    QCOMPARE(b.mParameter.UnvollstaendigeZeilen(), fehlend);
    // Applies to the weather rows, whose keys 0, 99 and 7 match no entry: nothing is selected in
    // the list although cell 0,1 holds the key.
    if (gespeichert.startsWith("Witterung"))
        QCOMPARE(b.cboWitterung->ListIndex(), -1);

    // Leaving with Yes writes the stored values back as they were: an unusual
    // value is kept, not turned into another.
    fx->answer(vbYes);
    b.Toolbar1->ClickButton(1);
    // Lets pending events finish before the sheet is expected to be gone.
    processEvents();
    QVERIFY(!frmProtokollblatt::isLoaded());
    // Reuses the row's own SQL text as the expectation: "GeruchRange = 7, GeruchOrigin = 2" is
    // checked as two columns, 7 and 2. Rows added here need whole numbers as values, since the
    // comparison goes through toInt.
    for (const QString& zuweisung : gespeichert.split(',')) {
        const QString name = zuweisung.section('=', 0, 0).trimmed();
        QCOMPARE(spalte(*fx, id, name).toInt(), zuweisung.section('=', 1, 1).trimmed().toInt());
    }
}

QTEST_MAIN(TestSheetEntry)
#include "test_sheet_entry.moc"
