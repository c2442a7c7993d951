/*
 * Describes the parameter frames as constant data, so that the sheet can treat them in loops
 * instead of one by one. A row holds no control itself: it holds pointers to members of the sheet,
 * and a reader such as ErhebungLaden applies them with this->* to reach the control. Callers
 * either walk all rows through Parameterzeilen or fetch one with ParameterVon. Stufen and
 * Bindungen then reduce a row's partly filled arrays to the entries that are set. Nothing here
 * changes at run time.
 */
#include "protocol/Parameterzeilen.h"
#include "protocol/Erhebungszeile.h"
#include "protocol/frmProtokollblatt.h"

namespace {

using F = frmProtokollblatt;
using O = Parameterzeile::Optionen;
using enum Parameterzeile::Seite;

// A field left out of a row keeps its null or zero default, which readers take as "this parameter
// has none"; they must test it before they apply it to the sheet. Designated initialisers have to
// follow the member order of the struct, or the row doesn't compile. The inner lists without names
// go by position: solid waste's origin has nullptr in the place of the option array because it
// uses the boxes. In .skala the first number is German and the second French, so discolouration
// reads scale 4 in German and 5 in French.
const Parameterzeile Zeilen[] = {
    {.zeile = 1, .rahmen = &F::fraPflBew, .seite = Links,
     .keineAngaben = &F::chkPbNoEntries, .keineAngabenKlick = &F::chkPbNoEntries_Click,
     .stufen = {O{&F::fraPbAlgen, &F::optPbAlgen, &F::optPbAlgen_Click, 7},
                O{&F::fraPbMoose, &F::optPbMoose, &F::optPbMoose_Click, 8},
                O{&F::fraPbMakrophyten, &F::optPbMakroph, &F::optPbMakroph_Click, 9}},
     .skala = {1, 1},
     .koepfe = {&F::lblPbKein, &F::lblPbMittel, &F::lblPbViel},
     .linien = {&F::linPb1, &F::linPb2},
     .bemerkungen = {.rahmen = &F::fraPbBem, .text = &F::txtPbBem}},

    {.zeile = 2, .rahmen = &F::fraHetBew, .seite = Links,
     .keineAngaben = &F::chkHetBewNoEntries, .keineAngabenKlick = &F::chkHetBewNoEntries_Click,
     .stufen = {O{&F::fraHBRangeOpt, &F::optHetBewRange, &F::optHetBewRange_Click, 11}},
     .skala = {2, 2},
     .herkunft = {&F::fraHbOriginOpt, &F::optHetBewOrigin, nullptr, &F::optHetBewOrigin_Click, 12},
     .linien = {&F::linHetBew1},
     .bemerkungen = {.rahmen = &F::fraHetBewBem, .stamm = "HetBew", .spaltenstamm = "HetBew",
                     .spalte1 = {"sL", "Ab", "Gu"}, .spalte2 = {"Dr", "An"},
                     .freitext = "txtHbBem", .andereKlick = &F::chkHetBewBem_An_Click}},

    {.zeile = 3, .rahmen = &F::fraEisensulfid, .seite = Links,
     .keineAngaben = &F::chkEsNoEntries, .keineAngabenKlick = &F::chkEsNoEntries_Click,
     .stufen = {O{&F::fraEsRangeOpt, &F::optEsRange, &F::optEsRange_Click, 19}},
     .skala = {2, 2},
     .herkunft = {&F::fraEsOriginOpt, &F::optEsOrigin, nullptr, &F::optEsOrigin_Click, 20},
     .linien = {&F::linEs1},
     .bemerkungen = {.rahmen = &F::fraEsBem, .stamm = "Es", .spaltenstamm = "Eisensulfid",
                     .spalte1 = {"sL", "Ab", "Gu"}, .spalte2 = {"Dr", "An"},
                     .freitext = "txtEsBem", .andereKlick = &F::chkEsBem_An_Click}},

    {.zeile = 4, .rahmen = &F::fraSchlamm, .seite = Links,
     .keineAngaben = &F::chkSchlammNoEntries, .keineAngabenKlick = &F::chkSchlammNoEntries_Click,
     .stufen = {O{&F::fraSchlammRangeOpt, &F::optSchlammRange, &F::optSchlammRange_Click, 27}},
     .skala = {3, 3},
     .herkunft = {&F::fraSchlammOriginOpt, &F::optSchlammOrigin, nullptr, &F::optSchlammOrigin_Click, 28},
     .linien = {&F::linSchlamm1},
     .bemerkungen = {.rahmen = &F::fraSchlammBem, .stamm = "Schlamm", .spaltenstamm = "Schlamm",
                     .spalte1 = {"sL", "Ab", "Gu"}, .spalte2 = {"Dr", "An"},
                     .freitext = "txtSchlammBem", .andereKlick = &F::chkSchlammBem_An_Click}},

    {.zeile = 5, .rahmen = &F::fraSchaum, .seite = Links,
     .keineAngaben = &F::chkSchaumNoEntries, .keineAngabenKlick = &F::chkSchaumNoEntries_Click,
     .stufen = {O{&F::fraSchaumRange, &F::optSchaumRange, &F::optSchaumRange_Click, 35}},
     .skala = {3, 3},
     .herkunft = {&F::fraSchaumOrigin, &F::optSchaumOrigin, nullptr, &F::optSchaumOrigin_Click, 36},
     .linien = {&F::linSchaum1},
     .bemerkungen = {.rahmen = &F::fraSchaumBem, .stamm = "Schaum", .spaltenstamm = "Schaum",
                     .spalte1 = {"sL", "Ab", "Gu", "Dr"}, .spalte2 = {"Mo", "Se", "Ra", "An"},
                     .freitext = "txtSchaumBem", .andereKlick = &F::chkSchaumBem_An_Click}},

    {.zeile = 6, .rahmen = &F::fraTruebung, .seite = Rechts,
     .keineAngaben = &F::chkTrNoEntries, .keineAngabenKlick = &F::chkTrNoEntries_Click,
     .stufen = {O{&F::fraTrRange, &F::optTrRange, &F::optTrRange_Click, 46}},
     .skala = {4, 4},
     .herkunft = {&F::fraTrOriginOpt, &F::optTrOrigin, nullptr, &F::optTrOrigin_Click, 47},
     .linien = {&F::linTr1},
     .bemerkungen = {.rahmen = &F::fraTrBem, .stamm = "Tr", .spaltenstamm = "Truebung",
                     .spalte1 = {"Ab", "Ba", "Kw", "Uf", "Mo"}, .spalte2 = {"Se", "Gl", "Bb", "An"},
                     .freitext = "txtTrBem", .andereKlick = &F::chkTrBem_An_Click}},

    // The kind options fill the first two rows of the remark grid's column 1.
    {.zeile = 7, .rahmen = &F::fraVerfaerb, .seite = Rechts,
     .keineAngaben = &F::chkVfNoEntries, .keineAngabenKlick = &F::chkVfNoEntries_Click,
     .stufen = {O{&F::fraVfRange, &F::optVfRange, &F::optVfRange_Click, 58}},
     .skala = {4, 5},
     .herkunft = {&F::fraVfOrigin, &F::optVfOrigin, nullptr, &F::optVfOrigin_Click, 59},
     .art = {&F::fraVfArtOpt, &F::optVfArt, &F::optVfArt_Click, 61},
     .farbe = {&F::txtVfBemFarbe, &F::lblVfBem_Farbe, ErhebungSpalte::VerfaerbungFarbe},
     .linien = {&F::linVf1},
     .bemerkungen = {.rahmen = &F::fraVfBem, .stamm = "Vf", .spaltenstamm = "Verfaerbung", .ersteZeile = 2,
                     .spalte1 = {"Ab", "Ba"}, .spalte2 = {"Se", "Mo", "An"},
                     .freitext = "txtVfBem", .andereKlick = &F::chkVfBem_An_Click}},

    {.zeile = 8, .rahmen = &F::fraGeruch, .seite = Rechts,
     .keineAngaben = &F::chkGeruchNoEntries, .keineAngabenKlick = &F::chkGeruchNoEntries_Click,
     .stufen = {O{&F::fraGeruchRangeOpt, &F::optGeruchRange, &F::optGeruchRange_Click, 68}},
     .skala = {5, 5},
     .herkunft = {&F::fraGeruchOriginOpt, &F::optGeruchOrigin, nullptr, &F::optGeruchOrigin_Click, 69},
     .linien = {&F::linGeruch1},
     .bemerkungen = {.rahmen = &F::fraGeruchBem, .stamm = "Geruch", .spaltenstamm = "Geruch",
                     .spalte1 = {"Ab", "Wm", "Gu"}, .spalte2 = {"Fa", "An"},
                     .freitext = "txtGeruchBem", .andereKlick = &F::chkGeruchBem_An_Click}},

    // Clogging has no remarks.
    {.zeile = 9, .rahmen = &F::fraKolmation, .seite = Rechts,
     .keineAngaben = &F::chkKolmNoEntries, .keineAngabenKlick = &F::chkKolmNoEntries_Click,
     .stufen = {O{&F::fraKolRangeOpt, &F::optKolmRange, &F::optKolmRange_Click, 76}},
     .skala = {4, 6},
     .herkunft = {&F::fraKolOriginOpt, &F::optKolmOrigin, nullptr, &F::optKolmOrigin_Click, 77},
     .linien = {&F::linKolm1}},

    {.zeile = 10, .rahmen = &F::fraFeststoffe, .seite = Rechts,
     .keineAngaben = &F::chkFsNoEntries, .keineAngabenKlick = &F::chkFsNoEntries_Click,
     .stufen = {O{&F::fraFsRangeOpt, &F::optFsRange, &F::optFsRange_Click, 78}},
     .skala = {7, 7},
     .herkunft = {&F::fraFsOriginOpt, nullptr, &F::chkFsOrigin, &F::chkFsOrigin_Click, 79},
     .linien = {&F::linFs1},
     .bemerkungen = {.rahmen = &F::fraFsBem, .stamm = "Fs", .spaltenstamm = "Feststoffe",
                     .spalte1 = {"Ve", "Ke", "Hy"}, .spalte2 = {"Wc", "An"},
                     .freitext = "txtFsBem", .andereKlick = &F::chkFsBem_An_Click}},

    // The current: no "keine Angaben", no origin, no remarks.
    {.zeile = 11, .rahmen = &F::fraStroemung, .seite = Rechts,
     .stufen = {O{&F::fraStroemungRangeOpt, &F::optStroemungRange, &F::optStroemungRange_Click, 6}},
     .skala = {8, 8},
     .stufenText = &F::lblStroemungOpt},
};

} // namespace

