// orvela-mkdotx <de|fr> <source folder> <template file>: builds a protocol-sheet
// template (.dotx) from the readable sources: the sheet's layout
// (Protokollblatt.xml, its o: elements expanded into WordprocessingML) and the
// package parts in teile/. Level, origin, kind and weather captions are the
// texts the database's lookup tables ship with, read from a database made
// from the same schema and seed as the program's.
#include "data/Database.h"
#include "office/Zip.h"
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Carries each message from the depths of the expansion up to main, which catches it as
// std::exception, prints it and returns 1; nothing in between tries to recover.
struct Fehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// pugixml takes and returns UTF-8 bytes, so text passes through here on its way from Qt into a
// node or a message.
std::string u8(const QString& s) { return s.toStdString(); }

// A package part as written: the declaration, then the XML without any indentation.
std::string xmlText(const pugi::xml_document& d)
{
    // The declaration is written by hand because print() is told to leave its own out; with both,
    // the part would hold two and no longer be well-formed.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // pugixml hands its output over in pieces, so write() appends to the string it refers to and
    // never replaces it.
    struct W : pugi::xml_writer {
        std::string& s;
        explicit W(std::string& z) : s(z) {}
        void write(const void* daten, size_t n) override { s.append(static_cast<const char*>(daten), n); }
    } w(text);
    // format_raw adds no line breaks or indents, which would otherwise end up as extra text nodes
    // between the elements.
    d.print(w, "", pugi::format_raw | pugi::format_no_declaration);
    return text;
}

// Walks the layout tree top down, dokument to block to tabelle to zeile to the cell methods to
// inline_, and appends the matching w: elements to the output as it goes. Elements already in w:
// are copied unchanged; an o: element unknown at its level throws. The object carries state from
// one document (codes, used field names), so use one object for one dokument() call: a second run
// over the same layout would report its form fields as duplicates.
class Erzeuger {
public:
    // Keeps only a reference to the database, which must stay open until dokument() has returned,
    // since captions are queried during the walk.
    Erzeuger(const QString& sprache, Database& db) : m_sprache(sprache), m_db(db) {}

    std::string dokument(const pugi::xml_document& quelle)
    {
        const pugi::xml_node blatt = quelle.child("o:blatt");
        if (!blatt)
            throw Fehler("layout: no o:blatt");
        // The remark codes are collected before any block is expanded, because boxes in the tables
        // look their captions up in m_codes. If an id occurs twice, the later text wins.
        for (pugi::xml_node c : blatt.child("o:codes").children("o:code"))
            m_codes.insert(QString::fromUtf8(c.attribute("id").value()), sprachText(c));

        pugi::xml_document out;
        pugi::xml_node doc = out.append_child("w:document");
        // The attributes of o:blatt, among them its namespace declarations, move to w:document.
        // Only xmlns:o is dropped, as no o: element remains in the result; a prefix used by copied
        // elements has to be declared on o:blatt.
        for (pugi::xml_attribute a : blatt.attributes())
            if (std::strcmp(a.name(), "xmlns:o") != 0)
                doc.append_attribute(a.name()) = a.value();
        pugi::xml_node body = doc.append_child("w:body");
        for (pugi::xml_node n : blatt.children()) {
            // Already read above; block() would reject it as unknown.
            if (istO(n, "codes"))
                continue;
            block(body, n);
        }
        return xmlText(out);
    }

private:
    static bool istO(pugi::xml_node n, const char* name)
    {
        // The prefix is compared first, so the + 2 never steps past the end of a shorter name.
        return std::strncmp(n.name(), "o:", 2) == 0 && std::strcmp(n.name() + 2, name) == 0;
    }
    // Whatever is not "de" counts as French; main lets only "de" and "fr" through.
    bool deutsch() const { return m_sprache == QLatin1String("de"); }

    QString sprachText(pugi::xml_node n) const
    {
        // A missing attribute is an error, an empty one is not: de="" gives an empty text.
        const pugi::xml_attribute a = n.attribute(deutsch() ? "de" : "fr");
        if (!a)
            throw Fehler(std::string("no text for the language in ") + n.name());
        return QString::fromUtf8(a.value());
    }

