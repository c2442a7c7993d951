#include "reports/ExportExcel.h"

#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "office/Xlsx.h"
#include "reports/Ausgabe.h"
#include "reports/ErhebungJoin.h"
#include <QDate>

using namespace xlsx;
namespace J = ErhebungJoin;

namespace {

// The data columns A to AF and the joined-row position each shows; column E
// joins first name and surname.
constexpr int Spalten = 32;
constexpr int Bearbeiter = -1;
constexpr int DatenPosition[Spalten] = {
    J::KtKurz,           J::GewNrVELMAR,       J::GewNrKt,         J::GewName,         Bearbeiter,
    J::UsNr,             J::UsName,            J::UsXKoord,        J::UsYKoord,        J::Datum,
    J::ErhebungStatus,   J::PbAlgen,           J::PbMoose,         J::PbMakrophyten,   J::HetBewRange,
    J::HetBewOrigin,     J::EisensulfidRange,  J::EisensulfidOrigin, J::SchlammRange,  J::SchlammOrigin,
    J::SchaumRange,      J::SchaumOrigin,      J::TruebungRange,   J::TruebungOrigin,  J::VerfaerbungRange,
    J::VerfaerbungOrigin, J::GeruchRange,      J::GeruchOrigin,    J::KolmationRange,  J::KolmationOrigin,
    J::FeststoffeRange,  J::FeststoffeOrigin,
};

struct Kopftext {
    const char* zelle;
    const char* de;
    const char* fr;
};
// Written before the widths are fitted: A1, E1, then row 2.
constexpr Kopftext KopfVorEinpassen[] = {
    {"A1", "Kanton", "Canton"},
    {"E1", "Bearbeiter/-in", "Opérateur/trice"},
    {"B2", "VELMAR-Nr.", "No VELMAR"},
    {"C2", "Kt.-Nr.", "No cant."},
    {"D2", "Name", "Nom"},
    {"F2", "Nr.", "No"},
    {"G2", "Ortsbezeichnung", "Lieu dit"},
    {"H2", "X-Koord", "Coord X"},
    {"I2", "Y-Koord", "Coord Y"},
    {"J2", "Datum", "Date"},
    {"K2", "Status", "Etat"},
};
// The group headers of row 1, written after the widths are fitted.
constexpr Kopftext Gruppenkoepfe[] = {
    {"B1", "Gewässer", "Cours d'eau"},
    {"F1", "Untersuchungsstelle", "Station"},
    {"J1", "Erhebung", "Relevé"},
};

struct Parametername {
    int nummer;
    const char* zelle;
};
constexpr Parametername PflanzenNamen[] = {{101, "L2"}, {102, "M2"}, {103, "N2"}};
constexpr Parametername GruppenNamen[] = {{1, "L1"},  {2, "O1"},  {3, "Q1"},  {4, "S1"},   {5, "U1"},
                                          {6, "W1"},  {7, "Y1"},  {8, "AA1"}, {9, "AC1"}, {10, "AE1"}};
// Row 1 cells whose right edge ends a group.
constexpr const char* Gruppenenden[] = {"A1", "D1", "E1", "I1", "K1", "N1", "P1",
                                        "R1", "T1", "V1", "X1", "Z1", "AB1", "AD1"};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The text at position 2 of lutParameter's row for the number and the output
// language; an invalid QVariant when there is none (or the look-up fails:
// the cell stays empty and the export goes on).
QVariant ParameterText(DataSource& ds, int nummer, const QString& sprache)
{
    ds.SetRecordSource(QStringLiteral("SELECT * FROM lutParameter WHERE ParameterNr = %1 AND ParameterSprache = ?1")
                           .arg(nummer),
                       {sprache});
    try {
        ds.Refresh();
        if (ds.Eof())
            return {};
        return ds.Value(2);
    } catch (const DbError&) {
        return {};
    }
}

void ParameterNamenSchreiben(Worksheet& blatt, DataSource& ds, const QString& sprache, const Parametername* namen,
                             int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        blatt.SetValue(QString::fromLatin1(namen[i].zelle), ParameterText(ds, namen[i].nummer, sprache));
}

void KoepfeSchreiben(Worksheet& blatt, const Kopftext* koepfe, int anzahl, bool deutsch)
{
    for (int i = 0; i < anzahl; ++i)
        blatt.SetValue(QString::fromLatin1(koepfe[i].zelle), Text(deutsch ? koepfe[i].de : koepfe[i].fr));
}

// The 32 cells of one row from the current record, unconverted; a Null
// leaves its cell empty, and a cell that cannot be written is skipped.
void ZeileLesen(std::vector<QVariant>& zellen, const DataSource& ds)
{
    zellen.resize(Spalten);
    for (int s = 0; s < Spalten; ++s) {
        if (DatenPosition[s] == Bearbeiter)  // a missing name contributes nothing; the blank stays
            zellen[s] = ds.Value(J::BearbeiterVorname).toString() + QLatin1Char(' ') + ds.Value(J::BearbeiterName).toString();
        else
            zellen[s] = ds.Value(DatenPosition[s]);
    }
}

void RahmenSetzen(Worksheet& blatt, const QString& bereich, int position)
{
    blatt.SetBorder(bereich, position, xlContinuous, xlThin, xlColorIndexAutomatic);
}

} // namespace

