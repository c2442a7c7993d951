#pragma once
// The line break of the program's message texts, multi-line boxes and the
// hand-off file: carriage return and line feed.
#include <QString>

inline const QString CrLf = QStringLiteral("\r\n");
