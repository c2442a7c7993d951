/*
 * Converts by the primary screen's logical DPI, read afresh on each call, with 96 DPI and 1024 by
 * 768 pixels standing in when there is no screen.
 */
#include "toolkit/Twips.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double dpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? s->logicalDotsPerInch() : 96.0;
    return d > 0 ? d : 96.0;
}
}

namespace Twips {

// Rounding loses detail: at 96 DPI, 100 twips give 7 pixels, which convert back to 105.
int toPx(int twips) { return int(std::lround(twips * dpi() / 1440.0)); }

int fromPx(int px) { return int(std::lround(px * 1440.0 / dpi())); }

int screenWidth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return fromPx(s ? s->availableGeometry().width() : 1024);
}

int screenHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return fromPx(s ? s->availableGeometry().height() : 768);
}

}
