#pragma once
// What the two exports share at their edges, so that they behave alike at
// every failure: the caller's progress report that never stops an export, and the one
// new file each writes into a folder of its own under the system's temporary
// folder, or else a message and nothing left behind.
#include <QString>
#include <functional>

namespace Ausgabe {

// A progress report, handed in by the caller (the query window passes its
// ExportProgress): before each record its number, from 1, and the number of
// records. Empty: the export reports nothing.
using Fortschritt = std::function<void(qint32 exportiert, qint32 von)>;

// Hands a report on. One that fails is skipped: the export goes on.
void Melden(const Fortschritt& fortschritt, qint32 exportiert, qint32 von);

// The message of an export that made no document, in the program's language:
// what could not be done (`de` / `fr`), the file concerned, the cause, and
// that no document was made.
void KeinDokument(const QString& de, const QString& fr, const QString& datei, const QString& grund);

// Writes the document `dateiName` into a new folder of its own: `schreiben`
// gets the file's path and returns an empty text when the whole document is
// written, else the cause. Returns the path of the document, left for the user.
// When no folder can be made or the document cannot be written: the message
// with `de` / `fr`, nothing left behind, and an empty path.
QString Schreiben(const QString& dateiName, const QString& de, const QString& fr,
                  const std::function<QString(const QString& pfad)>& schreiben);

} // namespace Ausgabe
