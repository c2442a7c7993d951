// Layout and scrolling: the parameter area laid out once per load in two
// columns, the window sized to the desktop's work area, the resize handler
// that holds the width and fits the bands, and the scroll bar (and the mouse
// wheel) that move the parameter area under the fixed header.
#include "protocol/frmProtokollblatt.h"
#include "protocol/Parameterzeilen.h"
#include "toolkit/CaptionFit.h"
#include "toolkit/Twips.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace {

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
    // The parameters with level and origin (rows 2 to 10) share one pattern;
    // plant growth and the current keep the places of their control rows.
    const auto zeilen = Parameterzeilen();
    // 1. Remark frames.
    for (const Parameterzeile& p : zeilen)
        if (p.herkunft && p.bemerkungen.rahmen)
            (this->*p.bemerkungen.rahmen)->SetTop(1600);
    // 2. A colour line below its remark frame.
    for (const Parameterzeile& p : zeilen) {
        if (!p.farbe)
            continue;
        const Frame* bem = this->*p.bemerkungen.rahmen;
        TextBox* text = this->*p.farbe.text;
        text->SetTop(bem->Top() + bem->Height() + 100);
        (this->*p.farbe.label)->SetTop(text->Top());
    }
    // 3. Remark grid: two columns of boxes, 300 apart from the top 300; the
    // free-text box follows the "Andere" box in column 2.
    for (const Parameterzeile& p : zeilen) {
        const Parameterzeile::Bemerkungen& b = p.bemerkungen;
        if (!b.stamm)
            continue;
        const auto setzen = [this](const QString& name, int zeile, int links, int breite) {
            Control* c = FindControl(name);
            c->Move(links, 300 + 300 * zeile, breite, c->Height());
        };
        int zeile = b.ersteZeile;
        for (const char* code : b.spalte1)
            if (code)
                setzen(b.Box(code), zeile++, 100, 2150);
        zeile = 0;
        for (const char* code : b.spalte2)
            if (code)
                setzen(b.Box(code), zeile++, 2520, 1455);
        setzen(QLatin1String(b.freitext), zeile, 2520, 1455);
    }
    // 4. to 7. "keine Angaben" boxes, level and origin containers, separator lines.
    for (const Parameterzeile& p : zeilen) {
        if (p.keineAngaben) {
            CheckBox* keine = this->*p.keineAngaben;
            keine->Move(2500, 300, 1750, keine->Height());
        }
        if (!p.herkunft)
            continue;
        const Parameterzeile::Optionen& stufe = p.stufen[0];
        (this->*stufe.rahmen)->Move(100, 750, 2100, 750);
        const ControlArray<OptionButton>& stufen = this->*stufe.optionen;
        for (int i = 1; i <= 3; ++i)
            stufen(i).Move(0, 250 * (i - 1), 2100, 250);
        (this->*p.herkunft.rahmen)->Move(2500, 750, 1750, 750);
        if (p.herkunft.optionen) {
            const ControlArray<OptionButton>& herkunft = this->*p.herkunft.optionen;
            for (int i = 1; i <= 3; ++i)
                herkunft(i).Move(0, 250 * (i - 1), 1750, 250);
        } else {
            // Two origin boxes instead; the first has room for two lines of text.
            const ControlArray<CheckBox>& boxen = this->*p.herkunft.boxen;
            boxen(1).Move(0, 0, 1750, 500);
            boxen(2).Move(0, 500, 1750, 250);
        }
        (this->*p.linien[0])->SetCoords(2350, 750, 2350, 1500);
    }

    // 8. Parameter frames in two columns; each frame as high as its lowest
    // control needs (a colour line, else the remark frame, else the level
    // options), the next one 400 below it.
    for (const Parameterzeile::Seite seite : {Parameterzeile::Seite::Links, Parameterzeile::Seite::Rechts}) {
        const Frame* darueber = nullptr;
        for (const Parameterzeile& p : zeilen) {
            if (p.seite != seite)
                continue;
            const Control* unterstes = p.farbe               ? static_cast<Control*>(this->*p.farbe.text)
                                       : p.bemerkungen.rahmen ? static_cast<Control*>(this->*p.bemerkungen.rahmen)
                                                              : static_cast<Control*>(this->*p.stufen[0].rahmen);
            Frame* rahmen = this->*p.rahmen;
            rahmen->SetLeft(seite == Parameterzeile::Seite::Links ? 360 : 5280);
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
