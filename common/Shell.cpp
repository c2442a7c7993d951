// The desktop shell and the close command of a window.
#include "common/Shell.h"
#include "common/Programmzustand.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QDir>
#include <QUrl>

void SchliessenEntfernen(Form& fenster)
{
    if (!fenster.HasSystemMenu())
        return;  // a window without system menu has nothing to remove
    fenster.SetNoCloseBox();
}

void MailSenden(const QString& adresse, const QString& betreff, const QString& text)
{
    // Subject and body are percent-encoded so that "&", "?" or "#" in them cannot break the link.
    const QString link = "mailto:" + adresse + "?subject=" + QString::fromLatin1(QUrl::toPercentEncoding(betreff)) +
                         "&body=" + QString::fromLatin1(QUrl::toPercentEncoding(text));
    ShellOpen(link, QString(), ProgrammOrdner());
}

void DateiOeffnen(const QString& datei) { ShellOpen(datei, QString(), ProgrammOrdner()); }

qint32 DokumentOeffnen(const QString& datei) { return ShellOpen(datei, QString(), QDir::rootPath()); }