// Counts the filled entries from the front, so a row must fill its level slots without a gap; an
// entry behind an empty one would be lost. The position in the result gives the cell:
// ErhebungLaden writes entry s to cell s + 1. Plant growth yields three entries with columns 7, 8
// and 9, which go to cells 1, 2 and 3.
std::span<const Parameterzeile::Optionen> Parameterzeile::Stufen() const
{
    std::size_t n = 0;
    // The size test has to stand first: plant growth fills all three slots, so n reaches 3 and
    // stufen[3] would lie past the end.
    while (n < stufen.size() && stufen[n])
        ++n;
    // The span points into this row's own array and copies nothing, so it is valid only as long as
    // the row. The rows of the table last for the whole program.
    return {stufen.data(), n};
}

// Needs a row with stamm set, which Bindungen checks before it calls this.
QString Parameterzeile::Bemerkungen::Box(const char* code) const
{
    // With stamm "Es" and code "Ab" this gives "chkEsBem_Ab". The result must match the control's
    // name on the sheet letter for letter, so a new code here needs a control of that name.
    return QStringLiteral("chk%1Bem_%2").arg(QLatin1String(stamm), QLatin1String(code));
}

// Pairs come out in a fixed order: column 1 top down, column 2 top down, then the free text. For
// iron sulphide the list starts with "chkEsBem_sL" and "EisensulfidsL" and has six pairs.
QList<std::pair<QString, QString>> Parameterzeile::Bemerkungen::Bindungen() const
{
    QList<std::pair<QString, QString>> bindungen;
    // Plant growth, clogging and the current set no stamm, so they get an empty list. Plant
    // growth's single remark text is therefore not among these pairs.
    if (!stamm)
        return bindungen;
    // Both arrays have five slots and leave the unused ones null, hence the test in the inner
    // loop.
    for (const auto& codes : {spalte1, spalte2})
        for (const char* code : codes)
            if (code)
                bindungen.append({Box(code), QLatin1String(spaltenstamm) + QLatin1String(code)});
    // The free text has its own column besides that of the "An" box: "EisensulfidAn" for the tick,
    // "EisensulfidBem" for the words. Its control name is listed in full in the table because it
    // need not follow stamm: row 2 has "HetBew" but "txtHbBem".
    bindungen.append({QLatin1String(freitext), QLatin1String(spaltenstamm) + QLatin1String("Bem")});
    return bindungen;
}

// The order is part of the contract: ErhebungLaden fills the sheet row by row in it.
std::span<const Parameterzeile> Parameterzeilen() { return Zeilen; }

// The reference is to the table row itself, so it can be kept.
const Parameterzeile& ParameterVon(int zeile)
{
    // Compares the zeile field rather than using the number as an index: the table starts with row
    // 1 at index 0, and row 0 of the matrix, the weather, has no entry.
    for (const Parameterzeile& p : Zeilen)
        if (p.zeile == zeile)
            return p;
    // A number such as 0 or 12 matches no row and ends here, so callers never receive a reference
    // to a row that doesn't exist.
    throw ToolkitError(9, QStringLiteral("Subscript out of range (parameter row %1)").arg(zeile));
}
