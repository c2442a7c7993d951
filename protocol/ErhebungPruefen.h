#pragma once
// The completeness check and save of the protocol sheet, apart from its
// controls: which message it shows, whether it writes and with which status,
// and whether the sheet may be left.
#include "protocol/ParameterMatrix.h"
#include <QString>
#include <functional>

class DbError;

// "Angaben unvollständig bei:" and a line (CR LF, TAB, caption) per incomplete
// row, in row order; `anzahl` receives the number of incomplete rows.
QString FehlendeWerteText(const ParameterMatrix& m, int* anzahl = nullptr);
// The message for an activation that finds nothing missing; `stelle` is the
// site label of the sheet's header.
QString VollstaendigText(const QString& stelle);

struct PruefLage {
    bool aktivierung = false;  // mAktivierung: the sheet's activation runs the check
    bool sperrKlick = false;   // mSperrKlick: the lock button runs it
    int gespeicherterStatus = 1;
    bool neu = false;          // the survey's key equals gNeueErhebungID
    QString stelle;            // site label for the complete message
};

// Runs the check on `m` in the given situation: at most one message box and
// at most one call of `schreiben` with the status to store (2 complete, 1 not).
// Returns mWeiter: whether the sheet may be left. A write that fails (DbError)
// is reported by SpeicherFehlerMelden and gives false, so that the user's
// entries stay on the sheet to be saved again.
bool ErhebungPruefen(const ParameterMatrix& m, const PruefLage& lage, const std::function<void(qint16)>& schreiben);

// Tells the user in the working language that the survey could not be saved
// and why (the file locked by another program, a full disk, a read-only file,
// or the database's own text when the program has no words for the cause)
// and that the entries are kept; worded as every refused save is.
void SpeicherFehlerMelden(const DbError& e);