    // A caption from a lookup table, in the template's language.
    QString lut(pugi::xml_node n) const
    {
        struct Tabelle {
            const char* name;
            const char* schluessel;
            const char* text;
            const char* sprache;
        };
        // Table and column names for the SQL come from this list alone, since they cannot be bound
        // as parameters. The name in the layout is only compared with it, and the number and
        // language are bound as values.
        static const Tabelle tabellen[] = {
            {"lutRange", "RangeValue", "RangeText", "RangeSprache"},
            {"lutOrigin", "OriginID", "OriginText", "OriginSprache"},
            {"lutOriginFs", "OriginFsID", "OriginFsText", "OriginFsSprache"},
            {"lutVerfaerbungArt", "VfArtID", "VfArtText", "VfArtSprache"},
            {"lutWitterung", "WitterungID", "WitterungText", "WitterungSprache"},
        };
        const std::string name = n.attribute("lut").value();
        for (const Tabelle& t : tabellen) {
            if (name != t.name)
                continue;
            QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 AND %4 = ?2")
                              .arg(t.text, t.name, t.schluessel, t.sprache);
            QVariantList werte = {n.attribute("nr").as_int(), m_sprache};
            // lutRange holds several scales, told apart by RangeIndex, and the French sheet may
            // use another one than the German. With skala="1" skala-fr="4" the query asks for
            // index 1 in German and 4 in French; without skala-fr both ask for 1.
            if (name == "lutRange") {
                const pugi::xml_attribute fr = n.attribute("skala-fr");
                sql += QStringLiteral(" AND RangeIndex = ?3");
                werte << ((!deutsch() && fr) ? fr.as_int() : n.attribute("skala").as_int());
            }
            const QVariant v = m_db.scalar(sql, werte);
            // A caption missing from the seed stops the build, so a sheet is not written with a
            // blank in its place.
            if (!v.isValid() || v.isNull())
                throw Fehler("no lookup text for " + name + " " + n.attribute("nr").value());
            return v.toString();
        }
        throw Fehler("unknown lookup table " + name);
    }

    // ---- WordprocessingML pieces ----

    static pugi::xml_node lauf(pugi::xml_node p, const QString& text, bool fett = false)
    {
        pugi::xml_node r = p.append_child("w:r");
        if (fett)
            r.append_child("w:rPr").append_child("w:b");
        pugi::xml_node t = r.append_child("w:t");
        // Without this Word drops spaces at the ends of a run, such as the single space that
        // bemerkungen() puts before its text field.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(u8(text).c_str());
        return r;
    }

    // Writes the opening of a legacy form field: the begin mark with its properties, then the
    // instruction. The caller has to finish it with an "end" mark in the same paragraph, and for a
    // text field with "separate" and a result before that.
    pugi::xml_node feldAnfang(pugi::xml_node p, const char* name, bool kasten)
    {
        if (!*name)
            throw Fehler("a form field without name");
        // insert() reports false for a name already present, so one set serves as both record and
        // check. It covers the whole document, not just one table.
        if (!m_namen.insert(name).second)
            throw Fehler(std::string("form field twice: ") + name);
        pugi::xml_node ff = p.append_child("w:r").append_child("w:fldChar");
        ff.append_attribute("w:fldCharType") = "begin";
        ff = ff.append_child("w:ffData");
        ff.append_child("w:name").append_attribute("w:val") = name;
        ff.append_child("w:enabled");
        ff.append_child("w:calcOnExit").append_attribute("w:val") = "0";
        if (kasten) {
            pugi::xml_node cb = ff.append_child("w:checkBox");
            cb.append_child("w:sizeAuto");
            cb.append_child("w:default").append_attribute("w:val") = "0";
        } else {
            ff.append_child("w:textInput");
        }
        pugi::xml_node instr = p.append_child("w:r").append_child("w:instrText");
        instr.append_attribute("xml:space") = "preserve";
        // The instruction has to agree with the w:checkBox or w:textInput chosen above, as Word
        // takes the kind of field from both.
        instr.text().set(kasten ? " FORMCHECKBOX " : " FORMTEXT ");
        return p;
    }

