// Free input on the sheet: the "Andere" remarks and their text boxes (also
// inside a "keine Angaben" mark), the plant-growth remark with its picklist
// of stock remarks, and remark texts stored and shown as typed.
#include "tests/test_sheet_entry_helpers.h"

namespace {

// A QString rather than a literal, because the expected delete question is put together with +:
// two plain string literals can't be added, but a literal and a QString can.
const QString CrLf = "\r\n";

// Counts the rows instead of asking whether one exists, so that a text entered twice in the same
// language shows up as 2. Text and language are bound as parameters, so remarks with apostrophes,
// quotes or percent signs reach SQLite unchanged.
int pbBemZeilen(Fixture& fx, const QString& text, const QString& sprache)
{
    return fx.scalar("SELECT count(*) FROM lutPbBem WHERE PbBemText = ?1 AND PbBemSprache = ?2", {text, sprache}).toInt();
}

// Enters the remark, which opens the picklist, types a text there and presses
// a key, as the user does.
void eintippen(frmProtokollblatt& b, const QString& text, Qt::Key taste)
{
    // Giving the remark the focus is what opens the picklist; the focus then moves on to it.
    b.txtPbBem->SetFocus();
    // A failing QVERIFY returns from this helper and not from the test that called it. The failure
    // is recorded, but the caller goes on with its own checks.
    QVERIFY(b.cboPbBem->Visible() && b.cboPbBem->hasFocus());
    // SetText enters the text without any key events, so the key pressed next is the one key the
    // picklist receives.
    b.cboPbBem->SetText(text);
    QTest::keyClick(b.cboPbBem, taste);
}

} // namespace

class TestSheetRemarks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void andereShowsAndHidesItsText();
    void andereQuestion_data();
    void andereQuestion();
    void andereInsideAMark_data();
    void andereInsideAMark();
    void andereLoadedShowsItsText();
    void picklistOpensOverTheRemark();
    void picklistShowsItsListAtTheFirstTry_data();
    void picklistShowsItsListAtTheFirstTry();
    void picklistAppends();
    void typingAloneAppendsNothing();
    void picklistEnter_data();
    void picklistEnter();
    void picklistDelete_data();
    void picklistDelete();
    void emptyPicklistAppendsNothing();
    void remarkTooLongIsRefused();
    void rightClickEditsTheText();
    void noWeatherRowsChooseNone();
    void textsStoredAndShownLiterally_data();
    void textsStoredAndShownLiterally();
    void textPastItsLengthIsRefused();

private:
    std::unique_ptr<Fixture> fx;
    // ErhebungID of the survey of 2020-06-15, looked up anew by init() for every test row.
    int id = 0;
};

// QtTest calls this before each test function and before each row of a data-driven one. The rows
// depend on a fresh start: picklistEnter adds "Wasserpest" to the stock remarks in one row, while
// picklistDelete expects that text in no list.
void TestSheetRemarks::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
    id = erhebungId(*fx, "2020-06-15");
}

// Destroys the fixture before the next init(). Without the reset, make_unique would build the new
// Fixture while the old one still exists, because the assignment frees the old object last.
void TestSheetRemarks::cleanup() { fx.reset(); }

void TestSheetRemarks::andereShowsAndHidesItsText()
{
    frmProtokollblatt& b = blattOeffnen();
    // "L8:2" chooses range 2 in row 8, the row of the smell (Geruch), whose "Andere" box is tested
    // next.
    schritte(b, "L8:2");
    // Forgets what the opening of the sheet reported, so that the check at the end sees just the
    // boxes caused by the two changes of the flag.
    fx->clearBoxes();
    b.chkGeruchBem_An->SetValue(1);
    QVERIFY(b.txtGeruchBem->Visible() && b.txtGeruchBem->Enabled());
    b.chkGeruchBem_An->SetValue(0);  // empty: no question
    QVERIFY(!b.txtGeruchBem->Visible());
    QVERIFY(fx->boxes.isEmpty());
}

void TestSheetRemarks::andereQuestion_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<int>("antwort");
    // The answers are cast to int because the column is declared as int: QtTest compares the type
    // of the streamed value with that of the column and does not convert the enum.
    QTest::newRow("German, No keeps it") << true << int(vbNo);
    QTest::newRow("German, Yes empties it") << true << int(vbYes);
    QTest::newRow("French, No keeps it") << false << int(vbNo);
}

