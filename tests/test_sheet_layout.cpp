// The protocol sheet's layout: the parameter frames in two columns, the
// window's width held and its height fitted, the scroll bar's range at
// different heights, scrolling by the bar and by the wheel, and every caption
// inside its control in both languages.
#include "tests/test_sheet_helpers.h"
#include "toolkit/CaptionFit.h"
#include "toolkit/Twips.h"
#include <QtTest>

namespace {

constexpr int H = 420 + 2130 + 1725;  // toolbar, header and survey header
const int EinPixel = Twips::fromPx(1);

// The bottom of the parameter area in the window, twips.
int unterkante(const frmProtokollblatt& b) { return b.fraErhebung->Top() + b.fraErhebung->Height(); }

// The wheel turned over a control: the event goes to the widget under the pointer.
void rad(QWidget* w, int rasten)
{
    QWheelEvent e(QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120 * rasten), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestSheetLayout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void framesStandInTwoColumns();
    void scrollRangeFollowsTheHeight_data();
    void scrollRangeFollowsTheHeight();
    void tallWindowNeedsNoScrolling();
    void scrollingKeepsTheBottomInPlace();
    void widthIsHeldAndBandsFollow();
    void maximisedWindowKeepsItsLayoutGoing();
    void wheelOverTheParameterAreaScrolls();
    void everyCaptionFits_data();
    void everyCaptionFits();

private:
    std::unique_ptr<Fixture> fx;
};

void TestSheetLayout::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
}

void TestSheetLayout::cleanup() { fx.reset(); }

void TestSheetLayout::framesStandInTwoColumns()
{
    frmProtokollblatt& b = blattOeffnen();
    const struct {
        Frame* rahmen;
        int links, oben, hoehe;
    } erwartet[] = {
        {b.fraPflBew, 360, 360, 3910},     {b.fraHetBew, 360, 4670, 2950},      {b.fraEisensulfid, 360, 8020, 2950},
        {b.fraSchlamm, 360, 11370, 2950},  {b.fraSchaum, 360, 14720, 3550},     {b.fraTruebung, 5280, 405, 3550},
        {b.fraVerfaerb, 5280, 4355, 3635}, {b.fraGeruch, 5280, 8390, 2950},     {b.fraKolmation, 5280, 11740, 1600},
        {b.fraFeststoffe, 5280, 13740, 2950}, {b.fraStroemung, 5280, 17090, 1185},
    };
    for (const auto& e : erwartet) {
        QCOMPARE(e.rahmen->Left(), e.links);
        QCOMPARE(e.rahmen->Top(), e.oben);
        QCOMPARE(e.rahmen->Width(), 4455);
        QCOMPARE(e.rahmen->Height(), e.hoehe);
    }
    QCOMPARE(b.txtVfBemFarbe->Top(), 3250);
    QCOMPARE(b.mInhaltHoehe, qint16(19775));
    QCOMPARE(b.fraErhebungHeader->Top() + b.fraErhebungHeader->Height(), H);
    QCOMPARE(b.vsbErhebung->Value(), 0);
    QCOMPARE(b.fraErhebung->Top(), H);
    // The remark grid: the free-text box follows "Andere" in column 2.
    QCOMPARE(QPoint(b.txtTrBem->Left(), b.txtTrBem->Top()), QPoint(2520, 1500));
    QCOMPARE(QPoint(b.chkVfBem_Ab->Left(), b.chkVfBem_Ab->Top()), QPoint(100, 900));
}

void TestSheetLayout::scrollRangeFollowsTheHeight_data()
{
    QTest::addColumn<int>("innen");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("gross");
    QTest::addColumn<int>("klein");
    // Max = 19775 - bar height, LargeChange = Max / (19775 / height), SmallChange a tenth;
    // 468.5 rounds to the even 468.
    QTest::newRow("9000") << 9000 << 15150 << 3543 << 354;
    QTest::newRow("12000") << 12000 << 12150 << 4685 << 468;
}