    // Each mark sits in a run of its own, so that marks and result text follow one another as
    // siblings in the paragraph.
    static void feldmarke(pugi::xml_node p, const char* typ)
    {
        p.append_child("w:r").append_child("w:fldChar").append_attribute("w:fldCharType") = typ;
    }

    // Order matters: begin, instruction, separate, result, end. What stands between "separate" and
    // "end" is the text shown in the field.
    void textfeld(pugi::xml_node p, const char* name)
    {
        feldAnfang(p, name, false);
        feldmarke(p, "separate");
        // Word's empty text field: five en spaces.
        pugi::xml_node r = p.append_child("w:r");
        r.append_child("w:rPr").append_child("w:noProof");
        r.append_child("w:t").text().set("\u2002\u2002\u2002\u2002\u2002");
        feldmarke(p, "end");
    }

    // A check box has no result text, so "end" follows the instruction directly without
    // "separate".
    void kasten(pugi::xml_node p, const char* name, const QString& beschriftung)
    {
        feldAnfang(p, name, true);
        feldmarke(p, "end");
        // The no-break space keeps the caption from wrapping away from its box. With an empty
        // caption neither is written.
        if (!beschriftung.isEmpty())
            lauf(p, QChar(0x00A0) + beschriftung);
    }

    // The first source present wins: lut, then code, then the element's own texts. Having only one
    // of de and fr is enough to get to sprachText(), which then throws when the other language is
    // built; a box with none of these attributes simply has no caption.
    QString kastenText(pugi::xml_node n) const
    {
        if (n.attribute("lut"))
            return lut(n);
        if (n.attribute("code")) {
            const QString code = QString::fromUtf8(n.attribute("code").value());
            if (!m_codes.contains(code))
                throw Fehler("unknown remark code " + u8(code));
            return m_codes.value(code);
        }
        if (n.attribute("de") || n.attribute("fr"))
            return sprachText(n);
        return QString();
    }

    // Inline content of a paragraph.
    void inline_(pugi::xml_node p, pugi::xml_node n)
    {
        // Whitespace between elements in the layout never arrives here, because pugixml drops
        // whitespace-only text when loading with default options. Other loose text has an empty
        // element name and ends in the error below; it must be wrapped in o:t.
        if (istO(n, "t"))
            lauf(p, sprachText(n), n.attribute("b").as_bool());
        else if (istO(n, "lut"))
            lauf(p, lut(n));
        else if (istO(n, "feld"))
            textfeld(p, n.attribute("name").value());
        else if (istO(n, "kasten"))
            kasten(p, n.attribute("name").value(), kastenText(n));
        else if (istO(n, "tab"))
            p.append_child("w:r").append_child("w:tab");
        else if (std::strncmp(n.name(), "w:", 2) == 0)
            p.append_copy(n);
        else
            throw Fehler(std::string("not inline: ") + n.name());
    }

    // The style goes in at once because w:pPr has to be the first child of w:p, ahead of the runs
    // that callers append later. A null or empty style writes no w:pPr, leaving the paragraph to
    // the document's default style.
    pugi::xml_node absatz(pugi::xml_node eltern, const char* stil)
    {
        pugi::xml_node p = eltern.append_child("w:p");
        if (stil && *stil)
            p.append_child("w:pPr").append_child("w:pStyle").append_attribute("w:val") = stil;
        return p;
    }

    void oAbsatz(pugi::xml_node eltern, pugi::xml_node n, const char* stilVorgabe)
    {
        // An attribute that is present but empty still overrides the default: stil="" gives a
        // paragraph without a style, not one in stilVorgabe.
        const char* stil = n.attribute("stil") ? n.attribute("stil").value() : stilVorgabe;
        pugi::xml_node p = absatz(eltern, stil);
        for (pugi::xml_node c : n.children())
            inline_(p, c);
    }

