// The help button of the protocol sheet: the guide opens in the desktop's
// PDF viewer, or a box says why it cannot.
#include "common/Hilfe.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "toolkit/Dialogs.h"

QString HilfeDatei() { return ProgrammOrdner() + "/OrvelaOrvele10_" + (IstDeutsch() ? "de" : "fr") + ".pdf"; }

QString HilfeMeldung(qint32 ergebnis)
{
    // Only the two messages a user is likely to meet speak the running language.
    switch (ergebnis) {
    case 2:
        return DeFr("Hilfe-Datei ist nicht vorhanden", "Le fichier d'aide n'est pas disponible");
    case 3:
        return "Path not found";
    case 5:
        return "Access denied";
    case 8:
        return "Out of memory";
    case 11:
        return "Invalid EXE file or error in EXE image";
    case 26:
        return "A sharing violation occurred";
    case 27:
        return "Incomplete or invalid file association";
    case 28:
        return "DDE Time out";
    case 29:
        return "DDE transaction failed";
    case 30:
        return "DDE busy";
    case 31:
        return DeFr(QString::fromUtf8("Um Hilfe zu öffnen, muss Acrobat Reader installiert sein."),
                    QString::fromUtf8("Pour utiliser l'aide, Acrobat Reader doit être installé."));
    case 32:
        return "DLL not found";
    default:
        return "Unknown error";
    }
}

void HilfeOeffnen()
{
    const qint32 ergebnis = DokumentOeffnen(HilfeDatei());
    if (ergebnis > 32)
        return;
    MsgBox(HilfeMeldung(ergebnis), vbOKOnly);
}
