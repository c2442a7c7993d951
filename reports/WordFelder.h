#pragma once
// The form fields of the protocol-sheet templates: which position of the
// joined survey row fills which field, by which rule, in the order of writing.
#include "office/WordDokument.h"
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

class DataSource;

namespace WordFelder {

enum class Regel {
    Immer,       // text field: the value as text; Null keeps the template's text
    NichtNull,   // text field: only when not Null; an empty text empties it
    Bearbeiter,  // text field: first name, a blank, surname (a Null part is empty)
    Code,        // 1, 2, 3 tick box 1, 2, 3; anything else ticks nothing; never cleared
    CodeBeide,   // as Code, and 3 ticks boxes 1 and 2 (solid-waste origin)
    Flagge,      // Yes ticks, No clears; Null keeps the template's state
};

struct Schritt {
    Regel regel;
    int position;                     // in the joined row (Bearbeiter: the surname's)
    std::array<const char*, 3> namen;  // one name, or the boxes of a group
};

// Every write for one survey, in the order in which it is made.
const std::vector<Schritt>& Schritte();

// The 136 field names and their kinds.
QStringList Namen();
Word::Feldart Art(const QString& name);

// A value as a text field shows it: numbers in plain decimal form with the
// regional decimal sign, dates in the short date format.
QString FeldText(const QVariant& wert);

// Fills the document's fields from the current record of `ds`. A field the
// document lacks, or a value it refuses, is skipped.
void Fuellen(Word::Dokument& dok, const DataSource& ds);

} // namespace WordFelder
