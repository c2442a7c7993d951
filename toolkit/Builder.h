#pragma once
// Controls from tables: one row per control, so that a window's code reads
// line for line against the control and place tables it is written from.
//
//   class frmBeispiel : public SingleForm<frmBeispiel> {
//       ...
//       Frame* fraAdresse;
//       Label* lblName;
//       TextBox* txtName;
//       ControlArray<OptionButton> optSprache;   // indexed 1 and 2
//       CommandButton* cmdOk;
//   };
//
//   frmBeispiel::frmBeispiel() : SingleForm<frmBeispiel>("frmBeispiel")
//   {
//       BuildControls(*this, {
//           // control          container     index caption     left  top   width height
//           {CTL(fraAdresse),   "",            -1,  "Adresse",   120,  120, 4000, 1500},
//           {CTL(lblName),      "fraAdresse",  -1,  "Name:",     120,  360, 1000,  255},
//           {CTL(txtName),      "fraAdresse",  -1,  "",         1200,  300, 2600,  315, {.maxLength = 50}},
//           {CTL(optSprache),   "",             1,  "Deutsch",   120, 1800, 1200,  255},
//           {CTL(optSprache),   "",             2,  "Français", 1500, 1800, 1200,  255},
//           {Kind::Line, "linTrenner", "",     -1,  "",          120, 2200, 4120, 2200},
//           {CTL(cmdOk),        "",            -1,  "&Ok",       120, 2300, 1200,  375, {.enabled = false}},
//       });
//       cmdOk->Click = [this] { cmdOk_Click(); };
//   }
//
// Columns:
//  - control: CTL(member) names a member of the window and gives its name as
//    the control's name; the member's type gives the kind (Label* a label,
//    ControlArray<OptionButton> an option-button array, whose rows give the
//    index). A control the window keeps no member for is written as its kind
//    and its name: {Kind::Line, "linTrenner", ...}.
//  - container: the name of a control built by an earlier row (a frame); ""
//    is the window itself. Places are relative to the container.
//  - index: the member's index in its control array; -1 for a single control.
//  - caption: the caption of labels, buttons, options, check boxes and frames;
//    the initial text of text boxes and editable combos; "" for the others.
//  - left, top, width, height in twips. A line's four numbers are its end
//    points x1, y1, x2, y2.
//  - options, written as designated initializers in the order of the fields
//    of ControlOptions below: {.enabled = false, .font = {"Arial", 9.75, true}}.
// Rows are built in table order, which is the window's control order and its
// tab order. A mistake in a table (an unknown container, a name used twice, an
// option the kind does not have) is a ToolkitError when the window is built.
//
// PlaceControls sets places from a table of its own (name, index, left, top,
// width, height), for windows whose places are tabled apart from their controls.
#include "toolkit/Controls.h"
#include "toolkit/DataGrid.h"
#include "toolkit/MultiLineTextBox.h"
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class Form;

enum class Kind {
    Label,
    CommandButton,
    TextBox,
    MultiLineTextBox,
    ComboBox,
    ListBox,
    OptionButton,
    CheckBox,
    Frame,
    Image,
    Line,
    ScrollBar,
    Toolbar,
    DataGrid,
};

template <class T>
struct KindOf;  // the kind of a control class
#define ORVELA_KIND(T)                                  \
    template <>                                        \
    struct KindOf<T> {                                 \
        static constexpr Kind value = Kind::T;         \
    };
ORVELA_KIND(Label)
ORVELA_KIND(CommandButton)
ORVELA_KIND(TextBox)
ORVELA_KIND(MultiLineTextBox)
ORVELA_KIND(ComboBox)
ORVELA_KIND(ListBox)
ORVELA_KIND(OptionButton)
ORVELA_KIND(CheckBox)
ORVELA_KIND(Frame)
ORVELA_KIND(Image)
ORVELA_KIND(Line)
ORVELA_KIND(ScrollBar)
ORVELA_KIND(Toolbar)
ORVELA_KIND(DataGrid)
#undef ORVELA_KIND

