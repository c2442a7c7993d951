// The pictures of the guides. Each entry brings the program into the state
// the picture shows, from the start-up dialog on, and takes the window.
#include "tools/help/Bilder.h"
#include "common/modCommon.h"
#include "protocol/frmProtokollblatt.h"
#include "reports/frmOutput.h"
#include "reports/frmOutputWordExcel.h"
#include "selection/frmAuswahl.h"
#include "selection/frmInfo.h"
#include "selection/frmSprachwahl.h"
#include "toolkit/Form.h"
#include "tools/help/Aufnahme.h"
#include "tools/help/Demo.h"
#include <QCoreApplication>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

bool s_deutsch = true;

// A fresh start: no window loaded, the start-up dialog on the demo canton.
frmSprachwahl& Sprachwahl()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString ordner = ProgrammOrdner();
    ResetProgramState();
    SetProgrammOrdner(ordner);
    frmSprachwahl& s = frmSprachwahl::instance();
    s.cboKtName->SetText(QString::fromUtf8(Demo::Kanton));
    s.optSprache(s_deutsch ? 1 : 2).SetValue(true);
    return s;
}

// The selection window on the demo survey.
frmAuswahl& Auswahl()
{
    if (!frmAuswahl::isLoaded() || !frmAuswahl::instance().Visible())
        Sprachwahl().cmdSpracheOk->PerformClick();
    frmAuswahl& a = frmAuswahl::instance();
    a.cboGewName->SetText(QString::fromUtf8(Demo::Gewaesser));
    a.cboUsNr->SetText(QString::fromUtf8(Demo::Stelle));
    return a;
}

// The protocol sheet on the demo survey, opened with the selection window's
// Ok, its parameter area scrolled to `bild` (0 the top, 1 the bottom).
frmProtokollblatt& Protokollblatt(double bild = 0)
{
    if (!frmProtokollblatt::isLoaded() || !frmProtokollblatt::instance().Visible()) {
        frmAuswahl& a = Auswahl();
        gPruefungAussetzen = true;  // its message is a picture of its own
        a.cmdOk->PerformClick();
    }
    frmProtokollblatt& p = frmProtokollblatt::instance();
    p.vsbErhebung->SetValue(int(p.vsbErhebung->Max() * bild));
    return p;
}

// The query window (1) or the output dialog on the demo survey, as the sheet's
// toolbar opens them for the output `ziel` (1 query, 2 Word, 3 Excel).
template <class T>
T& Ausgabe(quint8 ziel)
{
    Auswahl().Hide();
    if (T::isLoaded())
        T::instance().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gAusgabeZiel = ziel;
    return T::instance();
}

template <class T>
T& Steuerelement(Form& f, const char* name)
{
    T* t = dynamic_cast<T*>(f.FindControl(QString::fromLatin1(name)));
    if (!t)
        throw std::runtime_error(std::string("no control ") + name + " on " + f.objectName().toStdString());
    return *t;
}

// A step on a modal window: type into its boxes, then click a button of it.
std::function<void(Form&)> Eingeben(std::initializer_list<std::pair<const char*, QString>> felder,
                                    const char* knopf = nullptr)
{
    std::vector<std::pair<const char*, QString>> f(felder);
    return [f, knopf](Form& fenster) {
        for (const auto& [name, text] : f)
            Steuerelement<TextBox>(fenster, name).SetText(text);
        if (knopf)
            Steuerelement<CommandButton>(fenster, knopf).PerformClick();
    };
}

std::function<void(Form&)> Klicken(const char* knopf) { return Eingeben({}, knopf); }

QString T(const char* text) { return QString::fromUtf8(text); }

} // namespace

std::vector<Bild> Bilder(bool deutsch)
{
    s_deutsch = deutsch;
    return {
        {"sprachwahl", [] { return Fenster(Sprachwahl()); }},
        {"auswahl", [] { return Fenster(Auswahl()); }},
        {"nummernwahl", [] { return Modal([] { Auswahl().cboGewName->SetText(T("Mühlebach")); }); }},
        {"gewaesser_neu", [] { return Modal([] { Auswahl().cmdGewaesserAdd->PerformClick(); }, {Eingeben({{"txtGewNrKt", "FR-50"}, {"txtGewName", "Saane"}})}); }},
        {"gewaesser_velmar", [] { return Modal([] { Auswahl().cmdGewaesserEdit->PerformClick(); }); }},
        {"uebernahme", [] { return Modal([] { Auswahl().cmdGewaesserAdd->PerformClick(); }, {Eingeben({{"txtGewNrKt", "FR-50"}, {"txtGewName", "Saane"}}, "cmdGewEditOk")}); }},
        {"stelle_neu", [] { return Modal([] { Auswahl().cmdUsAdd->PerformClick(); }, {Eingeben({{"txtUsNr", "4"}, {"txtUsName", T("Schwarzenburg")}, {"txtXKoordAdd", "591200"}, {"txtYKoordAdd", "179900"}, {"txtDatumAdd", "15.07.2024"}})}); }},
        {"erhebung_neu", [] { return Modal([] { Auswahl().cmdErhebungAdd->PerformClick(); }, {Eingeben({{"txtDatum", "15.07.2024"}})}); }},
        {"bearbeiter_neu", [] { return Modal([] { Auswahl().cmdErhebungAdd->PerformClick(); }, {Klicken("cmdBearbeiterAdd"), Eingeben({{"txtVorname", "Lea"}, {"txtName", T("Brülhart")}})}); }},
        {"erhebung_loeschen", [] { return Meldung([] { Auswahl().cmdErhebungDelete->PerformClick(); }); }},
        {"protokollblatt", [] { return Fenster(Protokollblatt()); }},
        {"protokollblatt_unten", [] { return Fenster(Protokollblatt(1)); }},
        {"fehlende_werte", [] { return Meldung([] { Auswahl().cmdOk->PerformClick(); }); }},
        {"weiterfahren", [] { return Meldung([] { Protokollblatt().Toolbar1->ClickButton(1); }); }},
        {"symbolleiste", [] { return Teil(*Protokollblatt().Toolbar1, true); }},
        {"knopf1", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(1)); }},
        {"knopf3", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(3)); }},
        {"knopf4", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(4)); }},
        {"knopf5", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(5)); }},
        {"knopf7", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(7)); }},
        {"knopf13", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(13)); }},
        {"knopf14", [] { return Teil(*Protokollblatt().Toolbar1->ButtonWidget(14)); }},
        {"schloss", [] { return Teil(*Protokollblatt().cmdLock); }},
        {"info", [] { return Modal([] { Protokollblatt(); gPruefungAussetzen = true; frmInfo::instance().Show(true); }); }},  // closed as its Ok would
        {"abfrage", [] { return Fenster(Ausgabe<frmOutput>(1)); }},
        {"ausgabe", [] { return Fenster(Ausgabe<frmOutputWordExcel>(2)); }},
        {"abfrage_export", [] { return Fenster(Ausgabe<frmOutput>(3)); }},
    };
}
