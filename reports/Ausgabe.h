#pragma once
// What the two exports share at their edges, so that they behave alike at
// every failure: the progress report that never stops an export, and the one
// new file each writes into a folder of its own under the system's temporary
// folder, or else a message and nothing left behind.
#include <QString>
#include <functional>

namespace Ausgabe {

// The query window's ExportProgress. A report that fails (the window cannot
// load) is skipped: the export goes on.
void Fortschritt(qint32 exportiert, qint32 von);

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
