// Starts the program on its database with the start-up dialog; the program
// ends when its last window unloads.
#include "common/modCommon.h"
#include "data/Database.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/DatenbankStart.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QApplication>
#include <QScopeGuard>
#include <algorithm>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Windows are hidden and shown in turn; only the last unload ends the run.
    app.setQuitOnLastWindowClosed(false);
    Form::setOnLastUnloaded([] { QCoreApplication::quit(); });
    // The windows of the libraries reach each other through the seams they register.
    AuswahlAnmelden();
    ProtokollblattAnmelden();

    // A missing, damaged, locked, foreign, newer or read-only database is named
    // before the user can type anything that could not be saved.
    if (!DatenbankPruefen(DatenbankPfad()))
        return 1;
    // The file's full check may still be running: it is stopped before the end.
    const auto schliessen = qScopeGuard([] { Database::closeAll(); });

    runHandler([] { frmSprachwahl::instance(); });

    const QList<Form*> fenster = Form::loadedForms();
    if (std::none_of(fenster.begin(), fenster.end(), [](Form* f) { return f->Visible(); }))
        return 1;  // the start failed (its message has been shown): nothing to work in
    return app.exec();
}
