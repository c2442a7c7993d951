// Starts the program on its database with the start-up dialog; the program
// ends when its last window unloads.
#include "data/Database.h"
#include "selection/frmSprachwahl.h"
#include "selection/modCommon.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

bool DatenbankOeffnen(const QString& pfad)
{
    if (!QFileInfo(pfad).isFile())
        return false;
    try {
        Database::open(pfad);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Windows are hidden and shown in turn; only the last unload ends the run.
    app.setQuitOnLastWindowClosed(false);
    Form::setOnLastUnloaded([] { QCoreApplication::quit(); });

    const QString pfad = DatenbankPfad();
    if (!DatenbankOeffnen(pfad)) {
        // The language is not known yet: say it in both.
        MsgBox(QString::fromUtf8("Die Datenbank wurde nicht gefunden oder ist beschädigt:\n") + pfad +
                   QString::fromUtf8("\n\nLa base de données est introuvable ou endommagée:\n") + pfad,
               vbCritical);
        return 1;
    }

    runHandler([] { frmSprachwahl::instance(); });

    const QList<Form*> fenster = Form::loadedForms();
    if (std::none_of(fenster.begin(), fenster.end(), [](Form* f) { return f->Visible(); }))
        return 1;  // the start failed (its message has been shown): nothing to work in
    return app.exec();
}
