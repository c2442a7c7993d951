// Typesetting of the guides with Qt's own text engine and PDF writer. The
// document is laid out in screen pixels (96 an inch) and drawn onto the page
// scaled, so that the pictures keep their screen size and print sharp.
#include "tools/help/Satz.h"
#include "OrvelaConfig.h"
#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr double Px = 96.0 / 25.4;  // document pixels per millimetre
const QRectF Satzspiegel(25 * Px, 27 * Px, (210 - 25 - 20) * Px, (297 - 27 - 24) * Px);  // on A4
const QColor Dunkelblau(0x1f, 0x4e, 0x79);
const QColor Grau(0x5f, 0x6b, 0x77);

const QStringList Schriften{"Liberation Sans", "Arimo", "DejaVu Sans"};
constexpr int Bildunterschrift = QTextFormat::UserProperty + 1;  // block property: the caption of the picture above

QFont Schrift(double pt, bool fett = false)
{
    QFont f;
    f.setFamilies(Schriften);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(fett);
    return f;
}

struct Quelle {
    QMap<QString, QString> kopf;
    QString text;
};

// French typography: the blank before : ; ? ! and inside « » never breaks a line.
void Zusammenhalten(QString& text)
{
    static const QRegularExpression vorZeichen(QStringLiteral(" ([:;?!»])"));
    static const QRegularExpression nachZeichen(QStringLiteral("« "));
    text.replace(vorZeichen, QStringLiteral("\u00a0\\1"));
    text.replace(nachZeichen, QStringLiteral("«\u00a0"));
}

Quelle Zerlegen(const QString& quelle)
{
    Quelle q;
    QStringList zeilen = quelle.split('\n');
    if (zeilen.value(0).trimmed() != "---")
        throw std::runtime_error("guide without head");
    int i = 1;
    for (; i < zeilen.size() && zeilen[i].trimmed() != "---"; ++i) {
        const int doppelpunkt = zeilen[i].indexOf(':');
        if (doppelpunkt > 0)
            q.kopf.insert(zeilen[i].left(doppelpunkt).trimmed(), zeilen[i].mid(doppelpunkt + 1).trimmed());
    }
    q.text = zeilen.mid(i + 1).join('\n');
    // The program's own settings, so that the guide names what this build holds.
    const QString version =
        QString("%1.%2.%3").arg(OrvelaConfig::Major).arg(OrvelaConfig::Minor).arg(OrvelaConfig::Revision);
    q.text.replace("{{VERSION}}", version);
    q.text.replace("{{MAIL}}", QString::fromUtf8(OrvelaConfig::ContactMail));
    q.text.replace("{{WEB}}", QString::fromUtf8(OrvelaConfig::WebPage));
    q.text.replace("{{AMT}}", QString::fromUtf8(OrvelaConfig::Issuer));
    for (auto it = q.kopf.begin(); it != q.kopf.end(); ++it)
        it.value().replace("{{VERSION}}", version).replace("{{AMT}}", QString::fromUtf8(OrvelaConfig::Issuer));
    Zusammenhalten(q.text);
    for (auto it = q.kopf.begin(); it != q.kopf.end(); ++it)
        Zusammenhalten(it.value());
    return q;
}

QString Kopf(const Quelle& q, const char* schluessel)
{
    const QString wert = q.kopf.value(QString::fromLatin1(schluessel));
    if (wert.isEmpty())
        throw std::runtime_error(std::string("guide head without ") + schluessel);
    return wert;
}

void Absatz(QTextCursor& c, const QString& text, const QFont& f, const QColor& farbe, double oben, double unten,
            Qt::Alignment ausrichtung = Qt::AlignLeft)
{
    QTextBlockFormat b;
    b.setTopMargin(oben);
    b.setBottomMargin(unten);
    b.setAlignment(ausrichtung);
    QTextCharFormat z;
    z.setFont(f);
    z.setForeground(farbe);
    c.insertBlock(b, z);
    c.insertText(text, z);
}

