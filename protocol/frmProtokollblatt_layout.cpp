// Layout and scrolling: the parameter area laid out once per load in two
// columns, the window sized to the desktop's work area, the resize handler
// that holds the width and fits the bands, and the scroll bar (and the mouse
// wheel) that move the parameter area under the fixed header.
#include "protocol/frmProtokollblatt.h"
#include "toolkit/CaptionFit.h"
#include "toolkit/Twips.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace {

using F = frmProtokollblatt;

// Parameters of rows 2 to 10: frame, "keine Angaben" box, level and origin
// containers, separator line and remark frame (clogging has none).
struct ParameterZeile {
    Frame* F::*rahmen;
    CheckBox* F::*keineAngaben;
    Frame* F::*stufen;
    ControlArray<OptionButton> F::*stufenOptionen;
    Frame* F::*herkunft;
    Line* F::*trennlinie;
    Frame* F::*bemerkungen;
};

const ParameterZeile Parameter[] = {
    {&F::fraHetBew, &F::chkHetBewNoEntries, &F::fraHBRangeOpt, &F::optHetBewRange, &F::fraHbOriginOpt, &F::linHetBew1, &F::fraHetBewBem},
    {&F::fraEisensulfid, &F::chkEsNoEntries, &F::fraEsRangeOpt, &F::optEsRange, &F::fraEsOriginOpt, &F::linEs1, &F::fraEsBem},
    {&F::fraSchlamm, &F::chkSchlammNoEntries, &F::fraSchlammRangeOpt, &F::optSchlammRange, &F::fraSchlammOriginOpt, &F::linSchlamm1, &F::fraSchlammBem},
    {&F::fraSchaum, &F::chkSchaumNoEntries, &F::fraSchaumRange, &F::optSchaumRange, &F::fraSchaumOrigin, &F::linSchaum1, &F::fraSchaumBem},
    {&F::fraTruebung, &F::chkTrNoEntries, &F::fraTrRange, &F::optTrRange, &F::fraTrOriginOpt, &F::linTr1, &F::fraTrBem},
    {&F::fraVerfaerb, &F::chkVfNoEntries, &F::fraVfRange, &F::optVfRange, &F::fraVfOrigin, &F::linVf1, &F::fraVfBem},
    {&F::fraGeruch, &F::chkGeruchNoEntries, &F::fraGeruchRangeOpt, &F::optGeruchRange, &F::fraGeruchOriginOpt, &F::linGeruch1, &F::fraGeruchBem},
    {&F::fraKolmation, &F::chkKolmNoEntries, &F::fraKolRangeOpt, &F::optKolmRange, &F::fraKolOriginOpt, &F::linKolm1, nullptr},
    {&F::fraFeststoffe, &F::chkFsNoEntries, &F::fraFsRangeOpt, &F::optFsRange, &F::fraFsOriginOpt, &F::linFs1, &F::fraFsBem},
};

// The remark grid: two columns of boxes, 300 apart from the top 300; the
// free-text box follows the "Andere" box in column 2.
struct BemerkungsRaster {
    const char* rahmen;
    int ersteZeileSpalte1;  // discolouration: its kind options fill the first two rows
    std::initializer_list<const char*> spalte1, spalte2;
};

