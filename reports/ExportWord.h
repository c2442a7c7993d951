#pragma once
// Protocol sheets into a word-processor document: one sheet per joined survey
// row, from the template of the output language, gathered into one document.
#include "reports/Ausgabe.h"
#include <QString>

class DataSource;

// The records of `ds` (joined survey rows: the query window's or the output
// dialog's data source) as filled sheets of one document in the output
// language `sprache` ("de" German, anything else French), written to a new
// file in a temporary folder and left in gWordApp, not yet shown; each record
// is first reported to `fortschritt`. No record: nothing at all. A template
// that cannot serve, or a document that cannot be written: a message naming
// the file, and no document.
void ExportWord(DataSource& ds, const QString& sprache, const Ausgabe::Fortschritt& fortschritt = {});

// The template of an output language: "de" German, anything else French.
QString WordVorlagePfad(const QString& sprache);
// The page-header line of an output language, with today's date.
QString WordKopfzeile(const QString& sprache);
