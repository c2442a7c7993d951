// The check and save of the survey, and the lock button.
#include "protocol/ErhebungPruefen.h"
#include "protocol/Erhebungszeile.h"
#include "protocol/frmProtokollblatt.h"
#include <QScopeGuard>
#include "common/Fenster.h"
#include "common/modCommon.h"

namespace {

// The survey the sheet edits: the current record of the selection window's list.
DataSource& Erhebung() { return Fenster::Auswahl().Erhebung(); }

} // namespace

// The remark controls bound to the sheet's survey row.
QList<BindableControl*> frmProtokollblatt::Bemerkungssteuerelemente() const
{
    QList<BindableControl*> gebunden;
    for (Control* c : Controls()) {
        auto* b = dynamic_cast<BindableControl*>(c);
        if (b && b->IsBound() && b->DataSourceOf() == &datErhebung)
            gebunden.append(b);
    }
    return gebunden;
}

void frmProtokollblatt::ErhebungSpeichern()
{
    DataSource& erhebung = Erhebung();
    PruefLage lage;
    lage.aktivierung = mAktivierung;
    lage.sperrKlick = mSperrKlick;
    lage.gespeicherterStatus = erhebung.Value(ErhebungSpalte::ErhebungStatus).toInt();
    lage.neu = erhebung.Value(ErhebungSpalte::ErhebungID).toLongLong() == gNeueErhebungID;
    lage.stelle = lblUsName->Caption();
    const ErhebungTexte texte{txtBem->Text(), txtPbBem->Text(), txtVfBemFarbe->Text()};
    mWeiter = ErhebungPruefen(mParameter, lage, [&](qint16 status) {
        ErhebungZeileSchreiben(erhebung, mParameter, texte, status, Bemerkungssteuerelemente());
    });
    gNeueErhebungID = 0;
}

void frmProtokollblatt::SperreAnzeigen(bool gesperrt)
{
    mGesperrt = gesperrt;
    const QPixmap bild = cmdLock->Picture();
    cmdLock->SetPicture(cmdLock->DownPicture());
    cmdLock->SetDownPicture(bild);
    cmdLock->SetToolTip(gesperrt ? DeFr("Eingabesperre entfernen", "Enlever la protection")
                                 : DeFr(QString::fromUtf8("Erhebung für Eingaben sperren"),
                                        QString::fromUtf8("Protéger le relevé contre l'édition")));
    fraErhebung->SetEnabled(!gesperrt);
    fraErhebungHeader->SetEnabled(!gesperrt);
}

void frmProtokollblatt::cmdLock_Click()
{
    mSperrKlick = true;
    const auto zurueck = qScopeGuard([this] { mSperrKlick = false; });
    DataSource& erhebung = Erhebung();

    // The status is written before the sheet shows the new state: a write
    // the file refuses leaves the sheet as it was.
    if (mGesperrt) {
        if (StatusSchreiben(2))
            SperreAnzeigen(false);
        return;
    }

    ErhebungSpeichern();
    if (!mWeiter)
        return;  // the save failed: an unsaved survey is not locked
    const int status = erhebung.Value(ErhebungSpalte::ErhebungStatus).toInt();
    if (status <= 1)
        return;  // incomplete surveys are never locked
    if (status == 3 || StatusSchreiben(3))
        SperreAnzeigen(true);
}

// The status alone; a write the file refuses is told and changes nothing.
bool frmProtokollblatt::StatusSchreiben(qint16 status)
{
    try {
        ErhebungStatusSchreiben(Erhebung(), status);
    } catch (const DbError& e) {
        SpeicherFehlerMelden(e);
        return false;
    }
    return true;
}
