#pragma once
// The hand-off file that remembers the last selection between runs.
#include <QString>

QString AuswahlDatei();              // ProgrammOrdner() + "/orvela.ini"
void AuswahlSpeichern();
void AuswahlLaden();