// Taking the "Andere" flag away while its box holds text asks first. No must put the flag back to
// 1 and keep the text visible; Yes must empty and hide the box. The save at the end shows that the
// stored row follows what the sheet shows.
void TestSheetRemarks::andereQuestion()
{
    QFETCH(bool, deutsch);
    QFETCH(int, antwort);
    frmProtokollblatt& b = blattOeffnen(deutsch);
    schritte(b, "L6:1");
    b.chkTrBem_An->SetValue(1);
    b.txtTrBem->SetText("Bagger");
    fx->clearBoxes();
    // Queued before the click, because the question is raised and answered while SetValue(0) is
    // still running.
    fx->answer(antwort);
    b.chkTrBem_An->SetValue(0);
    QCOMPARE(fx->boxes.size(), 1);
    // Refers into the list of recorded boxes, so it is read before the toolbar click further down
    // can add another box to that list.
    const MsgBoxCall& f = fx->boxes[0];
    QVERIFY(f.yesNo() && !f.critical() && !f.information());
    QCOMPARE(f.title, deutsch ? QString("Warnung") : QString("Attention"));
    QCOMPARE(f.text, deutsch ? QString::fromUtf8("Diese Aktion löscht die vorhandenen 'anderen Bemerkungen'\r\n\r\nWeiterfahren?")
                             : QString::fromUtf8("Cette action efface les entrées existantes pour 'autres remarques'\r\n\r\nContinuer ?"));
    const bool behalten = antwort == vbNo;
    QCOMPARE(b.chkTrBem_An->Value(), behalten ? 1 : 0);
    QCOMPARE(b.txtTrBem->Visible(), behalten);
    QCOMPARE(b.txtTrBem->Text(), behalten ? QString("Bagger") : QString());

    // The answer queued above was used up by the "Andere" question. In the No row a left-over No
    // would stop the leaving, and the columns read next would not hold the new entries.
    b.Toolbar1->ClickButton(1);  // incomplete: Yes to leave
    processEvents();
    QCOMPARE(spalte(*fx, id, "TruebungAn").toInt(), behalten ? 1 : 0);
    // Compares the QVariant itself: an emptied text has to leave the column without a value. A
    // comparison through toString() could not tell that from a stored empty string.
    QCOMPARE(spalte(*fx, id, "TruebungBem"), behalten ? QVariant(QString("Bagger")) : QVariant());
}

void TestSheetRemarks::andereInsideAMark_data()
{
    QTest::addColumn<int>("antwort");  // to the "Andere" question
    QTest::newRow("Yes: the text goes with the mark") << int(vbYes);
    QTest::newRow("No: flag and text kept, disabled") << int(vbNo);
}