// Headings: sizes and colours of our own, a page break before each chapter,
// chapters and sections numbered.
void Ueberschriften(QTextDocument& doc)
{
    int kapitel = 0, abschnitt = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int ebene = b.blockFormat().headingLevel();
        if (ebene < 1)
            continue;
        QString nummer;
        if (ebene == 1) {
            nummer = QString::number(++kapitel);
            abschnitt = 0;
        } else if (ebene == 2) {
            nummer = QString("%1.%2").arg(kapitel).arg(++abschnitt);
        }
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setTopMargin(ebene == 1 ? 0 : ebene == 2 ? 16 : 10);
        bf.setBottomMargin(ebene == 1 ? 14 : 5);
        if (ebene == 1)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(bf);
        if (!nummer.isEmpty())
            c.insertText(nummer + "  ");
        // The importer's relative size would win over any size given: it goes.
        QList<QPair<int, QTextCharFormat>> teile;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            teile.append({it.fragment().position(), it.fragment().charFormat()});
        teile.append({b.position() + b.length() - 1, QTextCharFormat()});
        for (int i = 0; i + 1 < teile.size(); ++i) {
            QTextCharFormat z = teile[i].second;
            z.clearProperty(QTextFormat::FontSizeAdjustment);
            z.setFontPointSize(ebene == 1 ? 18 : ebene == 2 ? 13 : 11);
            z.setFontWeight(QFont::Bold);
            z.setForeground(ebene == 3 ? QColor(Qt::black) : Dunkelblau);
            c.setPosition(teile[i].first);
            c.setPosition(teile[i + 1].first, QTextCursor::KeepAnchor);
            c.setCharFormat(z);
        }
    }
}

void Absaetze(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() > 0)
            continue;
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
        if (bf.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
            // A quoted paragraph is a note: shaded, set off from the text.
            bf.setBackground(QColor(0xf1, 0xf4, 0xf7));
            bf.setLeftMargin(12);
            bf.setRightMargin(0);
            bf.setTopMargin(4);
            bf.setBottomMargin(10);
            bf.setTextIndent(0);
            c.setBlockFormat(bf);
            continue;
        }
        if (!b.textList())
            bf.setBottomMargin(qMax(bf.bottomMargin(), 6.0));
        c.setBlockFormat(bf);
    }
}

// Each picture at its size on the screen, smaller only when wider than the
// text; a picture alone in its paragraph is centred.
void Bilder(QTextDocument& doc, const QMap<QString, QImage>& bilder)
{
    struct Stelle {
        int anfang, laenge;
        QTextImageFormat format;
    };
    QList<Stelle> stellen;  // first collected: changing a format changes the fragments
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                stellen.append({it.fragment().position(), it.fragment().length(),
                                it.fragment().charFormat().toImageFormat()});
    for (Stelle& s : stellen) {
        const QString name = s.format.name();
        if (!bilder.contains(name))
            throw std::runtime_error(("no picture " + name).toStdString());
        const QImage& bild = bilder[name];
        const QSizeF gross = QSizeF(bild.size()) / bild.devicePixelRatio();
        QTextCursor c(&doc);
        c.setPosition(s.anfang);
        c.setPosition(s.anfang + s.laenge, QTextCursor::KeepAnchor);
        // A picture within a line of text stays in the line, at about the text's height.
        const bool allein = c.block().text().trimmed().size() == 1;
        // Alone, it fits the text's width and leaves room on its page for a heading or a lead-in and its caption.
        const double mass = allein ? std::min({1.0, Satzspiegel.width() / gross.width(), 0.8 * Satzspiegel.height() / gross.height()})
                                   : qMin(1.0, 22.0 / gross.height());
        s.format.setWidth(gross.width() * mass);
        s.format.setHeight(gross.height() * mass);
        s.format.setVerticalAlignment(allein ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignMiddle);
        c.setCharFormat(s.format);
        if (!allein)
            continue;
        QTextBlockFormat absatz = c.blockFormat();
        absatz.setAlignment(Qt::AlignHCenter);
        absatz.setTopMargin(6);
        absatz.setBottomMargin(2);
        absatz.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        c.setBlockFormat(absatz);
    }
}

