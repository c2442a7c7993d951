// The add and edit buttons of the selection window open the master-data dialogs.
#include "selection/frmAuswahl.h"
#include "common/Programmzustand.h"
#include "selection/frmEditErhebung.h"
#include "selection/frmEditGewaesser.h"
#include "selection/frmEditUs.h"

void frmAuswahl::cmdGewaesserAdd_Click()
{
    gEditModus = false;
    frmEditGewaesser::instance().Show(true);
}

void frmAuswahl::cmdGewaesserEdit_Click()
{
    gEditModus = true;
    gEditGewName = cboGewName->Text();
    gEditGewNrKt = cboGewNrKt->Text();
    gEditUsNr = cboUsNr->Text();
    gEditDatum = cboUsDatum->Text();
    frmEditGewaesser::instance().Show(true);
}

// The mode is set before the dialog loads; touching the check box loads it, the
// value change then lays out the first-survey part, and only then it shows.
void frmAuswahl::cmdUsAdd_Click()
{
    gEditModus = false;
    frmEditUs& dialog = frmEditUs::instance();
    dialog.chkErhebung1->SetValue(1);
    dialog.chkErhebung1->SetVisible(true);
    dialog.Show(true);
}

void frmAuswahl::cmdUsEdit_Click()
{
    gEditModus = true;
    frmEditUs& dialog = frmEditUs::instance();
    dialog.chkErhebung1->SetValue(0);
    dialog.chkErhebung1->SetVisible(false);
    dialog.Show(true);
}

void frmAuswahl::cmdErhebungAdd_Click()
{
    gEditModus = false;
    frmEditErhebung::instance().Show(true);
}

void frmAuswahl::cmdErhebungEdit_Click()
{
    gEditModus = true;
    frmEditErhebung::instance().Show(true);
}
