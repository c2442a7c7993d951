#pragma once
// Dates as the user types them and the lists show them, and the date check of a text box.
#include <QDate>
#include <QString>

class TextBox;

// A date as the user types it or a list shows it (system short date format and
// the other formats the system reads); invalid QDate when it is none.
QDate DatumLesen(const QString& text);
bool IstDatum(const QString& text);
QString DatumText(const QDate& d);   // system short date format, as the lists show dates
bool DatumPruefen(TextBox& box);
