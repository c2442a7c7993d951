#include "office/WordDokument.h"
#include "office/XmlText.h"
#include "office/Zip.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace Word {

namespace {

constexpr const char* TypHaupt = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* TypKopf = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr const char* BeziehungKopf = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr const char* BeziehungHaupt =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr unsigned Leseart = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool heisst(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// The relationships part that belongs to a part: "word/document.xml" ->
// "word/_rels/document.xml.rels".
std::string relsTeil(const std::string& teil)
{
    const auto schnitt = teil.rfind('/');
    const std::string ordner = schnitt == std::string::npos ? std::string() : teil.substr(0, schnitt + 1);
    const std::string datei = schnitt == std::string::npos ? teil : teil.substr(schnitt + 1);
    return ordner + "_rels/" + datei + ".rels";
}

// A relationship's target, relative to the folder of the part that names it.
std::string zielTeil(const std::string& vonTeil, const std::string& ziel)
{
    if (!ziel.empty() && ziel[0] == '/')
        return ziel.substr(1);
    const auto schnitt = vonTeil.rfind('/');
    std::string pfad = (schnitt == std::string::npos ? std::string() : vonTeil.substr(0, schnitt + 1)) + ziel;
    // Resolve "../" steps.
    std::vector<std::string> teile;
    size_t a = 0;
    while (a <= pfad.size()) {
        const size_t b = std::min(pfad.find('/', a), pfad.size());
        const std::string s = pfad.substr(a, b - a);
        if (s == "..") {
            if (!teile.empty())
                teile.pop_back();
        } else if (!s.empty() && s != ".") {
            teile.push_back(s);
        }
        a = b + 1;
    }
    std::string out;
    for (const std::string& s : teile)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

struct StringSchreiber : pugi::xml_writer {
    std::string& ziel;
    explicit StringSchreiber(std::string& z) : ziel(z) {}
    void write(const void* data, size_t size) override { ziel.append(static_cast<const char*>(data), size); }
};

void drucken(std::string& out, pugi::xml_node n)
{
    StringSchreiber s(out);
    n.print(s, "", pugi::format_raw | pugi::format_no_declaration);
}

std::string dokumentText(const pugi::xml_document& d)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    for (pugi::xml_node n = d.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            drucken(out, n);
    return out;
}

// The start tag of an element with its attributes (namespace declarations).
std::string startTag(pugi::xml_node n)
{
    std::string out = "<";
    out += n.name();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        for (const char* c = a.value(); *c; ++c) {
            switch (*c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += *c;
            }
        }
        out += '"';
    }
    return out + ">";
}

pugi::xml_node koerper(const pugi::xml_document& d) { return d.child("w:document").child("w:body"); }

// The body's own section properties: its last element.
pugi::xml_node koerperAbschnitt(pugi::xml_node body)
{
    pugi::xml_node letzter = body.last_child();
    while (letzter && letzter.type() != pugi::node_element)
        letzter = letzter.previous_sibling();
    return letzter && heisst(letzter, "w:sectPr") ? letzter : pugi::xml_node();
}

// The paragraph that closes a sheet and takes its section break: the last
// paragraph before the body's section properties.
pugi::xml_node schlussAbsatz(pugi::xml_node body)
{
    for (pugi::xml_node n = koerperAbschnitt(body).previous_sibling(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element)
            return heisst(n, "w:p") ? n : pugi::xml_node();
    return {};
}

// An attribute's value, as long as its node is left as it is.
std::string_view attr(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

// The fldChar mark in a run, if any.
pugi::xml_node marke(pugi::xml_node lauf)
{
    return heisst(lauf, "w:r") ? lauf.child("w:fldChar") : pugi::xml_node();
}

// The separator and end runs of the field that begins at `beginn` (nested
// fields skipped); null nodes where the paragraph lacks them.
std::pair<pugi::xml_node, pugi::xml_node> feldTeile(pugi::xml_node beginn)
{
    int tiefe = 0;
    pugi::xml_node trenner;
    for (pugi::xml_node n = beginn.next_sibling(); n; n = n.next_sibling()) {
        const pugi::xml_node m = marke(n);
        if (!m)
            continue;
        const std::string_view typ = attr(m, "w:fldCharType");
        if (typ == "begin") {
            ++tiefe;
        } else if (typ == "separate") {
            if (tiefe == 0)
                trenner = n;
        } else if (typ == "end") {
            if (tiefe == 0)
                return {trenner, n};
            --tiefe;
        }
    }
    return {trenner, {}};
}

// Every named legacy form field below `wurzel`: name -> the run with its begin mark.
template <class F>
void felderDurchgehen(pugi::xml_node wurzel, F&& f)
{
    struct Gaenger : pugi::xml_tree_walker {
        F& f;
        explicit Gaenger(F& ff) : f(ff) {}
        bool for_each(pugi::xml_node& n) override
        {
            if (heisst(n, "w:fldChar") && attr(n, "w:fldCharType") == "begin") {
                const pugi::xml_node ff = n.child("w:ffData");
                const std::string_view name = attr(ff.child("w:name"), "w:val");
                const pugi::xml_node kasten = ff.child("w:checkBox");
                if (!name.empty() && (kasten || ff.child("w:textInput")))
                    f(name, n.parent(), kasten ? Feldart::Kontrollkaestchen : Feldart::Text);
            }
            return true;
        }
    } g(f);
    wurzel.traverse(g);
}

// One run with the text: tabs as tabs, line breaks as breaks, the rest as text.
void laufEinfuegen(pugi::xml_node eltern, pugi::xml_node vor, pugi::xml_node rPrVorbild, const QString& roh)
{
    pugi::xml_node lauf = vor ? eltern.insert_child_before("w:r", vor) : eltern.append_child("w:r");
    if (rPrVorbild)
        lauf.append_copy(rPrVorbild);
    const QString text = XmlTauglich(QString(roh).replace(QChar(0x0B), QChar('\n')));
    QString stueck;
    auto stueckSchreiben = [&] {
        if (stueck.isEmpty())
            return;
        pugi::xml_node t = lauf.append_child("w:t");
        t.append_attribute("xml:space") = "preserve";
        t.text().set(stueck.toUtf8().constData());
        stueck.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\t' || c == '\n' || c == '\r') {
            stueckSchreiben();
            lauf.append_child(c == '\t' ? "w:tab" : "w:br");
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;  // CR LF is one line break
        } else {
            stueck.append(c);
        }
    }
    stueckSchreiben();
}

} // namespace

Fehler::Fehler(Art a, const QString& d, const QString& e)
    : std::runtime_error((d + ": " + e).toStdString()), art(a), datei(d), einzelheit(e)
{
}

// ---- template ----------------------------------------------------------------------

std::shared_ptr<const Vorlage> Vorlage::Laden(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists())
        throw Fehler(Fehler::Fehlt, pfad, QStringLiteral("file not found"));
    QFile datei(pfad);
    if (!info.isFile() || !datei.open(QIODevice::ReadOnly))
        throw Fehler(Fehler::Unlesbar, pfad, datei.errorString());
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        throw Fehler(Fehler::Unlesbar, pfad, datei.errorString());

    auto beschaedigt = [&](const QString& was) { return Fehler(Fehler::Beschaedigt, pfad, was); };
    std::shared_ptr<Vorlage> v(new Vorlage);
    v->m_pfad = pfad;
    QString zipFehler;
    try {
        v->m_teile = Zip::Leser::AusDaten(daten).AlleLesen();
    } catch (const Zip::Fehler& e) {
        zipFehler = QString::fromUtf8(e.what());
    }
    if (v->m_teile.empty())
        throw beschaedigt(QStringLiteral("not a document package (%1)").arg(zipFehler));
    auto teil = [&](const std::string& name) -> const std::string* {
        for (const Teil& t : v->m_teile)
            if (t.name == name)
                return &t.daten;
        return nullptr;
    };
    auto xmlLesen = [&](pugi::xml_document& d, const std::string& name) {
        const std::string* t = teil(name);
        if (!t)
            throw beschaedigt(QStringLiteral("part %1 missing").arg(QString::fromStdString(name)));
        const pugi::xml_parse_result r = d.load_buffer(t->data(), t->size(), Leseart);
        if (!r)
            throw beschaedigt(QStringLiteral("part %1: %2").arg(QString::fromStdString(name), r.description()));
    };

    // The main text, found through the package's relationships.
    pugi::xml_document paket;
    xmlLesen(paket, "_rels/.rels");
    for (pugi::xml_node r : paket.child("Relationships").children("Relationship"))
        if (attr(r, "Type") == BeziehungHaupt)
            v->m_haupt = zielTeil("", std::string(attr(r, "Target")));
    if (v->m_haupt.empty())
        throw beschaedigt(QStringLiteral("no main text"));
    v->m_hauptRels = relsTeil(v->m_haupt);
    xmlLesen(v->m_typen, "[Content_Types].xml");
    xmlLesen(v->m_text, v->m_haupt);
    xmlLesen(v->m_rels, v->m_hauptRels);
    const pugi::xml_node body = koerper(v->m_text);
    if (!body)
        throw beschaedigt(QStringLiteral("no main text"));

    // The page header of the sheet's section.
    const pugi::xml_node abschnitt = koerperAbschnitt(body);
    for (pugi::xml_node h : abschnitt.children("w:headerReference"))
        if (attr(h, "w:type") == "default" || attr(h, "w:type").empty())
            v->m_kopfId = attr(h, "r:id");
    for (pugi::xml_node r : v->m_rels.child("Relationships").children("Relationship"))
        if (!v->m_kopfId.empty() && attr(r, "Id") == v->m_kopfId && attr(r, "Type") == BeziehungKopf)
            v->m_kopf = zielTeil(v->m_haupt, std::string(attr(r, "Target")));
    if (v->m_kopf.empty())
        throw beschaedigt(QStringLiteral("no page header"));
    xmlLesen(v->m_kopfText, v->m_kopf);
    if (!v->m_kopfText.child("w:hdr"))
        throw beschaedigt(QStringLiteral("no page header"));
    v->m_kopfRels = teil(relsTeil(v->m_kopf));

    // Form fields: each must have its separator (text) and end in its paragraph.
    QStringList kaputt;
    felderDurchgehen(body, [&](std::string_view name, pugi::xml_node lauf, Feldart art) {
        const auto [trenner, ende] = feldTeile(lauf);
        const QString n = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (!ende || (art == Feldart::Text && !trenner))
            kaputt << n;
        else if (!v->m_felder.contains(n))
            v->m_felder.insert(n, art);
    });
    if (!kaputt.isEmpty())
        throw beschaedigt(QStringLiteral("form fields incomplete: %1").arg(kaputt.join(", ")));
    return v;
}

// ---- document ----------------------------------------------------------------------

Dokument::Dokument(std::shared_ptr<const Vorlage> vorlage)
    : m_vorlage(std::move(vorlage)),
      m_text(std::make_unique<pugi::xml_document>()),
      m_kopf(std::make_unique<pugi::xml_document>())
{
    m_text->reset(m_vorlage->m_text);
    m_kopf->reset(m_vorlage->m_kopfText);
}

Dokument::~Dokument() = default;
Dokument::Dokument(Dokument&&) noexcept = default;
Dokument& Dokument::operator=(Dokument&&) noexcept = default;

void Dokument::felderLesen()
{
    m_felderGelesen = true;
    m_felder.clear();
    if (!m_text)
        return;
    m_felder.reserve(m_vorlage->m_felder.size());
    // The names point into the text's own strings, which no filling changes.
    felderDurchgehen(koerper(*m_text), [&](std::string_view name, pugi::xml_node lauf, Feldart) {
        m_felder.emplace(name, lauf);  // the first of a name wins
    });
}

Formularfeld Dokument::Formularfelder(const QString& name)
{
    return Formularfelder(name.toUtf8().constData());
}

Formularfeld Dokument::Formularfelder(const char* name)
{
    if (!m_felderGelesen)
        felderLesen();
    Formularfeld f;
    const auto it = m_felder.find(name);
    if (it != m_felder.end()) {
        f.m_beginn = it->second;
        f.m_art = marke(it->second).child("w:ffData").child("w:checkBox") ? Feldart::Kontrollkaestchen : Feldart::Text;
    }
    return f;
}

bool Formularfeld::SetzeErgebnis(const QString& text)
{
    if (!m_beginn || m_art != Feldart::Text)
        return false;
    const auto [trenner, ende] = feldTeile(m_beginn);
    if (!trenner || !ende)
        return false;
    pugi::xml_node eltern = m_beginn.parent();
    // The result keeps the look of the template's result (or of the field).
    pugi::xml_node vorbild;
    for (pugi::xml_node n = trenner.next_sibling(); n != ende; n = n.next_sibling())
        if (heisst(n, "w:r") && n.child("w:rPr")) {
            vorbild = n.child("w:rPr");
            break;
        }
    if (!vorbild)
        vorbild = m_beginn.child("w:rPr");
    pugi::xml_document kopie;  // the model outlives the removal of its run
    if (vorbild)
        vorbild = kopie.append_copy(vorbild);
    while (trenner.next_sibling() != ende)
        eltern.remove_child(trenner.next_sibling());
    if (!text.isEmpty())
        laufEinfuegen(eltern, ende, vorbild, text);
    return true;
}

bool Formularfeld::SetzeKontrollkaestchen(bool wert)
{
    if (!m_beginn || m_art != Feldart::Kontrollkaestchen)
        return false;
    pugi::xml_node box = marke(m_beginn).child("w:ffData").child("w:checkBox");
    pugi::xml_node checked = box.child("w:checked");
    if (!checked)
        checked = box.append_child("w:checked");
    if (!checked.attribute("w:val"))
        checked.append_attribute("w:val");
    checked.attribute("w:val") = wert ? "1" : "0";
    return true;
}

void Dokument::KopfzeileSchreiben(const QString& zeile)
{
    pugi::xml_node hdr = m_kopf->child("w:hdr");
    pugi::xml_node absatz = hdr.find_node([](pugi::xml_node n) { return heisst(n, "w:p"); });
    if (!absatz)
        absatz = hdr.append_child("w:p");
    // Typed at the start of the header, in the look of its paragraph mark.
    const pugi::xml_node pPr = absatz.child("w:pPr");
    pugi::xml_node vor = pPr ? pPr.next_sibling() : absatz.first_child();
    laufEinfuegen(absatz, vor, pPr.child("w:rPr"), zeile);
}

// The main text of the document and its further sheets, made as the zip reads
// it: the document's own sheet first, then each further one filled by the
// caller into a new document from the template, printed, and let go before
// the next is made. The text is handed out in pieces of one sheet. Each
// sheet's page header is kept as text until its own entry follows the main
// text; sheets with equal headers share one text.
class Dokument::Serie {
public:
    Serie(const Dokument& erstes, int weitere, const Blatt& blatt)
        : m_erstes(erstes), m_v(*erstes.m_vorlage), m_anzahl(1 + std::max(weitere, 0)), m_blatt(blatt),
          m_vorlageAbschnitt(koerperAbschnitt(koerper(m_v.m_text)))
    {
        // The document's own sheet is printed at once: its size tells how
        // large the main text may grow.
        m_stueck = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" +
                   startTag(m_v.m_text.child("w:document")) + "<w:body>";
        blattDrucken(*erstes.m_text, *erstes.m_kopf);
    }

