// Water-body dialog: adds a water body to the own canton or edits the current
// cantonal entry, with the check of the cantonal number and the take-over of a
// water body that other cantons hold with a national number.
#include "selection/frmEditGewaesser.h"
#include "OrvelaConfig.h"
#include "common/Datenbankfehler.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditErhebung.h"
#include "selection/frmGewFreigabe.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/EditGuard.h"
#include "toolkit/Twips.h"

namespace {

// Sets gAuswahlAktiv back to True however the Ok handler ends.
struct AuswahlWiederAktiv {
    // Construction clears the flag for the whole handler, including its message boxes, the modal
    // choice and the refill of the selection window. The destructor sets True on early returns and
    // exceptions alike, whatever the value was before.
    AuswahlWiederAktiv() { gAuswahlAktiv = false; }
    ~AuswahlWiederAktiv() { gAuswahlAktiv = true; }
};

// A water body shows "0" (or nothing) in the selection window when it has no national number.
bool OhneVelmarNr(const QString& text) { return text == "0" || text.isEmpty(); }

// Top edge shared by the hidden note and the two buttons. Form_Load moves the buttons down when it
// shows the note, so the two never have to share the space.
constexpr int NotizOben = 1500;

} // namespace

// Builds the German layout and connects the handlers. Everything that depends on language, mode or
// the selected entry waits for Form_Load.
frmEditGewaesser::frmEditGewaesser() : SingleForm<frmEditGewaesser>("frmEditGewaesser")
{
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    // The note and the Ok and Abbrechen buttons start at the same top, which works only because
    // the note and the link below it begin invisible. Ok begins disabled, and OkFreigeben is the
    // one place that enables it.
    BuildControls(*this, {
        // control                  container index caption       left  top        width height
        {CTL(lblGewNrVELMARTitle),  "", -1, "VELMAR-Nr.:",         240,  240,      1095,  255},
        {CTL(lblGewNrVELMAR),       "", -1, "",                   1440,  240,      3135,  255},
        {CTL(lblGewNrKt),           "", -1, "Kt.-Nr:",             240,  660,      1095,  255},
        {CTL(txtGewNrKt),           "", -1, "",                   1440,  600,      1815,  315, {.maxLength = 50}},
        {CTL(lblGewName),           "", -1, "Name:",               240, 1080,      1095,  255},
        {CTL(txtGewName),           "", -1, "",                   1440, 1020,      3135,  315, {.maxLength = 50}},
        {CTL(lblNoNameEdit),        "", -1, "",                    240, NotizOben, 4335, 1000,
         {.visible = false, .foreColor = 0x0000FFu, .alignment = Qt::AlignLeft | Qt::AlignTop, .style = Style::WordWrap}},
        {CTL(lblKox),               "", -1, QString::fromUtf8(OrvelaConfig::ContactMail), 240, 2500, 4335, 255,
         {.visible = false, .font = {.underline = true}, .foreColor = 0xFF0000u}},
        {CTL(cmdGewEditOk),         "", -1, "&Ok",                1440, NotizOben, 1455,  375, {.enabled = false}},
        {CTL(cmdGewEditCancel),     "", -1, "&Abbrechen",         3120, NotizOben, 1455,  375},
    });
    lblKox->SetLinkPointer(true);
    SetDefaultButton(cmdGewEditOk);
    SetCancelButton(cmdGewEditCancel);

    SetWidth(4935);
    SetHeight(NotizOben + 375 + 800);

    txtGewNrKt->Change = [this] { txtGewNrKt_Change(); };
    txtGewName->Change = [this] { txtGewName_Change(); };
    txtGewNrKt->GotFocus = [this] { txtGewNrKt_GotFocus(); };
    txtGewName->GotFocus = [this] { txtGewName_GotFocus(); };
    lblKox->Click = [this] { lblKox_Click(); };
    cmdGewEditOk->Click = [this] { cmdGewEditOk_Click(); };
    cmdGewEditCancel->Click = [this] { cmdGewEditCancel_Click(); };
}