// The line under a picture (an emphasised paragraph right after it) is its caption.
void Bildunterschriften(QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlock vorher = b.previous();
        if (!vorher.isValid() || vorher.blockFormat().alignment() != Qt::AlignHCenter)
            continue;
        bool bildDavor = false;
        for (auto it = vorher.begin(); !it.atEnd(); ++it)
            bildDavor = bildDavor || it.fragment().charFormat().isImageFormat();
        if (!bildDavor || !b.charFormat().fontItalic())
            continue;
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setAlignment(Qt::AlignHCenter);
        bf.setBottomMargin(12);
        bf.setProperty(Bildunterschrift, true);
        c.setBlockFormat(bf);
        c.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat z;
        z.setFontPointSize(8.5);
        z.setForeground(Grau);
        c.mergeCharFormat(z);
    }
}

void Tabellen(QTextFrame* rahmen)
{
    for (QTextFrame* kind : rahmen->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(kind)) {
            QTextTableFormat tf = t->format();
            tf.setBorder(0.6);
            tf.setBorderBrush(QColor(0xa0, 0xaa, 0xb4));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderCollapse(true);
            tf.setCellSpacing(0);
            tf.setCellPadding(4);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setTopMargin(4);
            tf.setBottomMargin(10);
            t->setFormat(tf);
            for (int s = 0; s < t->columns(); ++s) {
                QTextTableCell zelle = t->cellAt(0, s);
                QTextCharFormat z = zelle.format();
                z.setBackground(QColor(0xe3, 0xea, 0xf1));
                zelle.setFormat(z);
            }
        }
        Tabellen(kind);
    }
}

// Cover page and contents come before the text; the contents' page numbers
// are filled in once the text is laid out.
QList<QTextBlock> Gliederung(QTextDocument& doc)
{
    QList<QTextBlock> l;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int ebene = b.blockFormat().headingLevel();
        if (ebene == 1 || ebene == 2)
            l.append(b);
    }
    return l;
}

// Cover page and contents before the text. `seiten` holds the page of each
// chapter and section, or is empty for the first pass that finds them.
void Vorspann(QTextDocument& doc, const Quelle& q, const QList<int>& seiten)
{
    QList<QPair<QString, bool>> titel;  // text, chapter
    for (const QTextBlock& b : Gliederung(doc))
        titel.append({b.text(), b.blockFormat().headingLevel() == 1});

    QTextCursor c(&doc);
    c.movePosition(QTextCursor::Start);
    c.insertBlock();  // the text's first heading moves on into a block of its own
    c.movePosition(QTextCursor::Start);
    QTextBlockFormat erster;
    erster.setTopMargin(150);
    c.setBlockFormat(erster);
    QTextCharFormat z;
    z.setFont(Schrift(30, true));
    z.setForeground(Dunkelblau);
    c.insertText(Kopf(q, "titel"), z);
    Absatz(c, Kopf(q, "untertitel"), Schrift(18), Dunkelblau, 8, 40);
    Absatz(c, Kopf(q, "methode"), Schrift(12), Qt::black, 0, 6);
    Absatz(c, Kopf(q, "version"), Schrift(12), Qt::black, 0, 160);
    Absatz(c, Kopf(q, "herausgeber"), Schrift(10), Grau, 0, 4);

    QTextBlockFormat inhalt;
    inhalt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    inhalt.setBottomMargin(14);
    QTextCharFormat iz;
    iz.setFont(Schrift(18, true));
    iz.setForeground(Dunkelblau);
    c.insertBlock(inhalt, iz);
    c.insertText(Kopf(q, "inhalt"), iz);
    for (int i = 0; i < titel.size(); ++i) {
        const bool kapitel = titel[i].second;
        QTextBlockFormat e;
        e.setTopMargin(kapitel ? 7 : 1);
        e.setLeftMargin(kapitel ? 0 : 22);
        e.setTabPositions({QTextOption::Tab(Satzspiegel.width() - e.leftMargin() - 1, QTextOption::RightTab)});
        QTextCharFormat ez;
        ez.setFont(Schrift(kapitel ? 10.5 : 10, kapitel));
        c.insertBlock(e, ez);
        // Figure spaces keep every number as wide as three digits, so that the
        // second pass lays the pages out as the first did.
        const QString seite = seiten.isEmpty() ? QString("000") : QString::number(seiten.value(i));
        c.insertText(titel[i].first + "\t" + seite.rightJustified(3, QChar(0x2007)), ez);
    }
}