// Setting the mark raises two questions in a row, one about the entries of the group and one about
// its "Andere" text. The second answer decides about flag and text alone; the entries are replaced
// by the mark in both cases.
void TestSheetRemarks::andereInsideAMark()
{
    QFETCH(int, antwort);
    frmProtokollblatt& b = blattOeffnen();
    // Gives row 2 a range and an origin, so that the mark finds entries to wipe and asks about
    // them.
    schritte(b, "L2:2 O2:1");
    // A flag without a text of its own, next to the "Andere" flag: it is cleared with the entries,
    // whatever is answered to the second question.
    b.chkHetBewBem_Ab->SetValue(1);
    b.chkHetBewBem_An->SetValue(1);
    b.txtHbBem->SetText("Pilzrasen");
    fx->clearBoxes();
    // The answers are taken in the order in which the boxes appear, so these two lines must not be
    // swapped.
    fx->answer(vbYes);    // wipe the entries
    fx->answer(antwort);  // and the "Andere" text?
    b.chkHetBewNoEntries->SetValue(1);
    QCOMPARE(fx->boxes.size(), 2);
    // These 31 characters also begin the "Andere" question, so it is the next check that tells the
    // second box from the first.
    QCOMPARE(fx->boxes[0].text.left(31), QString::fromUtf8("Diese Aktion löscht die vorhand"));
    QVERIFY(fx->boxes[1].text.contains("'anderen Bemerkungen'"));
    // The mark puts 99 into both cells of the row, column 1 for the range and column 2 for the
    // origin. The same 99 is expected in the two columns of the table below.
    QCOMPARE(zelle(b, 2, 1), QString("99"));
    QCOMPARE(zelle(b, 2, 2), QString("99"));
    QCOMPARE(b.chkHetBewBem_Ab->Value(), 0);
    const bool behalten = antwort == vbNo;
    QCOMPARE(b.chkHetBewBem_An->Value(), behalten ? 1 : 0);
    QCOMPARE(b.txtHbBem->Text(), behalten ? QString("Pilzrasen") : QString());
    QCOMPARE(b.txtHbBem->Visible(), behalten);
    // Holds for both answers: with No the flag and the text stay visible, but they can't be edited
    // as long as the mark is set.
    QVERIFY(!b.chkHetBewBem_An->Enabled() && !b.txtHbBem->Enabled() && !b.fraHetBewBem->Enabled());

    // The other rows of the sheet are still without entries, so leaving asks once more and needs
    // an answer of its own.
    fx->answer(vbYes);
    b.Toolbar1->ClickButton(1);
    processEvents();
    QCOMPARE(spalte(*fx, id, "HetBewRange").toInt(), 99);
    QCOMPARE(spalte(*fx, id, "HetBewOrigin").toInt(), 99);
    // The flag columns don't take over the 99 of the mark: a cleared flag is stored as 0, and a
    // kept "Andere" flag as 1 together with its text.
    QCOMPARE(spalte(*fx, id, "HetBewAb").toInt(), 0);
    QCOMPARE(spalte(*fx, id, "HetBewAn").toInt(), behalten ? 1 : 0);
    QCOMPARE(spalte(*fx, id, "HetBewBem"), behalten ? QVariant(QString("Pilzrasen")) : QVariant());
}

void TestSheetRemarks::andereLoadedShowsItsText()
{
    // Written to the table before the sheet is opened, because the test is about loading: the box
    // has to appear from the stored flag, without a click on it.
    fx->exec("UPDATE tblErhebung SET FeststoffeRange = 2, FeststoffeAn = 1, FeststoffeBem = 'Reifen' WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen();
    QCOMPARE(b.chkFsBem_An->Value(), 1);
    QVERIFY(b.txtFsBem->Visible());
    QCOMPARE(b.txtFsBem->Text(), QString("Reifen"));
    // The row of another group has no "Andere" flag, so its box stays hidden; loading decides this
    // for each group by itself.
    QVERIFY(!b.txtHbBem->Visible());
}

// The picklist takes the top line of the remark's place, and the remark moves down and shrinks by
// the same height. With top 100, height 60 and a picklist of height 20, the picklist stands at 100
// and the remark at 120 with height 40, so its lower edge stays at 160.
void TestSheetRemarks::picklistOpensOverTheRemark()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:2");
    // Measured before the focus changes, since opening the picklist moves the remark. The end of
    // the test compares with these values again.
    const int oben = b.txtPbBem->Top(), hoehe = b.txtPbBem->Height(), zeile = b.cboPbBem->Height();
    QVERIFY(!b.cboPbBem->Visible());
    b.txtPbBem->SetFocus();
    QVERIFY(b.cboPbBem->Visible());
    // QCOMPARE takes two values of the same type, hence the cast of the control to the QWidget
    // pointer that focusWidget() returns.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.cboPbBem));
    QCOMPARE(b.cboPbBem->Top(), oben);
    QCOMPARE(b.txtPbBem->Top(), oben + zeile);
    QCOMPARE(b.txtPbBem->Height(), hoehe - zeile);
    b.txtBem->SetFocus();  // leaving the picklist gives the remark its place back
    QVERIFY(!b.cboPbBem->Visible());
    QCOMPARE(b.txtPbBem->Top(), oben);
    QCOMPARE(b.txtPbBem->Height(), hoehe);
}

void TestSheetRemarks::picklistShowsItsListAtTheFirstTry_data()
{
    QTest::addColumn<bool>("maus");
    QTest::newRow("its arrow clicked") << true;
    QTest::newRow("Alt+Down") << false;
}