// Fills the dialog from gEditModus and the selection window. Adding returns early with empty
// boxes. Editing copies the selected entry, and returns early too when that entry has no national
// number, since only the locked name needs the note and the taller layout.
void frmEditGewaesser::Form_Load()
{
    SchliessenEntfernen(*this);
    frmAuswahl& auswahl = frmAuswahl::instance();
    // Width() must be final here, because LinksNebenAuswahl decides with it on which side the
    // dialog fits; the constructor has already set it to 4935.
    SetLeft(LinksNebenAuswahl(Width()));
    SetTop(auswahl.Top() + 1500);

    if (gSprache != "de") {
        lblGewNrVELMARTitle->SetCaption("No VELMAR:");
        lblGewNrKt->SetCaption("No cant.:");
        lblGewName->SetCaption("Nom:");
        cmdGewEditOk->SetCaption("&Ok");
        cmdGewEditCancel->SetCaption("&Annuler");
    }

    datGewName.SetDatabaseName(gDbPfad);
    datGewName.SetRecordSource("tblGewaesser");
    datGewName.Refresh();
    datGewNrKt.SetDatabaseName(gDbPfad);
    datGewNrKt.SetRecordSource("tblGewKt");
    datGewNrKt.Refresh();
    lblNoNameEdit->SetVisible(false);

    // Adding ends here. Both boxes stay empty, so Ok stays disabled until number and name are
    // typed. The national number shows only a notice, and GewaesserSchreiben stores 0 for it.
    if (!gEditModus) {
        SetCaption(DeFr(QString::fromUtf8("Gewässer hinzufügen"), "Ajouter cours d'eau") + gTitelZusatz);
        lblGewNrVELMAR->SetCaption(DeFr("Vergabe durch OSTRA/FENDA", QString::fromUtf8("Défini par LURAN/DIMBA")));
        return;
    }

    SetCaption(DeFr(QString::fromUtf8("Gewässer bearbeiten"), "Editer cours d'eau") + gTitelZusatz);
    if (gSprache == "de") {
        lblNoNameEdit->SetCaption(QString::fromUtf8("Namen von Gewässern welche über eine VELMAR-Nr. ")
                                  + QString::fromUtf8("verfügen, können nicht geändert werden.") + "\n"
                                  + "Sollte ein Schreibfehler vorliegen, wenden Sie sich bitte an");
        // The note's height differs by language and drives the layout further down, so a longer
        // text needs a larger value here, not just a new caption.
        lblNoNameEdit->SetHeight(1000);
    } else {
        lblNoNameEdit->SetCaption(QString::fromUtf8("Les noms des cours d'eau qui ont un numéro VELMAR ")
                                  + QString::fromUtf8("ne peuvent pas être modifiés.") + "\n"
                                  + "En cas d'erreur, veuillez contacter");
        lblNoNameEdit->SetHeight(800);
    }

    // The boxes start with the texts of the selected entry. On Ok they are compared with
    // gEditGewNrKt and gEditGewName to recognise input that was left unchanged.
    lblGewNrVELMAR->SetCaption(auswahl.cboGewNrVELMAR->Text());
    txtGewNrKt->SetText(auswahl.cboGewNrKt->Text());
    txtGewName->SetText(auswahl.cboGewName->Text());

    if (OhneVelmarNr(lblGewNrVELMAR->Caption()))
        return;

    // The name of a water body with a national number is the federal offices' to change.
    txtGewName->SetEnabled(false);
    lblNoNameEdit->SetVisible(true);
    lblKox->SetVisible(true);
    SetHeight(lblNoNameEdit->Top() + lblNoNameEdit->Height() + cmdGewEditOk->Height() + 800);
    lblKox->Move(lblNoNameEdit->Left(), lblNoNameEdit->Top() + lblNoNameEdit->Height());
    // The link sits directly under the note and the buttons 100 below the link. In German that is
    // 1500 + 1000 = 2500 for the link and 2500 + 255 + 100 = 2855 for the buttons; in French, with
    // a note of 800, it is 2300 and 2655.
    const int knopfOben = lblKox->Top() + lblKox->Height() + 100;
    cmdGewEditOk->SetTop(knopfOben);
    cmdGewEditCancel->SetTop(knopfOben);
}

