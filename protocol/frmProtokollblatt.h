#pragma once
// The protocol sheet: the data-entry window for the survey on which the
// selection window's survey data source stands. Unloaded on every exit and
// loaded anew at every opening, so each showing starts from its designed state.
//
// Files: controls and their looks (frmProtokollblatt_controls.cpp), the load
// with texts, lists and bindings (frmProtokollblatt_load.cpp), layout and
// scrolling (frmProtokollblatt_layout.cpp), which handler each event runs
// (frmProtokollblatt_events.cpp), levels, origins and kinds
// (frmProtokollblatt_options.cpp), "keine Angaben" (frmProtokollblatt_noentry.cpp),
// remarks and weather (frmProtokollblatt_remarks.cpp), loading a survey
// (frmProtokollblatt_activate.cpp), the check, save and lock
// (frmProtokollblatt_save.cpp), the toolbar (frmProtokollblatt_toolbar.cpp),
// pictures (Bilder.cpp), the header and showing that the selection window's Ok
// asks for (frmProtokollblatt_seam.cpp). The parameter rows' controls, handlers
// and columns are one table (Parameterzeilen.cpp) that these files read.
#include "data/DataSource.h"
#include "protocol/ParameterMatrix.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineTextBox.h"
#include <QVariant>

struct Parameterzeile;

// The desktop as the sheet sizes itself to it.
struct SysInfo {
    int WorkAreaHeight() const;  // twips: the screen less the task bar
};

class frmProtokollblatt : public SingleForm<frmProtokollblatt> {
    Q_OBJECT
public:
    frmProtokollblatt();

    // ---- toolbar and header ----
    Toolbar* Toolbar1;
    Frame* fraHeader;
    Label* lblObererRand;
    Label* lblTitleKadri;
    Label* lblTitleProtokollblatt;
    Image* imgFendaLogo;
    Image* imgOSTRALogo;
    Image* imgLumoLogo;
    Frame* fraHeaderGreen;
    Label* lblTitleGewName;
    Label* lblGewName;
    Label* lblTitleBearbeiter;
    Label* lblBearbeiter;
    Label* lblTitleUntersuchungsstelle;
    Label* lblUsName;
    Label* lblDatumTitle;
    Label* lblDatum;
    Label* lblXKoordTitle;
    Label* lblXKoord;
    Label* lblYKoordTitle;
    Label* lblYKoord;
    Label* lblTitleKanton;
    Label* lblKanton;
    CommandButton* cmdLock;

    // ---- survey header: weather and general remark ----
    Frame* fraErhebungHeader;
    Label* lblWitterungTitle;
    ComboBox* cboWitterung;
    Label* lblBemTitle;
    Label* lblBemExpl;
    MultiLineTextBox* txtBem;
    Line* Line10;

    // ---- parameter area ----
    Frame* fraErhebung;
    ScrollBar* vsbErhebung;
    ScrollBar* hsbErhebung;  // never visible

    // row 1: plant growth
    Frame* fraPflBew;
    CheckBox* chkPbNoEntries;
    Label* lblPbKein;
    Label* lblPbMittel;
    Label* lblPbViel;
    Frame* fraPbAlgen;
    ControlArray<OptionButton> optPbAlgen;
    Line* linPb1;
    Frame* fraPbMoose;
    ControlArray<OptionButton> optPbMoose;
    Line* linPb2;
    Frame* fraPbMakrophyten;
    ControlArray<OptionButton> optPbMakroph;
    Frame* fraPbBem;
    MultiLineTextBox* txtPbBem;
    ComboBox* cboPbBem;

    // row 2: heterotrophic growth
    Frame* fraHetBew;
    CheckBox* chkHetBewNoEntries;
    Frame* fraHBRangeOpt;
    ControlArray<OptionButton> optHetBewRange;
    Frame* fraHbOriginOpt;
    ControlArray<OptionButton> optHetBewOrigin;
    Line* linHetBew1;
    Frame* fraHetBewBem;
    CheckBox* chkHetBewBem_sL;
    CheckBox* chkHetBewBem_Ab;
    CheckBox* chkHetBewBem_Gu;
    CheckBox* chkHetBewBem_Dr;
    CheckBox* chkHetBewBem_An;
    TextBox* txtHbBem;