    void block(pugi::xml_node body, pugi::xml_node n)
    {
        if (istO(n, "p")) {
            oAbsatz(body, n, "Standard");
        } else if (istO(n, "tabelle")) {
            tabelle(body, n);
        } else if (istO(n, "abstand")) {
            // An empty paragraph as a vertical gap. w:line counts twentieths of a point, so
            // h="120" makes 6 pt, and "exact" holds that height whatever the font. The paragraph
            // mark is set to size 2, in half points, thus 1 pt.
            pugi::xml_node pPr = body.append_child("w:p").append_child("w:pPr");
            pugi::xml_node sp = pPr.append_child("w:spacing");
            sp.append_attribute("w:line") = n.attribute("h").value();
            sp.append_attribute("w:lineRule") = "exact";
            pugi::xml_node sz = pPr.append_child("w:rPr").append_child("w:sz");
            sz.append_attribute("w:val") = "2";
        } else if (std::strncmp(n.name(), "w:", 2) == 0) {
            body.append_copy(n);
        } else {
            throw Fehler(std::string("unknown block: ") + n.name());
        }
    }

    // Sets m_breiten for the rows that follow; neueZelle() and zeile() measure against it. Only
    // one table can be under way at a time, which holds because cells accept no o:tabelle.
    void tabelle(pugi::xml_node body, pugi::xml_node n)
    {
        m_breiten.clear();
        int summe = 0;
        // Widths are in twentieths of a point, separated by spaces: "2000 3000 4000" gives three
        // grid columns and a table width of 9000, that is 450 pt.
        for (const QString& b : QString::fromUtf8(n.attribute("breiten").value()).split(' ', Qt::SkipEmptyParts)) {
            m_breiten.push_back(b.toInt());
            summe += b.toInt();
        }
        pugi::xml_node tbl = body.append_child("w:tbl");
        pugi::xml_node pr = tbl.append_child("w:tblPr");
        pr.append_child("w:tblStyle").append_attribute("w:val") = "Protokolltabelle";
        pugi::xml_node w = pr.append_child("w:tblW");
        w.append_attribute("w:w") = summe;
        w.append_attribute("w:type") = "dxa";
        // Fixed layout makes Word keep these widths; otherwise it would fit the columns to their
        // content.
        pr.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
        pr.append_child("w:tblLook").append_attribute("w:val") = "0000";
        pugi::xml_node grid = tbl.append_child("w:tblGrid");
        for (int b : m_breiten)
            grid.append_child("w:gridCol").append_attribute("w:w") = b;
        for (pugi::xml_node z : n.children()) {
            if (!istO(z, "zeile"))
                throw Fehler(std::string("not a row: ") + z.name());
            zeile(tbl, z);
        }
    }

    // Expands one row and checks that its cells cover the grid exactly. A cell continued from
    // above by vmerge="weiter" still has to be written in the row, or the count falls short.
    void zeile(pugi::xml_node tbl, pugi::xml_node z)
    {
        pugi::xml_node tr = tbl.append_child("w:tr");
        pugi::xml_node pr = tr.append_child("w:trPr");
        pr.append_child("w:cantSplit");
        if (z.attribute("hoehe")) {
            pugi::xml_node h = pr.append_child("w:trHeight");
            h.append_attribute("w:val") = z.attribute("hoehe").value();
            // The height is a minimum: a row with more text grows instead of cutting it off.
            h.append_attribute("w:hRule") = "atLeast";
        }
        // Word repeats rows marked this way at the top of each page the table runs on to.
        if (z.attribute("kopf").as_bool())
            pr.append_child("w:tblHeader");
        // Each cell method goes through neueZelle(), which moves this counter on by the cell's
        // span; hence the reset per row and the comparison after the loop.
        m_spalte = 0;
        for (pugi::xml_node c : z.children()) {
            if (istO(c, "zelle"))
                zelle(tr, c);
            else if (istO(c, "stufen"))
                stufen(tr, c);
            else if (istO(c, "herkunft"))
                herkunft(tr, c);
            else if (istO(c, "bemerkungen"))
                bemerkungen(tr, c);
            else
                throw Fehler(std::string("not a cell: ") + c.name());
        }
        if (m_spalte != int(m_breiten.size()))
            throw Fehler("a row does not fill its table");
    }