    int Anzahl() const { return m_anzahl; }
    // The main text's size can only be estimated: as large as the first sheet
    // again for each sheet's own texts, and room for long field texts.
    std::uint64_t Schaetzung() const { return std::uint64_t(m_anzahl) * (2 * m_stueck.size() + (64 << 10)); }

    // The header part and its relationship id of sheet `k` (from 0): the first
    // keeps the template's, later ones get parts of their own.
    std::string KopfTeil(int k) const
    {
        return k == 0 ? m_v.m_kopf : m_v.m_kopf.substr(0, m_v.m_kopf.rfind('.')) + "_" + std::to_string(k + 1) + ".xml";
    }
    std::string KopfId(int k) const { return k == 0 ? m_v.m_kopfId : "rIdKopf" + std::to_string(k + 1); }

    // The page header of sheet `k`; the main text must have reached it.
    const std::string& Kopf(int k) const
    {
        if (size_t(k) >= m_koepfe.size())
            throw std::logic_error("a page header is written before its sheet");
        return *m_koepfe[size_t(k)];
    }

    // The zip's callback for the main text.
    size_t Lesen(char* ziel, size_t platz)
    {
        size_t n = 0;
        while (n < platz && (m_stelle < m_stueck.size() || weiter())) {
            const size_t k = std::min(platz - n, m_stueck.size() - m_stelle);
            std::memcpy(ziel + n, m_stueck.data() + m_stelle, k);
            n += k;
            m_stelle += k;
        }
        return n;
    }

private:
    // The next sheet's text in place of the one handed out; false after the last.
    bool weiter()
    {
        m_stueck.clear();  // keeps its room for the next sheet
        m_stelle = 0;
        const int k = int(m_koepfe.size());
        if (k >= m_anzahl)
            return false;
        Dokument seite(m_erstes.m_vorlage);
        m_blatt(seite);
        blattDrucken(*seite.m_text, *seite.m_kopf);
        return true;
    }