void frmEditGewaesser::OkFreigeben()
{
    // Tests only for empty text; whether the number is free is checked on Ok. A locked name still
    // counts as filled, so for such a water body the number alone decides.
    cmdGewEditOk->SetEnabled(!txtGewName->Text().isEmpty() && !txtGewNrKt->Text().isEmpty());
}

void frmEditGewaesser::txtGewNrKt_Change() { OkFreigeben(); }
void frmEditGewaesser::txtGewName_Change() { OkFreigeben(); }
void frmEditGewaesser::txtGewNrKt_GotFocus() { TextMarkieren(*txtGewNrKt); }
void frmEditGewaesser::txtGewName_GotFocus() { TextMarkieren(*txtGewName); }

void frmEditGewaesser::lblKox_Click()
{
    MailSenden(QString::fromUtf8(OrvelaConfig::ContactMail), " ", "");
}

// The typed cantonal number is taken in the own canton by another entry.
bool frmEditGewaesser::NummerVergeben(qint16 ktNr, const QString& ktName)
{
    // Looks up the typed number within the own canton and, on a hit, names the water body that
    // holds it. It leaves datGewNrKt on this query, so the writing methods must set the table as
    // record source again before they edit.
    const QString nr = txtGewNrKt->Text();
    datGewNrKt.SetDatabaseName(gDbPfad);
    datGewNrKt.SetRecordSource(
        "SELECT tblGewKt.GewNrKt, tblGewaesser.GewName, tblGewaesser.GewNrVELMAR "
        "FROM tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID "
        "WHERE tblGewKt.KtNr = ?1 AND tblGewKt.GewNrKt = ?2 COLLATE DE",
        {int(ktNr), nr});
    datGewNrKt.Refresh();
    if (datGewNrKt.Eof())
        return false;
    // The query also finds the entry being edited. If its number was "12" and the box still says
    // "12", the hit is the entry itself and no conflict.
    if (gEditModus && TextCompare::equal(nr, gEditGewNrKt.toString()))
        return false;

    const QString treffer = datGewNrKt.Value(0).toString() + ": " + datGewNrKt.Value(1).toString()
                            + " (VELMAR-Nr.: " + datGewNrKt.Value(2).toString() + ")";
    if (gSprache == "de")
        MsgBox("Nummer " + nr + " ist in Kt. " + ktName + " bereits vergeben:\n\n" + treffer, vbCritical,
               "Eingabefehler");
    else
        MsgBox(QString::fromUtf8("Numéro ") + nr + QString::fromUtf8(" existe déjà dans le canton ") + ktName
                   + ":\n\n" + treffer,
               vbCritical, QString::fromUtf8("Erreur d'entrée"));
    // The user can type over the refused number at once. The true result makes the Ok handler stop
    // before anything is written.
    FokusMitMarkierung(*txtGewNrKt);
    return true;
}

// The typed name belongs only to water bodies with a national number in other cantons.
bool frmEditGewaesser::AuswahlNoetig(qint16 ktNr)
{
    // The query returns entries with this name that have a national number in whatever canton, or
    // that belong to the own canton. No rows means the name is free. A row of the own canton also
    // means no choice is needed. Example for canton 3: rows for cantons 1 and 7 give true, rows
    // for 1 and 3 give false.
    const QString name = txtGewName->Text();
    datGewName.SetDatabaseName(gDbPfad);
    datGewName.SetRecordSource(
        "SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, "
        "tblGewKt.GewNrKt, tblKanton.KtNr, tblKanton.KtKurz "
        "FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) "
        "ON tblKanton.KtNr = tblGewKt.KtNr "
        "WHERE tblGewaesser.GewName = ?1 COLLATE DE AND (tblGewaesser.GewNrVELMAR > 0 OR tblGewKt.KtNr = ?2) "
        "ORDER BY tblKanton.KtKurz",
        {name, int(ktNr)});
    datGewName.Refresh();
    if (datGewName.Eof())
        return false;
    // An edit that keeps the name must not ask again, even if other cantons hold the same name.
    if (gEditModus && TextCompare::equal(name, gEditGewName))
        return false;
    // The search runs inside the rows just loaded, so a miss means that other cantons alone hold
    // the name.
    datGewName.FindFirst(Criteria{{"KtNr", int(ktNr)}});
    return datGewName.NoMatch();
}

