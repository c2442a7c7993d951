#pragma once
// The joined survey row: every column of the survey's canton, water body,
// cantonal entry, site, field worker and of the survey itself, side by side.
// Both exports read it by position only: several column names occur twice.
#include <QDate>
#include <QString>
#include <QVariantList>

class DataSource;

namespace ErhebungJoin {

// The one join both forms use, written exactly so.
inline constexpr const char* FromKlausel =
    "(tblKanton INNER JOIN ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) "
    "INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) "
    "ON tblKanton.KtNr = tblGewKt.KtNr) INNER JOIN (tblBearbeiter INNER JOIN tblErhebung "
    "ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON tblUntersuchungsstelle.UsID = tblErhebung.UsID";

// Positions in the row. Column k of tblErhebung stands at Erhebung + k.
enum Position : int {
    KtNr = 0,
    KtName = 1,
    KtKurz = 2,
    GewID = 3,
    GewNrVELMAR = 4,
    GewName = 5,
    ErfassungKtNr = 6,
    GewKtID = 7,
    GewKtGewID = 8,
    GewNrKt = 9,
    GewKtKtNr = 10,
    GewKtStatus = 11,
    UsID = 12,
    UsNr = 13,
    UsGewKtID = 14,
    UsName = 15,
    UsXKoord = 16,
    UsYKoord = 17,
    BearbeiterNr = 18,
    FirmaID = 19,
    BearbeiterName = 20,
    BearbeiterVorname = 21,
    Erhebung = 22,  // ErhebungID, the first survey column
    ErhebungUsID = 23,
    Datum = 24,
    ErhebungBearbeiterNr = 25,
    Bem = 26,
    WitterungID = 27,
    Stroemung = 28,
    PbAlgen = 29,
    PbMoose = 30,
    PbMakrophyten = 31,
    PbBem = 32,
    HetBewRange = 33,
    HetBewOrigin = 34,
    HetBewBem = 40,
    EisensulfidRange = 41,
    EisensulfidOrigin = 42,
    EisensulfidBem = 48,
    SchlammRange = 49,
    SchlammOrigin = 50,
    SchlammBem = 56,
    SchaumRange = 57,
    SchaumOrigin = 58,
    SchaumBem = 67,
    TruebungRange = 68,
    TruebungOrigin = 69,
    TruebungBem = 79,
    VerfaerbungRange = 80,
    VerfaerbungOrigin = 81,
    VerfaerbungFarbe = 82,
    VerfaerbungArt = 83,
    VerfaerbungBem = 89,
    GeruchRange = 90,
    GeruchOrigin = 91,
    GeruchBem = 97,
    KolmationRange = 98,
    KolmationOrigin = 99,
    FeststoffeRange = 100,
    FeststoffeOrigin = 101,
    FeststoffeBem = 107,
    ErhebungStatus = 108,
    Spaltenzahl = 109
};
constexpr int ErhebungSpalte(int k) { return Erhebung + k; }

// An SQL text and the values bound to its ?1, ?2, ...
struct Abfrage {
    QString sql;
    QVariantList werte;
};

// The one-row form: the survey of a canton, water body, site number and date.
// The site number goes in as a bound value; the date as a literal with the
// month without a leading zero. No ORDER BY: at most one row.
Abfrage Einzeilig(qint32 ktNr, qint32 gewId, const QString& usNr, const QDate& datum);

// The one-row form for the survey the selection window stands on (its canton,
// water body and site, and the date its date list shows).
Abfrage AktuelleErhebung();

// The query form: `felder` ("*" for the exports), the canton, then the status,
// water-body and date clauses as the query window writes them (each may be
// empty), sorted by water-body name, site number (as text) and date.
QString AbfrageSql(const QString& felder, qint32 ktNr, const QString& statusKlausel, const QString& gewKlausel,
                   const QString& datumKlausel);

// Points `ds` at the database and opens it on `abfrage`.
void Oeffnen(DataSource& ds, const QString& dbPfad, const Abfrage& abfrage);

} // namespace ErhebungJoin
