/*
 * Turns table rows into live controls on a form. Each row is checked, its control is created
 * inside its container, then style, caption, place and options are applied in that order, and only
 * a finished control is stored in the window's member. Each step tests the control's real class
 * with dynamic_cast, so an entry that does not suit the kind ends in a ToolkitError. A second
 * entry point moves existing controls by name and index.
 */
#include "toolkit/Builder.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineTextBox.h"

namespace {

// The noreturn mark lets create() end on this call without a return value. An array member is
// reported with its index, as in "optSprache(2)".
[[noreturn]] void tableError(const ControlRow& row, const QString& what)
{
    const QString who = row.index >= 0 ? QStringLiteral("%1(%2)").arg(row.name).arg(row.index) : row.name;
    // The two-argument arg() fills both places in one pass, so a "%1" inside a name or message is
    // not expanded again.
    throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Control table, %1: %2").arg(who, what));
}

// The lookup goes by name alone and sees just what the form already holds, so a container's row
// must come before the rows placed in it.
QWidget* containerOf(Form& form, const ControlRow& row)
{
    if (row.container.isEmpty())
        return &form;
    Control* c = form.FindControl(row.container);
    if (!c)
        throw ToolkitError(ToolkitError::NoSuchControl,
                           QStringLiteral("Control '%1' not found (the container of %2)").arg(row.container, row.name));
    return c->widget();
}

Control* create(Form& form, QWidget* in, const ControlRow& row)
{
    const QString& n = row.name;
    const int i = row.index;
    // There is no default case, so the compiler can warn when a new Kind is not handled here. A
    // value outside the enum falls through to the error below.
    switch (row.control.kind()) {
    case Kind::Label: return new Label(&form, in, n, i);
    case Kind::CommandButton: return new CommandButton(&form, in, n, i);
    case Kind::TextBox: return new TextBox(&form, in, n, i);
    case Kind::MultiLineTextBox: return new MultiLineTextBox(&form, in, n, i);
    case Kind::ComboBox: return new ComboBox(&form, in, n, i);
    case Kind::ListBox: return new ListBox(&form, in, n, i);
    case Kind::OptionButton: return new OptionButton(&form, in, n, i);
    case Kind::CheckBox: return new CheckBox(&form, in, n, i);
    case Kind::Frame: return new Frame(&form, in, n, i);
    case Kind::Image: return new Image(&form, in, n, i);
    case Kind::Line: return new Line(&form, in, n, i);
    case Kind::ScrollBar:
        // The orientation is a constructor argument, so this style is read here and not in
        // applyStyle().
        return new ScrollBar(&form, in, (row.options.style & Style::Horizontal) ? Qt::Horizontal : Qt::Vertical, n, i);
    case Kind::Toolbar:
        if (i >= 0)
            tableError(row, QStringLiteral("a toolbar is no array member"));
        return new Toolbar(&form, in, n);
    case Kind::DataGrid: return new DataGrid(&form, in, n, i);
    }
    tableError(row, QStringLiteral("unknown kind"));
}

// The styles each kind may carry.
Style stylesOf(Kind k)
{
    // A kind that reaches the default may carry no style, since Standard is 0. A new style must be
    // added here, or applyStyle() rejects it.
    switch (k) {
    case Kind::CommandButton: return Style::Graphical;
    case Kind::Frame: return Style::Borderless;
    case Kind::TextBox:
    case Kind::MultiLineTextBox: return Style::Borderless;
    case Kind::ListBox: return Style::CheckBoxes | Style::MultiSelect;
    case Kind::ScrollBar: return Style::Horizontal;
    case Kind::ComboBox: return Style::Editable;
    case Kind::Label: return Style::WordWrap;
    case Kind::Image: return Style::Stretch;
    default: return Style::Standard;
    }
}

void applyCaption(Control* c, const ControlRow& row)
{
    // An empty caption is skipped before the control is asked, so kinds without a caption can
    // leave the column as "".
    if (!row.caption.isEmpty() && !SetCaptionOf(*c, row.caption))
        tableError(row, QStringLiteral("has no caption"));
}

void applyPlace(Control* c, int left, int top, int width, int height)
{
    // For a line the last two numbers are the second end point, not a size, so they must not reach
    // Move().
    if (auto* line = dynamic_cast<Line*>(c)) {
        line->SetCoords(left, top, width, height);
        return;
    }
    c->Move(left, top, width, height);
}

void applyFont(Control* c, const FontSpec& f)
{
    // A font left wholly at its defaults changes nothing, and the widget keeps the font it has.
    if (f.family.isEmpty() && f.size <= 0 && !f.bold && !f.underline && !f.italic)
        return;
    QWidget* w = c->widget();
    // Without a family the widget's current font is the base: {.bold = true} keeps its family and
    // size and changes only the weight.
    QFont font = f.family.isEmpty() ? w->font() : Form::fontOrFallback(f.family, f.size, f.bold);
    if (f.size > 0)
        font.setPointSizeF(f.size);
    // Once any font field is given, all three flags are written, so a row with just a size also
    // clears bold, underline and italic.
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    font.setItalic(f.italic);
    w->setFont(font);
}

void applyStyle(Control* c, const ControlRow& row)
{
    const Style s = row.options.style;
    // Any bit outside the kind's mask is an error. A label with WordWrap | Stretch has 64 | 128 =
    // 192; removing its allowed 64 leaves 128, so the row is refused.
    if (unsigned(s) & ~unsigned(stylesOf(row.control.kind())))
        tableError(row, QStringLiteral("a style its kind does not have"));
    if (s & Style::Borderless) {
        if (auto* x = dynamic_cast<Frame*>(c))
            x->SetBorderless(true);
        else if (auto* x = dynamic_cast<TextBox*>(c))
            x->SetBorderless(true);
        else if (auto* x = dynamic_cast<MultiLineTextBox*>(c))
            x->SetBorderless(true);
    }
    if (auto* x = dynamic_cast<ListBox*>(c)) {
        if (s & Style::CheckBoxes)
            x->SetCheckBoxStyle(true);
        if (s & Style::MultiSelect)
            x->SetMultiSelect(true);
    }
    if (auto* x = dynamic_cast<ComboBox*>(c); x && (s & Style::Editable))
        x->SetEditable(true);
    if (auto* x = dynamic_cast<Label*>(c); x && (s & Style::WordWrap))
        x->setWordWrap(true);
    if (auto* x = dynamic_cast<Image*>(c); x && (s & Style::Stretch))
        x->SetStretch(true);
}

void applyOptions(Control* c, const ControlRow& row)
{
    const ControlOptions& o = row.options;
    applyFont(c, o.font);
    // Zero or less means no limit was asked for. A combo box takes one only when editable, which
    // applyStyle() has already settled.
    if (o.maxLength > 0) {
        if (auto* x = dynamic_cast<TextBox*>(c))
            x->SetMaxLength(o.maxLength);
        else if (auto* x = dynamic_cast<MultiLineTextBox*>(c))
            x->SetMaxLength(o.maxLength);
        else if (auto* x = dynamic_cast<ComboBox*>(c); x && x->Editable())
            x->SetMaxLength(o.maxLength);
        else
            tableError(row, QStringLiteral("has no maximum length"));
    }
    if (auto* line = dynamic_cast<Line*>(c)) {
        // A line has a single colour, and foreColor wins when both are given.
        if (o.foreColor || o.backColor)
            line->SetBorderColor(o.foreColor ? *o.foreColor : *o.backColor);
    } else if (auto* frame = dynamic_cast<Frame*>(c)) {
        if (o.backColor)
            frame->SetBackColor(*o.backColor);
        if (o.foreColor)
            frame->SetForeColor(*o.foreColor);
    } else {
        if (o.backColor)
            c->SetBackColor(*o.backColor);
        if (o.foreColor)
            c->SetForeColor(*o.foreColor);
    }
    // An unset alignment leaves the control's own default. Option buttons and check boxes compare
    // for exactly AlignLeft or AlignRight, so a combination with a vertical flag is an error for
    // them.
    if (o.alignment) {
        const Qt::Alignment a = *o.alignment;
        if (auto* x = dynamic_cast<Label*>(c))
            x->SetAlignment(a);
        else if (auto* x = dynamic_cast<TextBox*>(c))
            x->setAlignment(a);
        else if (auto* x = dynamic_cast<OptionButton*>(c); x && (a == Qt::AlignRight || a == Qt::AlignLeft))
            x->SetCaptionLeft(a == Qt::AlignRight);
        else if (auto* x = dynamic_cast<CheckBox*>(c); x && (a == Qt::AlignRight || a == Qt::AlignLeft))
            x->SetCaptionLeft(a == Qt::AlignRight);
        else if (auto* x = dynamic_cast<Toolbar*>(c); x && a == Qt::AlignTop)
            x->SetAlignTop(true);
        else
            tableError(row, QStringLiteral("has no such alignment"));
    }
    // An image accepts only the normal picture; a downPicture on it ends in the error.
    if (!o.picture.isEmpty() || !o.downPicture.isEmpty()) {
        if (auto* x = dynamic_cast<CommandButton*>(c)) {
            x->SetPicture(o.picture);
            if (!o.downPicture.isEmpty())
                x->SetDownPicture(o.downPicture);
        } else if (auto* x = dynamic_cast<Image*>(c); x && o.downPicture.isEmpty()) {
            x->SetPicture(o.picture);
        } else {
            tableError(row, QStringLiteral("has no picture"));
        }
    }
    if (!o.toolTip.isEmpty())
        c->SetToolTip(o.toolTip);
    if (!o.dataField.isEmpty()) {
        auto* b = dynamic_cast<BindableControl*>(c);
        if (!b)
            tableError(row, QStringLiteral("cannot be bound"));
        b->SetDataField(o.dataField);
    }
    // These three flags act only when false. The default true does not switch anything on, so a
    // control keeps its own initial state.
    if (!o.tabStop)
        c->SetTabStop(false);
    if (!o.enabled)
        c->SetEnabled(false);
    if (!o.visible)
        c->SetVisible(false);
}

} // namespace

