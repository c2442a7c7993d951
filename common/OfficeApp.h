#pragma once
// Stands in for the office program an export drives (gWordApp, gExcelApp): it
// holds the documents the export wrote, each a new file in a temporary folder
// of its own, and making it visible opens the documents not shown yet with the
// desktop's application for their type. Nothing goes into the user's folders.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A new, empty folder of its own under the system's temporary folder for one
// document; it goes again, with whatever was written into it, unless the
// document is kept.
class DocumentFolder {
public:
    explicit DocumentFolder(const QString& fileName);
    DocumentFolder(const DocumentFolder&) = delete;
    DocumentFolder& operator=(const DocumentFolder&) = delete;

    // The system's temporary folder: TMPDIR when it names a folder, else /tmp.
    static QString TempFolder();

    bool IsValid() const { return m_dir.isValid(); }
    // Why no folder could be made (the system's words); empty when it was.
    QString ErrorString() const { return IsValid() ? QString() : m_dir.errorString(); }
    // The folder it was made in, or failed to be.
    QString Parent() const { return m_parent; }
    // The document's path in the folder; empty when there is none.
    QString FilePath() const { return m_path; }
    // The document is made: it outlives the program, the user keeps it open.
    void Keep() { m_dir.setAutoRemove(false); }

private:
    QString m_parent;
    QTemporaryDir m_dir;
    QString m_path;
};

class OfficeApp {
public:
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