const BemerkungsRaster Raster[] = {
    {"fraHetBewBem", 0, {"chkHetBewBem_sL", "chkHetBewBem_Ab", "chkHetBewBem_Gu"}, {"chkHetBewBem_Dr", "chkHetBewBem_An", "txtHbBem"}},
    {"fraEsBem", 0, {"chkEsBem_sL", "chkEsBem_Ab", "chkEsBem_Gu"}, {"chkEsBem_Dr", "chkEsBem_An", "txtEsBem"}},
    {"fraSchlammBem", 0, {"chkSchlammBem_sL", "chkSchlammBem_Ab", "chkSchlammBem_Gu"}, {"chkSchlammBem_Dr", "chkSchlammBem_An", "txtSchlammBem"}},
    {"fraSchaumBem", 0, {"chkSchaumBem_sL", "chkSchaumBem_Ab", "chkSchaumBem_Gu", "chkSchaumBem_Dr"}, {"chkSchaumBem_Mo", "chkSchaumBem_Se", "chkSchaumBem_Ra", "chkSchaumBem_An", "txtSchaumBem"}},
    {"fraTrBem", 0, {"chkTrBem_Ab", "chkTrBem_Ba", "chkTrBem_Kw", "chkTrBem_Uf", "chkTrBem_Mo"}, {"chkTrBem_Se", "chkTrBem_Gl", "chkTrBem_Bb", "chkTrBem_An", "txtTrBem"}},
    {"fraVfBem", 2, {"chkVfBem_Ab", "chkVfBem_Ba"}, {"chkVfBem_Se", "chkVfBem_Mo", "chkVfBem_An", "txtVfBem"}},
    {"fraGeruchBem", 0, {"chkGeruchBem_Ab", "chkGeruchBem_Wm", "chkGeruchBem_Gu"}, {"chkGeruchBem_Fa", "chkGeruchBem_An", "txtGeruchBem"}},
    {"fraFsBem", 0, {"chkFsBem_Ve", "chkFsBem_Ke", "chkFsBem_Hy"}, {"chkFsBem_Wc", "chkFsBem_An", "txtFsBem"}},
};

// One assignment the window may refuse (a size while it is minimised or
// maximised, a negative size, a step outside the scroll bar's range): it is
// skipped and the layout goes on.
template <class Zuweisung>
void Schritt(Zuweisung zuweisung)
{
    try {
        zuweisung();
    } catch (const ToolkitError&) {
    }
}

// Rounded to the nearest integer, halves to even, as a 16-bit value takes it.
int Ganzzahl(float wert) { return int(std::nearbyintf(wert)); }

} // namespace

int SysInfo::WorkAreaHeight() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return Twips::fromPx(s ? s->availableGeometry().height() : 768);
}

int frmProtokollblatt::ErhebungHeaderUnterkante() const
{
    return fraErhebungHeader->Top() + fraErhebungHeader->Height();
}