    // Sheet k's main text after the pieces before it: its body, the closing
    // paragraph taking the section break of every sheet but the last, the
    // last followed by the body's own section properties and the end.
    void blattDrucken(const pugi::xml_document& text, const pugi::xml_document& kopf)
    {
        const int k = int(m_koepfe.size());
        const bool letzter = k + 1 == m_anzahl;
        m_arbeit.reset();
        pugi::xml_node sectPr = m_arbeit.append_copy(m_vorlageAbschnitt);
        for (pugi::xml_node h : sectPr.children("w:headerReference"))
            if (attr(h, "r:id") == m_v.m_kopfId)
                h.attribute("r:id") = KopfId(k).c_str();
        const pugi::xml_node body = koerper(text);
        const pugi::xml_node schluss = schlussAbsatz(body);
        const pugi::xml_node ende = koerperAbschnitt(body);
        for (pugi::xml_node n = body.first_child(); n && n != ende; n = n.next_sibling())
            if (n != schluss)
                drucken(m_stueck, n);
        pugi::xml_node absatz = schluss ? m_arbeit.append_copy(schluss) : m_arbeit.append_child("w:p");
        if (!letzter) {
            pugi::xml_node pPr = absatz.child("w:pPr");
            if (!pPr)
                pPr = absatz.prepend_child("w:pPr");
            const pugi::xml_node aenderung = pPr.child("w:pPrChange");
            if (aenderung)
                pPr.insert_copy_before(sectPr, aenderung);
            else
                pPr.append_copy(sectPr);
            drucken(m_stueck, absatz);
        } else {
            drucken(m_stueck, absatz);
            drucken(m_stueck, sectPr);
            m_stueck += "</w:body></w:document>";
        }
        std::string kopfText = dokumentText(kopf);
        if (m_koepfe.empty() || *m_koepfe.back() != kopfText)
            m_koepfe.push_back(std::make_shared<const std::string>(std::move(kopfText)));
        else
            m_koepfe.push_back(m_koepfe.back());
    }

