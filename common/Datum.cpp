// Dates typed, shown and checked.
#include "common/Datum.h"
#include "common/Programmzustand.h"
#include "data/Dates.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"

// The two-digit-year rule and the accepted forms are the data layer's, so that
// a date reads the same in a dialog, a bound box and a criterion.
QDate DatumLesen(const QString& text) { return Dates::readText(text); }

bool IstDatum(const QString& text) { return DatumLesen(text).isValid(); }

QString DatumText(const QDate& d) { return d.isValid() ? d.toString(ShortDateFormat()) : QString(); }

bool DatumPruefen(TextBox& box)
{
    if (IstDatum(box.Text()))
        return true;
    try {
        box.SetFocus();
    } catch (const ToolkitError&) {
        // a box that cannot take the focus still gets its selection and the message
    }
    box.SetSelStart(0);
    box.SetSelLength(int(box.Text().size()));
    MsgBox(DeFr(QString::fromUtf8("Bitte gültiges Datum eingeben"), "Entrez une date valide"), vbCritical,
           DeFr("Eingabefehler", QString::fromUtf8("Erreur d'entrée")));
    return false;
}
