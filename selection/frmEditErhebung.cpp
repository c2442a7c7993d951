// Survey dialog: one survey per site and date, dates from 1930 to 2029, a new
// survey may take over every entry of an earlier one of the same site.
#include "selection/frmEditErhebung.h"
#include "common/Datenbankfehler.h"
#include "common/Datum.h"
#include "common/Listen.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "data/Dates.h"
#include "selection/Bearbeiter.h"
#include "selection/frmAuswahl.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/EditGuard.h"
#include "toolkit/Twips.h"

// ---- helpers shared by the master-data dialogs ----

int LinksNebenAuswahl(int dialogBreite)
{
    // Example: the selection window starts at 1000 and is 9000 wide, so its right edge is 10000. A
    // dialog 4935 wide goes there on a screen of 15360 (14935 fits); on one of 14400 it moves back
    // to 9465 and covers part of the window.
    const frmAuswahl& auswahl = frmAuswahl::instance();
    const int rechts = auswahl.Left() + auswahl.Width();
    if (rechts + dialogBreite < Twips::screenWidth())
        return rechts;
    return Twips::screenWidth() - dialogBreite;
}

void TextMarkieren(TextBox& box)
{
    box.SetSelStart(0);
    box.SetSelLength(box.Text().length());
}

void FokusMitMarkierung(TextBox& box)
{
    try {
        box.SetFocus();
    } catch (const ToolkitError&) {
        // A hidden window cannot take the focus; the selection is still made.
    }
    TextMarkieren(box);
}

QString HeuteText() { return DatumText(QDate::currentDate()); }

bool ErhebungsDatumPruefen(TextBox& box)
{
    const QDate datum = DatumLesen(box.Text());
    const int jahr = datum.year();
    bool angenommen = true;
    if (jahr >= Dates::FirstYear && jahr <= 1999) {
        const QString text = DeFr(QString::fromUtf8("Sie haben ein Datum vor dem 1.1.2000 eingegeben.\n\n"
                                                    "Datum trotzdem hinzufügen?"),
                                  QString::fromUtf8("Vous avez entré une date antérieur au 1.1.2000.\n\n"
                                                    "Ajouter la date ?"));
        angenommen = MsgBox(text, vbYesNo, DeFr("Warnung", "Attention")) == vbYes;
    } else if (datum > QDate::currentDate() && jahr <= Dates::LastYear) {
        const QString text = DeFr(QString::fromUtf8("Das eingegebene Datum liegt in der Zukunft.\n\n"
                                                    "Datum trotzdem hinzufügen?"),
                                  QString::fromUtf8("Vous avez entré und date dans le futur.\n\n"
                                                    "Ajouter la date  ?"));
        angenommen = MsgBox(text, vbYesNo, DeFr("Warnung", "Attention")) == vbYes;
    } else if (jahr < Dates::FirstYear) {
        MsgBox(DeFr("Die Datenbank kann kein Datum vor 1930 speichern.",
                    QString::fromUtf8("La base de données ne peut pas enregistrer des dates avant 1930.")),
               vbCritical, DeFr("Eingabefehler", "Erreur"));
        angenommen = false;
    } else if (jahr > Dates::LastYear) {
        MsgBox(DeFr("Die Datenbank kann kein Datum nach 31.12.2029 speichern.",
                    QString::fromUtf8("La base de données ne peut pas enregistrer des dates après le 31.12.2029.")),
               vbCritical, DeFr("Eingabefehler", "Erreur"));
        angenommen = false;
    }
    if (!angenommen) {
        box.SetText(HeuteText());
        FokusMitMarkierung(box);
    }
    return angenommen;
}

// ---- the dialog ----

namespace {
constexpr int KnopfOben = 3060;
constexpr int KopieHoehe = 1000;  // what the copy option takes; edit mode does without it
}

