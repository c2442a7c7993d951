#pragma once
// The start's look at the database file, before any window: a file the
// program cannot work in is named in one message in German and French (the
// language is not chosen yet), and the program ends in order. The look is
// cheap at any size of the file; the full check for damage runs meanwhile, and
// a file that fails it gets the same message when the verdict comes (or the
// first write that waited for it), nothing is written into it, and the program
// ends in order.
#include <QString>

// True when the program can work in the file at `pfad` (its connection is then
// open, its full check running); otherwise the message has been shown.
bool DatenbankPruefen(const QString& pfad);
