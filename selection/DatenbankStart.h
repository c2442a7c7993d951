#pragma once
// The start's look at the database file, before any window: a file the
// program cannot work in is named in one message in German and French (the
// language is not chosen yet), and the program ends in order.
#include <QString>

// True when the program can work in the file at `pfad` (its connection is then
// open); otherwise the message has been shown.
bool DatenbankPruefen(const QString& pfad);