frmEditErhebung::frmEditErhebung() : SingleForm<frmEditErhebung>("frmEditErhebung")
{
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    BuildControls(*this, {
        // control           container index caption    left  top   width height
        {CTL(lblDateTitle),  "", -1, "Datum:",           240,  300,  855,  255},
        {CTL(txtDatum),      "", -1, "",                1200,  240, 1455,  315},
        {CTL(cmdHeute),      "", -1, "&heute",          3240,  240, 1455,  315},
    });
    BearbeiterBlockBauen(*this, "", 720, 1215, 720, fraBearbeiter, cboBearbeiter, cmdBearbeiterAdd, cmdBearbeiterEdit,
                         cmdBearbeiterDelete);
    BuildControls(*this, {
        {CTL(chkCopyEntries), "", -1, QString::fromUtf8("Eintragungen übernehmen von:"), 240, 2280, 3015, 315},
        {CTL(cboDate),        "", -1, "",                                               3300, 2280, 1395, 315},
        {CTL(cmdOk),          "", -1, "&Ok",                                             240, KnopfOben, 1455, 375},
        {CTL(cmdCancel),      "", -1, "&Abbrechen",                                     3240, KnopfOben, 1455, 375},
    });
    // 2 is the state that chkCopyEntries_Click ignores: neither copying nor cleared. The handler
    // is attached further down, so this first value does not run it.
    chkCopyEntries->SetValue(2);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    SetWidth(4935);
    SetHeight(cmdOk->Top() + cmdOk->Height() + 600);

    txtDatum->Change = [this] { txtDatum_Change(); };
    txtDatum->GotFocus = [this] { TextMarkieren(*txtDatum); };
    cmdHeute->Click = [this] { cmdHeute_Click(); };
    chkCopyEntries->ClickSingle = [this] { chkCopyEntries_Click(); };
    cboDate->Click = [this] { cboDate_Click(); };
    cboBearbeiter->Click = [this] { cboBearbeiter_Click(); };
    cmdBearbeiterAdd->Click = [this] { cmdBearbeiterAdd_Click(); };
    cmdBearbeiterEdit->Click = [this] { cmdBearbeiterEdit_Click(); };
    cmdBearbeiterDelete->Click = [this] { cmdBearbeiterDelete_Click(); };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void frmEditErhebung::Form_Load()
{
    SchliessenEntfernen(*this);
    frmAuswahl& auswahl = frmAuswahl::instance();
    SetLeft(LinksNebenAuswahl(Width()));
    // The lower edges are aligned using the full height of the add layout. The shrinking for an
    // edit comes later, so that dialog ends 1000 twips above the selection window's lower edge.
    SetTop(auswahl.Top() + auswahl.Height() - Height());

    BearbeiterListeFuellen(*cboBearbeiter, *auswahl.cboBearbeiterNr, auswahl.datBearbeiter);
    datDateTest.SetDatabaseName(gDbPfad);
    datCopy.SetDatabaseName(gDbPfad);

    if (gEditModus) {
        // DatumVergeben compares with this same text to recognise the survey's own date, so it is
        // taken over unchanged.
        txtDatum->SetText(auswahl.cboUsDatum->Text());
        chkCopyEntries->SetVisible(false);
        cboDate->SetVisible(false);
        // Buttons and window give up the same amount: the buttons move from 3060 to 2060 and the
        // height goes from 3060 + 375 + 600 = 4035 to 3035.
        cmdOk->SetTop(cmdOk->Top() - KopieHoehe);
        cmdCancel->SetTop(cmdCancel->Top() - KopieHoehe);
        SetHeight(Height() - KopieHoehe);
    } else {
        txtDatum->SetText(HeuteText());
        chkCopyEntries->SetValue(1);
    }

    if (gSprache == "de")
        SetCaption((gEditModus ? "Erhebung bearbeiten" : QString::fromUtf8("Erhebung hinzufügen")) + gTitelZusatz);
    else
        SetCaption((gEditModus ? QString::fromUtf8("Editer relevé") : QString::fromUtf8("Ajouter relevé"))
                   + gTitelZusatz);
    if (gSprache != "de") {
        lblDateTitle->SetCaption("Date:");
        cmdHeute->SetCaption("aujour d'&hui");
        fraBearbeiter->SetCaption(QString::fromUtf8("Opérateur/trice"));
        cmdBearbeiterAdd->SetCaption("A&jouter");
        cmdBearbeiterEdit->SetCaption("Editer");
        cmdBearbeiterDelete->SetCaption("Effacer");
        chkCopyEntries->SetCaption(QString::fromUtf8("Copier les données du:"));
        cmdOk->SetCaption("&Ok");
        cmdCancel->SetCaption("&Annuler");
    }
}

void frmEditErhebung::Form_Activate()
{
    // The worker is preselected here and not in Form_Load, so the choice is made again on each
    // activation, after the list is refilled.
    frmAuswahl& auswahl = frmAuswahl::instance();
    BearbeiterListeFuellen(*cboBearbeiter, *auswahl.cboBearbeiterNr, auswahl.datBearbeiter);
    BearbeiterVorwaehlen(*cboBearbeiter);
}

// Checks that the text reads as a date; the range of years is left to ErhebungsDatumPruefen when
// Ok is pressed.
void frmEditErhebung::txtDatum_Change() { cmdOk->SetEnabled(IstDatum(txtDatum->Text())); }

void frmEditErhebung::cmdHeute_Click() { txtDatum->SetText(HeuteText()); }

// Column 0 of the site record the selection window stands on. The queries and the stored survey
// both use it, so the site must not change while the dialog is open.
static qint32 AktuelleUsID() { return frmAuswahl::instance().datUntersuchungsstelle.Value(0).toInt(); }

void frmEditErhebung::chkCopyEntries_Click()
{
    switch (chkCopyEntries->Value()) {
    case 1: {
        frmAuswahl& auswahl = frmAuswahl::instance();
        cboDate->SetEnabled(true);
        // This query goes through the selection window's own datErhebung, which is why
        // cmdCancel_Click has to restore the survey there. The newest date comes first, so index 0
        // offers the latest survey as the source.
        ComboFuellen(*cboDate, auswahl.datErhebung, 2,
                     "SELECT * FROM tblErhebung WHERE UsID = " + QString::number(AktuelleUsID())
                         + " ORDER BY Datum DESC");
        cboDate->SetListIndex(0);
        // "(leer)" stands in the list when there is nothing to copy. If setting 2 calls this
        // handler again, it ends in the default branch.
        if (cboDate->Text() == "(leer)") {
            chkCopyEntries->SetValue(2);
            cboDate->SetEnabled(false);
        }
        break;
    }
    case 0:
        cboDate->Clear();
        cboDate->SetEnabled(false);
        break;
    default:
        break;
    }
}

// The copy source only: the worker shown in the list stays the worker stored.
void frmEditErhebung::cboDate_Click()
{
    if (cboDate->Text() == "(leer)")
        return;
    const QString sql = "SELECT * FROM tblErhebung WHERE UsID = " + QString::number(AktuelleUsID()) + " AND Datum = ";
    const QDate datum = DatumLesen(cboDate->Text());
    if (Dates::inSurveyYears(datum))
        datCopy.SetRecordSource(sql + dateLiteral(datum));
    else  // stored by another program outside the years a literal can carry
        datCopy.SetRecordSource(sql + "?1", {datum.isValid() ? QVariant(datum) : QVariant(cboDate->Text())});
    datCopy.Refresh();
}

void frmEditErhebung::cboBearbeiter_Click()
{
    // The number list is expected to hold the workers in the same order, so equal positions mean
    // the same person. cmdOk_Click stores the number from that list; without this step it would
    // store whichever worker was selected there before.
    frmAuswahl::instance().cboBearbeiterNr->SetListIndex(cboBearbeiter->ListIndex());
}

void frmEditErhebung::cmdBearbeiterAdd_Click() { BearbeiterVerwalten(0, cboBearbeiter); }
void frmEditErhebung::cmdBearbeiterEdit_Click() { BearbeiterVerwalten(1, nullptr); }
void frmEditErhebung::cmdBearbeiterDelete_Click() { BearbeiterVerwalten(2, cboBearbeiter); }

// The site has a survey on that date already.
bool frmEditErhebung::DatumVergeben(const QDate& datum, qint32 usId)
{
    // The date goes in as a value: a two-digit year literal would take 1920 for 2020
    // and refuse a date that the date rules are about to refuse with the proper message.
    datDateTest.SetRecordSource("SELECT * FROM tblErhebung WHERE Datum = ?1 AND UsID = ?2",
                                {datum.toString(Qt::ISODate), usId});
    datDateTest.Refresh();
    if (datDateTest.Eof())
        return false;
    // The survey keeps its own date: recognised by the text as the list shows it.
    return !(gEditModus && txtDatum->Text() == frmAuswahl::instance().cboUsDatum->Text());
}

void frmEditErhebung::cmdOk_Click()
{
    if (cboBearbeiter->Text() == "(leer)")
        return;
    frmAuswahl& auswahl = frmAuswahl::instance();
    const QDate datum = DatumLesen(txtDatum->Text());
    if (!datum.isValid())
        return;
    if (!EingabenSpeichern([&] { return ErhebungSpeichern(datum); }))
        return;

    auswahl.ErhebungenAktualisieren();
    auswahl.cboUsDatum->SetText(DatumText(datum));
    if (!gEditModus)
        gNeueErhebungID = auswahl.datErhebung.Value(0).toInt();
    Unload();
}

// The checks, then the survey. False when a check refused.
bool frmEditErhebung::ErhebungSpeichern(const QDate& datum)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    const qint32 usId = AktuelleUsID();
    if (DatumVergeben(datum, usId)) {
        if (gSprache == "de")
            MsgBox("Erhebung vom " + DatumText(datum) + " wurde bereits eingegeben.", vbCritical, "Eingabefehler");
        else
            MsgBox(QString::fromUtf8("Relevé du") + DatumText(datum) + QString::fromUtf8(" existe déjà."), vbCritical,
                   QString::fromUtf8("Erreur d'entrée"));
        FokusMitMarkierung(*txtDatum);
        return false;
    }
    if (!ErhebungsDatumPruefen(*txtDatum))
        return false;

    DataSource& erhebung = auswahl.datErhebung;
    Transaction tx(gDbPfad);
    EditGuard guard{&erhebung};
    if (gEditModus) {
        erhebung.Edit();
    } else {
        erhebung.AddNew();
        if (chkCopyEntries->Value() == 1 && cboDate->Text() != "(leer)") {
            for (int i = 4; i < datCopy.FieldCount() && i < erhebung.FieldCount(); ++i)
                erhebung.Fields(i).SetValue(datCopy.Value(i));
        }
    }
    erhebung.Fields(1).SetValue(usId);
    erhebung.Fields(2).SetValue(datum);
    erhebung.Fields(3).SetValue(auswahl.cboBearbeiterNr->Text().toInt());
    erhebung.Update();
    tx.Commit();
    return true;
}

void frmEditErhebung::cmdCancel_Click()
{
    // Filling the copy list moved the selection window's survey: put it back.
    ComboBox& datumListe = *frmAuswahl::instance().cboUsDatum;
    // Assigning the list its own text looks idle but selects the entry again, and the survey with
    // it. A text missing from the list is left alone.
    if (datumListe.FindEntry(datumListe.Text()) >= 0)
        datumListe.SetText(datumListe.Text());
    Unload();
}