// Styles, combined with |. Each belongs to the kinds named.
enum class Style : unsigned {
    Standard = 0,
    Graphical = 1 << 0,   // command button: shows its picture and back colour
    Borderless = 1 << 1,  // frame, text box: no border
    CheckBoxes = 1 << 2,  // list box: a check box per entry
    MultiSelect = 1 << 3, // list box: several entries selected at once
    Horizontal = 1 << 4,  // scroll bar: horizontal (vertical without it)
    Editable = 1 << 5,    // combo box: accepts typed text (a drop-down list without it)
    WordWrap = 1 << 6,    // label: the caption wraps at the label's width
    Stretch = 1 << 7,     // image: the picture is stretched to the control
};
constexpr Style operator|(Style a, Style b) { return Style(unsigned(a) | unsigned(b)); }
constexpr bool operator&(Style a, Style b) { return (unsigned(a) & unsigned(b)) != 0; }

// A font by name, size in points, weight and style; a family the machine lacks
// falls back to a similar sans-serif. No family and no size: the container's
// font, with the weight and style given.
struct FontSpec {
    QString family{};
    double size = 0;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// The flags of a row; every field left out keeps the default written here.
struct ControlOptions {
    bool enabled = true;
    bool visible = true;
    bool tabStop = true;
    int maxLength = 0;                  // text boxes, editable combos: 0 = no limit
    FontSpec font{};
    std::optional<unsigned> foreColor{};  // &H00BBGGRR; a line's colour
    std::optional<unsigned> backColor{};  // also a line's colour when it has no foreColor
    // Labels and text boxes: the text's alignment. Option buttons and check
    // boxes: Qt::AlignRight puts the caption at the left and the button at the
    // right end. Toolbar: Qt::AlignTop keeps it across the top of the window.
    std::optional<Qt::Alignment> alignment{};
    Style style = Style::Standard;
    QString picture{};                  // command button, image: a picture file or resource
    QString downPicture{};              // command button: shown while it is pressed
    QString toolTip{};
    QString dataField{};                // bound controls: the column (the data source is set at load)
};

// Where a built control goes: a member pointer, a member array, or nowhere.
class ControlSlot {
public:
    ControlSlot(Kind kind) : m_kind(kind) {}
    template <class T>
    ControlSlot(T*& member)
        : m_kind(KindOf<T>::value), m_store([&member](Control* c) { member = dynamic_cast<T*>(c); })
    {
    }
    template <class T>
    ControlSlot(ControlArray<T>& array)
        : m_kind(KindOf<T>::value), m_array(true),
          m_store([&array](Control* c) { array.add(c->Index(), dynamic_cast<T*>(c)); })
    {
    }
    Kind kind() const { return m_kind; }
    bool isArray() const { return m_array; }
    void store(Control* c) const
    {
        if (m_store)
            m_store(c);
    }

private:
    Kind m_kind;
    bool m_array = false;
    std::function<void(Control*)> m_store;
};

// CTL(member): the member and its name, the first two columns of a row.
#define CTL(member) member, #member

struct ControlRow {
    ControlSlot control;
    QString name{};
    QString container{};  // "" = the window
    int index = -1;
    QString caption{};
    int left = 0, top = 0, width = 0, height = 0;
    ControlOptions options{};
};

// What the caption column sets, for any control: the caption of labels,
// buttons, options, check boxes and frames, the text of text boxes and
// editable combos (a window's captions in another language, for instance).
// False for a control that has none.
bool SetCaptionOf(Control& c, const QString& text);

// Builds the rows' controls in order. Also usable several times per window
// (one table per area); a container must be built before what it holds.
void BuildControls(Form& form, std::initializer_list<ControlRow> rows);
// One control from one row; returns it.
Control* BuildControl(Form& form, const ControlRow& row);

// A value a place table leaves as it is.
inline constexpr int Keep = -2147483647 - 1;

struct PlaceRow {
    QString name;
    int index = -1;
    int left = Keep, top = Keep, width = Keep, height = Keep;  // a line: x1, y1, x2, y2
};
void PlaceControls(Form& form, std::initializer_list<PlaceRow> rows);
