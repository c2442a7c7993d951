#pragma once
// What the master-data tests share: the program started in canton St. Gallen
// as a user starts it, the dialogs' types, and short database reads.
#include "common/modCommon.h"
#include "selection/Auswahl.h"
#include "selection/Bearbeiter.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditBearbeiter.h"
#include "selection/frmEditErhebung.h"
#include "selection/frmEditGewaesser.h"
#include "selection/frmEditUs.h"
#include "selection/frmGewFreigabe.h"
#include "selection/frmSprachwahl.h"
#include "tests/fixtures/TestFixture.h"
#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QTest>

// Start-up as main does it: the start-up dialog, the canton, the language, Ok.
inline frmAuswahl& imKanton(const QString& kanton = "St. Gallen", bool deutsch = true)
{
    frmSprachwahl& s = frmSprachwahl::instance();
    s.cboKtName->SetText(kanton);
    s.optSprache(deutsch ? 1 : 2).SetValue(true);
    s.cmdSpracheOk->PerformClick();
    return frmAuswahl::instance();
}

inline QStringList eintraege(const ComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.ListCount(); ++i)
        l << c.List(i);
    return l;
}

inline QStringList eintraege(const ListBox& c)
{
    QStringList l;
    for (int i = 0; i < c.ListCount(); ++i)
        l << c.List(i);
    return l;
}

inline int anzahl(Fixture& fx, const QString& sql, const QVariantList& p = {}) { return fx.scalar(sql, p).toInt(); }

inline QString heute() { return DatumText(QDate::currentDate()); }

// The box that has the keyboard focus, with its whole text selected.
inline bool fokusMitMarkierung(TextBox* box)
{
    return QApplication::focusWidget() == box && box->SelStart() == 0 && box->SelLength() == box->Text().length();
}

template <class T>
T& als(Form& f)
{
    T* t = dynamic_cast<T*>(&f);
    if (!t)
        qFatal("unexpected modal window %s", qPrintable(f.objectName()));
    return *t;
}

// The window is loaded and shown, not on its way out.
template <class T>
bool offen()
{
    T* t = T::loadedInstance();
    return t && !t->IsUnloading() && t->Visible();
}
