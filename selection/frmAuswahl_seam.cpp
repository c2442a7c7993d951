// What the selection window offers the windows of the other libraries: the
// survey it stands on, its canton and lists, its Ok, the way back from the
// sheet and the end of the program (common/Fenster.h).
#include "common/Fenster.h"
#include "common/Programmzustand.h"
#include "selection/Auswahl.h"
#include "selection/frmAuswahl.h"

namespace {

class Seite : public Fenster::AuswahlFenster {
public:
    DataSource& Erhebung() override { return frmAuswahl::instance().datErhebung; }

    qint64 Kanton() override
    {
        const frmAuswahl* auswahl = frmAuswahl::loadedInstance();
        if (!auswahl)
            return 0;
        const DataSource& kt = auswahl->datKanton;
        if (!kt.IsOpen() || kt.Bof() || kt.Eof())
            return 0;
        return kt.Value(0).toLongLong();
    }

    std::optional<Fenster::Listenwahl> Listen() override
    {
        const frmAuswahl* a = frmAuswahl::loadedInstance();
        if (!a)
            return std::nullopt;
        return Fenster::Listenwahl{a->cboGewNrVELMAR->Text(), a->cboGewNrKt->Text(), a->cboGewName->Text(),
                                   a->cboUsNr->Text(), a->cboUsDatum->Text()};
    }

    // The water body by its national number, else by its cantonal number, else
    // by its name; then the site number and the date.
    bool Waehlen(const Fenster::Listenwahl& z) override
    {
        frmAuswahl& a = frmAuswahl::instance();
        try {
            if (z.velmar.toLongLong() > 0)
                a.cboGewNrVELMAR->SetText(z.velmar);
            else if (!z.gewNrKt.isEmpty())
                a.cboGewNrKt->SetText(z.gewNrKt);
            else
                a.cboGewName->SetText(z.gewName);  // neither number: only the name can find it
            a.cboUsNr->SetText(z.usNr);
            a.cboUsDatum->SetText(z.datum);
        } catch (const ToolkitError&) {
            return false;  // a number, site or date that the lists do not hold
        }
        return a.cboGewName->Text() == z.gewName && a.cboUsNr->Text() == z.usNr && a.cboUsDatum->Text() == z.datum;
    }

    Fenster::Stand AktuellerStand() override
    {
        frmAuswahl& a = frmAuswahl::instance();
        return {a.datKanton.Value(0).toInt(), a.datGewName.Value(0).toInt(),
                a.datUntersuchungsstelle.Value(1).toString(), a.cboUsDatum->Text()};
    }

    void cmdOk_Click() override { frmAuswahl::instance().cmdOk_Click(); }

    void VomBlattZurueck() override
    {
        frmAuswahl& a = frmAuswahl::instance();
        gRueckGewID = a.datGewName.Value(0).toInt();
        gRueckUsNr = a.cboUsNr->Text();
        gRueckDatum = a.cboUsDatum->Text();
        a.Show();
    }

    void Beenden() override
    {
        AuswahlSpeichern();
        frmAuswahl::instance().Unload();
    }
};

} // namespace

void AuswahlAnmelden()
{
    static Seite seite;
    Fenster::Anmelden(&seite);
}
