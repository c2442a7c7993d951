#pragma once
// The help document of the running language, opened through the desktop.
#include <QString>

// The program folder and "OrvelaOrvele10_de.pdf" or "OrvelaOrvele10_fr.pdf".
QString HilfeDatei();
// The message for a shell result of 32 or less.
QString HilfeMeldung(qint32 ergebnis);
// Opens the help document; a failure is shown in a box of its own.
void HilfeOeffnen();
