#include "data/NumberText.h"
#include <QLocale>
#include <cmath>

QString decimalText(double d, DecimalForm form)
{
    // Below 1e15 a whole double is exact, and its digits are what the user typed.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    if (form == DecimalForm::Shortest || !std::isfinite(d))
        return QString::number(d, 'g', 15);
    // No thousands separators, no trailing zeros.
    QString s = QString::number(d, 'f', 10);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s.replace('.', QLocale().decimalPoint());
}
