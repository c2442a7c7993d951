/*
 * Holds one non-owning pointer for each side: a later Anmelden replaces the earlier one, and a
 * window must be deregistered with nullptr before it is destroyed.
 */
#include "common/Fenster.h"

namespace Fenster {
namespace {

AuswahlFenster* s_auswahl = nullptr;
BlattFenster* s_blatt = nullptr;

} // namespace

void Anmelden(AuswahlFenster* fenster) { s_auswahl = fenster; }
void Anmelden(BlattFenster* fenster) { s_blatt = fenster; }

AuswahlFenster& Auswahl()
{
    if (!s_auswahl)
        throw FensterFehlt("the selection window is not registered (AuswahlAnmelden)");
    return *s_auswahl;
}

BlattFenster& Protokollblatt()
{
    if (!s_blatt)
        throw FensterFehlt("the protocol sheet is not registered (ProtokollblattAnmelden)");
    return *s_blatt;
}

} // namespace Fenster
