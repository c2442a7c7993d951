// The sheet's controls as designed: names, kinds, containers, array indices,
// German captions, text lengths, initial states, colours and fonts. Places
// that no handler changes are written in the rows; the others are 0 here and
// are set by the load's layout (frmProtokollblatt_layout.cpp).
#include "protocol/Bilder.h"
#include "protocol/frmProtokollblatt.h"
#include "protocol/Parameterzeilen.h"
#include "toolkit/Builder.h"
#include "toolkit/Twips.h"

namespace {

using F = frmProtokollblatt;

// Options the rows share.
const ControlOptions Randlos{.style = Style::Borderless};                  // borderless frame
// For what can be used from the start: the "keine Angaben" boxes and the level options with a
// caption. Here Links is a set of control options; the enumerator Parameterzeile::Seite::Links,
// which the parameter table uses for the side of the layout, is something else.
const ControlOptions Links{.alignment = Qt::AlignRight};                   // caption left, button at the right end
// The origin option arrays, the two kinds of discolouration and the remark boxes start with this.
// Iron sulphide's remark boxes are the exception and use Links.
const ControlOptions AusLinks{.enabled = false, .alignment = Qt::AlignRight};
// For remark frames and the colour label, whose captions keep their default alignment. Iron
// sulphide's remark frame doesn't use it, to match its boxes.
const ControlOptions Aus{.enabled = false};
// The eight remark texts share this, so a change of the length limit reaches them all. The colour
// text of discolouration has the same limit and border but spells out its own options, because it
// starts visible and disabled instead of hidden.
const ControlOptions Freitext{.visible = false, .maxLength = 50, .style = Style::Borderless};  // "Andere" text
// Centres the three column heads of plant growth over the option buttons below. "mittel" runs from
// 2400 with width 975, so its middle is 2887.5; the second option stands at 120 + 2640 with width
// 255, which has the same middle. Move the heads and the options together.
const ControlOptions Mitte{.alignment = Qt::AlignHCenter};

// Colours (&H00BBGGRR).
constexpr unsigned Teal = 0xA8A800;
// Reads the same in either byte order, unlike the other fixed colours here.
constexpr unsigned Weiss = 0xFFFFFF;
// Blue comes first and red last: blue FF, green FF, red C0, which is white with a little red taken
// out. Read as RRGGBB it would be a pale yellow.
constexpr unsigned Blasscyan = 0xFFFFC0;
// Blue 80, green FF, red FF. Copying this value into code that expects RRGGBB would turn the
// yellow into a light cyan.
constexpr unsigned Blassgelb = 0x80FFFF;
// The set top bit marks the value as a Windows system colour, and the low byte is its index, here
// 15; it isn't a blue, green and red triple. These constants are unsigned because the top bit
// doesn't fit a signed 32-bit int.
constexpr unsigned Knopfflaeche = 0x8000000F;  // system colour: button face
// Index 10 with the system colour bit set.
constexpr unsigned Trennlinie = 0x8000000A;  // system colour: active border
// Index 0, so only the marker bit is left. Dropping that bit would turn the value into plain
// black.
constexpr unsigned Randlinie = 0x80000000;   // system colour: scroll bar

} // namespace

// Builds the sheet in its designed state, without any survey data; the texts in the user's
// language, the lists and the bindings belong to the load, and the stored values to the
// activation. The order of the steps matters, because each one uses what the earlier ones created.
frmProtokollblatt::frmProtokollblatt() : SingleForm<frmProtokollblatt>("frmProtokollblatt")
{
    // Must come first: the control members of the class have no initialiser, and everything below
    // goes through them.
    SteuerelementeAnlegen();
    // Runs over the controls that exist at this moment, so a control created after this call would
    // miss the common font and the label alignment.
    AussehenSetzen();
    // Fills the toolbar as well as the image controls. The toolbar has no buttons before this
    // call.
    BilderSetzen();
    // Change and Scroll lead to the same handler, so the position of the area is worked out in one
    // place, whether the value changes in a step or during a drag.
    vsbErhebung->Change = [this] { vsbErhebung_Change(); };
    vsbErhebung->Scroll = [this] { vsbErhebung_Change(); };  // the area follows the thumb while it is dragged
    // The index passed on stands for a button's place in the toolbar, so its meaning depends on
    // the order in which BilderSetzen adds the buttons.
    Toolbar1->ButtonClick = [this](int index) { Toolbar1_ButtonClick(index); };
    // Connects the entry controls last. Until then no change made by the steps above can run an
    // entry handler and write to the parameter matrix.
    EingabenVerbinden();
}

