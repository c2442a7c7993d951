#pragma once
// Lists filled from one column of a query, records found by a text or a
// number, and texts read from the lookup tables.
#include <QString>
#include <QVariantList>

class ComboBox;
class ListBox;
class DataSource;

// A query that fails leaves "Unable to read" as the list's only entry (after
// an "Error: " box, but for the two-column list); one that another program's
// lock refuses throws on, leaving the list as it was.
// `parameter` are bound to ?1, ?2, ... of the SQL (text values reach it only so).
void ComboFuellen(ComboBox& liste, DataSource& ds, int spalte, const QString& sql, const QVariantList& parameter = {});
void ListeFuellen(ListBox& liste, DataSource& ds, const QString& sql, int spalte);
void ComboFuellenZweiFelder(ComboBox& liste, DataSource& ds, int spalteA, int spalteB, const QString& sql);
void DatensatzSuchenText(DataSource& ds, const QString& spalte, const QString& text);
void DatensatzSuchenZahl(DataSource& ds, const QString& spalte, double zahl);
QString LutTextLesen(DataSource& ds, const QString& tabelle, const QString& schluesselSpalte, quint8 schluessel,
                     const QString& sprachSpalte, const QString& rest);