    // row 3: iron sulphide
    Frame* fraEisensulfid;
    CheckBox* chkEsNoEntries;
    Frame* fraEsRangeOpt;
    ControlArray<OptionButton> optEsRange;
    Frame* fraEsOriginOpt;
    ControlArray<OptionButton> optEsOrigin;
    Line* linEs1;
    Frame* fraEsBem;
    CheckBox* chkEsBem_sL;
    CheckBox* chkEsBem_Ab;
    CheckBox* chkEsBem_Gu;
    CheckBox* chkEsBem_Dr;
    CheckBox* chkEsBem_An;
    TextBox* txtEsBem;

    // row 4: sludge
    Frame* fraSchlamm;
    CheckBox* chkSchlammNoEntries;
    Frame* fraSchlammRangeOpt;
    ControlArray<OptionButton> optSchlammRange;
    Frame* fraSchlammOriginOpt;
    ControlArray<OptionButton> optSchlammOrigin;
    Line* linSchlamm1;
    Frame* fraSchlammBem;
    CheckBox* chkSchlammBem_sL;
    CheckBox* chkSchlammBem_Ab;
    CheckBox* chkSchlammBem_Gu;
    CheckBox* chkSchlammBem_Dr;
    CheckBox* chkSchlammBem_An;
    TextBox* txtSchlammBem;

    // row 5: foam
    Frame* fraSchaum;
    CheckBox* chkSchaumNoEntries;
    Frame* fraSchaumRange;
    ControlArray<OptionButton> optSchaumRange;
    Frame* fraSchaumOrigin;
    ControlArray<OptionButton> optSchaumOrigin;
    Line* linSchaum1;
    Frame* fraSchaumBem;
    CheckBox* chkSchaumBem_sL;
    CheckBox* chkSchaumBem_Ab;
    CheckBox* chkSchaumBem_Gu;
    CheckBox* chkSchaumBem_Dr;
    CheckBox* chkSchaumBem_Mo;
    CheckBox* chkSchaumBem_Se;
    CheckBox* chkSchaumBem_Ra;
    CheckBox* chkSchaumBem_An;
    TextBox* txtSchaumBem;

    // row 6: turbidity
    Frame* fraTruebung;
    CheckBox* chkTrNoEntries;
    Frame* fraTrRange;
    ControlArray<OptionButton> optTrRange;
    Frame* fraTrOriginOpt;
    ControlArray<OptionButton> optTrOrigin;
    Line* linTr1;
    Frame* fraTrBem;
    CheckBox* chkTrBem_Ab;
    CheckBox* chkTrBem_Ba;
    CheckBox* chkTrBem_Kw;
    CheckBox* chkTrBem_Uf;
    CheckBox* chkTrBem_Mo;
    CheckBox* chkTrBem_Se;
    CheckBox* chkTrBem_Gl;
    CheckBox* chkTrBem_Bb;
    CheckBox* chkTrBem_An;
    TextBox* txtTrBem;

    // row 7: discolouration
    Frame* fraVerfaerb;
    CheckBox* chkVfNoEntries;
    Frame* fraVfRange;
    ControlArray<OptionButton> optVfRange;
    Frame* fraVfOrigin;
    ControlArray<OptionButton> optVfOrigin;
    Line* linVf1;
    Frame* fraVfBem;
    Frame* fraVfArtOpt;
    ControlArray<OptionButton> optVfArt;
    CheckBox* chkVfBem_Ab;
    CheckBox* chkVfBem_Ba;
    CheckBox* chkVfBem_Se;
    CheckBox* chkVfBem_Mo;
    CheckBox* chkVfBem_An;
    TextBox* txtVfBem;
    Label* lblVfBem_Farbe;
    TextBox* txtVfBemFarbe;