// Each row gives a control's container by name, and in these lists the container stands above what
// it holds; keep that order when adding rows. Index -1 marks a single control, 1 and up the
// elements of a control array. Places are in twips, 15 to a pixel at 96 dpi, and count from the
// container's corner. In the row of a Line the last two numbers are its end point, not a size:
// linPb1 runs from 120, 1575 to 4320, 1575 and is horizontal. Empty option captions are filled
// during the load.
void frmProtokollblatt::SteuerelementeAnlegen()
{
    // Toolbar and header.
    BuildControls(*this, {
        // control                         container          index caption                   left   top width height options
        {CTL(Toolbar1),                    "",                 -1, "",                          0,    0,    0,  420, {.backColor = Knopfflaeche, .alignment = Qt::AlignTop}},
        {CTL(fraHeader),                   "",                 -1, "",                        100,    0,    0, 2130, Randlos},
        {CTL(lblObererRand),               "fraHeader",        -1, "",                          0,    0,    0,  195},
        {CTL(lblTitleKadri),               "fraHeader",        -1, "Kadrimethode",            120,  405, 4215,  495},
        {CTL(lblTitleProtokollblatt),      "fraHeader",        -1, "Protokollblatt Valdrum",  4440,  450, 3855,  375},
        {CTL(imgFendaLogo),                "fraHeader",        -1, "",                          0,  240,  315,  555, {.style = Style::Stretch}},
        {CTL(imgOSTRALogo),                "fraHeader",        -1, "",                          0,  270,  675,  540, {.style = Style::Stretch}},
        {CTL(imgLumoLogo),                 "fraHeader",        -1, "",                          0,  195,  495,  615, {.style = Style::Stretch}},
        {CTL(fraHeaderGreen),              "fraHeader",        -1, "",                          0, 1035,    0, 1185, Randlos},
        {CTL(lblTitleGewName),             "fraHeaderGreen",   -1, "Gewässer:",                 0,   90,    0,  300},
        {CTL(lblGewName),                  "fraHeaderGreen",   -1, "",                          0,   90,    0,  300},
        {CTL(lblTitleBearbeiter),          "fraHeaderGreen",   -1, "Bearbeiter/in:",            0,   90,    0,  300},
        {CTL(lblBearbeiter),               "fraHeaderGreen",   -1, "",                          0,   90,    0,  300},
        {CTL(lblTitleUntersuchungsstelle), "fraHeaderGreen",   -1, "Untersuchungsstelle:",      0,  405,    0,  255},
        {CTL(lblUsName),                   "fraHeaderGreen",   -1, "",                          0,  405,    0,  255},
        {CTL(lblDatumTitle),               "fraHeaderGreen",   -1, "Datum:",                    0,  405,    0,  300},
        {CTL(lblDatum),                    "fraHeaderGreen",   -1, "",                          0,  405,    0,  300},
        {CTL(lblXKoordTitle),              "fraHeaderGreen",   -1, "X:",                        0,  750,  255,  255},
        {CTL(lblXKoord),                   "fraHeaderGreen",   -1, "",                        300,  750,  615,  255},
        {CTL(lblYKoordTitle),              "fraHeaderGreen",   -1, "Y:",                     1200,  750,  255,  255},
        {CTL(lblYKoord),                   "fraHeaderGreen",   -1, "",                       1500,  750,  615,  255},
        {CTL(lblTitleKanton),              "fraHeaderGreen",   -1, "Kanton:",                   0,  720,    0,  300},
        {CTL(lblKanton),                   "fraHeaderGreen",   -1, "",                          0,  720,    0,  300},
        {CTL(cmdLock),                     "fraHeaderGreen",   -1, "",                          0,  270,  615,  600, {.style = Style::Graphical}},
    });

    // Survey header: weather and general remark.
    BuildControls(*this, {
        // control                   container            index caption        left   top  width height options
        {CTL(fraErhebungHeader),     "",                   -1, "",             100,    0,     0, 1725, Randlos},
        {CTL(lblWitterungTitle),     "fraErhebungHeader",  -1, "Witterung",     240,  405,  1095,  600},
        {CTL(cboWitterung),          "fraErhebungHeader",  -1, "",            1440,  360,  2295,  360},
        {CTL(lblBemTitle),           "fraErhebungHeader",  -1, "Bemerkungen",  3960,  405,  1455,  255},
        {CTL(lblBemExpl),            "fraErhebungHeader",  -1, "(z.B. Wasser- führung, Rest-  wasserstrecke, Schwall-sunk, ...)",
                                                                               3960,  675,  1335,  870, {.style = Style::WordWrap}},
        {CTL(txtBem),                "fraErhebungHeader",  -1, "",            5400,  360,     0, 1140, {.maxLength = 255}},
        {CTL(Line10),                "fraErhebungHeader",  -1, "",               0, 1710, 50000, 1710},
    });

    // Parameter area: the frame that scrolls, its scroll bars, and the parameter
    // frames of the matrix rows 1 to 11 inside it.
    BuildControls(*this, {
        // control                   container            index caption                      left   top width height options
        {CTL(fraErhebung),           "",                   -1, "",                            100,    0,    0,    0, Randlos},

        // row 1: plant growth
        {CTL(fraPflBew),             "fraErhebung",        -1, "Pflanzenbewuchs",               0,  360,    0,    0},
        {CTL(chkPbNoEntries),        "fraPflBew",          -1, "keine Angaben",                 0,    0,    0,  240, Links},
        {CTL(lblPbKein),             "fraPflBew",          -1, "kein",                       1320,  675,  975,  510, Mitte},
        {CTL(lblPbMittel),           "fraPflBew",          -1, "mittel",                     2400,  675,  975,  510, Mitte},
        {CTL(lblPbViel),             "fraPflBew",          -1, "viel",                       3510,  675,  855,  510, Mitte},
        {CTL(fraPbAlgen),            "fraPflBew",          -1, "",                            120, 1215, 4095,  240, Randlos},
        {CTL(optPbAlgen),            "fraPbAlgen",          1, "Algen",                         0,    0, 1750,  255, Links},
        {CTL(optPbAlgen),            "fraPbAlgen",          2, "",                           2640,    0,  255,  255},
        {CTL(optPbAlgen),            "fraPbAlgen",          3, "",                           3720,    0,  255,  255},
        {CTL(linPb1),                "fraPflBew",          -1, "",                            120, 1575, 4320, 1575},
        {CTL(fraPbMoose),            "fraPflBew",          -1, "",                            120, 1665, 4215,  240, Randlos},
        {CTL(optPbMoose),            "fraPbMoose",          1, "Moose",                         0,    0, 1750,  255, Links},
        {CTL(optPbMoose),            "fraPbMoose",          2, "",                           2640,    0,  255,  255},
        {CTL(optPbMoose),            "fraPbMoose",          3, "",                           3720,    0,  255,  255},
        {CTL(linPb2),                "fraPflBew",          -1, "",                            120, 1935, 4320, 1935},
        {CTL(fraPbMakrophyten),      "fraPflBew",          -1, "",                            120, 2025, 4095,  240, Randlos},
        {CTL(optPbMakroph),          "fraPbMakrophyten",    1, "Makrophyten",                   0,    0, 1750,  255, Links},
        {CTL(optPbMakroph),          "fraPbMakrophyten",    2, "",                           2640,    0,  255,  255},
        {CTL(optPbMakroph),          "fraPbMakrophyten",    3, "",                           3720,    0,  255,  255},
        {CTL(fraPbBem),              "fraPflBew",          -1, "Bemerkungen",                 120, 2385, 4215, 1425, Aus},
        {CTL(txtPbBem),              "fraPbBem",           -1, "",                            120,  315, 3975, 1005,
            {.enabled = false, .maxLength = 120,
             .toolTip = "Linke Maustaste: Bemerkung aus Liste wählen / rechte Maustaste: Textfeld bearbeiten"}},
        {CTL(cboPbBem),              "fraPbBem",           -1, "",                            120,  315, 3975,  360,
            {.enabled = false, .visible = false, .style = Style::Editable}},

        // row 2: heterotrophic growth
        {CTL(fraHetBew),             "fraErhebung",        -1, "Heterotropher Bewuchs (*)",     0,    0,    0,    0},
        {CTL(chkHetBewNoEntries),    "fraHetBew",          -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraHBRangeOpt),         "fraHetBew",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optHetBewRange),        "fraHBRangeOpt",       1, "",                              0,    0,    0,    0, Links},
        {CTL(optHetBewRange),        "fraHBRangeOpt",       2, "",                              0,    0,    0,    0, Links},
        {CTL(optHetBewRange),        "fraHBRangeOpt",       3, "",                              0,    0,    0,    0, Links},
        {CTL(fraHbOriginOpt),        "fraHetBew",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optHetBewOrigin),       "fraHbOriginOpt",      1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optHetBewOrigin),       "fraHbOriginOpt",      2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optHetBewOrigin),       "fraHbOriginOpt",      3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linHetBew1),            "fraHetBew",          -1, "",                              0,    0,    0,    0},
        {CTL(fraHetBewBem),          "fraHetBew",          -1, "Bemerkungen",                 120,    0, 4215, 1250, Aus},
        {CTL(chkHetBewBem_sL),       "fraHetBewBem",       -1, "starker Laubfall",              0,    0,    0,  255, AusLinks},
        {CTL(chkHetBewBem_Ab),       "fraHetBewBem",       -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkHetBewBem_Gu),       "fraHetBewBem",       -1, "Gülle",                         0,    0,    0,  255, AusLinks},
        {CTL(chkHetBewBem_Dr),       "fraHetBewBem",       -1, "Drainage",                      0,    0,    0,  255, AusLinks},
        {CTL(chkHetBewBem_An),       "fraHetBewBem",       -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtHbBem),              "fraHetBewBem",       -1, "",                              0,    0,    0,  240, Freitext},

        // row 3: iron sulphide (its remarks can be ticked before a level is chosen)
        {CTL(fraEisensulfid),        "fraErhebung",        -1, "Eisensulfid (*)",               0,    0,    0,    0},
        {CTL(chkEsNoEntries),        "fraEisensulfid",     -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraEsRangeOpt),         "fraEisensulfid",     -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optEsRange),            "fraEsRangeOpt",       1, "",                              0,    0,    0,    0, Links},
        {CTL(optEsRange),            "fraEsRangeOpt",       2, "",                              0,    0,    0,    0, Links},
        {CTL(optEsRange),            "fraEsRangeOpt",       3, "",                              0,    0,    0,    0, Links},
        {CTL(fraEsOriginOpt),        "fraEisensulfid",     -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optEsOrigin),           "fraEsOriginOpt",      1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optEsOrigin),           "fraEsOriginOpt",      2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optEsOrigin),           "fraEsOriginOpt",      3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linEs1),                "fraEisensulfid",     -1, "",                              0,    0,    0,    0},
        {CTL(fraEsBem),              "fraEisensulfid",     -1, "Bemerkungen",                 120,    0, 4215, 1250},
        {CTL(chkEsBem_sL),           "fraEsBem",           -1, "starker Laubfall",              0,    0,    0,  255, Links},
        {CTL(chkEsBem_Ab),           "fraEsBem",           -1, "Abwassereinleitung",            0,    0,    0,  255, Links},
        {CTL(chkEsBem_Gu),           "fraEsBem",           -1, "Gülle",                         0,    0,    0,  255, Links},
        {CTL(chkEsBem_Dr),           "fraEsBem",           -1, "Drainage",                      0,    0,    0,  255, Links},
        {CTL(chkEsBem_An),           "fraEsBem",           -1, "Andere",                        0,    0,    0,  255, Links},
        {CTL(txtEsBem),              "fraEsBem",           -1, "",                              0,    0,    0,  240, Freitext},

        // row 4: sludge
        {CTL(fraSchlamm),            "fraErhebung",        -1, "Schlamm",                       0,    0,    0,    0},
        {CTL(chkSchlammNoEntries),   "fraSchlamm",         -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraSchlammRangeOpt),    "fraSchlamm",         -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optSchlammRange),       "fraSchlammRangeOpt",  1, "",                              0,    0,    0,    0, Links},
        {CTL(optSchlammRange),       "fraSchlammRangeOpt",  2, "",                              0,    0,    0,    0, Links},
        {CTL(optSchlammRange),       "fraSchlammRangeOpt",  3, "",                              0,    0,    0,    0, Links},
        {CTL(fraSchlammOriginOpt),   "fraSchlamm",         -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optSchlammOrigin),      "fraSchlammOriginOpt", 1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optSchlammOrigin),      "fraSchlammOriginOpt", 2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optSchlammOrigin),      "fraSchlammOriginOpt", 3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linSchlamm1),           "fraSchlamm",         -1, "",                              0,    0,    0,    0},
        {CTL(fraSchlammBem),         "fraSchlamm",         -1, "Bemerkungen",                 120,    0, 4215, 1250, Aus},
        {CTL(chkSchlammBem_sL),      "fraSchlammBem",      -1, "starker Laubfall",              0,    0,    0,  255, AusLinks},
        {CTL(chkSchlammBem_Ab),      "fraSchlammBem",      -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkSchlammBem_Gu),      "fraSchlammBem",      -1, "Gülle",                         0,    0,    0,  255, AusLinks},
        {CTL(chkSchlammBem_Dr),      "fraSchlammBem",      -1, "Drainage",                      0,    0,    0,  255, AusLinks},
        {CTL(chkSchlammBem_An),      "fraSchlammBem",      -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtSchlammBem),         "fraSchlammBem",      -1, "",                              0,    0,    0,  240, Freitext},

        // row 5: foam
        {CTL(fraSchaum),             "fraErhebung",        -1, "Schaum",                        0,    0,    0,    0},
        {CTL(chkSchaumNoEntries),    "fraSchaum",          -1, "keine Angabe",                  0,    0,    0,  285, Links},
        {CTL(fraSchaumRange),        "fraSchaum",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optSchaumRange),        "fraSchaumRange",      1, "",                              0,    0,    0,    0, Links},
        {CTL(optSchaumRange),        "fraSchaumRange",      2, "",                              0,    0,    0,    0, Links},
        {CTL(optSchaumRange),        "fraSchaumRange",      3, "",                              0,    0,    0,    0, Links},
        {CTL(fraSchaumOrigin),       "fraSchaum",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optSchaumOrigin),       "fraSchaumOrigin",     1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optSchaumOrigin),       "fraSchaumOrigin",     2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optSchaumOrigin),       "fraSchaumOrigin",     3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linSchaum1),            "fraSchaum",          -1, "",                              0,    0,    0,    0},
        {CTL(fraSchaumBem),          "fraSchaum",          -1, "Bemerkungen",                 120,    0, 4215, 1850, Aus},
        {CTL(chkSchaumBem_sL),       "fraSchaumBem",       -1, "starker Laubfall",              0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Ab),       "fraSchaumBem",       -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Gu),       "fraSchaumBem",       -1, "Gülle",                         0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Dr),       "fraSchaumBem",       -1, "Drainage",                      0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Mo),       "fraSchaumBem",       -1, "Moorausfluss",                  0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Se),       "fraSchaumBem",       -1, "Seeausfluss",                   0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_Ra),       "fraSchaumBem",       -1, "Ranunculus",                    0,    0,    0,  255, AusLinks},
        {CTL(chkSchaumBem_An),       "fraSchaumBem",       -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtSchaumBem),          "fraSchaumBem",       -1, "",                              0,    0,    0,  240, Freitext},

        // row 6: turbidity
        {CTL(fraTruebung),           "fraErhebung",        -1, "Trübung",                       0,  405,    0,    0},
        {CTL(chkTrNoEntries),        "fraTruebung",        -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraTrRange),            "fraTruebung",        -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optTrRange),            "fraTrRange",          1, "",                              0,    0,    0,    0, Links},
        {CTL(optTrRange),            "fraTrRange",          2, "",                              0,    0,    0,    0, Links},
        {CTL(optTrRange),            "fraTrRange",          3, "",                              0,    0,    0,    0, Links},
        {CTL(fraTrOriginOpt),        "fraTruebung",        -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optTrOrigin),           "fraTrOriginOpt",      1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optTrOrigin),           "fraTrOriginOpt",      2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optTrOrigin),           "fraTrOriginOpt",      3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linTr1),                "fraTruebung",        -1, "",                              0,    0,    0,    0},
        {CTL(fraTrBem),              "fraTruebung",        -1, "Bemerkungen",                 120,    0, 4215, 1850, Aus},
        {CTL(chkTrBem_Ab),           "fraTrBem",           -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Ba),           "fraTrBem",           -1, "Baustelle",                     0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Kw),           "fraTrBem",           -1, "Wasserkraftwerk",               0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Uf),           "fraTrBem",           -1, "Uferrutschung",                 0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Mo),           "fraTrBem",           -1, "Moorausfluss",                  0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Se),           "fraTrBem",           -1, "Seeausfluss",                   0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Gl),           "fraTrBem",           -1, "Gletscher",                     0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_Bb),           "fraTrBem",           -1, "Bergbach",                      0,    0,    0,  255, AusLinks},
        {CTL(chkTrBem_An),           "fraTrBem",           -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtTrBem),              "fraTrBem",           -1, "",                              0,    0,    0,  240, Freitext},

        // row 7: discolouration, with its kind inside the remark frame and its colour below it
        {CTL(fraVerfaerb),           "fraErhebung",        -1, "Verfärbung",                    0,    0,    0,    0},
        {CTL(chkVfNoEntries),        "fraVerfaerb",        -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraVfRange),            "fraVerfaerb",        -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optVfRange),            "fraVfRange",          1, "",                              0,    0,    0,    0, Links},
        {CTL(optVfRange),            "fraVfRange",          2, "",                              0,    0,    0,    0, Links},
        {CTL(optVfRange),            "fraVfRange",          3, "",                              0,    0,    0,    0, Links},
        {CTL(fraVfOrigin),           "fraVerfaerb",        -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optVfOrigin),           "fraVfOrigin",         1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optVfOrigin),           "fraVfOrigin",         2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optVfOrigin),           "fraVfOrigin",         3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linVf1),                "fraVerfaerb",        -1, "",                              0,    0,    0,    0},
        {CTL(fraVfBem),              "fraVerfaerb",        -1, "Bemerkungen",                 120,    0, 4215, 1550, Aus},
        {CTL(fraVfArtOpt),           "fraVfBem",           -1, "",                            120,  300, 2295,  500, Randlos},
        {CTL(optVfArt),              "fraVfArtOpt",         1, "gelöst",                        0,    0, 2055,  250, AusLinks},
        {CTL(optVfArt),              "fraVfArtOpt",         2, "partikulär",                    0,  250, 2055,  255, AusLinks},
        {CTL(chkVfBem_Ab),           "fraVfBem",           -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkVfBem_Ba),           "fraVfBem",           -1, "Baustelle",                     0,    0,    0,  255, AusLinks},
        {CTL(chkVfBem_Se),           "fraVfBem",           -1, "Seeausfluss",                   0,    0,    0,  255, AusLinks},
        {CTL(chkVfBem_Mo),           "fraVfBem",           -1, "Moorausfluss",                  0,    0,    0,  255, AusLinks},
        {CTL(chkVfBem_An),           "fraVfBem",           -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtVfBem),              "fraVfBem",           -1, "",                              0,    0,    0,  240, Freitext},
        {CTL(lblVfBem_Farbe),        "fraVerfaerb",        -1, "Farbe:",                      120,    0,  855,  255, Aus},
        {CTL(txtVfBemFarbe),         "fraVerfaerb",        -1, "",                            960,    0, 3375,  285,
            {.enabled = false, .maxLength = 50, .style = Style::Borderless}},

        // row 8: odour
        {CTL(fraGeruch),             "fraErhebung",        -1, "Geruch",                        0,    0,    0,    0},
        {CTL(chkGeruchNoEntries),    "fraGeruch",          -1, "keine Angaben",                 0,    0,    0,  285, Links},
        {CTL(fraGeruchRangeOpt),     "fraGeruch",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optGeruchRange),        "fraGeruchRangeOpt",   1, "",                              0,    0,    0,    0, Links},
        {CTL(optGeruchRange),        "fraGeruchRangeOpt",   2, "",                              0,    0,    0,    0, Links},
        {CTL(optGeruchRange),        "fraGeruchRangeOpt",   3, "",                              0,    0,    0,    0, Links},
        {CTL(fraGeruchOriginOpt),    "fraGeruch",          -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optGeruchOrigin),       "fraGeruchOriginOpt",  1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optGeruchOrigin),       "fraGeruchOriginOpt",  2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optGeruchOrigin),       "fraGeruchOriginOpt",  3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linGeruch1),            "fraGeruch",          -1, "",                              0,    0,    0,    0},
        {CTL(fraGeruchBem),          "fraGeruch",          -1, "Bemerkungen",                 120,    0, 4215, 1250, Aus},
        {CTL(chkGeruchBem_Ab),       "fraGeruchBem",       -1, "Abwassereinleitung",            0,    0,    0,  255, AusLinks},
        {CTL(chkGeruchBem_Wm),       "fraGeruchBem",       -1, "Waschmittel",                   0,    0,    0,  255, AusLinks},
        {CTL(chkGeruchBem_Gu),       "fraGeruchBem",       -1, "Gülle",                         0,    0,    0,  255, AusLinks},
        {CTL(chkGeruchBem_Fa),       "fraGeruchBem",       -1, "Faulig",                        0,    0,    0,  255, AusLinks},
        {CTL(chkGeruchBem_An),       "fraGeruchBem",       -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtGeruchBem),          "fraGeruchBem",       -1, "",                              0,    0,    0,  240, Freitext},

        // row 9: clogging, without remarks
        {CTL(fraKolmation),          "fraErhebung",        -1, "Kolmation",                     0,    0,    0,    0},
        {CTL(chkKolmNoEntries),      "fraKolmation",       -1, "keine Angaben",                 0,    0,    0,  330, Links},
        {CTL(fraKolRangeOpt),        "fraKolmation",       -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optKolmRange),          "fraKolRangeOpt",      1, "",                              0,    0,    0,    0, Links},
        {CTL(optKolmRange),          "fraKolRangeOpt",      2, "",                              0,    0,    0,    0, Links},
        {CTL(optKolmRange),          "fraKolRangeOpt",      3, "",                              0,    0,    0,    0, Links},
        {CTL(fraKolOriginOpt),       "fraKolmation",       -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optKolmOrigin),         "fraKolOriginOpt",     1, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optKolmOrigin),         "fraKolOriginOpt",     2, "",                              0,    0,    0,    0, AusLinks},
        {CTL(optKolmOrigin),         "fraKolOriginOpt",     3, "",                              0,    0,    0,    0, AusLinks},
        {CTL(linKolm1),              "fraKolmation",       -1, "",                              0,    0,    0,    0},

        // row 10: solid waste, with two origin boxes that may both be ticked
        {CTL(fraFeststoffe),         "fraErhebung",        -1, "Feststoffe",                    0,    0,    0,    0},
        {CTL(chkFsNoEntries),        "fraFeststoffe",      -1, "keine Angaben",                 0,    0,    0,  240, Links},
        {CTL(fraFsRangeOpt),         "fraFeststoffe",      -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(optFsRange),            "fraFsRangeOpt",       1, "",                              0,    0,    0,    0, Links},
        {CTL(optFsRange),            "fraFsRangeOpt",       2, "",                              0,    0,    0,    0, Links},
        {CTL(optFsRange),            "fraFsRangeOpt",       3, "",                              0,    0,    0,    0, Links},
        {CTL(fraFsOriginOpt),        "fraFeststoffe",      -1, "",                              0,    0,    0,    0, Randlos},
        {CTL(chkFsOrigin),           "fraFsOriginOpt",      1, "",                              0,    0,    0,    0, Links},
        {CTL(chkFsOrigin),           "fraFsOriginOpt",      2, "",                              0,    0,    0,    0, Links},
        {CTL(linFs1),                "fraFeststoffe",      -1, "",                              0,    0,    0,    0},
        {CTL(fraFsBem),              "fraFeststoffe",      -1, "Bemerkungen",                 120,    0, 4215, 1250, Aus},
        {CTL(chkFsBem_Ve),           "fraFsBem",           -1, "Verpackungen",                  0,    0,    0,  255, AusLinks},
        {CTL(chkFsBem_Ke),           "fraFsBem",           -1, "Kehrichtsäcke",                 0,    0,    0,  255, AusLinks},
        {CTL(chkFsBem_Hy),           "fraFsBem",           -1, "Hygieneartikel",                0,    0,    0,  255, AusLinks},
        {CTL(chkFsBem_Wc),           "fraFsBem",           -1, "WC-Papier",                     0,    0,    0,  255, AusLinks},
        {CTL(chkFsBem_An),           "fraFsBem",           -1, "Andere",                        0,    0,    0,  255, AusLinks},
        {CTL(txtFsBem),              "fraFsBem",           -1, "",                              0,    0,    0,  240, Freitext},

        // row 11: current; its three level texts stand in one label beside bare options
        {CTL(fraStroemung),          "fraErhebung",        -1, "Strömung (Zusatz zu *)",        0,    0,    0,    0},
        {CTL(lblStroemungOpt),       "fraStroemung",       -1, "",                            120,  345, 1935,  795},
        {CTL(fraStroemungRangeOpt),  "fraStroemung",       -1, "",                           2040,  350,  255,  735, Randlos},
        {CTL(optStroemungRange),     "fraStroemungRangeOpt", 1, "",                             0,    0,  255,  255},
        {CTL(optStroemungRange),     "fraStroemungRangeOpt", 2, "",                             0,  270,  255,  255},
        {CTL(optStroemungRange),     "fraStroemungRangeOpt", 3, "",                             0,  500,  255,  255},

        {CTL(vsbErhebung),           "",                   -1, "",                              0,    0,  220,    0},
        {CTL(hsbErhebung),           "",                   -1, "",                            100,    0,    0,  220,
            {.visible = false, .style = Style::Horizontal}},
    });

    // The parameter area scrolls beneath the header and the survey header.
    fraErhebung->ZOrder(1);
}

