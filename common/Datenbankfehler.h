#pragma once
// Saves and deletes the database refused: told in the program's words, in the
// running language. The cause (another program's lock, a full disk, a file
// that cannot be written) is worded once, by the toolkit's dbFailureCause;
// only a failure without such words shows the database's own text.
#include <QString>
#include <functional>

class DbError;

// "Speichern nicht möglich": `was` could not be saved, the cause, and
// `erhalten`, where the entries are kept to be saved again.
void SpeichernNichtMoeglich(const DbError& e, const QString& was, const QString& erhalten);

// A dialog's Ok: its checks and its write. A database failure on the way is
// told as a refused save (the dialog stays open with its entries) and gives
// false; otherwise what `speichern` gives (false: a check refused and said so).
bool EingabenSpeichern(const std::function<bool()>& speichern);

// "Löschen nicht möglich": nothing was deleted, and why.
void LoeschenNichtMoeglich(const DbError& e);

// A delete with what it reads first; `loeschen` gives false when the user
// said No. A database failure is told as a refused delete. True when the
// lists are to be read again: after the delete, or after a refusal that
// leaves the file readable (not another program's lock, which would only
// refuse the reading too).
bool LoeschenVersuchen(const std::function<bool()>& loeschen);
