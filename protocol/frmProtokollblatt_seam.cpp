// What the sheet offers the selection window, whose Ok opens it: its header
// and its showing (common/Fenster.h).
#include "common/Fenster.h"
#include "protocol/frmProtokollblatt.h"

namespace {

class Seite : public Fenster::BlattFenster {
public:
    bool KopfSchreiben(const Fenster::Blattkopf& kopf) override
    {
        frmProtokollblatt& blatt = frmProtokollblatt::instance();
        if (!frmProtokollblatt::isLoaded())
            return false;
        blatt.lblDatum->SetCaption(kopf.datum);
        blatt.lblGewName->SetCaption(kopf.gewaesser);
        blatt.lblBearbeiter->SetCaption(kopf.bearbeiter);
        blatt.lblUsName->SetCaption(kopf.stelle);
        blatt.lblXKoord->SetCaption(kopf.xKoord);
        blatt.lblYKoord->SetCaption(kopf.yKoord);
        blatt.lblKanton->SetCaption(kopf.kanton);
        return true;
    }

    void Zeigen() override { frmProtokollblatt::instance().Show(); }
};

} // namespace

void ProtokollblattAnmelden()
{
    static Seite seite;
    Fenster::Anmelden(&seite);
}
