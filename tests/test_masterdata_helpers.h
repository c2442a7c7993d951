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
#include "tests/test_window_helpers.h"
#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QTest>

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
