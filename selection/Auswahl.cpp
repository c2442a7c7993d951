// The hand-off file: the last selection, written at quit and read (then
// deleted) at the next start. Six lines, each ended by CR LF, in the system's
// 8-bit encoding.
#include "selection/frmAuswahl.h"
#include "selection/modCommon.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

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
        inhalt += z.toLocal8Bit() + "\r\n";

    // Truncate rather than append: when an old file could not be removed, its
    // lines must not stay in front of the new ones.
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;  // a folder without write access: the program ends all the same
    datei.write(inhalt);
    datei.close();
}

void AuswahlLaden()
{
    const QString pfad = AuswahlDatei();
    if (!QFileInfo::exists(pfad))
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
        *ziel = QString::fromLocal8Bit(zeile);
    }
    datei.close();
    Entfernen(pfad);
}
