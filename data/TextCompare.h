#pragma once
// Text comparison as a German-speaking user expects it, shared by the
// program's NOCASE collation and by the finds of the data sources: case is
// ignored, umlauts included; ä sorts with a, ö with o, ü with u, ß as ss; two
// texts compare equal only when they differ in case alone.
#include <QString>

namespace TextCompare {
int compare(const QString& a, const QString& b);  // <0, 0, >0
bool equal(const QString& a, const QString& b);
// The same order on UTF-8 bytes, as the collation gets them; allocates nothing
// for ASCII and the accented Latin letters.
int compareUtf8(const char* a, int na, const char* b, int nb);
}  // namespace TextCompare