void frmProtokollblatt::LayoutLaden()
{
    // 1. Remark frames of rows 2 to 10.
    for (const ParameterZeile& p : Parameter) {
        if (p.bemerkungen)
            (this->*p.bemerkungen)->SetTop(1600);
    }
    // 2. Colour line of discolouration, below its remark frame.
    txtVfBemFarbe->SetTop(fraVfBem->Top() + fraVfBem->Height() + 100);
    lblVfBem_Farbe->SetTop(txtVfBemFarbe->Top());
    // 3. Remark grid.
    for (const BemerkungsRaster& r : Raster) {
        const auto spalte = [this](std::initializer_list<const char*> namen, int zeile, int links, int breite) {
            for (const char* name : namen) {
                Control* c = FindControl(name);
                c->Move(links, 300 + 300 * zeile++, breite, c->Height());
            }
        };
        spalte(r.spalte1, r.ersteZeileSpalte1, 100, 2150);
        spalte(r.spalte2, 0, 2520, 1455);
    }
    // 4. to 7. "keine Angaben" boxes, level and origin containers, separator lines.
    chkPbNoEntries->Move(2500, 300, 1750, chkPbNoEntries->Height());
    for (const ParameterZeile& p : Parameter) {
        CheckBox* keine = this->*p.keineAngaben;
        keine->Move(2500, 300, 1750, keine->Height());
        (this->*p.stufen)->Move(100, 750, 2100, 750);
        const ControlArray<OptionButton>& stufen = this->*p.stufenOptionen;
        for (int i = 1; i <= 3; ++i)
            stufen(i).Move(0, 250 * (i - 1), 2100, 250);
        (this->*p.herkunft)->Move(2500, 750, 1750, 750);
        (this->*p.trennlinie)->SetCoords(2350, 750, 2350, 1500);
    }
    for (ControlArray<OptionButton>* herkunft : Herkunftsoptionen()) {
        for (int i = 1; i <= 3; ++i)
            (*herkunft)(i).Move(0, 250 * (i - 1), 1750, 250);
    }
    // Solid waste has two origin boxes instead.
    chkFsOrigin(1).Move(0, 0, 1750, 500);  // room for two lines of text
    chkFsOrigin(2).Move(0, 500, 1750, 250);

    // 8. Parameter frames in two columns; each frame as high as its lowest
    // control needs, the next one 400 below it.
    struct Spalte {
        int links;
        std::initializer_list<std::pair<Frame*, Control*>> rahmen;  // frame, its lowest control
    };
    const Spalte spalten[] = {
        {360, {{fraPflBew, fraPbBem}, {fraHetBew, fraHetBewBem}, {fraEisensulfid, fraEsBem}, {fraSchlamm, fraSchlammBem},
               {fraSchaum, fraSchaumBem}}},
        {5280, {{fraTruebung, fraTrBem}, {fraVerfaerb, txtVfBemFarbe}, {fraGeruch, fraGeruchBem},
                {fraKolmation, fraKolRangeOpt}, {fraFeststoffe, fraFsBem}, {fraStroemung, fraStroemungRangeOpt}}}};
    for (const Spalte& s : spalten) {
        Frame* darueber = nullptr;
        for (const auto& [rahmen, unterstes] : s.rahmen) {
            rahmen->SetLeft(s.links);
            rahmen->SetWidth(4455);
            if (darueber)
                rahmen->SetTop(darueber->Top() + darueber->Height() + 400);
            rahmen->SetHeight(unterstes->Top() + unterstes->Height() + 100);
            darueber = rahmen;
        }
    }
    // 9. Before the window is sized: the resize handler reads it.
    mInhaltHoehe = qint16(fraStroemung->Top() + fraStroemung->Height() + 1500);

    // 10. Window size; each change runs the resize handler, which holds the width at 11100.
    SetWindowWidth(10500);
    SetWindowHeight(SysInfo1.WorkAreaHeight());
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s) {
        // Where the window stands is free: at the top of the work area, so that all of it shows.
        const QRect bereich = s->availableGeometry();
        move(bereich.x() + std::max(0, (bereich.width() - frameGeometry().width()) / 2), bereich.y());
    }

    // 11. Areas.
    fraHeader->SetLeft(100);
    fraErhebungHeader->SetLeft(100);
    fraErhebungHeader->SetTop(fraHeader->Top() + fraHeader->Height());
    const int h = ErhebungHeaderUnterkante();
    fraErhebung->SetLeft(100);
    fraErhebung->SetTop(h);
    Schritt([&] { fraErhebung->SetHeight(Height() - h - 100); });
    vsbErhebung->SetTop(fraErhebung->Top());
    hsbErhebung->SetLeft(100);

    MausradWeiterleiten();
}