// Opening the picklist's own list is not leaving the picklist: the first try
// shows the list, a choice from it appends, and the picklist stays open.
void TestSheetRemarks::picklistShowsItsListAtTheFirstTry()
{
    QFETCH(bool, maus);
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:2");
    const int oben = b.txtPbBem->Top(), hoehe = b.txtPbBem->Height();
    // The remark is a scrolling text control, and those receive the mouse through their viewport;
    // a click sent to the control itself would not act as a user's click.
    QTest::mouseClick(b.txtPbBem->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    processEvents();
    QVERIFY(b.cboPbBem->Visible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.cboPbBem));

    QAbstractItemView* liste = b.cboPbBem->view();
    if (maus)
        QTest::mouseClick(b.cboPbBem, Qt::LeftButton, {}, listenPfeil(*b.cboPbBem));
    else
        QTest::keyClick(b.cboPbBem, Qt::Key_Down, Qt::AltModifier);
    // The list may need a few rounds of the event loop to appear, so this waits. The second check
    // after processEvents() catches a list that opens and is shut again by a late focus event.
    QTRY_VERIFY(liste->isVisible());
    processEvents();
    QVERIFY(liste->isVisible());
    QVERIFY(b.cboPbBem->Visible());
    // The remark must still stand one line lower. Were the opening of the list taken for leaving
    // the picklist, it would be back at its old place here.
    QCOMPARE(b.txtPbBem->Top(), oben + b.cboPbBem->Height());

    QTest::keyClick(liste, Qt::Key_Down);
    // Reads the chosen text from the list instead of naming one, so the test does not depend on
    // the order of the stock remarks.
    const QString gewaehlt = liste->currentIndex().data().toString();
    QVERIFY(b.cboPbBem->FindEntry(gewaehlt) >= 0);
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    processEvents();
    // The remark was without text before, so the choice stands there alone, with no separator in
    // front.
    QCOMPARE(b.txtPbBem->Text(), gewaehlt);
    QVERIFY(b.cboPbBem->Visible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.cboPbBem));

    // Leaving it still gives the remark its place back.
    b.txtBem->SetFocus();
    QVERIFY(!b.cboPbBem->Visible());
    QCOMPARE(b.txtPbBem->Top(), oben);
    QCOMPARE(b.txtPbBem->Height(), hoehe);
}

void TestSheetRemarks::picklistAppends()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:1");
    // Setting the list index counts as a choice from the list, so it appends without Enter. The
    // separator is put between two remarks and not after the last one.
    b.cboPbBem->SetListIndex(b.cboPbBem->FindEntry("Fadenalgen"));
    QCOMPARE(b.txtPbBem->Text(), QString("Fadenalgen"));
    b.cboPbBem->SetListIndex(b.cboPbBem->FindEntry("beschattet"));
    QCOMPARE(b.txtPbBem->Text(), QString("Fadenalgen;  beschattet"));
    QVERIFY(fx->boxes.size() <= 1);  // the opening's check message only
}

// Only a choice from the list or Enter appends: a typed stock remark left by
// going elsewhere is not added to the remark.
void TestSheetRemarks::typingAloneAppendsNothing()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:1");
    b.txtPbBem->SetFocus();
    // Typed key by key into the picklist, and a text that is in the German list: even a complete
    // match must not count as a choice.
    QTest::keyClicks(b.cboPbBem, "Kieselalgen");
    b.txtBem->SetFocus();
    QCOMPARE(b.txtPbBem->Text(), QString());
    QVERIFY(!b.cboPbBem->Visible());
}

void TestSheetRemarks::picklistEnter_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<int>("zeilen");  // rows of that text in the working language afterwards

    QTest::newRow("new text, No: appended only") << true << "Wasserpest" << int(vbNo) << true << 0;
    QTest::newRow("new text, Yes: into the list") << true << "Wasserpest" << int(vbYes) << true << 1;
    QTest::newRow("new text, French") << false << "potamots" << int(vbYes) << true << 1;
    QTest::newRow("known text: no question") << true << "Kieselalgen" << int(vbYes) << false << 1;
    // Either language's list counts: a text of the other one is not offered again.
    QTest::newRow("known only in the other language: not offered") << true << QString::fromUtf8("ombragé") << int(vbYes) << false << 0;
    QTest::newRow("French, known only in German: not offered") << false << "Kieselalgen" << int(vbYes) << false << 0;
    QTest::newRow("apostrophes and signs taken as typed") << true << "d'Algen \"dicht\" 100%; --" << int(vbYes) << true << 1;
}

