#include "reports/Ausgabe.h"

#include "common/OfficeApp.h"
#include "common/Programmzustand.h"
#include "toolkit/Dialogs.h"
#include <QDir>

namespace Ausgabe {

void Melden(const Fortschritt& fortschritt, qint32 exportiert, qint32 von)
{
    if (!fortschritt)
        return;
    try {
        fortschritt(exportiert, von);
    } catch (const std::exception&) {
        // The report is the export's only feedback; it never stops the export.
    }
}

void KeinDokument(const QString& de, const QString& fr, const QString& datei, const QString& grund)
{
    MsgBox(DeFr(de, fr) + QLatin1Char('\n') + QDir::toNativeSeparators(datei) + QStringLiteral("\n(") + grund +
               QStringLiteral(")\n\n") +
               DeFr(QString::fromUtf8("Es wurde kein Dokument erstellt."),
                    QString::fromUtf8("Aucun document n'a été créé.")),
           vbCritical);
}

QString Schreiben(const QString& dateiName, const QString& de, const QString& fr,
                  const std::function<QString(const QString& pfad)>& schreiben)
{
    QString datei, grund;
    {
        DocumentFolder ordner(dateiName);
        if (!ordner.IsValid()) {
            datei = ordner.Parent();
            grund = QStringLiteral("no folder can be made there: ") + ordner.ErrorString();
        } else {
            datei = ordner.FilePath();
            grund = schreiben(datei);
            if (grund.isEmpty()) {
                ordner.Keep();
                return datei;
            }
        }
    }  // the folder goes before the message, with whatever part of the document got into it
    KeinDokument(de, fr, datei, grund);
    return {};
}

} // namespace Ausgabe