    // row 8: odour
    Frame* fraGeruch;
    CheckBox* chkGeruchNoEntries;
    Frame* fraGeruchRangeOpt;
    ControlArray<OptionButton> optGeruchRange;
    Frame* fraGeruchOriginOpt;
    ControlArray<OptionButton> optGeruchOrigin;
    Line* linGeruch1;
    Frame* fraGeruchBem;
    CheckBox* chkGeruchBem_Ab;
    CheckBox* chkGeruchBem_Wm;
    CheckBox* chkGeruchBem_Gu;
    CheckBox* chkGeruchBem_Fa;
    CheckBox* chkGeruchBem_An;
    TextBox* txtGeruchBem;

    // row 9: clogging
    Frame* fraKolmation;
    CheckBox* chkKolmNoEntries;
    Frame* fraKolRangeOpt;
    ControlArray<OptionButton> optKolmRange;
    Frame* fraKolOriginOpt;
    ControlArray<OptionButton> optKolmOrigin;
    Line* linKolm1;

    // row 10: solid waste
    Frame* fraFeststoffe;
    CheckBox* chkFsNoEntries;
    Frame* fraFsRangeOpt;
    ControlArray<OptionButton> optFsRange;
    Frame* fraFsOriginOpt;
    ControlArray<CheckBox> chkFsOrigin;
    Line* linFs1;
    Frame* fraFsBem;
    CheckBox* chkFsBem_Ve;
    CheckBox* chkFsBem_Ke;
    CheckBox* chkFsBem_Hy;
    CheckBox* chkFsBem_Wc;
    CheckBox* chkFsBem_An;
    TextBox* txtFsBem;

    // row 11: current
    Frame* fraStroemung;
    Label* lblStroemungOpt;
    Frame* fraStroemungRangeOpt;
    ControlArray<OptionButton> optStroemungRange;

    // ---- not shown ----
    SysInfo SysInfo1;
    DataSource datErhebung{"datErhebung"};    // the survey, for the bound remark controls
    DataSource datWitterung{"datWitterung"};  // the offered weather rows of the language
    DataSource datLUT{"datLUT"};              // lookup tables and the plant-remark picklist

    // ---- window state ----
    ParameterMatrix mParameter;  // column 0: each row's caption as shown
    qint16 mInhaltHoehe = 0;  // twips: height of the parameter area's content
    bool mGesperrt = false;
    bool mWitterungGeladen = false;

    // ---- handlers ----
    void Form_Load() override;
    void Form_Resize() override;
    void vsbErhebung_Change();
    void Toolbar1_ButtonClick(int index);

