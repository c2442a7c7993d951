/*
 * Gives each exported document a temporary folder of its own, collects the paths, and opens those
 * still waiting when the program is made visible.
 */
#include "selection/OfficeApp.h"

#include "selection/Programmzustand.h"
#include "selection/Shell.h"
#include "toolkit/Dialogs.h"
#include <QDir>
#include <QTemporaryDir>

QString OfficeApp::NewDocumentPath(const QString& fileName)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvela-XXXXXX"));
    if (!dir.isValid())
        return {};
    // the document outlives the program: the user keeps it open
    dir.setAutoRemove(false);
    return dir.filePath(fileName);
}

void OfficeApp::AddDocument(const QString& path) { m_documents.append(path); }

void OfficeApp::SetVisible(bool visible)
{
    m_visible = visible;
    if (!visible)
        return;
    while (m_shown < m_documents.size()) {
        // The counter moves on before the opening, so a document the shell refuses is reported
        // once and not tried again at the next SetVisible(true).
        const QString path = m_documents[m_shown++];
        if (DokumentOeffnen(path) <= 32)
            MsgBox(DeFr("Das Dokument kann nicht geöffnet werden:\n", "Le document ne peut pas être ouvert :\n")
                       + QDir::toNativeSeparators(path),
                   vbCritical);
    }
}
