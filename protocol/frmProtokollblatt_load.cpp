// The sheet's load: window caption and tooltips, the French captions, the
// option texts from the lookup tables in the working language, the weather
// list and the plant-remark picklist, the parameter names of the matrix, and
// the sheet's own survey data source with the remark controls bound to it.
#include "protocol/frmProtokollblatt.h"
#include "base/CrLf.h"
#include "common/Fenster.h"
#include "common/modCommon.h"
#include "toolkit/CaptionFit.h"

namespace {

using F = frmProtokollblatt;

// The language code as a quoted text in a criterion.
QString Zitiert(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

// Toolbar tooltips by button index, German and French.
struct Tipp {
    int knopf;
    const char* de;
    const char* fr;
};
const Tipp Tooltips[] = {
    {1, "Stammdaten eingeben und bearbeiten", "Ajouter et éditer les données générales"},
    {3, "Liste der Stammdaten", "Liste des données générales"},
    {4, "Ausgabe nach Word", "Exporter vers Word"},
    {5, "Ausgabe nach Excel", "Exporter vers Excel"},
    {7, "Programm beenden", "Términer l'application"},
    {13, "Hilfe", "Aide"},
    {14, "Info", "Info"},
};

// French captions: labels, frames and options by member.
struct Franzoesisch {
    const char* name;
    const char* fr;
};
const Franzoesisch FranzoesischeTitel[] = {
    {"lblTitleKadri", "Méthode Kadru"},
    {"lblTitleProtokollblatt", "Formulaire \"Valdrume\""},
    {"lblTitleGewName", "Cours d'eau:"},
    {"lblTitleBearbeiter", "Opérateur/trice:"},
    {"lblDatumTitle", "Date:"},
    {"lblTitleUntersuchungsstelle", "Station:"},
    {"lblTitleKanton", "Canton:"},
    {"lblWitterungTitle", "Conditions météo"},
    {"lblBemTitle", "Remarques"},
    {"lblBemExpl", "(p. ex. débit, tron- çon à débit rési- duel, restitution, ...)"},
    {"fraPflBew", "Végétation"},
    {"fraHetBew", "Organismes hétérotrophes *"},
    {"fraEisensulfid", "Sulfure de fer *"},
    {"fraSchlamm", "Boues"},
    {"fraSchaum", "Mousse"},
    {"fraTruebung", "Turbidité"},
    {"fraVerfaerb", "Coloration"},
    {"lblVfBem_Farbe", "Couleur:"},
    {"fraGeruch", "Odeur"},
    {"fraKolmation", "Colmatage"},
    {"fraFeststoffe", "Déchets solides"},
    {"fraStroemung", "* Courant"},
};

// French captions of the remark boxes by their code, the same in every frame.
const Franzoesisch FranzoesischeBemerkungen[] = {
    {"sL", "forte chute de feuilles"}, {"Ab", "déversement"}, {"Gu", "purin"}, {"Dr", "drainage"},
    {"Mo", "marais"}, {"Se", "lac"}, {"Ra", "renoncules"}, {"Ba", "chantier"}, {"Kw", "centrale hydroélectr."},
    {"Uf", "instabilité des rives"}, {"Gl", "glacier"}, {"Bb", "torrent"}, {"Wm", "produit de lessive"},
    {"Fa", "pourriture"}, {"Ve", "emballage"}, {"Ke", "sac à ordures"}, {"Hy", "article d'hygiène"},
    {"Wc", "papier WC"}, {"An", "autre"},
};

// The bound remark controls and their columns.
struct Bindung {
    const char* steuerelement;
    const char* spalte;
};
const Bindung Bindungen[] = {
    {"chkHetBewBem_sL", "HetBewsL"}, {"chkHetBewBem_Ab", "HetBewAb"}, {"chkHetBewBem_Gu", "HetBewGu"},
    {"chkHetBewBem_Dr", "HetBewDr"}, {"chkHetBewBem_An", "HetBewAn"}, {"txtHbBem", "HetBewBem"},
    {"chkEsBem_sL", "EisensulfidsL"}, {"chkEsBem_Ab", "EisensulfidAb"}, {"chkEsBem_Gu", "EisensulfidGu"},
    {"chkEsBem_Dr", "EisensulfidDr"}, {"chkEsBem_An", "EisensulfidAn"}, {"txtEsBem", "EisensulfidBem"},
    {"chkSchlammBem_sL", "SchlammsL"}, {"chkSchlammBem_Ab", "SchlammAb"}, {"chkSchlammBem_Gu", "SchlammGu"},
    {"chkSchlammBem_Dr", "SchlammDr"}, {"chkSchlammBem_An", "SchlammAn"}, {"txtSchlammBem", "SchlammBem"},
    {"chkSchaumBem_sL", "SchaumsL"}, {"chkSchaumBem_Ab", "SchaumAb"}, {"chkSchaumBem_Gu", "SchaumGu"},
    {"chkSchaumBem_Dr", "SchaumDr"}, {"chkSchaumBem_Mo", "SchaumMo"}, {"chkSchaumBem_Se", "SchaumSe"},
    {"chkSchaumBem_Ra", "SchaumRa"}, {"chkSchaumBem_An", "SchaumAn"}, {"txtSchaumBem", "SchaumBem"},
    {"chkTrBem_Ab", "TruebungAb"}, {"chkTrBem_Ba", "TruebungBa"}, {"chkTrBem_Kw", "TruebungKw"},
    {"chkTrBem_Uf", "TruebungUf"}, {"chkTrBem_Mo", "TruebungMo"}, {"chkTrBem_Se", "TruebungSe"},
    {"chkTrBem_Gl", "TruebungGl"}, {"chkTrBem_Bb", "TruebungBb"}, {"chkTrBem_An", "TruebungAn"},
    {"txtTrBem", "TruebungBem"},
    {"chkVfBem_Ab", "VerfaerbungAb"}, {"chkVfBem_Ba", "VerfaerbungBa"}, {"chkVfBem_Se", "VerfaerbungSe"},
    {"chkVfBem_Mo", "VerfaerbungMo"}, {"chkVfBem_An", "VerfaerbungAn"}, {"txtVfBem", "VerfaerbungBem"},
    {"chkGeruchBem_Ab", "GeruchAb"}, {"chkGeruchBem_Wm", "GeruchWm"}, {"chkGeruchBem_Gu", "GeruchGu"},
    {"chkGeruchBem_Fa", "GeruchFa"}, {"chkGeruchBem_An", "GeruchAn"}, {"txtGeruchBem", "GeruchBem"},
    {"chkFsBem_Ve", "FeststoffeVe"}, {"chkFsBem_Ke", "FeststoffeKe"}, {"chkFsBem_Hy", "FeststoffeHy"},
    {"chkFsBem_Wc", "FeststoffeWc"}, {"chkFsBem_An", "FeststoffeAn"}, {"txtFsBem", "FeststoffeBem"},
};

// The level captions: an array of three options and the scale it reads in
// German and in French (discolouration and clogging read other scales in French).
struct Skala {
    ControlArray<OptionButton> F::*optionen;
    int deutsch, franzoesisch;
};
const Skala Skalen[] = {
    {&F::optHetBewRange, 2, 2}, {&F::optEsRange, 2, 2},
    {&F::optSchlammRange, 3, 3}, {&F::optSchaumRange, 3, 3},
    {&F::optTrRange, 4, 4}, {&F::optVfRange, 4, 5}, {&F::optKolmRange, 4, 6},
    {&F::optGeruchRange, 5, 5},
    {&F::optFsRange, 7, 7},
};

} // namespace

void frmProtokollblatt::Form_Load()
{
    mGesperrt = false;
    SchliessenEntfernen(*this);
    datLUT.SetDatabaseName(gDbPfad);
    LayoutLaden();
    SprachtexteSetzen();
    OptionstexteLesen();
    OptionenBenennen();
    ListenFuellen();
    ParameterNamenSetzen();
    ErhebungBinden();
    // A caption longer than its place (a lookup text, a French caption) gets a smaller font rather than being cut.
    FitCaptions(*this);
}

void frmProtokollblatt::SprachtexteSetzen()
{
    const bool de = IstDeutsch();
    SetCaption((de ? QStringLiteral("Protokollblatt") : QStringLiteral("Formulaire")) + gTitelZusatz);
    for (const Tipp& t : Tooltips)
        Toolbar1->SetButtonToolTip(t.knopf, QString::fromUtf8(de ? t.de : t.fr));
    cmdLock->SetToolTip(de ? QString::fromUtf8("Erhebung für Eingaben sperren")
                           : QString::fromUtf8("Protéger le relevé contre l'édition"));
    if (de)
        return;

    txtPbBem->SetToolTip(QString::fromUtf8("Bouton gauche de la souris: choisir des remarques ") +
                         "d'une liste / Bouton droit: éditer le texte");
    lblTitleProtokollblatt->SetLeft(lblTitleProtokollblatt->Left() + 500);
    for (const Franzoesisch& f : FranzoesischeTitel) {
        Control* c = FindControl(f.name);
        if (auto* l = dynamic_cast<Label*>(c))
            l->SetCaption(QString::fromUtf8(f.fr));
        else if (auto* r = dynamic_cast<Frame*>(c))
            r->SetCaption(QString::fromUtf8(f.fr));
    }
    optPbAlgen(1).SetCaption("algues");
    optPbMoose(1).SetCaption("mousses");
    optPbMakroph(1).SetCaption("macrophytes");
    for (Frame* f : Bemerkungsrahmen())
        f->SetCaption("Remarques");
    for (CheckBox* c : KeineAngabenBoxen())
        c->SetCaption("pas d'indications");
    // A remark box is chk, the parameter, "Bem_" and its code.
    for (Control* c : Controls()) {
        auto* box = dynamic_cast<CheckBox*>(c);
        const qsizetype stelle = c->Name().indexOf("Bem_");
        if (!box || !c->Name().startsWith("chk") || stelle < 0)
            continue;
        const QString code = c->Name().mid(stelle + 4);
        for (const Franzoesisch& f : FranzoesischeBemerkungen) {
            if (code == QLatin1String(f.name))
                box->SetCaption(QString::fromUtf8(f.fr));
        }
    }
}

void frmProtokollblatt::OptionstexteLesen()
{
    const QString sprache = Zitiert(gSprache);
    const bool de = IstDeutsch();
    // Each level text is read once and given to every control that shows it.
    const auto skala = [&](int index) {
        QStringList texte;
        for (quint8 wert = 1; wert <= 3; ++wert)
            texte << LutTextLesen(datLUT, "lutRange", "RangeValue", wert, "RangeSprache",
                                  sprache + " AND RangeIndex = " + QString::number(index));
        return texte;
    };
    const QStringList kopf = skala(1);
    Label* const koepfe[] = {lblPbKein, lblPbMittel, lblPbViel};
    for (int i = 0; i < 3; ++i)
        koepfe[i]->SetCaption(kopf[i]);
    QMap<int, QStringList> gelesen;
    for (const Skala& s : Skalen) {
        const int index = de ? s.deutsch : s.franzoesisch;
        if (!gelesen.contains(index))
            gelesen.insert(index, skala(index));
        for (int i = 1; i <= 3; ++i)
            (this->*s.optionen)(i).SetCaption(gelesen[index][i - 1]);
    }
    lblStroemungOpt->SetCaption(skala(8).join(CrLf));

    QStringList herkunft;
    for (quint8 id = 1; id <= 3; ++id)
        herkunft << LutTextLesen(datLUT, "lutOrigin", "OriginID", id, "OriginSprache", sprache);
    for (ControlArray<OptionButton>* optionen : Herkunftsoptionen()) {
        for (int i = 1; i <= 3; ++i)
            (*optionen)(i).SetCaption(herkunft[i - 1]);
    }
    for (quint8 id = 1; id <= 2; ++id) {
        chkFsOrigin(id).SetCaption(LutTextLesen(datLUT, "lutOriginFs", "OriginFsID", id, "OriginFsSprache", sprache));
        optVfArt(id).SetCaption(LutTextLesen(datLUT, "lutVerfaerbungArt", "VfArtID", id, "VfArtSprache", sprache));
    }
}

// Options without a caption of their own are named for a screen reader by the
// texts beside them: a plant-growth option by its line and its column head
// ("Algen: mittel"; the first one's caption is the line's label), a current
// option by its line of lblStroemungOpt.
void frmProtokollblatt::OptionenBenennen()
{
    Label* const koepfe[] = {lblPbKein, lblPbMittel, lblPbViel};
    for (ControlArray<OptionButton>* zeile : {&optPbAlgen, &optPbMoose, &optPbMakroph}) {
        const QString pflanze = (*zeile)(1).Caption();
        for (int i = 1; i <= 3; ++i)
            (*zeile)(i).setAccessibleName(pflanze + QStringLiteral(": ") + koepfe[i - 1]->Caption());
    }
    const QStringList stufen = lblStroemungOpt->Caption().split(CrLf);
    for (int i = 1; i <= 3; ++i)
        optStroemungRange(i).setAccessibleName(stufen.value(i - 1));
}

void frmProtokollblatt::ListenFuellen()
{
    PbBemListeFuellen();

    // Weather numbers 1 to 98 in the table's order; 0 and 99 and above are never offered.
    datWitterung.SetDatabaseName(gDbPfad);
    mWitterungGeladen = false;
    ComboFuellen(*cboWitterung, datWitterung, 1,
                 "SELECT * FROM lutWitterung WHERE WitterungSprache = ?1 AND WitterungID > 0 AND WitterungID < 99",
                 {gSprache});
    mWitterungGeladen = true;
}

void frmProtokollblatt::ParameterNamenSetzen()
{
    const QString namen[12] = {lblWitterungTitle->Caption(), fraPflBew->Caption(), fraHetBew->Caption(),
                               fraEisensulfid->Caption(), fraSchlamm->Caption(), fraSchaum->Caption(),
                               fraTruebung->Caption(), fraVerfaerb->Caption(), fraGeruch->Caption(),
                               fraKolmation->Caption(), fraFeststoffe->Caption(), fraStroemung->Caption()};
    for (int zeile = 0; zeile < 12; ++zeile)
        mParameter(zeile, 0) = namen[zeile];
}

// The sheet's own data source stands on the selected survey (restricted to
// its key, so that the bound controls can reach no other row).
void frmProtokollblatt::ErhebungBinden()
{
    const QVariant schluessel = Fenster::Auswahl().Erhebung().Value("ErhebungID");
    datErhebung.SetDatabaseName(gDbPfad);
    datErhebung.SetRecordSource("SELECT * FROM tblErhebung WHERE ErhebungID = ?1", {schluessel});
    datErhebung.Refresh();
    for (const Bindung& b : Bindungen) {
        auto* c = dynamic_cast<BindableControl*>(FindControl(b.steuerelement));
        c->SetDataField(b.spalte);
        c->SetDataSource(&datErhebung);
    }
}

