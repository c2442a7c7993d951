// The toolkit pieces that shape how a window looks and sizes: captions at the
// left of their buttons, multi-line text boxes, frames and their colours,
// system colours, scroll-bar steps and refused sizes.
#include "tests/fixtures/TestFixture.h"
#include "toolkit/CaptionFit.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineTextBox.h"
#include "toolkit/Twips.h"
#include <QtTest>

namespace {

class Looks : public SingleForm<Looks> {
public:
    Looks() : SingleForm<Looks>("frmLooks")
    {
        aussen = new Frame(this, this, "fraAussen");
        aussen->SetBorderless(true);
        aussen->SetBackColor(0xFFFFC0);
        aussen->Move(0, 0, 6000, 4000);
        innen = new Frame(this, aussen, "fraInnen");
        innen->SetCaption("Innen");
        innen->Move(300, 300, 3000, 2000);
        opt = new OptionButton(this, aussen, "optStufe", 1);
        opt->SetCaption("kein");
        opt->SetCaptionLeft(true);
        opt->Move(3600, 300, 2100, 250);
        chk = new CheckBox(this, aussen, "chkAndere");
        chk->SetCaption("Andere");
        chk->SetCaptionLeft(true);
        chk->Move(3600, 700, 2100, 255);
        txt = new MultiLineTextBox(this, aussen, "txtBem");
        txt->Move(3600, 1200, 2000, 1000);
        opt->ClickSingle = [this] { log << "opt"; };
        chk->ClickSingle = [this] { log << "chk:" + QString::number(chk->Value()); };
        txt->Change = [this] { log << "txt:" + txt->Text(); };
        txt->MouseDown = [this](int button, int shift, int, int) {
            log << "down:" + QString::number(button) + "," + QString::number(shift);
        };
        SetWidth(6000);
        SetHeight(4000);
    }
    Frame* aussen;
    Frame* innen;
    OptionButton* opt;
    CheckBox* chk;
    MultiLineTextBox* txt;
    QStringList log;
};

QPoint px(int xTwips, int yTwips) { return QPoint(Twips::toPx(xTwips), Twips::toPx(yTwips)); }

} // namespace

class TestToolkitLooks : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void captionLeftTakesClicksOverItsWholeWidth();
    void multiLineTextKeepsLineBreaksAndLimit();
    void borderlessFrameKeepsInnerFramesBorder();
    void colours_data();
    void colours();
    void scrollBarStepsAndMax();
    void refusedSizes();
    void captionsShrinkToFitAndGrowBack();
    void toolbarPlaceholdersDoNothing();
};

void TestToolkitLooks::cleanup()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
}

void TestToolkitLooks::captionLeftTakesClicksOverItsWholeWidth()
{
    Looks& w = Looks::instance();
    w.Show();
    // A click on the caption at the left end, and one on the button at the right end.
    QTest::mouseClick(w.opt, Qt::LeftButton, {}, QPoint(3, w.opt->height() / 2));
    QVERIFY(w.opt->Value());
    QTest::mouseClick(w.chk, Qt::LeftButton, {}, QPoint(3, w.chk->height() / 2));
    QTest::mouseClick(w.chk, Qt::LeftButton, {}, QPoint(w.chk->width() - 4, w.chk->height() / 2));
    QCOMPARE(w.log, (QStringList{"opt", "chk:1", "chk:0"}));

    // The button stands at the right end: the left end shows the caption's
    // pixels only, the right end the button's.
    const QImage bild = w.opt->grab().toImage();
    const QColor hinten = bild.pixelColor(bild.width() / 2, 1);
    bool rechtsGezeichnet = false;
    for (int x = bild.width() - 16; x < bild.width(); ++x)
        rechtsGezeichnet |= bild.pixelColor(x, bild.height() / 2) != hinten;
    QVERIFY(rechtsGezeichnet);
    QCOMPARE(bild.pixelColor(bild.width() / 2, bild.height() / 2), hinten);
}

