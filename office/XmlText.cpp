#include "office/XmlText.h"

namespace {

bool erlaubt(char16_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

// The length of the allowed piece at `i`: 2 for a surrogate pair, 1 for an
// allowed character, 0 for one that goes.
int erlaubteLaenge(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()) ? 2 : 0;
    return erlaubt(c) ? 1 : 0;
}

} // namespace

QString XmlTauglich(const QString& text)
{
    qsizetype i = 0;
    for (int n; i < text.size() && (n = erlaubteLaenge(text, i)) > 0;)
        i += n;
    if (i == text.size())
        return text;  // the usual case: nothing to drop
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text).left(i));
    while (i < text.size()) {
        const int n = erlaubteLaenge(text, i);
        if (n > 0)
            out.append(QStringView(text).mid(i, n));
        i += n > 0 ? n : 1;
    }
    return out;
}