// A new water body with its cantonal entry, or the edited entry: both rows or neither.
void frmEditGewaesser::GewaesserSchreiben(qint16 ktNr)
{
    // Runs after the number and name checks, which it does not repeat. If an edited row can no
    // longer be found, the DbError leaves the method before the commit, so a change to the other
    // row is not kept.
    frmAuswahl& auswahl = frmAuswahl::instance();
    const QString nr = txtGewNrKt->Text();
    const QString name = txtGewName->Text();

    Transaction tx(gDbPfad);
    EditGuard guard{&datGewName, &datGewNrKt};
    // AuswahlNoetig has left datGewName on its joined query; editing and adding need the plain
    // table.
    datGewName.SetRecordSource("tblGewaesser");
    datGewName.Refresh();
    if (gEditModus) {
        // Column 0 of the selection window's query is used as the GewID, and EintragUebernehmen
        // uses column 3 as the GewKtID. Reordering that query's columns would make both methods
        // edit the wrong rows.
        const qint32 gewId = auswahl.datGewName.Value(0).toInt();
        datGewName.FindFirst(Criteria{{"GewID", gewId}});
        if (datGewName.NoMatch())
            throw DbError(DbError::NoCurrentRecord, "GewID " + QString::number(gewId));
        datGewName.Edit();
        // This comparison is exact, so a mere change of upper or lower case is stored as well.
        if (name != gEditGewName)
            datGewName.Fields("GewName").SetValue(name);
    } else {
        datGewName.AddNew();
        // 0 stands for "no national number", which is how OhneVelmarNr reads it when the entry is
        // edited later.
        datGewName.Fields("GewNrVELMAR").SetValue(0);
        datGewName.Fields("ErfassungKtNr").SetValue(int(ktNr));
        datGewName.Fields("GewName").SetValue(name);
    }
    // Read before Update, while the new row is still pending: the cantonal row below needs this
    // key, so AddNew must already have assigned it.
    const qint32 gewId = datGewName.Value("GewID").toInt();

    datGewNrKt.SetRecordSource("tblGewKt");
    datGewNrKt.Refresh();
    if (gEditModus) {
        // One water body can have entries in several cantons. GewID alone could hit another
        // canton's row, so the canton number is part of the search.
        datGewNrKt.FindFirst(Criteria{{"GewID", gewId}, {"KtNr", int(ktNr)}});
        if (datGewNrKt.NoMatch())
            throw DbError(DbError::NoCurrentRecord, "GewID " + QString::number(gewId));
        datGewNrKt.Edit();
        if (nr != gEditGewNrKt.toString())
            datGewNrKt.Fields("GewNrKt").SetValue(nr);
    } else {
        datGewNrKt.AddNew();
        datGewNrKt.Fields("GewID").SetValue(gewId);
        datGewNrKt.Fields("KtNr").SetValue(int(ktNr));
        datGewNrKt.Fields("GewKtStatus").SetValue(3);
        datGewNrKt.Fields("GewNrKt").SetValue(nr);
    }

    // The water body goes first because the cantonal row refers to its GewID. The commit comes
    // only after both updates have succeeded.
    datGewName.Update();
    datGewNrKt.Update();
    tx.Commit();
}

