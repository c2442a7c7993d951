#pragma once
// What the workbook's model and its writer share, and nothing outside them.
#include <QString>
#include <QVariant>

namespace xlsx::intern {

inline bool isEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A date column without a format of its own shows dates so.
inline constexpr const char* kDefaultDateFormat = "dd.mm.yyyy";

// The pixels a cell's value takes in a fitted column; -1 for an empty cell.
double breite(const QVariant& v, bool bold, const QString& spaltenFormat);

} // namespace xlsx::intern
