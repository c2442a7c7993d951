/*
 * Decides from the matrix's incomplete rows and the situation which message appears, whether the
 * survey is written and whether the sheet may be left. The answer starts as yes, messages may turn
 * it to no, and the lock button turns it back; only a yes reaches `schreiben`.
 */
#include "protocol/ErhebungPruefen.h"
#include "base/CrLf.h"
#include "common/modCommon.h"
#include "data/Database.h"
#include "toolkit/Dialogs.h"

namespace {
QString FehlendTitel() { return DeFr("Fehlende(r) Wert(e)", "Valeur(s) manquante(s)"); }
}

QString FehlendeWerteText(const ParameterMatrix& m, int* anzahl)
{
    QString text = DeFr(QString::fromUtf8("Angaben unvollständig bei:"), QString::fromUtf8("Entrées incomplètes :")) + CrLf;
    const QList<int> zeilen = m.UnvollstaendigeZeilen();
    for (int z : zeilen)
        text += CrLf + '\t' + m.Beschriftung(z);
    // With no incomplete row the text is just its heading, so callers must go by this count, not
    // by the text.
    if (anzahl)
        *anzahl = int(zeilen.size());
    return text;
}

QString VollstaendigText(const QString& stelle)
{
    if (IstDeutsch())
        return QString::fromUtf8("Die Eingaben für Untersuchungsstelle ") + CrLf + CrLf + stelle + CrLf + CrLf +
               QString::fromUtf8("sind bereits vollständig.") + CrLf + CrLf +
               "Sperren-Taste klicken, um unbeabsichtigte" + CrLf + QString::fromUtf8("Änderungen zu vermeiden");
    return QString::fromUtf8("Les entrées pour le relevé ") + CrLf + CrLf + stelle + CrLf + CrLf +
           QString::fromUtf8("sont déjà complètes.") + CrLf + CrLf + QString::fromUtf8("Cliquez sur l'icône cadenas ") +
           CrLf + QString::fromUtf8("pour protéger les données !") + CrLf;
}

bool ErhebungPruefen(const ParameterMatrix& m, const PruefLage& lage, const std::function<void(qint16)>& schreiben)
{
    bool weiter = true;
    // A locked survey is neither checked nor written.
    if (lage.gespeicherterStatus == 3)
        return weiter;

    int antwort = vbYes;
    int anzahl = 0;
    QString liste = FehlendeWerteText(m, &anzahl);
    if (anzahl > 0)
        weiter = false;

    // A new survey skips this box: activated with three rows missing, it is stored with status 1
    // without a question.
    if (anzahl > 0 && (lage.sperrKlick || lage.aktivierung) && !lage.neu) {
        MsgBox(liste, vbOKOnly | vbInformation, FehlendTitel());
        antwort = vbNo;
    }
    // Activation of a complete sheet only informs; nothing is written, and `weiter` stays true.
    if (anzahl == 0 && lage.aktivierung) {
        MsgBox(VollstaendigText(lage.stelle), vbOKOnly | vbCritical, DeFr("Achtung", "Attention"));
        antwort = vbNo;
    }
    // Leaving with gaps: yes stores status 1 and returns true, no writes nothing and returns
    // false.
    if (anzahl > 0 && !lage.aktivierung && !lage.sperrKlick) {
        liste += CrLf + CrLf + DeFr("Weiterfahren?", "Continuer ?");
        antwort = MsgBox(liste, vbYesNo, FehlendTitel());
    }
    // The lock button saves in any case, overriding the no set by the boxes above.
    if (lage.sperrKlick)
        antwort = vbYes;
    if (antwort == vbYes) {
        try {
            schreiben(anzahl == 0 ? 2 : 1);
        } catch (const DbError& e) {
            SpeicherFehlerMelden(e);
            return false;
        }
        // A successful save lifts the false that missing rows had set.
        weiter = true;
    }
    return weiter;
}

void SpeicherFehlerMelden(const DbError& e)
{
    SpeichernNichtMoeglich(e,
                           DeFr(QString::fromUtf8("Die Erhebung konnte nicht gespeichert werden."),
                                QString::fromUtf8("Le relevé n'a pas pu être enregistré.")),
                           DeFr(QString::fromUtf8("Die Eingaben bleiben im Protokollblatt erhalten; bitte nochmals versuchen."),
                                QString::fromUtf8("Les entrées restent dans le formulaire ; veuillez réessayer.")));
}
