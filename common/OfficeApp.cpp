#include "common/OfficeApp.h"

#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "toolkit/Dialogs.h"
#include <QDir>
#include <QFileInfo>

QString DocumentFolder::TempFolder()
{
    // Qt's temporary folder is TMPDIR made canonical: empty when TMPDIR names
    // nothing, which would put the folder into the root folder.
    const QString tmp = QDir::tempPath();
    return QFileInfo(tmp).isDir() ? tmp : QStringLiteral("/tmp");
}

DocumentFolder::DocumentFolder(const QString& fileName)
    : m_parent(TempFolder()), m_dir(m_parent + QStringLiteral("/orvela-XXXXXX"))
{
    if (m_dir.isValid())
        m_path = m_dir.filePath(fileName);
}

void OfficeApp::AddDocument(const QString& path) { m_documents.append(path); }

void OfficeApp::SetVisible(bool visible)
{
    m_visible = visible;
    if (!visible)
        return;
    while (m_shown < m_documents.size()) {
        const QString path = m_documents[m_shown++];
        if (DokumentOeffnen(path) <= 32)
            MsgBox(DeFr("Das Dokument kann nicht geöffnet werden:\n", "Le document ne peut pas être ouvert :\n")
                       + QDir::toNativeSeparators(path),
                   vbCritical);
    }
}