void TestSheetLayout::scrollRangeFollowsTheHeight()
{
    QFETCH(int, innen);
    frmProtokollblatt& b = blattOeffnen();
    b.SetHeight(innen);
    QCOMPARE(b.vsbErhebung->Height(), innen - H - 100);
    QCOMPARE(b.vsbErhebung->Top(), H);
    QTEST(b.vsbErhebung->Max(), "max");
    QTEST(b.vsbErhebung->LargeChange(), "gross");
    QTEST(b.vsbErhebung->SmallChange(), "klein");
    QCOMPARE(unterkante(b), innen - 100);
}

void TestSheetLayout::tallWindowNeedsNoScrolling()
{
    frmProtokollblatt& b = blattOeffnen();
    b.SetHeight(9000);
    const int gross = b.vsbErhebung->LargeChange();
    // Taller than the content: nothing to scroll, and the LargeChange that
    // comes out below 1 is refused, so the old one stays.
    b.SetHeight(30000);
    QCOMPARE(b.vsbErhebung->Max(), 0);
    QCOMPARE(b.vsbErhebung->LargeChange(), gross);
    QVERIFY(b.fraErhebung->Height() >= b.mInhaltHoehe);
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

void TestSheetLayout::scrollingKeepsTheBottomInPlace()
{
    frmProtokollblatt& b = blattOeffnen();
    b.SetHeight(9000);
    b.vsbErhebung->SetValue(b.vsbErhebung->Max());
    QCOMPARE(b.fraErhebung->Top(), H - 15150);
    QCOMPARE(unterkante(b), 9000 - 100);
    // At Max the content's bottom is the last thing shown.
    QCOMPARE(b.fraErhebung->Height(), b.mInhaltHoehe);

    // Enlarged: the value follows the smaller Max, the bottom stays 100 above the window's.
    b.SetHeight(12000);
    QCOMPARE(b.vsbErhebung->Value(), 12150);
    QCOMPARE(b.fraErhebung->Top(), H - 12150);
    QCOMPARE(unterkante(b), 12000 - 100);
}

void TestSheetLayout::widthIsHeldAndBandsFollow()
{
    frmProtokollblatt& b = blattOeffnen();
    QVERIFY(qAbs(b.WindowWidth() - 11100) <= EinPixel);
    // Dragging the border: the width snaps back.
    b.resize(Twips::toPx(8000), b.height());
    processEvents();
    QVERIFY(qAbs(b.WindowWidth() - 11100) <= EinPixel);
    const int w = b.Width() - 200;
    QCOMPARE(b.fraHeader->Width(), w);
    QCOMPARE(b.fraErhebungHeader->Width(), w);
    QCOMPARE(b.fraHeaderGreen->Width(), w);
    QCOMPARE(b.fraErhebung->Width(), b.Width() - 200 - 220);
    QCOMPARE(b.imgLumoLogo->Left(), w - 495 - 50);
    QCOMPARE(b.imgFendaLogo->Left() + 315 + 100, b.imgOSTRALogo->Left());
    QCOMPARE(b.cmdLock->Left(), w - 615);
    QCOMPARE(b.txtBem->Width(), b.WindowWidth() - 5400 - 400);
    // The identity band in percent of its width.
    QVERIFY(qAbs(b.lblGewName->Left() - w / 5) <= 1);
    QVERIFY(qAbs(b.lblTitleBearbeiter->Left() - w / 2) <= 2);
    QCOMPARE(b.lblTitleKanton->Left(), b.lblDatumTitle->Left());
    QVERIFY(qAbs(b.lblKanton->Left() + b.lblKanton->Width() - w * 87 / 100) <= 2);
}

void TestSheetLayout::maximisedWindowKeepsItsLayoutGoing()
{
    frmProtokollblatt& b = blattOeffnen();
    // Sized to the desktop's work area, the window's frame included.
    QVERIFY(qAbs(b.WindowHeight() - b.SysInfo1.WorkAreaHeight()) <= EinPixel);
    // Maximised, the width cannot be held; every other step still fits the window.
    b.setWindowState(Qt::WindowMaximized);
    processEvents();
    QVERIFY(b.Width() > 11100);
    QCOMPARE(b.fraHeader->Width(), b.Width() - 200);
    QCOMPARE(b.vsbErhebung->Left(), b.Width() - 220 - 100);
    QCOMPARE(unterkante(b), b.Height() - 100);
    b.setWindowState(Qt::WindowNoState);
    processEvents();
    QVERIFY(qAbs(b.WindowWidth() - 11100) <= EinPixel);
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

void TestSheetLayout::wheelOverTheParameterAreaScrolls()
{
    frmProtokollblatt& b = blattOeffnen();
    b.SetHeight(9000);
    const int schritt = 3 * b.vsbErhebung->SmallChange();  // three lines a notch
    rad(b.lblPbKein, 1);
    QCOMPARE(b.vsbErhebung->Value(), schritt);
    QCOMPARE(b.fraErhebung->Top(), H - schritt);
    // Also over a disabled remark box, and on a locked sheet whose input area is disabled.
    rad(b.chkTrBem_Kw, 1);
    QCOMPARE(b.vsbErhebung->Value(), 2 * schritt);
    // Over the remark box of plant growth, a text box of several lines.
    rad(b.txtPbBem->viewport(), 1);
    rad(b.txtPbBem->viewport(), -1);
    QCOMPARE(b.vsbErhebung->Value(), 2 * schritt);
    b.fraErhebung->SetEnabled(false);
    rad(b.chkSchaumBem_An, 1);
    QCOMPARE(b.vsbErhebung->Value(), 3 * schritt);
    rad(b.fraSchlamm, -2);
    QCOMPARE(b.vsbErhebung->Value(), schritt);
    QCOMPARE(unterkante(b), 9000 - 100);
    // The header does not scroll the parameter area.
    rad(b.lblTitleKadri, 1);
    QCOMPARE(b.vsbErhebung->Value(), schritt);
}

void TestSheetLayout::everyCaptionFits_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("de") << true;
    QTest::newRow("fr") << false;
}

void TestSheetLayout::everyCaptionFits()
{
    QFETCH(bool, deutsch);
    // A long name and a long site name in the header.
    fx->exec("UPDATE tblGewaesser SET GewName = 'Thur-Binnenkanal bei Oberbüren' WHERE GewName = 'Thur'");
    fx->exec("UPDATE tblUntersuchungsstelle SET UsName = 'Wil, unterhalb der Kläranlage' WHERE UsName = 'Wil'");
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewName->SetText(QString::fromUtf8("Thur-Binnenkanal bei Oberbüren"));
    a.cboUsNr->SetText("1");
    a.cmdOk->PerformClick();
    frmProtokollblatt& b = *frmProtokollblatt::loadedInstance();
    QVERIFY(b.lblGewName->Caption().endsWith(QString::fromUtf8("Oberbüren")));

    QStringList zuLang;
    for (Control* c : b.Controls()) {
        if (!CaptionFits(*c))
            zuLang << c->Name() + (c->Index() >= 0 ? QString("(%1)").arg(c->Index()) : QString());
    }
    QCOMPARE(zuLang, QStringList());

    // Each control stands inside its container. The parameter area is taller
    // than the window: its frames stand inside its content's height. The
    // survey header's rule runs to its end, and the identity band reaches 90
    // below the header, where it holds nothing.
    QStringList draussen;
    for (Control* c : b.Controls()) {
        QWidget* w = c->widget();
        if (c == b.fraErhebung || c == b.Line10 || c == b.fraHeaderGreen || !w->isVisibleTo(&b))
            continue;
        QRect innen = w->parentWidget()->rect().adjusted(0, 0, 1, 1);
        if (w->parentWidget() == b.fraErhebung)
            innen.setHeight(Twips::toPx(b.mInhaltHoehe));
        if (!innen.contains(w->geometry().adjusted(0, 0, -1, -1)))
            draussen << c->Name() + QString("(%1)").arg(c->Index());
    }
    QCOMPARE(draussen.join(" "), QString());
    QVERIFY(b.lblTitleKanton->Top() + b.lblTitleKanton->Height() <= b.fraHeader->Height() - b.fraHeaderGreen->Top());
}

QTEST_MAIN(TestSheetLayout)
#include "test_sheet_layout.moc"