// The casts go through a pointer because a failed pointer cast gives null, where a reference cast
// would throw. A drop-down combo that is not editable matches no branch and gives false.
bool SetCaptionOf(Control& c, const QString& text)
{
    Control* p = &c;
    if (auto* x = dynamic_cast<Label*>(p))
        x->SetCaption(text);
    else if (auto* x = dynamic_cast<CommandButton*>(p))
        x->SetCaption(text);
    else if (auto* x = dynamic_cast<OptionButton*>(p))
        x->SetCaption(text);
    else if (auto* x = dynamic_cast<CheckBox*>(p))
        x->SetCaption(text);
    else if (auto* x = dynamic_cast<Frame*>(p))
        x->SetCaption(text);
    else if (auto* x = dynamic_cast<TextBox*>(p))
        x->SetText(text);
    else if (auto* x = dynamic_cast<MultiLineTextBox*>(p))
        x->SetText(text);
    else if (auto* x = dynamic_cast<ComboBox*>(p); x && x->Editable())
        x->SetText(text);
    else
        return false;
    return true;
}

Control* BuildControl(Form& form, const ControlRow& row)
{
    if (row.name.isEmpty())
        tableError(row, QStringLiteral("a control needs a name"));
    if (row.control.isArray() && row.index < 0)
        tableError(row, QStringLiteral("an array member needs its index"));
    // Members of one array share a name with different indexes, so 1 and 2 may stand together. A
    // single control, index -1, clashes with any other use of its name, in either order.
    for (Control* c : form.Controls()) {
        if (c->Name() == row.name && (c->Index() == row.index || c->Index() < 0 || row.index < 0))
            tableError(row, QStringLiteral("the name is taken"));
    }
    QWidget* in = containerOf(form, row);
    Control* c = create(form, in, row);
    try {
        // Style comes first because the caption and the maximum length are accepted by a combo box
        // only once it is editable.
        applyStyle(c, row);
        applyCaption(c, row);
        applyPlace(c, row.left, row.top, row.width, row.height);
        applyOptions(c, row);
    } catch (...) {
        delete c->widget();  // a row in error leaves nothing behind
        throw;
    }
    // Storing comes last, so a row that fails never leaves the window's member pointing at a
    // deleted control.
    row.control.store(c);
    return c;
}

