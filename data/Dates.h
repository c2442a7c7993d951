#pragma once
// Dates as the program reads and writes them: the one rule for two-digit
// years, the #m/dd/yy# literals of the windows' SQL and criteria, and the
// texts a user types or a list shows. Uses Qt Core only.
#include <QDate>
#include <QString>

namespace Dates {
// Survey dates lie in these years; a two-digit year stands for one of them.
inline constexpr int FirstYear = 1930;
inline constexpr int LastYear = 2029;
inline QDate firstDay() { return QDate(FirstYear, 1, 1); }
inline QDate lastDay() { return QDate(LastYear, 12, 31); }
// 30-99 are 1930-1999, 00-29 are 2000-2029.
int fullYear(int twoDigitYear);
bool inSurveyYears(const QDate& d);

// The system short date format with the year widened to four digits, as the
// lists and boxes show dates (dd.MM.yyyy under a Swiss German locale).
QString shortDateFormat();
// A date in that format, as QDate::toString(shortDateFormat()) writes it; the
// lists show hundreds of dates at a time, so the format is read once per
// locale rather than for every date. Empty for an invalid date.
QString shortDateText(const QDate& d);
// A date as the user types it or a list shows it: the short date format, d.m.yy
// or d.m.yyyy, or ISO yyyy-mm-dd. Invalid QDate when it is none.
QDate readText(const QString& text);
}  // namespace Dates

// Date literal as the windows write it: #m/dd/yy# (month without leading
// zero), or #mm/dd/yy# as the query window's date range writes it. A date that
// is invalid or outside 1930-2029 has no such literal: DbError.
enum class DateLiteralForm { MonthAsIs, TwoDigitMonth };
QString dateLiteral(const QDate& d, DateLiteralForm form = DateLiteralForm::MonthAsIs);
// #m/d/yy# or #mm/dd/yyyy#, with or without the # signs; invalid QDate when
// it is no date (no such day, wrong parts).
QDate parseDateLiteral(const QString& literal);
