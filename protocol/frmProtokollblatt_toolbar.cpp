// The toolbar, the only way out of the sheet: every exit first runs the check
// and save; help and the about box leave the sheet as it is.
#include "protocol/frmProtokollblatt.h"
#include <QScopeGuard>
#include "common/Fenster.h"
#include "common/Hilfe.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "reports/frmOutput.h"
#include "reports/frmOutputWordExcel.h"
#include "selection/frmInfo.h"

void frmProtokollblatt::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 1: {
        // Back to the selection window.
        ErhebungSpeichern();
        if (!mWeiter)
            return;
        Unload();  // saves what the remark controls still hold
        Fenster::Auswahl().VomBlattZurueck();
        break;
    }
    case 3:
        // The query window over the canton's surveys.
        ErhebungSpeichern();
        if (!mWeiter)
            return;
        gAusgabeZiel = 1;
        Unload();
        AbfrageZeigen();
        break;
    case 4:
    case 5:
        // Output to the word processor or the spreadsheet; the dialog comes back
        // to this survey without the check, which has just run.
        gAusgabeZiel = index == 4 ? 2 : 3;
        ErhebungSpeichern();
        if (!mWeiter)
            return;
        gPruefungAussetzen = true;
        Unload();
        frmOutputWordExcel::instance().Show();
        // The next export attaches anew.
        (index == 4 ? gWordApp : gExcelApp).reset();
        break;
    case 7: {
        // Quit: the hand-off file remembers the selection for the next start.
        ErhebungSpeichern();
        if (!mWeiter)
            return;
        Fenster::Auswahl().Beenden();
        Unload();
        break;
    }
    case 13:
        HilfeOeffnen();
        break;
    case 14: {
        // The activation that follows the box's Ok keeps the entries not saved yet.
        mInfoOffen = true;
        const auto zurueck = qScopeGuard([this] { mInfoOffen = false; });
        frmInfo::instance().Show(true);
        break;
    }
    default:
        break;  // separators and spacers
    }
}
