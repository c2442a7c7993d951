#pragma once
// What the window tests share: the program started in a canton as a user
// starts it, and the entries a list shows.
#include "protocol/frmProtokollblatt.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "toolkit/Controls.h"
#include <QStringList>

// First start without a hand-off file: the canton chosen in the start-up
// dialog, a language, Ok; the selection window it opens.
inline frmAuswahl& imKanton(const QString& kanton = "St. Gallen", bool deutsch = true)
{
    // As main does: both sides of the windows' seam, then the start-up dialog.
    AuswahlAnmelden();
    ProtokollblattAnmelden();
    frmSprachwahl::instance();
    frmSprachwahl* s = frmSprachwahl::loadedInstance();
    if (!s)
        qFatal("imKanton: the start-up dialog did not stay open (a hand-off file confirmed it)");
    s->cboKtName->SetText(kanton);
    s->optSprache(deutsch ? 1 : 2).SetValue(true);
    s->cmdSpracheOk->PerformClick();
    frmAuswahl* a = frmAuswahl::loadedInstance();
    if (!a)
        qFatal("imKanton: Ok did not open the selection window");
    return *a;
}

// The entries of a drop-down or a list, in order.
template <class Liste>
QStringList eintraege(const Liste& liste)
{
    QStringList l;
    for (int i = 0; i < liste.ListCount(); ++i)
        l << liste.List(i);
    return l;
}