    // Claims the next grid columns for a cell and writes its properties. With widths 2000 3000
    // 4000, a cell with span="2" after a first plain one gets 3000 + 4000 = 7000 and leaves
    // m_spalte at 3, a full row. The returned w:tc has no paragraph yet; callers add it.
    pugi::xml_node neueZelle(pugi::xml_node tr, pugi::xml_node c)
    {
        // A missing, zero or negative span counts as one column, so each cell moves the row
        // forward.
        const int span = std::max(1, c.attribute("span").as_int(1));
        int breite = 0;
        for (int i = 0; i < span; ++i) {
            if (m_spalte >= int(m_breiten.size()))
                throw Fehler("a row has more cells than its table");
            breite += m_breiten[size_t(m_spalte++)];
        }
        // The children of w:tcPr have a fixed order in the schema: width, gridSpan, vMerge, shd,
        // vAlign. Put a new property at its place in that order, not simply at the end.
        pugi::xml_node tc = tr.append_child("w:tc");
        pugi::xml_node pr = tc.append_child("w:tcPr");
        pugi::xml_node w = pr.append_child("w:tcW");
        w.append_attribute("w:w") = breite;
        w.append_attribute("w:type") = "dxa";
        if (span > 1)
            pr.append_child("w:gridSpan").append_attribute("w:val") = span;
        const std::string vmerge = c.attribute("vmerge").value();
        // "restart" opens a vertical merge, and a w:vMerge without a value continues the one
        // above.
        if (vmerge == "anfang")
            pr.append_child("w:vMerge").append_attribute("w:val") = "restart";
        else if (vmerge == "weiter")
            pr.append_child("w:vMerge");
        if (c.attribute("fuellung")) {
            pugi::xml_node shd = pr.append_child("w:shd");
            shd.append_attribute("w:val") = "clear";
            shd.append_attribute("w:color") = "auto";
            shd.append_attribute("w:fill") = c.attribute("fuellung").value();
        }
        pr.append_child("w:vAlign").append_attribute("w:val") = c.attribute("oben").as_bool() ? "top" : "center";
        return tc;
    }

    // Takes o:p elements and loose inline content in any mix. Neighbouring inline elements share
    // one paragraph; an o:p closes it. The sequence o:t, o:tab, o:p, o:t therefore yields three
    // paragraphs: the first two elements together, the o:p, and the last o:t.
    void zelle(pugi::xml_node tr, pugi::xml_node c)
    {
        pugi::xml_node tc = neueZelle(tr, c);
        const char* stil = c.attribute("stil") ? c.attribute("stil").value() : "Zelle";
        pugi::xml_node p;  // the paragraph that takes inline content given directly
        for (pugi::xml_node n : c.children()) {
            if (istO(n, "p")) {
                oAbsatz(tc, n, stil);
                // The null node makes inline content after this paragraph open a new one, rather
                // than be added to the one before it.
                p = pugi::xml_node();
            } else {
                if (!p)
                    p = absatz(tc, stil);
                inline_(p, n);
            }
        }
        if (!tc.child("w:p"))
            absatz(tc, stil);  // a cell needs a paragraph
    }