    // ---- entering a survey ----
    // The sheet's public operation: true unless the cell holds -1 or 99.
    bool ParameterEdited(const int& Array1, const int& Array2) const;
    // Loads the selected survey into the controls and the matrix (frmProtokollblatt_activate.cpp).
    void Form_Activate() override;
    // Locks a complete survey or unlocks a locked one (frmProtokollblatt_save.cpp).
    void cmdLock_Click();
    // Levels, origins, kinds and the current (frmProtokollblatt_options.cpp).
    void optPbAlgen_Click(int Index);
    void optPbMoose_Click(int Index);
    void optPbMakroph_Click(int Index);
    void optHetBewRange_Click(int Index);
    void optEsRange_Click(int Index);
    void optSchlammRange_Click(int Index);
    void optSchaumRange_Click(int Index);
    void optTrRange_Click(int Index);
    void optVfRange_Click(int Index);
    void optGeruchRange_Click(int Index);
    void optKolmRange_Click(int Index);
    void optFsRange_Click(int Index);
    void optHetBewOrigin_Click(int Index);
    void optEsOrigin_Click(int Index);
    void optSchlammOrigin_Click(int Index);
    void optSchaumOrigin_Click(int Index);
    void optTrOrigin_Click(int Index);
    void optVfOrigin_Click(int Index);
    void optGeruchOrigin_Click(int Index);
    void optKolmOrigin_Click(int Index);
    void chkFsOrigin_Click(int Index);
    void optVfArt_Click(int Index);
    void optStroemungRange_Click(int Index);
    // "keine Angaben" (frmProtokollblatt_noentry.cpp).
    void chkPbNoEntries_Click();
    void chkHetBewNoEntries_Click();
    void chkEsNoEntries_Click();
    void chkSchlammNoEntries_Click();
    void chkSchaumNoEntries_Click();
    void chkTrNoEntries_Click();
    void chkVfNoEntries_Click();
    void chkGeruchNoEntries_Click();
    void chkKolmNoEntries_Click();
    void chkFsNoEntries_Click();
    // Remarks and weather (frmProtokollblatt_remarks.cpp).
    void chkHetBewBem_An_Click();
    void chkEsBem_An_Click();
    void chkSchlammBem_An_Click();
    void chkSchaumBem_An_Click();
    void chkTrBem_An_Click();
    void chkVfBem_An_Click();
    void chkGeruchBem_An_Click();
    void chkFsBem_An_Click();
    void cboPbBem_Click();
    void cboPbBem_KeyDown(int& KeyCode, int Shift);
    void cboPbBem_LostFocus();
    void txtPbBem_GotFocus();
    void txtPbBem_MouseDown(int Button, int Shift, int X, int Y);
    void cboWitterung_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Building (frmProtokollblatt_controls.cpp).
    void SteuerelementeAnlegen();
    void AussehenSetzen();
    void BilderSetzen();
    // Load steps (frmProtokollblatt_load.cpp).
    void SprachtexteSetzen();
    void OptionstexteLesen();
    void OptionenBenennen();
    void ListenFuellen();
    void ParameterNamenSetzen();
    void ErhebungBinden();
    // Layout (frmProtokollblatt_layout.cpp).
    void LayoutLaden();
    void MausradWeiterleiten();
    int ErhebungHeaderUnterkante() const;  // H: bottom of the survey header

    // Entering a survey: which handler each event runs (frmProtokollblatt_events.cpp).
    void EingabenVerbinden();

    static void OptionenLeeren(ControlArray<OptionButton>& optionen, bool sperren = false);
    static void OptionenFreigeben(ControlArray<OptionButton>& optionen);
    void HerkunftLeeren(const Parameterzeile& p);
    void HerkunftFreigeben(const Parameterzeile& p);
    void ParameterSetzen(int zeile, int spalte, const QVariant& wert);
    void StufeGewaehlt(int zeile, int Index);
    void PflanzenStufe(int spalte, int Index);
    void BemerkungenFreigeben(Frame& bemRahmen);

    CheckBox& KeineAngabenBox(int zeile);
    void KeineAngabenKlick(int zeile);
    void KeineAngabenMarkieren(int zeile);
    void KeineAngabenEntfernen(int zeile);
    void KeineAngabenAnwenden(Frame& rahmen, Frame& bemRahmen, CheckBox& box);

    void AndereBemUmschalten(CheckBox& box, TextBox& text);
    QString PbBemAuswahl() const;
    void PbBemAnfuegen();
    void PbBemListeFuellen();
    void PbBemSuchen(const QString& text);

    void ErhebungLaden();
    void WitterungZeigen(const QVariant& schluessel);

    void ErhebungSpeichern();
    QList<BindableControl*> Bemerkungssteuerelemente() const;
    void SperreAnzeigen(bool gesperrt);
    bool StatusSchreiben(qint16 status);

    bool mWeiter = false;         // the last check lets the sheet be left
    bool mSperrKlick = false;     // the lock button runs the check
    bool mAktivierung = false;    // the activation runs the check
    bool mWitterungStumm = false; // the activation clears the weather list
    bool mPbBemEdit = false;      // a right click asked to edit the plant-growth remark itself
    bool mInfoOffen = false;      // the sheet's about box is open
};

// Registers the sheet's side of the window seam (common/Fenster.h); main and
// the tests' start call it before the first window opens.
void ProtokollblattAnmelden();