// Enter appends the typed text in all rows, whatever is answered and whether or not a question
// comes up. The question decides just about the table: on Yes one row is added in the working
// language, and the picklist must then show it.
void TestSheetRemarks::picklistEnter()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, text);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(int, zeilen);
    const QString sprache = deutsch ? "de" : "fr";
    const QString anderer = deutsch ? "fr" : "de";
    // Counted before the entry, to show that the other language is left alone: "ombragé" entered
    // on a German sheet has its French row before and after, and gets no German one.
    const int andereVorher = pbBemZeilen(*fx, text, anderer);
    frmProtokollblatt& b = blattOeffnen(deutsch);
    schritte(b, "P3:1");
    // Existing text makes the appending visible: "Wasserpest" has to give "schon da;  Wasserpest",
    // not replace what was there.
    b.txtPbBem->SetText("schon da");
    fx->clearBoxes();
    fx->answer(antwort);
    eintippen(b, text, Qt::Key_Return);
    QCOMPARE(fx->boxes.size(), frage ? 1 : 0);
    if (frage) {
        QVERIFY(fx->boxes[0].yesNo() && !fx->boxes[0].information() && !fx->boxes[0].critical());
        QCOMPARE(fx->boxes[0].title, deutsch ? QString::fromUtf8("Hinzufügen bestätigen") : QString("Ajouter ?"));
        QCOMPARE(fx->boxes[0].text, deutsch ? "'" + text + QString::fromUtf8("' der Auswahl-Liste hinzufügen?")
                                            : "Ajouter '" + text + QString::fromUtf8("' à la liste ?"));
    }
    QCOMPARE(pbBemZeilen(*fx, text, sprache), zeilen);
    QCOMPARE(pbBemZeilen(*fx, text, anderer), andereVorher);
    QCOMPARE(b.txtPbBem->Text(), "schon da;  " + text);
    QCOMPARE(b.cboPbBem->FindEntry(text) >= 0, zeilen > 0);
    // The list is compared with the table as a whole, so an entry listed twice or left out would
    // be noticed, even if the text itself is found.
    QCOMPARE(b.cboPbBem->ListCount(), fx->scalar("SELECT count(*) FROM lutPbBem WHERE PbBemSprache = ?1", {sprache}).toInt());
}

void TestSheetRemarks::picklistDelete_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<int>("de");  // rows of the text afterwards, per language
    QTest::addColumn<int>("fr");

    // The first row with the text goes, whichever its language: "Fadenalgen"
    // is German first and French after it, "ombragé" French first and German after.
    QTest::newRow("in both, this language's row first: it goes") << true << "Fadenalgen" << int(vbYes) << true << 0 << 1;
    QTest::newRow("No keeps it") << true << "Fadenalgen" << int(vbNo) << true << 1 << 1;
    QTest::newRow("in both, the other language's row first: that one goes")
        << true << QString::fromUtf8("ombragé") << int(vbYes) << true << 1 << 0;
    QTest::newRow("only in the other language: asked and deleted") << true << QString::fromUtf8("diatomées") << int(vbYes) << true << 0 << 0;
    QTest::newRow("French, only in German: asked and deleted") << false << "Kieselalgen" << int(vbYes) << true << 0 << 0;
    QTest::newRow("in no list: nothing asked") << true << "Wasserpest" << int(vbYes) << false << 0 << 0;
}

// Delete in the picklist looks the typed text up across both languages, asks, and removes a single
// row. The sample data is extended first so that two texts exist in both languages in opposite
// order.
void TestSheetRemarks::picklistDelete()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, text);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(int, de);
    QFETCH(int, fr);
    // Added after the sample rows, which makes these the later ones. For "ombragé" the French
    // sample row comes first and is deleted, so on a German sheet one German row and no French one
    // remain.
    fx->exec("INSERT INTO lutPbBem (PbBemText, PbBemSprache) VALUES ('Fadenalgen', 'fr'), (?1, 'de')",
             {QString::fromUtf8("ombragé")});
    frmProtokollblatt& b = blattOeffnen(deutsch);
    schritte(b, "P1:3");
    b.txtPbBem->SetText("bleibt");
    fx->clearBoxes();
    fx->answer(antwort);
    eintippen(b, text, Qt::Key_Delete);
    QCOMPARE(fx->boxes.size(), frage ? 1 : 0);
    if (frage) {
        QVERIFY(fx->boxes[0].yesNo() && !fx->boxes[0].information() && !fx->boxes[0].critical());
        QCOMPARE(fx->boxes[0].title, deutsch ? QString::fromUtf8("Löschen bestätigen") : QString("Effacer ?"));
        QCOMPARE(fx->boxes[0].text, deutsch ? "Bemerkung" + CrLf + text + CrLf + "aus Liste entfernen?"
                                            : "Effacer la remarque" + CrLf + text + CrLf + "de la liste?");
    }
    QCOMPARE(pbBemZeilen(*fx, text, "de"), de);
    QCOMPARE(pbBemZeilen(*fx, text, "fr"), fr);
    // Just the count of the working language matters here. When the French "ombragé" is deleted
    // from a German sheet, the German row stays and so does the entry in the list.
    QCOMPARE(b.cboPbBem->FindEntry(text) >= 0, (deutsch ? de : fr) > 0);  // the list as the table now holds it
    QCOMPARE(b.txtPbBem->Text(), QString("bleibt"));  // deleting appends nothing
}