// The own canton's entry for the chosen water body (new, or the edited entry moved over).
void frmEditGewaesser::EintragUebernehmen(qint16 ktNr)
{
    // Writes the cantonal row alone and leaves tblGewaesser untouched, so the name and national
    // number of the chosen water body stay as they are. gFreigabeGewID must have been set by the
    // choice dialog before this call.
    frmAuswahl& auswahl = frmAuswahl::instance();
    Transaction tx(gDbPfad);
    EditGuard guard{&datGewNrKt};
    datGewNrKt.SetRecordSource("tblGewKt");
    datGewNrKt.Refresh();
    if (gEditModus) {
        // The row is found by its own key and keeps it while its GewID changes. Sites refer to
        // that key through UsGewKtID, so they stay with the entry when it moves to the other water
        // body.
        const qint32 gewKtId = auswahl.datGewName.Value(3).toInt();
        datGewNrKt.FindFirst(Criteria{{"GewKtID", gewKtId}});
        if (datGewNrKt.NoMatch())
            throw DbError(DbError::NoCurrentRecord, "GewKtID " + QString::number(gewKtId));
        datGewNrKt.Edit();
    } else {
        datGewNrKt.AddNew();
    }
    datGewNrKt.Fields("GewID").SetValue(gFreigabeGewID);
    datGewNrKt.Fields("GewNrKt").SetValue(txtGewNrKt->Text());
    datGewNrKt.Fields("KtNr").SetValue(int(ktNr));
    datGewNrKt.Fields("GewKtStatus").SetValue(3);
    datGewNrKt.Update();
    tx.Commit();
}

// The selection window lists the canton's water bodies again and shows the written entry.
void frmEditGewaesser::AuswahlNachfuehren(qint16 ktNr)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    // The list must be refilled before the number is looked up, or a number just written would not
    // be found in it.
    auswahl.GewAktualisieren(auswahl.cboGewName->List(0), ktNr);
    // The rows are written by now: what cannot be listed is left unselected
    // rather than failing the handler (a second Ok would find its own number taken).
    if (auswahl.cboGewNrKt->FindEntry(txtGewNrKt->Text()) >= 0)
        auswahl.cboGewNrKt->SetText(txtGewNrKt->Text());
    // A new entry has no earlier site or survey date to select again. For an edited one the site
    // is restored before the date.
    if (!gEditModus)
        return;
    if (auswahl.cboUsNr->FindEntry(gEditUsNr) >= 0)
        auswahl.cboUsNr->SetText(gEditUsNr);
    if (!gEditDatum.isEmpty() && auswahl.cboUsDatum->FindEntry(gEditDatum) >= 0)
        auswahl.cboUsDatum->SetText(gEditDatum);
}

void frmEditGewaesser::cmdGewEditOk_Click()
{
    // Declared first so that it is destroyed last: the flag stays False until the selection window
    // has been updated and the dialog unloaded.
    AuswahlWiederAktiv wiederAktiv;
    frmAuswahl& auswahl = frmAuswahl::instance();
    const qint16 ktNr = qint16(auswahl.datKanton.Value(0).toInt());
    const QString ktName = auswahl.datKanton.Value(1).toString();

    // The callback returns false when the number is taken or the choice is cancelled. The dialog
    // then stays open with the input kept.
    const bool geschrieben = EingabenSpeichern([&] {
        if (NummerVergeben(ktNr, ktName))
            return false;
        bool uebernehmen = false;
        if (AuswahlNoetig(ktNr)) {
            // The result is read from gFreigabeWahl directly after Show, so the dialog has to be
            // modal.
            frmGewFreigabe::instance().Show(true);
            if (gFreigabeWahl == 0)
                return false;
            // 0 was a cancel; otherwise the choice is a canton number. With own canton 3, choosing
            // 3 writes the entry with its own water body, while choosing 7 takes over the one in
            // gFreigabeGewID.
            uebernehmen = gFreigabeWahl != ktNr;
        }
        if (uebernehmen)
            EintragUebernehmen(ktNr);
        else
            GewaesserSchreiben(ktNr);
        return true;
    });
    if (!geschrieben)
        return;

    // Must precede Unload, because it still reads the typed number from the box.
    AuswahlNachfuehren(ktNr);
    Unload();
}

void frmEditGewaesser::cmdGewEditCancel_Click() { Unload(); }
