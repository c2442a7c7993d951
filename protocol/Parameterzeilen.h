#pragma once
// The sheet's parameter rows in one table: for each parameter frame (rows 1 to
// 11 of the parameter matrix) its controls, the handlers their events run, the
// survey row's columns of its cells, the scale of its level texts and its side
// of the layout. The layout, the load's texts, the activation, the options,
// "keine Angaben", the event wiring and the survey row's coded columns all
// read it: a parameter changes here, besides its controls' rows and captions
// and the handlers that carry its name.
//
// Cells: the level options write cell 1 (plant growth: its three groups cells
// 1 to 3), the origin cell 2, the kind of discolouration cell 3.
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

class frmProtokollblatt;
class Frame;
class CheckBox;
class OptionButton;
class Label;
class Line;
class TextBox;
class MultiLineTextBox;
template <class T>
class ControlArray;

struct Parameterzeile {
    using F = frmProtokollblatt;
    using Klick = void (F::*)(int);
    using BoxKlick = void (F::*)();

    // An option array, the borderless frame it stands in, its handler and the
    // survey row's column of the cell it writes.
    struct Optionen {
        Frame* F::*rahmen = nullptr;
        ControlArray<OptionButton> F::*optionen = nullptr;
        Klick klick = nullptr;
        int spalte = 0;
        explicit operator bool() const { return optionen != nullptr; }
    };
    // The origin: three options, or (solid waste) two boxes that may both be ticked.
    struct Herkunft {
        Frame* F::*rahmen = nullptr;
        ControlArray<OptionButton> F::*optionen = nullptr;
        ControlArray<CheckBox> F::*boxen = nullptr;
        Klick klick = nullptr;
        int spalte = 0;
        explicit operator bool() const { return rahmen != nullptr; }
    };
    // The remark frame. Its boxes are named "chk" + stamm + "Bem_" + code and
    // bound to the column spaltenstamm + code; the "Andere" box's free text
    // (freitext) to spaltenstamm + "Bem". The grid's two columns list the codes
    // top down, in the order of the survey row's columns; the free text
    // follows in column 2. Plant growth has a remark text instead of boxes.
    struct Bemerkungen {
        Frame* F::*rahmen = nullptr;
        MultiLineTextBox* F::*text = nullptr;
        const char* stamm = nullptr;
        const char* spaltenstamm = nullptr;
        int ersteZeile = 0;  // column 1 starts this many grid rows lower
        std::array<const char*, 5> spalte1{}, spalte2{};
        const char* freitext = nullptr;
        BoxKlick andereKlick = nullptr;  // the "An" box's handler

        QString Box(const char* code) const;
        // Each box and the free text by name, with the column it is bound to.
        QList<std::pair<QString, QString>> Bindungen() const;
    };
    // A free text beside the options, with its label (the colour of discolouration).
    struct Farbe {
        TextBox* F::*text = nullptr;
        Label* F::*label = nullptr;
        int spalte = 0;
        explicit operator bool() const { return text != nullptr; }
    };
    // The lutRange scale (RangeIndex) of the level texts in German and in French.
    struct Skala {
        int deutsch = 0, franzoesisch = 0;
    };
    enum class Seite { Links, Rechts };  // the layout's two columns of frames, each top down in table order

    int zeile = 0;
    Frame* F::*rahmen = nullptr;
    Seite seite = Seite::Links;
    CheckBox* F::*keineAngaben = nullptr;  // rows 1 to 10
    BoxKlick keineAngabenKlick = nullptr;
    std::array<Optionen, 3> stufen{};  // the level options; plant growth one array per group
    Skala skala{};
    // Where the scale's texts go besides the level options: plant growth's
    // column heads, or the current's one label with a text per line.
    std::array<Label* F::*, 3> koepfe{};
    Label* F::*stufenText = nullptr;
    Herkunft herkunft{};
    Optionen art{};
    Farbe farbe{};
    std::array<Line* F::*, 2> linien{};  // separator lines: vertical between level and origin, plant growth's between its groups
    Bemerkungen bemerkungen{};

    // The level arrays the row has, cell 1 first.
    std::span<const Optionen> Stufen() const;
};

// Rows 1 to 11 in matrix order.
std::span<const Parameterzeile> Parameterzeilen();
// The row of the matrix row `zeile`; one without a parameter frame (weather, or
// outside the matrix) is a subscript-range error.
const Parameterzeile& ParameterVon(int zeile);