    const Dokument& m_erstes;
    const Vorlage& m_v;
    const int m_anzahl;
    const Blatt& m_blatt;
    const pugi::xml_node m_vorlageAbschnitt;
    std::string m_stueck;  // the piece being handed out
    size_t m_stelle = 0;
    std::vector<std::shared_ptr<const std::string>> m_koepfe;  // of the sheets printed so far
    pugi::xml_document m_arbeit;
};

QByteArray Dokument::Inhalt() const
{
    QByteArray daten;
    packen(0, {}, [&](Zip::Schreiber& zip) { daten = zip.Inhalt(); });
    return daten;
}

void Dokument::Speichern(const QString& pfad) const { Speichern(pfad, 0, {}); }

void Dokument::Speichern(const QString& pfad, int weitere, const Blatt& blatt) const
{
    try {
        packen(weitere, blatt, [&](Zip::Schreiber& zip) { zip.Speichern(pfad); });
    } catch (const std::bad_alloc&) {
        throw Fehler(Fehler::NichtSchreibbar, pfad, QStringLiteral("out of memory"));
    } catch (const Zip::Fehler& e) {
        throw Fehler(Fehler::NichtSchreibbar, pfad, QString::fromUtf8(e.what()));
    }
}

void Dokument::packen(int weitere, const Blatt& blatt, const std::function<void(Zip::Schreiber&)>& schreiben) const
{
    const Vorlage& v = *m_vorlage;
    Serie serie(*this, weitere, blatt);
    const int anzahl = serie.Anzahl();

    // Relationships and content types of the new header parts.
    pugi::xml_document rels, typen;
    rels.reset(v.m_rels);
    typen.reset(v.m_typen);
    pugi::xml_node relsWurzel = rels.child("Relationships");
    pugi::xml_node typenWurzel = typen.child("Types");
    for (pugi::xml_node o : typenWurzel.children("Override"))
        if (attr(o, "PartName") == "/" + v.m_haupt)
            o.attribute("ContentType") = TypHaupt;
    const std::string kopfOrdner = v.m_haupt.substr(0, v.m_haupt.rfind('/') + 1);
    for (int k = 1; k < anzahl; ++k) {
        const std::string teil = serie.KopfTeil(k);
        pugi::xml_node r = relsWurzel.append_child("Relationship");
        r.append_attribute("Id") = serie.KopfId(k).c_str();
        r.append_attribute("Type") = BeziehungKopf;
        const std::string ziel = teil.rfind(kopfOrdner, 0) == 0 ? teil.substr(kopfOrdner.size()) : "/" + teil;
        r.append_attribute("Target") = ziel.c_str();
        pugi::xml_node o = typenWurzel.append_child("Override");
        o.append_attribute("PartName") = ("/" + teil).c_str();
        o.append_attribute("ContentType") = TypKopf;
    }
    const std::string typenText = dokumentText(typen);
    const std::string relsText = dokumentText(rels);

    // Package entries in the template's order, rewritten ones replaced, the
    // headers last: the zip writes them in this order, so that every sheet,
    // and with it its header, is made before the headers are written.
    // The XML is repetitive: the fastest deflate level packs it nearly as tight.
    Zip::Schreiber zip(1);
    const std::uint64_t schaetzung = serie.Schaetzung();
    std::optional<std::uint64_t> hoechstens;
    if (schaetzung <= Zip::Schreiber::KleinformGrenze)
        hoechstens = schaetzung;
    for (const Vorlage::Teil& t : v.m_teile) {
        if (t.name == "[Content_Types].xml")
            zip.Hinzufuegen(t.name, typenText);
        else if (t.name == v.m_haupt)
            zip.Hinzufuegen(t.name, [&serie](char* ziel, size_t platz) { return serie.Lesen(ziel, platz); }, hoechstens);
        else if (t.name == v.m_hauptRels)
            zip.Hinzufuegen(t.name, relsText);
        else if (t.name != v.m_kopf)
            zip.Hinzufuegen(t.name, t.daten);
    }
    for (int k = 0; k < anzahl; ++k) {
        zip.Hinzufuegen(
            serie.KopfTeil(k),
            [&serie, k, stelle = size_t(0)](char* ziel, size_t platz) mutable {
                const std::string& text = serie.Kopf(k);
                const size_t n = std::min(platz, text.size() - stelle);
                std::memcpy(ziel, text.data() + stelle, n);
                stelle += n;
                return n;
            },
            Zip::Schreiber::KleinformGrenze);  // a page header is small
        if (k > 0 && v.m_kopfRels)
            zip.Hinzufuegen(relsTeil(serie.KopfTeil(k)), *v.m_kopfRels);
    }
    schreiben(zip);
}

} // namespace Word
