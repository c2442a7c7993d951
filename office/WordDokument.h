#pragma once
// A small word-processor layer on Office Open XML files: a document made from a
// template, its legacy form fields found by name (text result, check-box
// value), the page header typed into, and the result written as a .docx,
// alone or followed by further sheets, each a section of its own with its own
// header. No clipboard: the sheets go into the file one by one as it is written.
#include "office/Zip.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Word {

enum class Feldart { Text, Kontrollkaestchen };

// A template that cannot serve, or a document that cannot be written. The file
// concerned and what is wrong with it, for a message that names both.
class Fehler : public std::runtime_error {
public:
    enum Art { Fehlt, Unlesbar, Beschaedigt, NichtSchreibbar };
    Fehler(Art art, const QString& datei, const QString& einzelheit);
    Art art;
    QString datei;
    QString einzelheit;
};

// A template read once: its parts, main text, page header and form fields.
// Documents made from it share it.
class Vorlage {
public:
    // Throws Fehler: missing, unreadable, not a zip, no main text, broken XML,
    // no page header, a form field whose parts are not all in its paragraph.
    static std::shared_ptr<const Vorlage> Laden(const QString& pfad);

    QString Pfad() const { return m_pfad; }
    // Every named form field and its kind (the first one of a name counts).
    const QHash<QString, Feldart>& Felder() const { return m_felder; }

private:
    friend class Dokument;
    Vorlage() = default;
    using Teil = Zip::Eintrag;
    QString m_pfad;
    std::vector<Teil> m_teile;  // every part as stored, in the file's order
    std::string m_haupt;        // main text part, "word/document.xml"
    std::string m_hauptRels;    // its relationships part
    std::string m_kopf;         // part of the default page header
    std::string m_kopfId;       // its relationship id
    const std::string* m_kopfRels = nullptr;  // the header's own relationships, if any
    pugi::xml_document m_text;
    pugi::xml_document m_rels;
    pugi::xml_document m_typen;
    pugi::xml_document m_kopfText;
    QHash<QString, Feldart> m_felder;
};

// A form field of a document; Vorhanden() is false for a name the document lacks.
class Formularfeld {
public:
    bool Vorhanden() const { return bool(m_beginn); }
    Feldart Art() const { return m_art; }
    // The text a text field shows (FormFields(name).Result). Line breaks become
    // line breaks, tabs tabs; characters XML cannot hold are dropped. False
    // (nothing written) for a check box or a missing field.
    bool SetzeErgebnis(const QString& text);
    // Ticks or clears a check box (FormFields(name).CheckBox.Value). False for
    // a text field or a missing field.
    bool SetzeKontrollkaestchen(bool wert);

private:
    friend class Dokument;
    pugi::xml_node m_beginn;  // the run holding the field's begin mark
    Feldart m_art = Feldart::Text;
};

class Dokument {
public:
    // Documents.Add: a new document based on the template, with its form
    // fields and page header.
    explicit Dokument(std::shared_ptr<const Vorlage> vorlage);
    ~Dokument();
    Dokument(Dokument&&) noexcept;
    Dokument& operator=(Dokument&&) noexcept;

    // FormFields(name): the first field of that name in the document.
    Formularfeld Formularfelder(const QString& name);
    Formularfeld Formularfelder(const char* name);  // UTF-8
    // Types a line at the start of the page header (a tab in it is a tab, a
    // line break a line break).
    void KopfzeileSchreiben(const QString& zeile);

    // The document as a .docx file.
    QByteArray Inhalt() const;
    // Writes it to `pfad`, whole or not at all (throws Fehler NichtSchreibbar).
    void Speichern(const QString& pfad) const;

    // Fills a further sheet: `seite` is a new document from the same template.
    using Blatt = std::function<void(Dokument& seite)>;
    // Writes the document followed by `weitere` further sheets, in the order
    // `blatt` fills them, each keeping its own section and page header as if
    // pasted at the end. Each is made while the file is written and let go
    // before the next: one sheet is held at a time, whatever their number.
    // Whole or not at all: a file that cannot be written throws Fehler
    // NichtSchreibbar; what `blatt` throws ends the writing and comes out as
    // it was thrown, with nothing written.
    void Speichern(const QString& pfad, int weitere, const Blatt& blatt) const;

private:
    class Serie;
    void felderLesen();
    // The package made and handed to `schreiben`, which writes it.
    void packen(int weitere, const Blatt& blatt, const std::function<void(Zip::Schreiber&)>& schreiben) const;
    std::shared_ptr<const Vorlage> m_vorlage;
    std::unique_ptr<pugi::xml_document> m_text;  // the template's main text, filled
    std::unique_ptr<pugi::xml_document> m_kopf;  // its page header, typed into
    std::unordered_map<std::string_view, pugi::xml_node> m_felder;
    bool m_felderGelesen = false;
};

} // namespace Word