// Fonts and colours as designed. Every control gets its own font: a frame's
// font is not that of the controls inside it.
void frmProtokollblatt::AussehenSetzen()
{
    // The odd point sizes are whole pixels at 96 dpi: 9.75 points are 13 pixels, and likewise 8.25
    // are 11, 11.25 are 15 and 15.75 are 21.
    SetFormFont("Arial", 9.75);
    // This pass has to stay ahead of the special fonts below. Run after them, it would set the
    // frame captions and titles back to the common size.
    for (Control* c : Controls()) {
        // Sets the font on the control itself, so a later change to its frame's font doesn't carry
        // over to it.
        c->SetFont("Arial", 9.75);
        // Captions start at the top of a label and wrap at its width.
        if (auto* l = dynamic_cast<Label*>(c)) {
            // The mask keeps the horizontal part that the control rows chose and drops the
            // vertical part before AlignTop is added. The centred heads of plant growth thus
            // become AlignHCenter with AlignTop. Without the mask, a label's default AlignVCenter
            // would stay set beside AlignTop, and the two contradict each other.
            l->setAlignment((l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
            // Needed for captions longer than their label is wide, such as the explanation of the
            // general remark. The blanks after the hyphens in that caption are where its words can
            // break.
            l->setWordWrap(true);
        }
    }

    // Every row of the table has a parameter frame, so this pointer is used without a test. A new
    // row without one would make this line dereference a null member pointer.
    for (const Parameterzeile& p : Parameterzeilen()) {
        (this->*p.rahmen)->SetFont("Arial", 11.25, true);
        // Clogging and the current have no remark frame, so the test skips them. The size equals
        // the common one; only the third argument sets the frame's caption apart from the boxes
        // inside, which keep the font of the pass above.
        if (p.bemerkungen.rahmen)
            (this->*p.bemerkungen.rahmen)->SetFont("Arial", 9.75, true);
    }
    // The list type is written out because the entries mix Frame and Label pointers; a plain
    // braced list can't deduce a common type from them. The loops over labels alone don't need it.
    for (Control* c : std::initializer_list<Control*>{
             fraErhebung, lblWitterungTitle, lblBemTitle, lblVfBem_Farbe, lblTitleGewName, lblGewName,
             lblTitleBearbeiter, lblBearbeiter, lblTitleUntersuchungsstelle, lblUsName, lblDatumTitle, lblDatum,
             lblTitleKanton, lblKanton})
        c->SetFont("Arial", 9.75, true);
    // The coordinates get smaller type than the rest of the green header. Their value labels are
    // 615 twips wide, 41 pixels at 96 dpi, and at the common size fewer digits would fit on the
    // line.
    for (Label* l : {lblXKoordTitle, lblXKoord, lblYKoordTitle, lblYKoord})
        l->SetFont("Arial", 8.25, true);
    // The explanation has to fit a label of 1335 by 870 twips, about 89 by 58 pixels at 96 dpi. A
    // longer caption or a larger font needs a bigger label, because wrapped lines beyond its
    // height don't show.
    lblBemExpl->SetFont("Arial", 8.25);
    // 16 pixels high at 96 dpi in a label of 25. As labels wrap, a title wider than the label's
    // 3855 twips would continue on a second line for which there is no room.
    lblTitleProtokollblatt->SetFont("Arial", 12, true);
    // The largest font on the sheet, 21 pixels at 96 dpi in a label 33 pixels high. The two titles
    // stand side by side, the second starting at 4440, so a wider first label would soon run into
    // it.
    lblTitleKadri->SetFont("Arial", 15.75, true);

    // Colours the form itself, which shows wherever no control covers it, for example in the strip
    // left of the header and the survey frames, which start at 100 twips.
    SetBackColor(Teal);
    // Only the upper part of the header stays white; the strip along its top and the green frame
    // lie inside this frame and get their own colour below.
    fraHeader->SetBackColor(Weiss);
    // Teal on white, the reverse of the captions in the green frame. The background repeats the
    // colour of fraHeader, so the two must be changed together or the titles stand in visible
    // boxes.
    for (Label* l : {lblTitleKadri, lblTitleProtokollblatt}) {
        l->SetBackColor(Weiss);
        l->SetForeColor(Teal);
    }
    // This frame lies inside the white header, so it needs the colour set on itself; the form's
    // teal doesn't reach it.
    fraHeaderGreen->SetBackColor(Teal);
    // A label without a caption serves as a coloured bar, 195 twips or 13 pixels high at 96 dpi.
    // The background is all there is to see of it.
    lblObererRand->SetBackColor(Teal);
    // Lists each label of the green frame, titles and values alike, so that none shows a box of
    // another colour. A label added to that frame has to be added here too.
    for (Label* l : {lblTitleGewName, lblGewName, lblTitleBearbeiter, lblBearbeiter, lblTitleUntersuchungsstelle,
                     lblUsName, lblDatumTitle, lblDatum, lblXKoordTitle, lblXKoord, lblYKoordTitle, lblYKoord,
                     lblTitleKanton, lblKanton})
        l->SetBackColor(Teal);
    // Only the titles turn white. The values next to them keep the default text colour, which
    // tells the two apart on the same background.
    for (Label* l : {lblTitleGewName, lblTitleBearbeiter, lblTitleUntersuchungsstelle, lblDatumTitle, lblXKoordTitle,
                     lblYKoordTitle, lblTitleKanton})
        l->SetForeColor(Weiss);
    // The survey header and the parameter area: everything inside shows their pale cyan.
    fraErhebungHeader->SetBackColor(Blasscyan);
    // Set separately from the survey header because the two frames stand side by side on the form
    // and neither contains the other. The parameter frames lie inside this one.
    fraErhebung->SetBackColor(Blasscyan);
    // The lock button is the one control in the green frame that isn't teal, so the loop over the
    // labels leaves it out.
    cmdLock->SetBackColor(Blassgelb);
    // A row has room for two lines but may fill one or none: plant growth has both, the current
    // has neither, and the others have one. The test skips the empty slots, since applying a null
    // member pointer is undefined behaviour.
    for (const Parameterzeile& p : Parameterzeilen())
        for (const auto linie : p.linien)
            if (linie)
                (this->*linie)->SetBorderColor(Trennlinie);
    // This line belongs to the survey header, not to a parameter, so the loop over the table
    // doesn't reach it.
    Line10->SetBorderColor(Randlinie);
}

// Logos, padlock and toolbar pictures (drawn in Bilder.cpp). The toolbar's
// buttons 2, 6 and 8 to 12 are separators and spacers without action.
void frmProtokollblatt::BilderSetzen()
{
    // The three image controls were created with Style::Stretch, so the pictures take the size
    // given in the control rows: 21 by 37, 45 by 36 and 33 by 41 pixels at 96 dpi. A picture with
    // other proportions would come out distorted unless its row is changed too.
    imgFendaLogo->SetPicture(Bilder::FendaLogo());
    imgOSTRALogo->SetPicture(Bilder::OstraLogo());
    imgLumoLogo->SetPicture(Bilder::LumoLogo());
    // The open padlock is the normal picture and agrees with mGesperrt, which starts as false.
    cmdLock->SetPicture(Bilder::SchlossOffen());
    // The closed padlock belongs to the button's down state. A survey stored as locked reaches the
    // locked state through cmdLock_Click during the activation, not through a different picture
    // here.
    cmdLock->SetDownPicture(Bilder::SchlossZu());

    // Qt takes this size in pixels, hence the conversion from twips. At 96 dpi the icons are 22
    // pixels high in a toolbar of 28, which leaves 3 above and 3 below.
    Toolbar1->setIconSize(QSize(Twips::toPx(330), Twips::toPx(330)));  // inside its height of 420
    // From here on the order of the calls is the numbering. An entry put in between shifts all
    // later numbers, and with them the index Toolbar1_ButtonClick receives, so add at the end or
    // adjust that handler as well.
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Stammdaten));  // 1
    // Separators count in the numbering, which is why the next button is 3 and not 2.
    Toolbar1->AddSeparator();                                  // 2
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Liste));       // 3
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Word));        // 4
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Excel));       // 5
    Toolbar1->AddSeparator();                                  // 6
    // Stands alone between two separators, apart from the buttons before it.
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Beenden));     // 7
    Toolbar1->AddSeparator();                                  // 8
    // The counter only serves to add three placeholders. Each is 345 twips wide, 23 pixels at 96
    // dpi, so together they make a gap of 69 pixels. Changing their number moves the last two
    // buttons to other indices.
    for (int i = 9; i <= 11; ++i)
        Toolbar1->AddPlaceholder(345);                         // 9 to 11
    Toolbar1->AddSeparator();                                  // 12
    // With the three placeholders and the separators counted, this is 13, although it is only the
    // sixth entry with a picture.
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Hilfe));       // 13
    // The last entry, so further buttons can follow here without changing an existing index.
    Toolbar1->AddButton(Bilder::Symbol(Bilder::Info));        // 14
}
