#pragma once
// Stands in for the office program an export drives (gWordApp, gExcelApp): it
// holds the documents the export wrote, each a new file in a temporary folder
// of its own, and making it visible opens the documents not shown yet with the
// desktop's application for their type. Nothing goes into the user's folders.
#include <QString>
#include <QStringList>

class OfficeApp {
public:
    // The path of `fileName` in a new, empty folder of the system's temporary
    // folder; empty when no folder can be made there.
    static QString NewDocumentPath(const QString& fileName);

    void AddDocument(const QString& path);
    QStringList Documents() const { return m_documents; }

    bool Visible() const { return m_visible; }
    // True opens every document not shown yet through the desktop shell; one
    // that the shell cannot open is named in a message, so the user can find it.
    void SetVisible(bool visible);
    // The desktop brings a document to the front as it opens it: nothing more to do.
    void Activate() {}

private:
    QStringList m_documents;
    int m_shown = 0;
    bool m_visible = false;
};
