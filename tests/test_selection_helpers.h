#pragma once
// Small helpers the start-up and selection tests share: starting the program
// as main does, a hand-off file as a previous run left it, list contents.
#include "common/modCommon.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/Auswahl.h"
#include "selection/Bearbeiter.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "tests/fixtures/TestFixture.h"
#include "tests/test_window_helpers.h"
#include "toolkit/Form.h"
#include <QFile>
#include <QStringList>

// Starts as main does; the start-up dialog when it stays, nullptr when it confirmed itself.
inline frmSprachwahl* starten()
{
    AuswahlAnmelden();
    ProtokollblattAnmelden();
    frmSprachwahl::instance();
    return frmSprachwahl::loadedInstance();
}

inline frmAuswahl& auswahl() { return *frmAuswahl::loadedInstance(); }

// A new run in the same program folder: every window gone, every variable at its start value.
inline void neuerLauf(Fixture& fx)
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
    ResetProgramState();
    SetProgrammOrdner(fx.folder());
}

inline void schreibeAuswahlDatei(const QStringList& zeilen)
{
    QFile f(AuswahlDatei());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& z : zeilen)
        f.write(z.toLatin1() + "\r\n");  // the file's code page: Latin-1 where the tests need it
}

inline QByteArray leseAuswahlDatei()
{
    QFile f(AuswahlDatei());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

