/*
 * Carries a joined survey row into the form fields of a document by walking one table of steps.
 * Each step names a position in the row, a rule and up to three fields; Fuellen reads the value at
 * that position from the current record and lets the rule decide what is written. Namen is derived
 * from the same table, so the template check made before an export covers exactly the fields that
 * Fuellen will address. The table is built once and never changed, and the data source is only
 * read, not moved.
 */
#include "reports/WordFelder.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "data/NumberText.h"
#include "reports/ErhebungJoin.h"

namespace WordFelder {

namespace {

using namespace ErhebungJoin;

// Unused name slots hold nullptr, which Namen and ankreuzen pass over. The names are kept as bare
// pointers, so they must be string literals or live equally long.
Schritt text(const char* name, int pos, Regel r = Regel::NichtNull) { return {r, pos, {name, nullptr, nullptr}}; }
Schritt gruppe(const char* a, const char* b, const char* c, int pos) { return {Regel::Code, pos, {a, b, c}}; }
Schritt flagge(const char* name, int pos) { return {Regel::Flagge, pos, {name, nullptr, nullptr}}; }

// Positions are column indexes of the joined row, partly as ErhebungJoin constants and partly as
// plain numbers. If the column order of the join changes, the plain numbers here must be changed
// by hand, as nothing ties them to the constants.
std::vector<Schritt> alleSchritte()
{
    const Regel immer = Regel::Immer;
    return {
        text("txtGewNrVELMAR", GewNrVELMAR, immer),
        text("txtGewNrKt", GewNrKt),
        text("txtGewName", GewName, immer),
        text("txtKtKurz", KtKurz, immer),
        text("txtUsNr", UsNr, immer),
        text("txtUsName", UsName, immer),
        text("txtXKoord", UsXKoord, immer),
        text("txtYKoord", UsYKoord, immer),
        text("txtBearbeiter", BearbeiterName, Regel::Bearbeiter),
        text("txtDatum", Datum, immer),
        gruppe("chkWitterung1", "chkWitterung2", nullptr, WitterungID),
        text("txtBem", Bem),
        gruppe("chkPbAl1", "chkPbAl2", "chkPbAl3", PbAlgen),
        gruppe("chkPbMo1", "chkPbMo2", "chkPbMo3", PbMoose),
        gruppe("chkPbMa1", "chkPbMa2", "chkPbMa3", PbMakrophyten),
        text("txtPbBem", PbBem),
        // heterotrophic growth
        gruppe("chkHetBewRange1", "chkHetBewRange2", "chkHetBewRange3", HetBewRange),
        gruppe("chkHetBewOrigin1", "chkHetBewOrigin2", "chkHetBewOrigin3", HetBewOrigin),
        flagge("chkHetBewBemsL", 35), flagge("chkHetBewBemAb", 36), flagge("chkHetBewBemGu", 37),
        flagge("chkHetBewBemDr", 38), flagge("chkHetBewBemAn", 39),
        text("txtHetBewBem", HetBewBem),
        // iron sulphide
        gruppe("chkEsRange1", "chkEsRange2", "chkEsRange3", EisensulfidRange),
        gruppe("chkEsOrigin1", "chkEsOrigin2", "chkEsOrigin3", EisensulfidOrigin),
        flagge("chkEsBemsL", 43), flagge("chkEsBemAb", 44), flagge("chkEsBemGu", 45), flagge("chkEsBemDr", 46),
        flagge("chkEsBemAn", 47),
        text("txtEsBem", EisensulfidBem),
        // sludge
        gruppe("chkSchlammRange1", "chkSchlammRange2", "chkSchlammRange3", SchlammRange),
        gruppe("chkSchlammOrigin1", "chkSchlammOrigin2", "chkSchlammOrigin3", SchlammOrigin),
        flagge("chkSchlammBemsL", 51), flagge("chkSchlammBemAb", 52), flagge("chkSchlammBemGu", 53),
        flagge("chkSchlammBemDr", 54), flagge("chkSchlammBemAn", 55),
        text("txtSchlammBem", SchlammBem),
        // foam
        gruppe("chkSchaumRange1", "chkSchaumRange2", "chkSchaumRange3", SchaumRange),
        gruppe("chkSchaumOrigin1", "chkSchaumOrigin2", "chkSchaumOrigin3", SchaumOrigin),
        flagge("chkSchaumBemsL", 59), flagge("chkSchaumBemAb", 60), flagge("chkSchaumBemGu", 61),
        flagge("chkSchaumBemDr", 62), flagge("chkSchaumBemMo", 63), flagge("chkSchaumBemSe", 64),
        flagge("chkSchaumBemRa", 65), flagge("chkSchaumBemAn", 66),
        text("txtSchaumBem", SchaumBem),
        // turbidity; two boxes carry another code than their column
        gruppe("chkTrRange1", "chkTrRange2", "chkTrRange3", TruebungRange),
        gruppe("chkTrOrigin1", "chkTrOrigin2", "chkTrOrigin3", TruebungOrigin),
        flagge("chkTrBemAb", 70), flagge("chkTrBemBa", 71), flagge("chkTrBemWa", 72), flagge("chkTrBemUf", 73),
        flagge("chkTrBemMo", 74), flagge("chkTrBemSe", 75), flagge("chkTrBemGl", 76), flagge("chkTrBemBe", 77),
        flagge("chkTrBemAn", 78),
        text("txtTrBem", TruebungBem),
        // discolouration: colour and kind after the origin
        gruppe("chkVfRange1", "chkVfRange2", "chkVfRange3", VerfaerbungRange),
        gruppe("chkVfOrigin1", "chkVfOrigin2", "chkVfOrigin3", VerfaerbungOrigin),
        text("txtVfFarbe", VerfaerbungFarbe),
        gruppe("chkVfArt1", "chkVfArt2", nullptr, VerfaerbungArt),
        flagge("chkVfBemAb", 84), flagge("chkVfBemBa", 85), flagge("chkVfBemSe", 86), flagge("chkVfBemMo", 87),
        flagge("chkVfBemAn", 88),
        text("txtVfBem", VerfaerbungBem),
        // odour
        gruppe("chkGeruchRange1", "chkGeruchRange2", "chkGeruchRange3", GeruchRange),
        gruppe("chkGeruchOrigin1", "chkGeruchOrigin2", "chkGeruchOrigin3", GeruchOrigin),
        flagge("chkGeruchBemAb", 92), flagge("chkGeruchBemWa", 93), flagge("chkGeruchBemGu", 94),
        flagge("chkGeruchBemFa", 95), flagge("chkGeruchBemAn", 96),
        text("txtGeruchBem", GeruchBem),
        // clogging: no remarks
        gruppe("chkKolRange1", "chkKolRange2", "chkKolRange3", KolmationRange),
        gruppe("chkKolOrigin1", "chkKolOrigin2", "chkKolOrigin3", KolmationOrigin),
        // solid waste: origin 3 is both origins
        gruppe("chkFsRange1", "chkFsRange2", "chkFsRange3", FeststoffeRange),
        {Regel::CodeBeide, FeststoffeOrigin, {"chkFsOrigin1", "chkFsOrigin2", nullptr}},
        flagge("chkFsBemVe", 102), flagge("chkFsBemKe", 103), flagge("chkFsBemHy", 104), flagge("chkFsBemWc", 105),
        flagge("chkFsBemAn", 106),
        text("txtFsBem", FeststoffeBem),
        gruppe("chkStroemung1", "chkStroemung2", nullptr, Stroemung),
    };
}

bool istNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A group with two boxes has no third name, so a code of 3 reaches this with nullptr and ticks
// nothing.
void ankreuzen(Word::Dokument& dok, const char* name)
{
    if (name)
        dok.Formularfelder(name).SetzeKontrollkaestchen(true);
}

} // namespace

const std::vector<Schritt>& Schritte()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Schritt> schritte = alleSchritte();
    return schritte;
}

