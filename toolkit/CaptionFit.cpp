#include "toolkit/CaptionFit.h"
#include "base/CrLf.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QStyle>
#include <QStyleOptionButton>
#include <climits>

namespace {

const char* const DesignFont = "orvelaDesignFont";

// The text as drawn: CR LF or CR alone break the line.
QString shown(QString text)
{
    text.replace(CrLf, QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.remove(QLatin1Char('&'));  // an accelerator's mark takes no room
    return text;
}

bool fitsIn(const QFontMetrics& fm, const QString& text, int width, int height, bool wrap)
{
    if (text.isEmpty())
        return true;
    if (wrap) {
        const QRect r = fm.boundingRect(QRect(0, 0, width, INT_MAX), Qt::AlignLeft | Qt::TextWordWrap, text);
        return r.width() <= width && r.height() <= height;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        if (fm.horizontalAdvance(l) > width)
            return false;
    }
    // Three lines take two line spacings plus one font height, as nothing follows the last line.
    return (lines.size() - 1) * fm.lineSpacing() + fm.height() <= height;
}

// Room beside the button of an option button or check box.
int besideButton(const QAbstractButton* b, bool radio)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QStyle* s = b->style();
    const int indicator = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
    const int gap = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    return b->width() - indicator - gap;
}

} // namespace

bool CaptionFits(const Control& c)
{
    const QWidget* w = c.widget();
    const QFontMetrics fm(w->font());
    if (const auto* l = dynamic_cast<const Label*>(&c))
        return fitsIn(fm, shown(l->text()), l->width(), l->height(), l->wordWrap());
    if (const auto* o = dynamic_cast<const OptionButton*>(&c))
        return fitsIn(fm, shown(o->text()), besideButton(o, true), o->height() + 1, o->CaptionLeft());
    if (const auto* k = dynamic_cast<const CheckBox*>(&c))
        return fitsIn(fm, shown(k->text()), besideButton(k, false), k->height() + 1, k->CaptionLeft());
    if (const auto* f = dynamic_cast<const Frame*>(&c); f && !f->Borderless() && !f->title().isEmpty())
        return fm.horizontalAdvance(shown(f->title())) + 12 <= f->width();
    // A control type without a branch above counts as fitting and keeps its design size.
    return true;
}

void FitCaption(Control& c, double leastPt)
{
    QWidget* w = c.widget();
    QVariant design = w->property(DesignFont);
    if (!design.isValid()) {
        design = w->font();
        w->setProperty(DesignFont, design);
    }
    QFont f = design.value<QFont>();
    w->setFont(f);
    // The next size is tested before the step: from 7.25 with a least size of 6.75 the font goes
    // to 7 and 6.75, then stops, as 6.5 would be too small.
    while (!CaptionFits(c) && f.pointSizeF() - 0.25 >= leastPt) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        w->setFont(f);
    }
}

void FitCaptions(const Form& f, double leastPt)
{
    for (Control* c : f.Controls())
        FitCaption(*c, leastPt);
}
