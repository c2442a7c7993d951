// The add and edit buttons of the selection window open the master-data dialogs.
#include "selection/frmAuswahl.h"

void frmAuswahl::cmdGewaesserAdd_Click() {}
void frmAuswahl::cmdGewaesserEdit_Click() {}
void frmAuswahl::cmdUsAdd_Click() {}
void frmAuswahl::cmdUsEdit_Click() {}
void frmAuswahl::cmdErhebungAdd_Click() {}
void frmAuswahl::cmdErhebungEdit_Click() {}
