#pragma once
// The small demo database the guide's pictures are taken on.
#include <QString>

// The canton the demo works in, its water bodies, sites, surveys and workers.
namespace Demo {
inline const char* const Kanton = "Fribourg";
inline const char* const Gewaesser = "Sense";
inline const char* const Stelle = "1";

// Creates the file at `pfad` from the program's schema and fills it.
void DatenbankAnlegen(const QString& pfad);
}
