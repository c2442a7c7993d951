/*
 * Paints logos, lock pictures and symbols at run time, with no image data read. Each public
 * function reaches Bild, directly or through Schloss, with a size and a lambda; Bild makes the
 * pixmap and opens the painter the lambda draws with. Coordinates are pixels of that size, so
 * changing a size means reworking its coordinates. Later shapes cover earlier ones, and pen and
 * brush stay as last set. Nothing is cached: each call paints anew.
 */
#include "protocol/Bilder.h"
#include <QPainter>
#include <QPainterPath>

namespace Bilder {

namespace {

const QColor Wasser(0x1E, 0x6F, 0xB8);
const QColor Hellwasser(0x7F, 0xC4, 0xEA);
const QColor Laub(0x3C, 0x9A, 0x3C);
const QColor Fels(0x6B, 0x6B, 0x6B);
const QColor Messing(0xC8, 0x96, 0x1E);
const QColor Rot(0xC0, 0x30, 0x30);

// A picture drawn on a clear background at a size that stays sharp when stretched.
template <class Zeichnen>
QPixmap Bild(int breite, int hoehe, Zeichnen zeichnen)
{
    QPixmap p(breite, hoehe);
    // A new pixmap's content is undefined until filled, so this comes before any drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    zeichnen(g);
    return p;
}

// A wave across the width, its crest at `y`.
QPainterPath Welle(qreal links, qreal rechts, qreal y, qreal hoehe, int boegen)
{
    QPainterPath w;
    const qreal schritt = (rechts - links) / boegen;
    w.moveTo(links, y);
    for (int i = 0; i < boegen; ++i) {
        const qreal x = links + i * schritt;
        // The control points lie `hoehe` above, then below `y`, so each arc swings both ways
        // around `y`, by about 0.29 * hoehe (2.6 for 9). Arcs leave and arrive in the same
        // direction, which keeps the joints smooth. Welle(6, 78, 130, 9, 2) gives arcs 6-42 and
        // 42-78.
        w.cubicTo(x + schritt / 3, y - hoehe, x + 2 * schritt / 3, y + hoehe, x + schritt, y);
    }
    return w;
}

QPixmap Schloss(bool zu)
{
    return Bild(64, 64, [zu](QPainter& g) {
        // The shackle: closed it enters the body on both sides, open it swings up and right.
        g.setPen(QPen(Fels, 7, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(Qt::NoBrush);
        QPainterPath buegel;
        const qreal dx = zu ? 0 : 12, dy = zu ? 0 : -8;
        buegel.moveTo(20 + dx, 32 + dy);
        buegel.lineTo(20 + dx, 20 + dy);
        // From the left (180 degrees) clockwise over the top; the arc starts where the line before
        // it ended, so no extra segment appears.
        buegel.arcTo(20 + dx, 6 + dy, 24, 28, 180, -180);
        // Closed, the leg ends at 32, below the body's top edge at 30; open, it stops at 26 - 8 =
        // 18, clear of the body.
        buegel.lineTo(44 + dx, zu ? 32 : 26 + dy);
        g.drawPath(buegel);
        g.setPen(QPen(Messing.darker(140), 2));
        g.setBrush(Messing);
        // Drawn after the shackle so that it hides the ends of the closed one.
        g.drawRoundedRect(QRectF(12, 30, 40, 28), 5, 5);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x40, 0x30, 0x10));
        g.drawEllipse(QPointF(32, 41), 4, 4);
        g.drawRect(QRectF(30.5, 43, 3, 8));
    });
}

} // namespace

QPixmap FendaLogo()
{
    return Bild(84, 148, [](QPainter& g) {
        QPainterPath tropfen;
        tropfen.moveTo(42, 8);
        tropfen.cubicTo(60, 40, 76, 60, 76, 82);
        // Clockwise from the right (76, 82) through the bottom (42, 116) to the left (8, 82),
        // where the next curve starts.
        tropfen.arcTo(8, 48, 68, 68, 0, -180);
        tropfen.cubicTo(8, 60, 24, 40, 42, 8);
        g.setPen(Qt::NoPen);
        g.setBrush(Wasser);
        g.drawPath(tropfen);
        g.setBrush(Qt::white);
        g.drawEllipse(QPointF(30, 74), 7, 10);
        g.setPen(QPen(Wasser, 7, Qt::SolidLine, Qt::RoundCap));
        // Without this the white brush would fill the areas between the wave and its chord.
        g.setBrush(Qt::NoBrush);
        g.drawPath(Welle(6, 78, 130, 9, 2));
    });
}

QPixmap OstraLogo()
{
    return Bild(180, 144, [](QPainter& g) {
        QPolygonF berge;
        berge << QPointF(10, 74) << QPointF(58, 14) << QPointF(86, 46) << QPointF(110, 24) << QPointF(170, 74);
        g.setPen(Qt::NoPen);
        g.setBrush(Fels);
        g.drawPolygon(berge);
        QPolygonF schnee;
        // (46, 29) lies on the left slope of the peak; (58, 25) notches the lower edge of the
        // snow.
        schnee << QPointF(46, 29) << QPointF(58, 14) << QPointF(70, 29) << QPointF(58, 25);
        g.setBrush(Qt::white);
        g.drawPolygon(schnee);
        g.setBrush(Qt::NoBrush);
        const QColor farben[] = {Wasser, Hellwasser, Wasser};
        for (int i = 0; i < 3; ++i) {
            g.setPen(QPen(farben[i], 8, Qt::SolidLine, Qt::RoundCap));
            // Waves at 92, 110 and 128; 18 apart with a pen of 8 leaves clear bands between them.
            g.drawPath(Welle(12, 168, 92 + 18 * i, 8, 3));
        }
    });
}

QPixmap LumoLogo()
{
    return Bild(132, 164, [](QPainter& g) {
        g.setPen(QPen(Laub, 8));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QPointF(66, 82), 56, 56);
        QPainterPath blatt;
        blatt.moveTo(66, 40);
        blatt.cubicTo(102, 60, 98, 104, 66, 124);
        // Mirrors the first curve about x = 66 (102 becomes 30, 98 becomes 34) and closes the
        // leaf.
        blatt.cubicTo(34, 104, 30, 60, 66, 40);
        g.setPen(Qt::NoPen);
        g.setBrush(Laub);
        g.drawPath(blatt);
        g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(66, 52), QPointF(66, 132));
        g.drawLine(QPointF(66, 76), QPointF(82, 64));
        g.drawLine(QPointF(66, 94), QPointF(50, 82));
    });
}