    // Boxes stamm1.. stammN, one a line, with lookup captions 1..N.
    void kastenSpalte(pugi::xml_node tr, pugi::xml_node c, const char* tabelle, int anzahl)
    {
        // The paragraphs come only from the loop below, so anzahl has to be at least 1 for the
        // cell to hold one.
        pugi::xml_node tc = neueZelle(tr, c);
        for (int i = 1; i <= anzahl; ++i) {
            // A throwaway o:kasten is built so that lut() can read its table, number and scales as
            // if they stood in the layout. It is not copied to the output and lasts one pass of
            // the loop.
            pugi::xml_document d;
            pugi::xml_node k = d.append_child("o:kasten");
            k.append_attribute("lut") = tabelle;
            k.append_attribute("nr") = i;
            // Copied only when present: lut() tests whether skala-fr exists, and an empty copy
            // would be read as scale 0 in French.
            for (const char* a : {"skala", "skala-fr"})
                if (c.attribute(a))
                    k.append_attribute(a) = c.attribute(a).value();
            const std::string name = std::string(c.attribute("stamm").value()) + std::to_string(i);
            kasten(absatz(tc, "Zelle"), name.c_str(), lut(k));
        }
    }

    void stufen(pugi::xml_node tr, pugi::xml_node c) { kastenSpalte(tr, c, "lutRange", 3); }

    // lutOrigin with three boxes unless the element names another table or number.
    void herkunft(pugi::xml_node tr, pugi::xml_node c)
    {
        kastenSpalte(tr, c, c.attribute("lut") ? c.attribute("lut").value() : "lutOrigin",
                     c.attribute("anzahl").as_int(3));
    }

    // Remark boxes two to a line, "Andere" with its free text on a line of its
    // own, then any further paragraphs.
    void bemerkungen(pugi::xml_node tr, pugi::xml_node c)
    {
        pugi::xml_node tc = neueZelle(tr, c);
        const std::string stamm = c.attribute("stamm").value();
        const QStringList codes = QString::fromUtf8(c.attribute("codes").value()).split(' ', Qt::SkipEmptyParts);
        pugi::xml_node p;
        for (int i = 0; i < codes.size(); ++i) {
            // An entry is a caption code, optionally followed by a colon and another ending for
            // the field name. With stamm="X", "Na:Ns Tr" gives box chkXBemNs with the text of Na
            // and box chkXBemTr with the text of Tr.
            const QStringList teile = codes[i].split(':');
            const QString beschriftung = m_codes.value(teile[0]);
            if (beschriftung.isEmpty())
                throw Fehler("unknown remark code " + u8(teile[0]));
            const std::string name = "chk" + stamm + "Bem" + u8(teile.value(1, teile[0]));
            // Even positions open a paragraph and odd ones join it after a tab, which is why p
            // lives outside the loop. Five codes make lines of two, two and one.
            if (i % 2 == 0) {
                p = absatz(tc, "Bemerkung");
            } else {
                p.append_child("w:r").append_child("w:tab");
            }
            kasten(p, name.c_str(), beschriftung);
        }
        // This box is added whatever codes contains. A plain An listed there as well would produce
        // the same field name twice and throw in feldAnfang().
        p = absatz(tc, "Bemerkung");
        kasten(p, ("chk" + stamm + "BemAn").c_str(), m_codes.value(QStringLiteral("An")));
        lauf(p, QStringLiteral(" "));
        textfeld(p, c.attribute("andere").value());
        // Each child is set as a paragraph whatever its element name; its own children must be
        // inline content.
        for (pugi::xml_node n : c.children())
            oAbsatz(tc, n, "Bemerkung");
    }

    QString m_sprache;
    Database& m_db;
    // Remark code to caption in the template's language, filled at the start of dokument().
    QHash<QString, QString> m_codes;
    // Names of the form fields written so far in the document.
    std::set<std::string> m_namen;
    // Column widths of the table being written, replaced by the next one.
    std::vector<int> m_breiten;
    // Index of the next free grid column in the current row.
    int m_spalte = 0;
};

// Returns the raw bytes, leaving the encoding to the XML parser.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        throw Fehler("cannot read " + u8(pfad));
    return f.readAll();
}

// A package part: placeholders filled, checked as XML and written compactly.
std::string teilText(QByteArray roh, const QHash<QByteArray, QByteArray>& werte)
{
    // Values go in before parsing and unescaped, so one containing & or < would have to be written
    // as an entity. QHash has no fixed order, so no value may contain another placeholder.
    for (auto it = werte.begin(); it != werte.end(); ++it)
        roh.replace(it.key(), it.value());
    // Parsing and printing again both checks the part and strips its indentation, since
    // whitespace-only text is not kept on loading.
    pugi::xml_document d;
    const pugi::xml_parse_result r = d.load_buffer(roh.constData(), size_t(roh.size()));
    if (!r)
        throw Fehler(std::string("XML: ") + r.description());
    return xmlText(d);
}

