#pragma once
// The sheet's pictures, drawn here: three emblems for the header, the two
// padlocks of the lock button and the toolbar's symbols.
#include <QPixmap>

namespace Bilder {

QPixmap FendaLogo();  // tall: a water drop over a wave
QPixmap OstraLogo();  // wide: mountains over three waves
QPixmap LumoLogo();   // a leaf in a ring
QPixmap SchlossOffen();
QPixmap SchlossZu();

enum SymbolArt { Stammdaten, Liste, Word, Excel, Beenden, Hilfe, Info };
QPixmap Symbol(SymbolArt art);  // square, shown at the toolbar's size

}
