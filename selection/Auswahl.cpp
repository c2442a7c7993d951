// The hand-off file: the last selection, written at quit and read (then
// deleted) at the next start. Six lines, each ended by CR LF, in the Windows
// code page 1252 of the offices' systems, whatever the running locale.
#include "selection/Auswahl.h"
#include "base/CrLf.h"
#include "common/Programmzustand.h"
#include "selection/frmAuswahl.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Code page 1252: Latin-1, except 0x80 to 0x9F, which hold these characters
// (the five bytes without one stand for themselves).
constexpr char16_t Cp1252Hoch[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A character outside the code page becomes "?".
QByteArray AlsCp1252(const QString& text)
{
    QByteArray out;
    for (const char32_t c : text.toUcs4()) {
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            for (int i = 0; i < 32; ++i)
                if (Cp1252Hoch[i] == c)
                    b = char(0x80 + i);
        }
        out.append(b);
    }
    return out;
}

QString AusCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        out.append(QChar(u >= 0x80 && u < 0xA0 ? Cp1252Hoch[u - 0x80] : char16_t(u)));
    }
    return out;
}

// Removes the file, also when it is read-only.
bool Entfernen(const QString& pfad)
{
    if (!QFileInfo::exists(pfad))
        return true;
    QFile::setPermissions(pfad, QFile::permissions(pfad) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return QFile::remove(pfad);
}

QString KantonName(frmAuswahl& auswahl)
{
    try {
        const QVariant v = auswahl.datKanton.Value(1);
        return v.isNull() ? QString() : v.toString();
    } catch (const std::exception&) {
        return QString();  // no current canton: an empty line
    }
}

} // namespace

QString AuswahlDatei()
{
    return ProgrammOrdner() + "/orvela.ini";
}

void AuswahlSpeichern()
{
    frmAuswahl* auswahl = frmAuswahl::loadedInstance();
    if (!auswahl)
        return;
    const QString pfad = AuswahlDatei();
    Entfernen(pfad);

    const QStringList zeilen{gSprache,
                             KantonName(*auswahl),
                             auswahl->cboGewNrVELMAR->Text(),
                             auswahl->cboGewNrKt->Text(),
                             auswahl->cboUsNr->Text(),
                             auswahl->cboUsDatum->Text()};
    QByteArray inhalt;
    for (const QString& z : zeilen)
        inhalt += AlsCp1252(z + CrLf);

    // Truncate rather than append: when an old file could not be removed, its
    // lines must not stay in front of the new ones.
    // Something else of that name that could not be removed (a folder, a pipe
    // or a device) is left alone: opening a pipe would wait for a reader.
    if (QFileInfo::exists(pfad) && !QFileInfo(pfad).isFile())
        return;
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;  // a folder without write access: the program ends all the same
    datei.write(inhalt);
    datei.close();
}

void AuswahlLaden()
{
    const QString pfad = AuswahlDatei();
    // Only a regular file is read: a pipe, a device or a folder of that name
    // would block the start or hold no selection, and it is not ours to delete.
    const QFileInfo info(pfad);
    if (!info.exists() || !info.isFile())
        return;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw std::runtime_error("hand-off file cannot be read");

    QString* ziele[] = {&gSprache,           &gVorauswahlKtName, &gVorauswahlGewNrVELMAR,
                        &gVorauswahlGewNrKt, &gVorauswahlUsNr,   &gVorauswahlDatum};
    for (QString* ziel : ziele) {
        if (datei.atEnd())
            throw std::runtime_error("hand-off file too short");  // the file stays for the next quit to replace
        QByteArray zeile = datei.readLine();
        if (zeile.endsWith('\n'))
            zeile.chop(1);
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        *ziel = AusCp1252(zeile);
    }
    datei.close();
    Entfernen(pfad);
}