// Where the block's first line stands: a page break moves the lines of a block
// down, not always the block's frame.
double Oben(QTextDocument& doc, const QTextBlock& b)
{
    const double rahmen = doc.documentLayout()->blockBoundingRect(b).top();  // lays the block out
    const QTextLayout* l = b.layout();
    const double zeile = l && l->lineCount() > 0 ? l->position().y() + l->lineAt(0).y() : rahmen;
    return std::max(rahmen, zeile) + 1;  // the layout rounds a page's top down a little
}

int Seite(QTextDocument& doc, const QTextBlock& b) { return int(Oben(doc, b) / Satzspiegel.height()) + 1; }

QList<int> Seiten(QTextDocument& doc)
{
    QList<int> seiten;
    for (const QTextBlock& b : Gliederung(doc))
        seiten.append(Seite(doc, b));
    return seiten;
}

// The first block, from the top, that should begin a page and does not yet: a
// section heading at the foot of a page or apart from its text, a picture
// whose caption the page break separated from it, a line leading into a
// picture on the next page (with the heading right above it).
// -1 when there is none. Taken from the top one at a time, each decision sees
// every page before it as it will be printed.
int Umbruch(QTextDocument& doc, const QSet<int>& schon)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        int n = -1;
        const QTextBlock vorher = b.previous();
        const QTextBlock danach = b.next();
        const bool ueberschrift = b.blockFormat().headingLevel() >= 2;
        if (ueberschrift && (std::fmod(Oben(doc, b), Satzspiegel.height()) > 0.85 * Satzspiegel.height() ||
                             (danach.isValid() && Seite(doc, danach) != Seite(doc, b))))
            n = b.blockNumber();
        else if (b.blockFormat().boolProperty(Bildunterschrift) && Seite(doc, b) != Seite(doc, vorher))
            n = vorher.blockNumber();
        else if (b.blockFormat().alignment() == Qt::AlignHCenter && vorher.isValid() &&
                 vorher.text().trimmed().endsWith(':') && Seite(doc, b) != Seite(doc, vorher)) {
            // the lead-in, and the heading right above it
            const QTextBlock davor = vorher.previous();
            n = davor.isValid() && davor.blockFormat().headingLevel() > 0 ? davor.blockNumber() : vorher.blockNumber();
        }
        if (n >= 0 && !schon.contains(n))
            return n;
    }
    return -1;
}

