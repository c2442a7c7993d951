#pragma once
// Inside the data layer: the criteria texts of the windows and the equality a
// find tests.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// A criterion built from values (safe for user input): column = value AND ...
using Criteria = QList<std::pair<QString, QVariant>>;

// col = 12, col = 'text' (apostrophes doubled), col = #3/15/04#, joined by AND,
// parentheses allowed. DbError (BadCriteria) for anything else.
Criteria parseCriteria(const QString& text);
// Texts without regard to case, numbers by value, dates as dates; Null matches nothing.
bool valuesEqual(const QVariant& cell, const QVariant& want);
bool isNullValue(const QVariant& v);
bool isWholeNumberType(int typeId);  // a QMetaType id of a whole number (not bool)
// A stored or typed value as a date: QDate, ISO text or a date literal.
QDate asDate(const QVariant& v);