QPixmap SchlossOffen() { return Schloss(false); }
QPixmap SchlossZu() { return Schloss(true); }

QPixmap Symbol(SymbolArt art)
{
    return Bild(48, 48, [art](QPainter& g) {
        // These helpers leave their pen and brush set, so a case sets its own before drawing on.
        auto seite = [&g](const QColor& rand) {
            g.setPen(QPen(rand, 2.5));
            g.setBrush(Qt::white);
            g.drawRect(QRectF(9, 4, 30, 40));
        };
        auto gitter = [&g](const QColor& farbe) {
            g.setPen(QPen(farbe, 2));
            g.setBrush(Qt::white);
            g.drawRect(QRectF(5, 8, 38, 32));
            for (qreal y : {16.0, 24.0, 32.0})
                g.drawLine(QPointF(5, y), QPointF(43, y));
            g.drawLine(QPointF(18, 8), QPointF(18, 40));
        };
        auto zeichen = [&g](const QString& text, const QColor& farbe, const QRectF& feld, int groesse) {
            QFont f("Arial");
            // Pixels rather than points keep the letter in its field whatever the screen
            // resolution.
            f.setPixelSize(groesse);
            f.setBold(true);
            g.setFont(f);
            g.setPen(farbe);
            g.drawText(feld, Qt::AlignCenter, text);
        };
        // A value without a case leaves the picture fully transparent.
        switch (art) {
        case Stammdaten:
            seite(Fels);
            g.setPen(QPen(Fels, 2));
            for (qreal y : {14.0, 22.0, 30.0})
                g.drawLine(QPointF(14, y), QPointF(30, y));
            g.setPen(QPen(Messing, 6, Qt::SolidLine, Qt::RoundCap));
            // Drawn last, across the sheet's right edge at 39.
            g.drawLine(QPointF(24, 40), QPointF(42, 20));
            break;
        case Liste:
            gitter(Fels);
            break;
        case Word:
            seite(Wasser);
            zeichen("W", Wasser, QRectF(9, 8, 30, 34), 24);
            break;
        case Excel:
            gitter(Laub);
            g.setPen(Qt::NoPen);
            g.setBrush(Laub);
            // Covers the grid's lower right corner, so the letter stands on a plain ground.
            g.drawRect(QRectF(20, 18, 24, 24));
            zeichen("X", Qt::white, QRectF(20, 18, 24, 24), 20);
            break;
        case Beenden:
            g.setPen(QPen(Fels, 3));
            g.setBrush(QColor(0xE8, 0xE0, 0xD0));
            g.drawRect(QRectF(6, 4, 22, 40));
            g.setPen(QPen(Rot, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawLine(QPointF(20, 24), QPointF(42, 24));
            g.drawPolyline(QPolygonF({QPointF(34, 16), QPointF(42, 24), QPointF(34, 32)}));
            break;
        case Hilfe:
        case Info:
            g.setPen(Qt::NoPen);
            g.setBrush(Wasser);
            g.drawEllipse(QRectF(4, 4, 40, 40));
            zeichen(art == Hilfe ? "?" : "i", Qt::white, QRectF(4, 4, 40, 40), 30);
            break;
        }
    });
}

}