void ExportExcel(DataSource& erhebungen, DataSource& parameter, const QString& sprache,
                 const Ausgabe::Fortschritt& fortschritt)
{
    const bool deutsch = sprache == QLatin1String("de");
    const QString beurteilung = deutsch ? Text("Beurteilung") : Text("Appréciation");
    const QString ursache = deutsch ? Text("Ursache") : Text("Cause");

    if (!erhebungen.IsOpen() || erhebungen.RecordCount() == 0)
        return;
    erhebungen.MoveFirst();
    if (erhebungen.Eof())
        return;

    const QString blattName = QStringLiteral("Output_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    Workbook mappe;
    Worksheet& blatt = mappe.AddWorksheet(blattName);

    // The data rows go into the file one by one as it is written: record k
    // is reported, written from the current record and left for the next.
    const qint32 n = erhebungen.RecordCount();
    blatt.SetRowSource(3, n, [&](int zeile, std::vector<QVariant>& zellen) {
        if (erhebungen.Eof())
            return;
        Ausgabe::Melden(fortschritt, zeile - 2, n);
        ZeileLesen(zellen, erhebungen);
        erhebungen.MoveNext();
    });

    blatt.SetRowsBold(QStringLiteral("1:1"), true);
    blatt.SetRowsInteriorColorIndex(QStringLiteral("1:2"), 36);
    blatt.SetRowsInteriorPattern(QStringLiteral("1:2"), xlSolid);
    blatt.SetColumnsNumberFormat(QStringLiteral("J:J"), QStringLiteral("dd/mm/yyyy"));
    ParameterNamenSchreiben(blatt, parameter, sprache, PflanzenNamen, std::size(PflanzenNamen));
    for (int s = 15; s <= Spalten; ++s)  // O to AF: level and origin by turns
        blatt.SetValue(ColumnLetters(s) + QStringLiteral("2"), s % 2 == 1 ? beurteilung : ursache);
    KoepfeSchreiben(blatt, KopfVorEinpassen, std::size(KopfVorEinpassen), deutsch);
    // The row-1 texts that follow set no width and run on over their empty neighbours.
    blatt.AutoFitColumns(QStringLiteral("A:AF"));
    KoepfeSchreiben(blatt, Gruppenkoepfe, std::size(Gruppenkoepfe), deutsch);
    ParameterNamenSchreiben(blatt, parameter, sprache, GruppenNamen, std::size(GruppenNamen));

    const QString letzte = QString::number(n + 2);
    const QString block = QStringLiteral("A1:AF") + letzte;
    for (int kante : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight})
        RahmenSetzen(blatt, block, kante);
    RahmenSetzen(blatt, QStringLiteral("A2:AF") + letzte, xlInsideVertical);
    RahmenSetzen(blatt, block, xlInsideHorizontal);
    for (const char* zelle : Gruppenenden)
        RahmenSetzen(blatt, QString::fromLatin1(zelle), xlEdgeRight);
    blatt.Select(QStringLiteral("A1"));

    // The workbook is one new file in a folder of its own.
    const QString datei = Ausgabe::Schreiben(blattName + QStringLiteral(".xlsx"),
                                             QString::fromUtf8("Die Tabelle kann nicht geschrieben werden:"),
                                             QString::fromUtf8("Le tableau ne peut pas être écrit :"),
                                             [&](const QString& pfad) {
                                                 QString grund;
                                                 return mappe.SaveAs(pfad, &grund) ? QString() : grund;
                                             });
    if (datei.isEmpty())
        return;
    if (!gExcelApp)
        gExcelApp = std::make_shared<OfficeApp>();
    gExcelApp->AddDocument(datei);
}