// Keeps the order of the steps and leaves out empty slots: a two-box group adds two names, a text
// field one.
QStringList Namen()
{
    QStringList l;
    for (const Schritt& s : Schritte())
        for (const char* n : s.namen)
            if (n)
                l << QLatin1String(n);
    return l;
}

Word::Feldart Art(const QString& name)
{
    // The kind is taken from the name alone. A text field whose name does not begin with "txt"
    // would be expected as a check box, and the export would reject the template.
    return name.startsWith(QLatin1String("txt")) ? Word::Feldart::Text : Word::Feldart::Kontrollkaestchen;
}

QString FeldText(const QVariant& wert)
{
    if (istNull(wert))
        return QString();
    // Floating-point values need decimalText because QVariant's own conversion always writes a
    // decimal point. Whole numbers and texts take the default branch.
    switch (wert.typeId()) {
    case QMetaType::QDate:
        return DatumText(wert.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(wert.toDouble(), DecimalForm::Plain);
    default:
        return wert.toString();
    }
}

void Fuellen(Word::Dokument& dok, const DataSource& ds)
{
    for (const Schritt& s : Schritte()) {
        const QVariant v = ds.Value(s.position);
        switch (s.regel) {
        // Both rules act alike here: Null leaves the field untouched, while an empty text is
        // written and so empties it.
        case Regel::Immer:
        case Regel::NichtNull:
            if (!istNull(v))
                dok.Formularfelder(s.namen[0]).SetzeErgebnis(FeldText(v));
            break;
        case Regel::Bearbeiter:
            // Written without a Null test, unlike the other text fields. The blank is always
            // there: with no first name the field begins with it, and with both parts Null it
            // holds just the blank.
            dok.Formularfelder(s.namen[0])
                .SetzeErgebnis(FeldText(ds.Value(ErhebungJoin::BearbeiterVorname)) + QLatin1Char(' ') + FeldText(v));
            break;
        case Regel::Code:
        case Regel::CodeBeide: {
            bool zahl = false;
            // zahl stays false both for Null, where no conversion is tried, and for a value that
            // is not a number, so the one test below covers both.
            const qlonglong code = istNull(v) ? 0 : v.toLongLong(&zahl);
            if (!zahl)
                break;
            // Codes count from 1 and the names from 0: code 2 ticks namen[1]. The range test also
            // guards the array index, so 0 or 4 ticks nothing.
            if (code >= 1 && code <= 3)
                ankreuzen(dok, s.namen[size_t(code - 1)]);
            // Here the third slot is empty, so the step above did nothing for code 3; both boxes
            // are ticked instead.
            if (code == 3 && s.regel == Regel::CodeBeide) {
                ankreuzen(dok, s.namen[0]);
                ankreuzen(dok, s.namen[1]);
            }
            break;
        }
        case Regel::Flagge:
            // Unlike the groups, a flag writes false as well, so a box ticked in the template is
            // cleared by No.
            if (!istNull(v))
                dok.Formularfelder(s.namen[0]).SetzeKontrollkaestchen(v.toBool());
            break;
        }
    }
}

} // namespace WordFelder