void TestToolkitLooks::multiLineTextKeepsLineBreaksAndLimit()
{
    Looks& w = Looks::instance();
    w.Show();
    w.txt->SetText("eins\r\nzwei");
    QCOMPARE(w.txt->toPlainText(), QString("eins\nzwei"));
    QCOMPARE(w.txt->Text(), QString("eins\r\nzwei"));
    QCOMPARE(w.log.takeLast(), QString("txt:eins\r\nzwei"));

    // Typed input beyond the limit is refused; a line break counts two.
    w.txt->SetText(QString());
    w.txt->SetMaxLength(6);
    w.txt->setFocus();
    QTest::keyClicks(w.txt, "ab");
    QTest::keyClick(w.txt, Qt::Key_Return);
    QTest::keyClicks(w.txt, "cdef");
    QCOMPARE(w.txt->Text(), QString("ab\r\ncd"));
    QCOMPARE(w.log.last(), QString("txt:ab\r\ncd"));

    // A longer text set in code stays whole: deleting shortens it by what was
    // deleted, typing adds nothing.
    w.txt->SetText("eins\r\nzwei");
    w.txt->moveCursor(QTextCursor::End);
    QTest::keyClick(w.txt, Qt::Key_Backspace);
    QCOMPARE(w.txt->Text(), QString("eins\r\nzwe"));
    QTest::keyClicks(w.txt, "xy");
    QCOMPARE(w.txt->Text(), QString("eins\r\nzwe"));
    w.txt->moveCursor(QTextCursor::Start);
    QTest::keyClick(w.txt, Qt::Key_Delete);
    QTest::keyClicks(w.txt, "E");  // shorter than before but above the limit: no more
    QCOMPARE(w.txt->Text(), QString("ins\r\nzwe"));

    w.log.clear();
    QTest::mouseClick(w.txt->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    QCOMPARE(w.log, QStringList{"down:2,1"});
}

void TestToolkitLooks::borderlessFrameKeepsInnerFramesBorder()
{
    Looks& w = Looks::instance();
    w.Show();
    const QImage bild = w.aussen->grab().toImage();
    const QColor blass(0xC0, 0xFF, 0xFF);
    // The borderless frame draws no edge of its own: its background reaches its border.
    QCOMPARE(bild.pixelColor(0, bild.height() / 2), blass);
    QCOMPARE(bild.pixelColor(bild.width() / 2, bild.height() - 1), blass);
    // The frame inside it keeps its border on the left edge.
    const QPoint links = px(300, 1500);
    bool rand = false;
    for (int dx = 0; dx < 3; ++dx)
        rand |= bild.pixelColor(links.x() + dx, links.y()) != blass;
    QVERIFY(rand);
}

void TestToolkitLooks::colours_data()
{
    QTest::addColumn<unsigned>("bgr");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("teal") << 0xA8A800u << QColor(0, 0xA8, 0xA8);
    QTest::newRow("pale yellow") << 0x80FFFFu << QColor(0xFF, 0xFF, 0x80);
    QTest::newRow("scroll bar") << 0x80000000u << QColor(0xC8, 0xC8, 0xC8);
    QTest::newRow("active border") << 0x8000000Au << QColor(0xB4, 0xB4, 0xB4);
    QTest::newRow("unknown system colour") << 0x800000FFu << QColor(0, 0, 0);
}

void TestToolkitLooks::colours()
{
    QFETCH(unsigned, bgr);
    QFETCH(QColor, rgb);
    QCOMPARE(ColorFromBgr(bgr), rgb);
}

void TestToolkitLooks::scrollBarStepsAndMax()
{
    Looks& w = Looks::instance();
    auto* vs = new ScrollBar(&w, &w, Qt::Vertical, "vsbLooks");
    int changes = 0;
    vs->Change = [&] { ++changes; };
    vs->SetMax(500);
    vs->SetLargeChange(120);
    vs->SetSmallChange(12);
    for (int refused : {0, -3, 40000}) {
        QVERIFY_THROWS_EXCEPTION(ToolkitError, vs->SetLargeChange(refused));
        QVERIFY_THROWS_EXCEPTION(ToolkitError, vs->SetSmallChange(refused));
    }
    QCOMPARE(vs->LargeChange(), 120);
    QCOMPARE(vs->SmallChange(), 12);
    QVERIFY_THROWS_EXCEPTION(ToolkitError, vs->SetMax(40000));
    QCOMPARE(vs->Max(), 500);

    vs->SetValue(400);
    QCOMPARE(changes, 1);
    // A smaller Max takes the value with it and runs Change; below Min nothing is left to scroll.
    vs->SetMax(300);
    QCOMPARE(vs->Value(), 300);
    QCOMPARE(changes, 2);
    vs->SetMax(-50);
    QCOMPARE(vs->Max(), 0);
    QCOMPARE(vs->Value(), 0);
    QCOMPARE(changes, 3);
}

void TestToolkitLooks::refusedSizes()
{
    Looks& w = Looks::instance();
    QVERIFY_THROWS_EXCEPTION(ToolkitError, w.txt->SetWidth(-1));
    QVERIFY_THROWS_EXCEPTION(ToolkitError, w.txt->SetHeight(-15));
    QCOMPARE(w.txt->Width(), 2000);

    w.Show();
    // The outer width holds the frame the window system adds.
    QCOMPARE(w.WindowWidth() - w.Width(), Twips::fromPx(w.frameGeometry().width() - w.width()));
    w.SetWindowWidth(7000);
    QVERIFY(qAbs(w.WindowWidth() - 7000) <= Twips::fromPx(1));
    w.setWindowState(Qt::WindowMaximized);
    try {
        w.SetWidth(5000);
        QFAIL("a maximised window took a size");
    } catch (const ToolkitError& e) {
        QCOMPARE(e.number(), 384);
    }
    QVERIFY_THROWS_EXCEPTION(ToolkitError, w.SetHeight(5000));
    w.setWindowState(Qt::WindowNoState);
    w.SetWidth(5000);
    QCOMPARE(w.Width(), 5000);

    // A window not shown yet takes the frame of one that is, to size itself before it shows.
    auto* neu = new Looks();
    const QSize rahmen = w.frameGeometry().size() - w.geometry().size();
    QVERIFY(rahmen.width() > 0);
    neu->SetWindowWidth(7000);
    QCOMPARE(neu->Width(), 7000 - Twips::fromPx(rahmen.width()));
    QCOMPARE(neu->WindowHeight() - neu->Height(), Twips::fromPx(rahmen.height()));
    delete neu;
}

void TestToolkitLooks::captionsShrinkToFitAndGrowBack()
{
    Looks& w = Looks::instance();
    auto* lbl = new Label(&w, w.aussen, "lblWert");
    lbl->Move(100, 3000, 1500, 300);
    lbl->setFont(Form::fontOrFallback("Arial", 9.75, true));
    lbl->SetCaption("1200 - SG-10 - Thur");
    QVERIFY(!CaptionFits(*lbl));
    FitCaption(*lbl);
    QVERIFY(CaptionFits(*lbl));
    QVERIFY(lbl->font().pointSizeF() < 9.75 && lbl->font().pointSizeF() >= 6.75);
    QVERIFY(lbl->font().bold());
    // A shorter caption gets the designed font back.
    lbl->SetCaption("Thur");
    FitCaption(*lbl);
    QCOMPARE(lbl->font().pointSizeF(), 9.75);

    // Beside the button, on one line when there is no room for two.
    w.chk->setFont(Form::fontOrFallback("Arial", 9.75));
    w.chk->SetCaption("forte chute de feuilles au bord");
    w.chk->SetWidth(2150);
    QVERIFY(!CaptionFits(*w.chk));
    FitCaption(*w.chk);
    QVERIFY(CaptionFits(*w.chk));
    // A caption that cannot fit even at the least size keeps the least size.
    w.chk->SetCaption(QString(200, QChar('m')));
    FitCaption(*w.chk, 7.5);
    QCOMPARE(w.chk->font().pointSizeF(), 7.5);

    w.innen->setFont(Form::fontOrFallback("Arial", 11.25, true));
    w.innen->SetCaption("Organismes hétérotrophes *");
    QVERIFY(!CaptionFits(*w.innen));
    FitCaption(*w.innen);
    QVERIFY(CaptionFits(*w.innen));
}

void TestToolkitLooks::toolbarPlaceholdersDoNothing()
{
    Looks& w = Looks::instance();
    auto* tb = new Toolbar(&w, &w, "tbrLooks");
    QPixmap bild(16, 16);
    bild.fill(Qt::red);
    QCOMPARE(tb->AddButton(bild, "Eins"), 1);
    QCOMPARE(tb->AddPlaceholder(345), 2);
    QCOMPARE(tb->AddButton(bild, "Drei"), 3);
    QList<int> geklickt;
    tb->ButtonClick = [&](int i) { geklickt << i; };
    for (int i = 1; i <= 3; ++i)
        tb->ClickButton(i);
    QCOMPARE(geklickt, (QList<int>{1, 3}));
    QCOMPARE(tb->ButtonToolTip(3), QString("Drei"));
}

QTEST_MAIN(TestToolkitLooks)
#include "test_toolkit_looks.moc"