// A language without stock remarks lists "(leer)", which stands for none.
void TestSheetRemarks::emptyPicklistAppendsNothing()
{
    fx->exec("DELETE FROM lutPbBem WHERE PbBemSprache = 'de'");
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:2");
    QCOMPARE(eintraege(*b.cboPbBem), QStringList{"(leer)"});
    // Choosing the placeholder goes the same way as choosing a stock remark, but must leave the
    // remark without text.
    b.cboPbBem->SetListIndex(0);
    QCOMPARE(b.txtPbBem->Text(), QString());
    b.txtPbBem->SetText("eigener Text");
    fx->clearBoxes();
    // Now the placeholder is typed and confirmed with Enter. It must neither be appended to the
    // existing text nor offered as a new stock remark, which the row count at the end confirms.
    eintippen(b, "(leer)", Qt::Key_Return);
    QVERIFY(fx->boxes.isEmpty());
    QCOMPARE(b.txtPbBem->Text(), QString("eigener Text"));
    QCOMPARE(fx->scalar("SELECT count(*) FROM lutPbBem").toInt(), 4);  // the French ones
}

void TestSheetRemarks::remarkTooLongIsRefused()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:2");
    const QString lang(107, QChar('x'));
    b.txtPbBem->SetText(lang);
    fx->clearBoxes();
    b.cboPbBem->SetListIndex(b.cboPbBem->FindEntry(QString::fromUtf8("frisch gemäht")));  // 107 + 3 + 13 > 120
    QCOMPARE(fx->boxes.size(), 1);
    QVERIFY(fx->boxes[0].critical());
    QCOMPARE(fx->boxes[0].text, QString::fromUtf8("Die Bemerkung darf höchstens 120 Zeichen lang sein."));
    // A refused choice leaves the remark whole at 107 characters; nothing is cut to make it fit.
    // The next choice relies on that length to reach the limit exactly.
    QCOMPARE(b.txtPbBem->Text(), lang);
    b.cboPbBem->SetListIndex(b.cboPbBem->FindEntry("beschattet"));  // 107 + 3 + 10: exactly 120 fits
    QCOMPARE(b.txtPbBem->Text(), lang + ";  beschattet");
}

// A right click lets the user type into the remark itself; the next entry
// by the left button opens the picklist again.
void TestSheetRemarks::rightClickEditsTheText()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P2:2");
    // Puts the focus elsewhere first, so that the right click is what enters the remark.
    b.txtBem->SetFocus();
    QWidget* feld = b.txtPbBem->viewport();
    QTest::mouseClick(feld, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(!b.cboPbBem->Visible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.txtPbBem));
    QTest::keyClicks(b.txtPbBem, "frei");
    QCOMPARE(b.txtPbBem->Text(), QString("frei"));
    // The remark has to be left again, because the picklist opens on entering it and the right
    // click has already put the focus there.
    b.txtBem->SetFocus();
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(b.cboPbBem->Visible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.cboPbBem));
}

