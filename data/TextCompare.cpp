// The comparison walks both texts once for the base letters and, when those
// are equal, once more for the case-folded letters. Every character up to
// U+017F (ASCII, Latin-1, Latin Extended-A) is looked up in a table built once
// from the general rule below; only other characters take the general rule,
// which builds normalised strings.
#include <cstring>
#include "data/TextCompare.h"
#include <array>

namespace {

// ---- the general rule ------------------------------------------------------------

// Base letters of one character: case folded, accents dropped, ß spelt ss.
void appendPrimary(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) {
        out.append(c.toLower());
        return;
    }
    if (u == 0x00DF || u == 0x1E9E) {  // ß, ẞ
        out.append(QLatin1String("ss"));
        return;
    }
    const QString d = QString(c).toCaseFolded().normalized(QString::NormalizationForm_D);
    for (QChar x : d)
        if (x.category() != QChar::Mark_NonSpacing)
            out.append(x);
}

QString primaryKey(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        appendPrimary(out, c);
    return out;
}

QString equalityKey(const QString& s) { return s.normalized(QString::NormalizationForm_C).toCaseFolded(); }

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int slowCompare(const QString& a, const QString& b)
{
    // First as a German reader sorts, then, to keep the order total, by the
    // case-folded text itself: 0 only for texts that differ in case alone.
    const int p = primaryKey(a).compare(primaryKey(b));
    if (p != 0)
        return sign(p);
    return sign(equalityKey(a).compare(equalityKey(b)));
}

// ---- the table -------------------------------------------------------------------

constexpr int TableEnd = 0x180;

struct Entry {
    char16_t primary[3];
    unsigned char count = 0;  // base letters (0 to 3)
    char16_t fold = 0;        // the case-folded character
    bool general = false;     // the table cannot say: take the general rule
};

const std::array<Entry, TableEnd>& table()
{
    static const std::array<Entry, TableEnd> t = [] {
        std::array<Entry, TableEnd> e{};
        for (int cp = 0; cp < TableEnd; ++cp) {
            const QString ch = QString(QChar(char16_t(cp)));
            const QString p = primaryKey(ch);
            const QString f = equalityKey(ch);
            Entry& x = e[cp];
            if (p.size() > 3 || f.size() != 1) {
                x.general = true;
                continue;
            }
            x.count = static_cast<unsigned char>(p.size());
            for (int i = 0; i < p.size(); ++i)
                x.primary[i] = p[i].unicode();
            x.fold = f[0].unicode();
        }
        return e;
    }();
    return t;
}

// Code points of a text; -1 at the end, -2 for one the table does not hold.
struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;
    int next()
    {
        if (p >= end)
            return -1;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            return c;
        }
        // Two-byte sequences reach U+07FF; the table ends at U+017F.
        if ((c & 0xE0) == 0xC0 && p + 1 < end && (p[1] & 0xC0) == 0x80) {
            const int cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
            return cp >= 0x80 && cp < TableEnd ? cp : -2;
        }
        return -2;
    }
};

struct Utf16Reader {
    const QChar* p;
    const QChar* end;
    int next()
    {
        if (p >= end)
            return -1;
        const int cp = (p++)->unicode();
        return cp < TableEnd ? cp : -2;
    }
};

// Base letters one by one; -1 at the end. `general` is set at a character
// the table cannot take.
template <class Reader>
struct Primaries {
    Reader r;
    const std::array<Entry, TableEnd>& t = table();  // looked up once: a sort compares thousands of times
    const Entry* cur = nullptr;
    int i = 0;
    bool general = false;
    int next()
    {
        while (!cur || i >= cur->count) {
            const int cp = r.next();
            if (cp == -1)
                return -1;
            if (cp == -2 || t[cp].general) {
                general = true;
                return -1;
            }
            cur = &t[cp];
            i = 0;
        }
        return cur->primary[i++];
    }
};

// <0, 0, >0, or 2 when the general rule must decide.
template <class Reader>
int tableCompare(Reader a, Reader b)
{
    Primaries<Reader> pa{a}, pb{b};
    for (;;) {
        const int x = pa.next(), y = pb.next();
        if (pa.general || pb.general)
            return 2;
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            break;
    }
    // Same base letters, every character from the table: compare the folded text.
    const std::array<Entry, TableEnd>& t = pa.t;
    for (;;) {
        const int x = a.next(), y = b.next();
        if (x != y) {
            const int fx = x < 0 ? -1 : t[x].fold, fy = y < 0 ? -1 : t[y].fold;
            if (fx != fy)
                return fx < fy ? -1 : 1;
        }
        if (x < 0 || y < 0)
            return 0;
    }
}

}  // namespace

namespace TextCompare {

int compare(const QString& a, const QString& b)
{
    const int r = tableCompare(Utf16Reader{a.constData(), a.constData() + a.size()},
                               Utf16Reader{b.constData(), b.constData() + b.size()});
    return r != 2 ? r : slowCompare(a, b);
}

bool equal(const QString& a, const QString& b) { return compare(a, b) == 0; }

int compareUtf8(const char* a, int na, const char* b, int nb)
{
    // A sort compares equal texts most of the time (the water body of row
    // after row): the same bytes are the same text.
    if (na == nb && std::memcmp(a, b, size_t(na)) == 0)
        return 0;
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    const int r = tableCompare(Utf8Reader{ua, ua + na}, Utf8Reader{ub, ub + nb});
    return r != 2 ? r : slowCompare(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
}

}  // namespace TextCompare