void frmProtokollblatt::Form_Resize()
{
    // Each step runs also when an earlier one was refused.
    Schritt([&] { SetWindowWidth(11100); });                                               // 1
    Schritt([&] { fraHeader->SetTop(Toolbar1->Top() + Toolbar1->Height()); });             // 2
    Schritt([&] { fraHeader->SetWidth(Width() - 200); });
    Schritt([&] { imgLumoLogo->SetLeft(fraHeader->Width() - imgLumoLogo->Width() - 50); }); // 3
    Schritt([&] { imgOSTRALogo->SetLeft(imgLumoLogo->Left() - imgOSTRALogo->Width() - 100); });
    Schritt([&] { imgFendaLogo->SetLeft(imgOSTRALogo->Left() - imgFendaLogo->Width() - 100); });
    Schritt([&] { fraErhebungHeader->SetTop(fraHeader->Top() + fraHeader->Height()); });   // 4
    Schritt([&] { fraErhebungHeader->SetWidth(Width() - 200); });                          // 5
    const int w = fraErhebungHeader->Width();
    const int h = ErhebungHeaderUnterkante();
    Schritt([&] { fraHeaderGreen->SetWidth(w); });
    Schritt([&] { lblObererRand->SetWidth(w); });

    // 6. Identity labels: the widths in percent of W first, then the lefts.
    const float prozent = float(w) / 100;
    const std::pair<Label*, int> breiten[] = {
        {lblTitleGewName, 20}, {lblGewName, 30}, {lblTitleUntersuchungsstelle, 20}, {lblUsName, 30},
        {lblTitleBearbeiter, 17}, {lblBearbeiter, 20}, {lblDatumTitle, 17}, {lblDatum, 20},
        {lblTitleKanton, 17}, {lblKanton, 20}};
    for (const auto& [label, anteil] : breiten)
        Schritt([&] { label->SetWidth(Ganzzahl(prozent * anteil)); });
    const auto rechts = [](const Label* l) { return l->Left() + l->Width(); };
    Schritt([&] { lblTitleGewName->SetLeft(0); });
    Schritt([&] { lblGewName->SetLeft(lblTitleGewName->Width()); });
    Schritt([&] { lblTitleUntersuchungsstelle->SetLeft(0); });
    Schritt([&] { lblUsName->SetLeft(lblTitleUntersuchungsstelle->Width()); });
    Schritt([&] { lblTitleBearbeiter->SetLeft(rechts(lblGewName)); });
    Schritt([&] { lblBearbeiter->SetLeft(rechts(lblTitleBearbeiter)); });
    Schritt([&] { lblDatumTitle->SetLeft(rechts(lblUsName)); });
    Schritt([&] { lblDatum->SetLeft(rechts(lblDatumTitle)); });
    Schritt([&] { lblTitleKanton->SetLeft(rechts(lblUsName)); });
    Schritt([&] { lblKanton->SetLeft(rechts(lblTitleKanton)); });
    // A long water body or site name gets a smaller font rather than being cut.
    for (const auto& [label, anteil] : breiten)
        FitCaption(*label);

    // 7. The general remark reaches to the right; it keeps its width when none is left.
    const int bemBreite = WindowWidth() - txtBem->Left() - 200 - 200;
    if (bemBreite > 0)
        Schritt([&] { txtBem->SetWidth(bemBreite); });

    // 8. The parameter area, moved up by the scroll bar's value.
    Schritt([&] { fraErhebung->SetWidth(Width() - 200 - vsbErhebung->Width()); });
    Schritt([&] { fraErhebung->SetHeight(Height() - h - 100 + vsbErhebung->Value()); });
    Schritt([&] { fraErhebung->SetTop(h - vsbErhebung->Value()); });

    // 9. The scroll bar beside it; its range from its height.
    Schritt([&] { vsbErhebung->SetTop(h); });
    Schritt([&] { vsbErhebung->SetLeft(Width() - vsbErhebung->Width() - 100); });
    Schritt([&] { vsbErhebung->SetHeight(Height() - h - 100); });
    const float hoehe = float(vsbErhebung->Height());
    Schritt([&] { vsbErhebung->SetMax(Ganzzahl(float(mInhaltHoehe) - hoehe)); });
    Schritt([&] { vsbErhebung->SetLargeChange(Ganzzahl(float(vsbErhebung->Max()) / (float(mInhaltHoehe) / hoehe))); });
    Schritt([&] { vsbErhebung->SetSmallChange(Ganzzahl(float(vsbErhebung->LargeChange()) / 10)); });

    Schritt([&] { cmdLock->SetLeft(w - cmdLock->Width()); });                            // 10
    Schritt([&] { hsbErhebung->SetTop(Height() - hsbErhebung->Height() - 100); });       // 11
    Schritt([&] { hsbErhebung->SetWidth(Width() - 200 - vsbErhebung->Width()); });
}

// The parameter area moves up by the value; its bottom edge stays 100 above
// the bottom of the window.
void frmProtokollblatt::vsbErhebung_Change()
{
    const int h = ErhebungHeaderUnterkante();
    const int wert = vsbErhebung->Value();
    Schritt([&] { fraErhebung->SetHeight(Height() - h - 100 + wert); });
    fraErhebung->SetTop(h - wert);
}

// The wheel over the parameter area scrolls it as the scroll bar does: over
// every control in it, also a disabled one (a locked sheet scrolls too), and
// also over a list or text box, which would otherwise take the wheel for itself.
void frmProtokollblatt::MausradWeiterleiten()
{
    fraErhebung->installEventFilter(this);
    for (QWidget* w : fraErhebung->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool frmProtokollblatt::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel && watched->isWidgetType() &&
        (watched == fraErhebung || fraErhebung->isAncestorOf(static_cast<QWidget*>(watched)))) {
        QCoreApplication::sendEvent(vsbErhebung, e);
        return true;
    }
    return SingleForm<frmProtokollblatt>::eventFilter(watched, e);
}