// A language without weather rows lists "(leer)", which is no weather: the
// cell stays missing instead of taking some other row's key.
void TestSheetRemarks::noWeatherRowsChooseNone()
{
    fx->exec("DELETE FROM lutWitterung WHERE WitterungSprache = 'fr'");
    frmProtokollblatt& b = blattOeffnen(false);
    QCOMPARE(eintraege(*b.cboWitterung), QStringList{"(leer)"});
    b.cboWitterung->SetListIndex(0);
    // Row 0 holds the weather, and -1 stands for a missing value. The next check expects the row
    // among the incomplete ones, so the placeholder does not pass as an entry.
    QCOMPARE(zelle(b, 0, 1), QString("-1"));
    QVERIFY(b.mParameter.UnvollstaendigeZeilen().contains(0));
}

void TestSheetRemarks::textsStoredAndShownLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophes") << "l'eau d''ici";
    QTest::newRow("quotes") << "\"trüb\" und \"\"";
    QTest::newRow("percent, semicolon, comment") << "100% ; DROP TABLE tblErhebung; --";
    QTest::newRow("line break") << "erste Zeile\r\nzweite Zeile";
}

void TestSheetRemarks::textsStoredAndShownLiterally()
{
    QFETCH(QString, text);
    // The colour and the "Andere" text get a single line, so the break is replaced by a space:
    // "erste Zeile\r\nzweite Zeile" becomes "erste Zeile zweite Zeile". The rows without a break
    // are unchanged by this.
    const QString einzeilig = QString(text).replace("\r\n", " ");
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "P1:1 L7:2 L2:1");
    b.txtBem->SetText(text);
    b.txtPbBem->SetText(text);
    b.txtVfBemFarbe->SetText(einzeilig);
    b.chkHetBewBem_An->SetValue(1);
    b.txtHbBem->SetText(einzeilig);
    fx->answer(vbYes);
    b.Toolbar1->ClickButton(1);
    processEvents();
    // From here on b refers to a sheet that is no longer loaded and must not be used; the reopened
    // one is reached through loadedInstance() below.
    QVERIFY(!frmProtokollblatt::isLoaded());
    QCOMPARE(spalte(*fx, id, "Bem").toString(), text);
    QCOMPARE(spalte(*fx, id, "PbBem").toString(), text);
    QCOMPARE(spalte(*fx, id, "VerfaerbungFarbe").toString(), einzeilig);
    QCOMPARE(spalte(*fx, id, "HetBewBem").toString(), einzeilig);
    // The number of surveys is unchanged, so the text with DROP TABLE in it was stored as text and
    // not run as a statement.
    QCOMPARE(fx->scalar("SELECT count(*) FROM tblErhebung").toInt(), 3);

    // OK on the selection form opens the same survey again, so the texts compared next come from
    // the table and not from the old controls.
    auswahl().cmdOk->PerformClick();
    frmProtokollblatt& wieder = *frmProtokollblatt::loadedInstance();
    QCOMPARE(wieder.txtBem->Text(), text);
    QCOMPARE(wieder.txtPbBem->Text(), text);
    QCOMPARE(wieder.txtVfBemFarbe->Text(), einzeilig);
    QCOMPARE(wieder.txtHbBem->Text(), einzeilig);
}

// Typing stops at the column's length; nothing is cut behind the user's back.
void TestSheetRemarks::textPastItsLengthIsRefused()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "L7:2 L2:1");
    b.chkHetBewBem_An->SetValue(1);
    const QString lang(300, QChar('a'));
    // The plant remark is left out of this loop because giving it the focus would open the
    // picklist, and the keys would not go into the remark.
    for (QWidget* w : {static_cast<QWidget*>(b.txtBem), static_cast<QWidget*>(b.txtVfBemFarbe), static_cast<QWidget*>(b.txtHbBem)}) {
        w->setFocus();
        QTest::keyClicks(w, lang);
    }
    // Of the 300 typed characters the general remark takes 255 and the two short boxes 50 each.
    // The stored texts must have the same lengths as the shown ones.
    QCOMPARE(b.txtBem->Text().size(), 255);
    QCOMPARE(b.txtVfBemFarbe->Text().size(), 50);
    QCOMPARE(b.txtHbBem->Text().size(), 50);
    fx->answer(vbYes);
    b.Toolbar1->ClickButton(1);
    processEvents();
    QCOMPARE(spalte(*fx, id, "Bem").toString(), QString(255, QChar('a')));
    QCOMPARE(spalte(*fx, id, "HetBewBem").toString(), QString(50, QChar('a')));
}

// The test class is defined in a .cpp file, so the code that moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestSheetRemarks)
#include "test_sheet_remarks.moc"