std::unique_ptr<QTextDocument> Aufbauen(const Quelle& q, const QMap<QString, QImage>& bilder, const QList<int>& seiten,
                                        const QSet<int>& umbrueche)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(Schrift(10));
    doc->setMarkdown(q.text, QTextDocument::MarkdownDialectGitHub);
    // After the text: setting it clears the resources.
    for (auto it = bilder.begin(); it != bilder.end(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    Ueberschriften(*doc);
    Absaetze(*doc);
    Bilder(*doc, bilder);
    Bildunterschriften(*doc);
    Tabellen(doc->rootFrame());
    Vorspann(*doc, q, seiten);
    for (int n : umbrueche) {
        QTextCursor c(doc->findBlockByNumber(n));
        QTextBlockFormat bf = c.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(bf);
    }
    doc->setPageSize(Satzspiegel.size());
    return doc;
}

void Drucken(QTextDocument& doc, const Quelle& q, const QString& pdfDatei)
{
    QPdfWriter pdf(pdfDatei);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(600);
    pdf.setTitle(Kopf(q, "titel") + " - " + Kopf(q, "untertitel"));
    pdf.setCreator(Kopf(q, "titel") + " " + Kopf(q, "version"));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error(("cannot write " + pdfDatei).toStdString());
    p.setRenderHint(QPainter::LosslessImageRendering);  // screenshots: no JPEG blur
    const double mass = pdf.resolution() / 96.0;
    const int seiten = doc.pageCount();
    const QString seitentext = Kopf(q, "seite");
    auto geraet = [mass](const QRectF& r) { return QRectF(r.topLeft() * mass, r.size() * mass); };
    for (int s = 0; s < seiten; ++s) {
        if (s > 0)
            pdf.newPage();
        if (s > 0) {
            // Running head and page number; the cover has neither.
            p.setFont(Schrift(8));
            p.setPen(Grau);
            const QRectF kopf(Satzspiegel.left(), Satzspiegel.top() - 14 * Px, Satzspiegel.width(), 6 * Px);
            p.drawText(geraet(kopf), Qt::AlignLeft | Qt::AlignBottom, Kopf(q, "kopfzeile"));
            p.drawText(geraet(kopf), Qt::AlignRight | Qt::AlignBottom, Kopf(q, "version"));
            p.setPen(QPen(QColor(0xa0, 0xaa, 0xb4), 0.6 * mass));
            const double linie = (Satzspiegel.top() - 7 * Px) * mass;
            p.drawLine(QPointF(Satzspiegel.left() * mass, linie), QPointF(Satzspiegel.right() * mass, linie));
            p.setPen(Grau);
            const QRectF fuss(Satzspiegel.left(), Satzspiegel.bottom() + 8 * Px, Satzspiegel.width(), 6 * Px);
            p.drawText(geraet(fuss), Qt::AlignHCenter | Qt::AlignTop, seitentext.arg(s + 1).arg(seiten));
        }
        p.save();
        p.scale(mass, mass);
        const QRectF seite(0, s * Satzspiegel.height(), Satzspiegel.width(), Satzspiegel.height());
        p.translate(Satzspiegel.left(), Satzspiegel.top() - seite.top());
        p.setClipRect(seite);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = seite;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
    }
    if (!p.end())
        throw std::runtime_error(("cannot write " + pdfDatei).toStdString());
}

} // namespace

QStringList BilderImText(const QString& quelle)
{
    QStringList namen;
    static const QRegularExpression bild(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    for (auto it = bild.globalMatch(quelle); it.hasNext();)
        namen.append(it.next().captured(1));
    return namen;
}

void LeitfadenSetzen(const QString& quelle, const QMap<QString, QImage>& bilder, const QString& pdfDatei)
{
    // Set until the layout settles: each pass knows the pages of the chapters
    // and the page breaks found so far, and the text is never changed once
    // laid out.
    const Quelle q = Zerlegen(quelle);
    QList<int> seiten;
    QSet<int> umbrueche;
    for (int lauf = 0; lauf < 100; ++lauf) {
        const std::unique_ptr<QTextDocument> doc = Aufbauen(q, bilder, seiten, umbrueche);
        const int umbruch = Umbruch(*doc, umbrueche);
        const QList<int> neueSeiten = Seiten(*doc);
        if (umbruch < 0 && neueSeiten == seiten) {
            Drucken(*doc, q, pdfDatei);
            return;
        }
        if (umbruch >= 0) {
            // Breaks further down were found on pages this one changes: they are found anew.
            umbrueche.removeIf([umbruch](int n) { return n > umbruch; });
            umbrueche.insert(umbruch);
        }
        seiten = neueSeiten;
    }
    throw std::runtime_error("the page layout does not settle");
}