// The parts are added in the order of the vector, which main arranges. An archive error is
// rethrown with the target's path in the message.
void packen(const QString& ziel, const std::vector<std::pair<std::string, std::string>>& teile)
{
    try {
        Zip::Schreiber zip;
        for (const auto& [name, daten] : teile)
            zip.Hinzufuegen(name, daten);
        zip.Speichern(ziel);
    } catch (const Zip::Fehler& e) {
        throw Fehler("cannot write " + u8(ziel) + ": " + e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != "de" && args[1] != "fr")) {
        std::fprintf(stderr, "usage: orvela-mkdotx <de|fr> <source folder> <template file>\n");
        return 2;
    }
    const QString sprache = args[1], quelle = args[2], ziel = args[3];
    try {
        // Lives inside the try block, so the folder with the lookup database is removed on success
        // and on failure alike.
        QTemporaryDir tmp;
        QString fehler;
        // createFile() is not called if the folder could not be made; the message then ends after
        // the colon, as fehler is still empty.
        if (!tmp.isValid() || !Database::createFile(tmp.filePath("lut.db"), &fehler))
            throw Fehler("lookup database: " + u8(fehler));
        Erzeuger erzeuger(sprache, Database::open(tmp.filePath("lut.db")));

        pugi::xml_document layout;
        const QByteArray roh = lesen(quelle + "/Protokollblatt.xml");
        const pugi::xml_parse_result r = layout.load_buffer(roh.constData(), size_t(roh.size()));
        if (!r)
            throw Fehler(std::string("Protokollblatt.xml: ") + r.description());

        const bool de = sprache == "de";
        const QHash<QByteArray, QByteArray> werte = {
            {"@SPRACHE@", de ? "de-CH" : "fr-CH"},
            {"@TITEL@", de ? "Protokollblatt Valdrum" : "Formulaire Valdrume"},
            {"@PROGRAMM@", de ? "Kadri Orvela" : "Kadru Orvele"},
        };
        // [Content_Types].xml first, as packages put it.
        std::vector<std::pair<std::string, std::string>> teile;
        teile.emplace_back("[Content_Types].xml", teilText(lesen(quelle + "/teile/[Content_Types].xml"), werte));
        // Hidden files are included because a package keeps its relations in _rels/.rels, whose
        // leading dot hides it on Unix.
        QDirIterator it(quelle + "/teile", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList dateien;
        while (it.hasNext())
            dateien << it.next();
        // The iterator gives no guaranteed order; sorting makes the order of the parts the same
        // from one machine to the next.
        dateien.sort();
        for (const QString& d : dateien) {
            // Cuts the path down to the name inside the package. sizeof counts the terminating
            // zero, hence the - 1: with quelle "src" it is 3 + 7 = 10, and
            // "src/teile/word/styles.xml" becomes "word/styles.xml".
            const QString name = d.mid(quelle.size() + int(sizeof("/teile/")) - 1);
            if (name != "[Content_Types].xml")
                teile.emplace_back(u8(name), teilText(lesen(d), werte));
        }
        // Made from the layout, so teile/ must not hold a word/document.xml of its own, which
        // would enter the package as a second part of that name.
        teile.emplace_back("word/document.xml", erzeuger.dokument(layout));
        // Has to wait until dokument() has made its last lookup, and comes before the temporary
        // folder holding the database file is removed.
        Database::closeAll();
        packen(ziel, teile);
        std::printf("template written: %s\n", qPrintable(ziel));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvela-mkdotx: %s\n", e.what());
        // A failed run leaves no template behind, not even one from an earlier run, so a later
        // build step cannot pick up an outdated file.
        QFile::remove(ziel);
        return 1;
    }
}
