// List fillers, finds and lookup texts.
#include "common/Listen.h"
#include "data/DataSource.h"
#include "data/DbCause.h"
#include "data/NumberText.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include <optional>

namespace {

// Runs the filler's query; false (with the error number) when it cannot be
// run. Another program's lock is no failure of the query: it ends the user's
// action, which the handler's edge tells once in the program's words, where
// each list after it would fail alike, each with a box of its own.
bool AbfrageOeffnen(DataSource& ds, const QString& sql, const QVariantList& parameter, int* fehler)
{
    ds.SetRecordSource(sql, parameter);
    try {
        ds.Refresh();
        return true;
    } catch (const DbError& e) {
        if (refusedByLock(e))
            throw;
        if (fehler)
            *fehler = e.number();
        return false;
    }
}

bool Leer(DataSource& ds) { return ds.Bof() && ds.Eof(); }

QVariant Wert(DataSource& ds, int spalte) { return ds.Value(spalte); }
bool IstNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

namespace {

// The frame every list filler shares: run the query; when it fails, "Unable to
// read" (after the "Error: " box when asked); no row, "(leer)"; otherwise one
// entry for each row that `eintrag` gives a text for. The data source keeps
// the SQL and stands past its last row.
template <class Liste, class Eintrag>
void ListeAusAbfrage(Liste& liste, DataSource& ds, const QString& sql, const QVariantList& parameter, bool fehlerMelden,
                     Eintrag eintrag)
{
    int fehler = 0;
    const bool offen = AbfrageOeffnen(ds, sql, parameter, &fehler);
    liste.Clear();
    if (!offen) {
        if (fehlerMelden)
            MsgBox("Error: " + QString::number(fehler), vbOKOnly, QString::fromLatin1(ProgramTitle));
        liste.AddItem("Unable to read");
        return;
    }
    if (Leer(ds)) {
        liste.AddItem("(leer)");
        return;
    }
    QStringList eintraege;
    for (ds.MoveFirst(); !ds.Eof(); ds.MoveNext()) {
        std::optional<QString> text = eintrag(ds);
        if (text)
            eintraege.append(std::move(*text));
    }
    liste.AddItems(eintraege);
}

} // namespace

void ComboFuellen(ComboBox& liste, DataSource& ds, int spalte, const QString& sql, const QVariantList& parameter)
{
    // Consecutive repeats are listed once: a sorted column gives each value once.
    // Before the first entry the comparison is with "", so an empty value is not listed first.
    QString zuletzt;
    ListeAusAbfrage(liste, ds, sql, parameter, true, [&](DataSource& d) -> std::optional<QString> {
        const QVariant v = Wert(d, spalte);
        if (IstNull(v))
            return std::nullopt;
        QString text = DisplayText(v);
        if (text == zuletzt)
            return std::nullopt;
        zuletzt = text;
        return text;
    });
}

void ListeFuellen(ListBox& liste, DataSource& ds, const QString& sql, int spalte)
{
    ListeAusAbfrage(liste, ds, sql, {}, true, [&](DataSource& d) -> std::optional<QString> {
        const QVariant v = Wert(d, spalte);
        if (IstNull(v))
            return std::nullopt;
        return DisplayText(v);
    });
}

void ComboFuellenZweiFelder(ComboBox& liste, DataSource& ds, int spalteA, int spalteB, const QString& sql)
{
    ListeAusAbfrage(liste, ds, sql, {}, false, [&](DataSource& d) -> std::optional<QString> {
        return DisplayText(Wert(d, spalteA)) + " " + DisplayText(Wert(d, spalteB));
    });
}

void DatensatzSuchenText(DataSource& ds, const QString& spalte, const QString& text)
{
    ds.Refresh();
    ds.FindFirst(Criteria{{spalte, text}});
}

void DatensatzSuchenZahl(DataSource& ds, const QString& spalte, double zahl)
{
    ds.Refresh();
    ds.FindFirst(spalte + " = " + decimalText(zahl));
}

QString LutTextLesen(DataSource& ds, const QString& tabelle, const QString& schluesselSpalte, quint8 schluessel,
                     const QString& sprachSpalte, const QString& rest)
{
    ds.SetRecordSource(tabelle);
    ds.Refresh();
    ds.FindFirst(schluesselSpalte + " = " + QString::number(schluessel) + " AND " + sprachSpalte + " = " + rest);
    if (ds.NoMatch() || ds.Bof() || ds.Eof())
        return QString();
    return DisplayText(ds.Value(1));
}
