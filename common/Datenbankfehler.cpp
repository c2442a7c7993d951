/*
 * Wraps a save or a delete handed in as a function, so that a DbError thrown anywhere inside it
 * ends in one critical message box and a bool for the caller. Both wrappers leave the wording of
 * the cause to Grund. Other exceptions are not caught here and travel on to the caller.
 */
#include "common/Datenbankfehler.h"
#include "base/CrLf.h"
#include "common/Programmzustand.h"
#include "data/Database.h"
#include "data/DbCause.h"
#include "toolkit/Dialogs.h"

namespace {

QString Grund(const DbError& e)
{
    const QString grund = dbFailureCause(e);
    return grund.isEmpty() ? e.text() : grund;
}

} // namespace

void SpeichernNichtMoeglich(const DbError& e, const QString& was, const QString& erhalten)
{
    // Three paragraphs parted by blank lines: what failed, why, and where the entries are kept.
    MsgBox(was + CrLf + CrLf + Grund(e) + CrLf + CrLf + erhalten, vbOKOnly | vbCritical,
           DeFr(QString::fromUtf8("Speichern nicht möglich"), "Enregistrement impossible"));
}

bool EingabenSpeichern(const std::function<bool()>& speichern)
{
    try {
        return speichern();
    } catch (const DbError& e) {
        SpeichernNichtMoeglich(e,
                               DeFr(QString::fromUtf8("Die Eingaben konnten nicht gespeichert werden."),
                                    QString::fromUtf8("Les entrées n'ont pas pu être enregistrées.")),
                               DeFr(QString::fromUtf8("Sie bleiben im Fenster erhalten; bitte nochmals versuchen."),
                                    QString::fromUtf8("Elles restent dans la fenêtre ; veuillez réessayer.")));
        return false;
    }
}

void LoeschenNichtMoeglich(const DbError& e)
{
    MsgBox(DeFr(QString::fromUtf8("Es wurde nichts gelöscht."), QString::fromUtf8("Rien n'a été effacé.")) + CrLf +
               CrLf + Grund(e),
           vbOKOnly | vbCritical, DeFr(QString::fromUtf8("Löschen nicht möglich"), "Effacement impossible"));
}

bool LoeschenVersuchen(const std::function<bool()>& loeschen)
{
    try {
        return loeschen();
    } catch (const DbError& e) {
        LoeschenNichtMoeglich(e);
        // A lock gives the same false as the user's No, so the caller leaves its lists alone; a
        // full disk, for example, gives true and the lists are read again.
        return !refusedByLock(e);
    }
}