void BuildControls(Form& form, std::initializer_list<ControlRow> rows)
{
    // The first failing row ends the loop with its exception; controls from earlier rows stay on
    // the form.
    for (const ControlRow& row : rows)
        BuildControl(form, row);
}

void PlaceControls(Form& form, std::initializer_list<PlaceRow> rows)
{
    for (const PlaceRow& r : rows) {
        Control* c = form.FindControl(r.name, r.index);
        // With an index given, the control found must carry exactly that index; with -1, whatever
        // the lookup returns is accepted.
        if (!c || (r.index >= 0 && c->Index() != r.index))
            throw ToolkitError(ToolkitError::NoSuchControl, QStringLiteral("Control '%1' not found").arg(r.name));
        if (auto* line = dynamic_cast<Line*>(c)) {
            // A line is set from both end points at once, so a partly kept place is refused.
            if (r.left == Keep || r.top == Keep || r.width == Keep || r.height == Keep)
                throw ToolkitError(ToolkitError::InvalidProperty,
                                   QStringLiteral("Place table, %1: a line needs both end points").arg(r.name));
            line->SetCoords(r.left, r.top, r.width, r.height);
            continue;
        }
        // A kept left or top is filled in from the current position, while a kept width or height
        // is handed to Move() as -1. Positions may be negative, so -1 could not mark them as kept.
        c->Move(r.left == Keep ? c->Left() : r.left, r.top == Keep ? c->Top() : r.top,
                r.width == Keep ? -1 : r.width, r.height == Keep ? -1 : r.height);
    }
}
