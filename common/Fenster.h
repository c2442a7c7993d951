#pragma once
// Where the windows of the selection, the protocol sheet and the reports meet
// without linking each other in a loop. Each window that others reach offers
// its side here as an interface; the library that owns the window registers
// it (AuswahlAnmelden, ProtokollblattAnmelden: main and the tests' start call
// them), the way the toolkit's modal hook is set. A side that nobody has
// registered fails with FensterFehlt, which a handler's edge shows as any
// failure; nothing goes on as if it had worked.
#include <QString>
#include <optional>
#include <stdexcept>

class DataSource;

namespace Fenster {

// A survey as the selection window's lists show it.
struct Listenwahl {
    QString velmar, gewNrKt, gewName, usNr, datum;
};

// The keys the selection window stands on: its canton and water body, the
// number of its current site, and the text of its date list.
struct Stand {
    qint32 ktNr = 0;
    qint32 gewId = 0;
    QString usNr;
    QString datum;
};

// The protocol sheet's header for the survey it opens on.
struct Blattkopf {
    QString gewaesser, stelle, datum, bearbeiter, xKoord, yKoord, kanton;
};

// The selection window, registered by the selection library. What does not
// say otherwise loads the window first, as its accessor does.
class AuswahlFenster {
public:
    virtual ~AuswahlFenster() = default;
    // The survey data source the window stands on; the sheet edits its current record.
    virtual DataSource& Erhebung() = 0;
    // Its canton; 0 while the window is not loaded or stands on none.
    virtual qint64 Kanton() = 0;
    // What its lists show; nothing while the window is not loaded.
    virtual std::optional<Listenwahl> Listen() = 0;
    // Selects that survey through the lists as a user would (each list's
    // handler refills the lists below it); true when the window now stands on it.
    virtual bool Waehlen(const Listenwahl& wahl) = 0;
    // Where the window stands now.
    virtual Stand AktuellerStand() = 0;
    // The window's Ok: the sheet opens on the survey the window stands on.
    // Every way back to the sheet goes through it.
    virtual void cmdOk_Click() = 0;
    // Back from the sheet: the window remembers the survey for its Abbrechen
    // and shows itself.
    virtual void VomBlattZurueck() = 0;
    // The program ends from the sheet: the hand-off file remembers the
    // selection, and the window unloads.
    virtual void Beenden() = 0;
};

// The protocol sheet, registered by the protocol library.
class BlattFenster {
public:
    virtual ~BlattFenster() = default;
    // Loads the sheet when it is not loaded and writes its header; false when
    // the load failed (it has been reported).
    virtual bool KopfSchreiben(const Blattkopf& kopf) = 0;
    virtual void Zeigen() = 0;
};

// A side that nobody has registered.
class FensterFehlt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Registers a side (nullptr: none).
void Anmelden(AuswahlFenster* fenster);
void Anmelden(BlattFenster* fenster);

// The registered sides; FensterFehlt when there is none.
AuswahlFenster& Auswahl();
BlattFenster& Protokollblatt();

} // namespace Fenster
