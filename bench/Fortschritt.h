#pragma once
// The progress report the export figures hand the exports: it keeps the last
// report as the query window's label would show it ("12 / 12"), so that the
// check sees the export reach its last record.
#include <QString>

namespace bench {

inline QString& fortschrittStand()
{
    static QString stand;
    return stand;
}

inline void fortschrittMelden(qint32 exportiert, qint32 von)
{
    fortschrittStand() = QString::number(exportiert) + QStringLiteral(" / ") + QString::number(von);
}

} // namespace bench
