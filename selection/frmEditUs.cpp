// Site dialog: a sampling site of the current cantonal entry, unique by number,
// inside the national grid, optionally with its first survey.
#include "selection/frmEditUs.h"
#include "common/Datenbankfehler.h"
#include "common/Datum.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/Bearbeiter.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditErhebung.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/EditGuard.h"
#include <QLocale>
#include <QtNumeric>

// Reads a coordinate, first in the neutral C format and then in the Swiss German one, so that
// figures with Swiss grouping are tried as well. Surrounding blanks are dropped: " 612000 " gives
// 612000. Empty text is refused.
bool KoordinateLesen(const QString& text, double* wert)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale(QLocale::German, QLocale::Switzerland).toDouble(t, &ok);
    // Qt reads "nan" and "inf" as numbers; no coordinate is either (a NaN would pass the range check).
    ok = ok && qIsFinite(v);
    // The target is written on success only, so after a failure the caller's variable keeps its
    // old value. A null pointer is allowed for a mere test.
    if (ok && wert)
        *wert = v;
    return ok;
}

frmEditUs::frmEditUs() : SingleForm<frmEditUs>("frmEditUs")
{
    SetCaption(QString::fromUtf8("Untersuchungsstelle hinzufügen / bearbeiten"));
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    const QString erh = "fraErhebung1";
    // Controls with the container fraErhebung1 are placed relative to that frame: the date box at
    // top 360 lies 2400 + 360 = 2760 below the form's upper edge. Hiding the frame hides them too.
    BuildControls(*this, {
        // control                        container index caption                                     left  top   width height
        {CTL(lblUntersuchungsstelleNr),   "",  -1, "Nummer:",                                          240,  300, 2295,  255},
        {CTL(txtUsNr),                    "",  -1, "",                                                2640,  240, 2175,  315, {.maxLength = 50}},
        {CTL(lblUntersuchungsstelleName), "",  -1, "Ortsbezeichnung (fakultativ):",                    240,  720, 2295,  255},
        {CTL(txtUsName),                  "",  -1, "",                                                2640,  660, 2175,  315, {.maxLength = 50}},
        {CTL(lblXKoordAdd),               "",  -1, "X-Koordinate:",                                    240, 1140, 2295,  255},
        {CTL(txtXKoordAdd),               "",  -1, "",                                                2640, 1080, 2175,  315},
        {CTL(lblYKoordAdd),               "",  -1, "Y-Koordinate:",                                    240, 1560, 2295,  255},
        {CTL(txtYKoordAdd),               "",  -1, "",                                                2640, 1500, 2175,  315},
        {CTL(chkErhebung1),               "",  -1, QString::fromUtf8("1. Erhebung hinzufügen"),        240, 1980, 3255,  315},
        {CTL(fraErhebung1),               "",  -1, "1. Erhebung",                                      120, 2400, 4815, 2235},
        {CTL(lblDatumAdd),                erh, -1, "Datum:",                                           120,  420,  975,  255},
        {CTL(txtDatumAdd),                erh, -1, "",                                                1200,  360, 1455,  315},
        {CTL(cmdHeute),                   erh, -1, "&heute",                                          2880,  360, 1455,  315},
    });
    // 2 is the third, greyed state. The survey frame stays visible, but cmdChangeUsOk_Click stores
    // a first survey only for the value 1, so the user has to tick the box.
    chkErhebung1->SetValue(2);
    // This call fills the five worker-control pointers. It must come before the handlers below are
    // attached to them and before Form_Load translates their captions.
    BearbeiterBlockBauen(*this, erh, 840, 1275, 750, fraBearbeiter, cboBearbeiter, cmdBearbeiterAdd, cmdBearbeiterEdit,
                         cmdBearbeiterDelete);
    // 2400 + 2235 + 200 = 4835, the same position chkErhebung1_Click computes when the frame is
    // shown.
    const int knopfOben = 2400 + 2235 + 200;  // below the survey frame
    BuildControls(*this, {
        {CTL(cmdChangeUsOk),              "",  -1, "&Ok",                                              240, knopfOben, 1455, 375, {.enabled = false}},
        {CTL(cmdChangeUsCancel),          "",  -1, "&Abbrechen",                                      3360, knopfOben, 1455, 375},
    });
    SetDefaultButton(cmdChangeUsOk);
    SetCancelButton(cmdChangeUsCancel);

    SetWidth(5175);
    SetHeight(cmdChangeUsOk->Top() + cmdChangeUsOk->Height() + 500);

    // txtUsName is left out because the name is optional and has no part in the Ok condition.
    // UsSpeichern makes one up when it is empty.
    for (TextBox* t : {txtUsNr, txtXKoordAdd, txtYKoordAdd, txtDatumAdd})
        t->Change = [this] { UsEingabePruefen(); };
    // The loop variable is captured by value; a reference would dangle once the loop has ended.
    for (TextBox* t : {txtUsNr, txtUsName, txtXKoordAdd, txtYKoordAdd, txtDatumAdd})
        t->GotFocus = [t] { TextMarkieren(*t); };
    chkErhebung1->ClickSingle = [this] { chkErhebung1_Click(); };
    cboBearbeiter->Click = [this] { cboBearbeiter_Click(); };
    cmdHeute->Click = [this] { cmdHeute_Click(); };
    cmdBearbeiterAdd->Click = [this] { cmdBearbeiterAdd_Click(); };
    cmdBearbeiterEdit->Click = [this] { cmdBearbeiterEdit_Click(); };
    cmdBearbeiterDelete->Click = [this] { cmdBearbeiterDelete_Click(); };
    cmdChangeUsOk->Click = [this] { cmdChangeUsOk_Click(); };
    cmdChangeUsCancel->Click = [this] { cmdChangeUsCancel_Click(); };
}

// Needs the selection window to be on the right cantonal entry and, when editing, on the right
// site, since texts and keys are taken from there.
void frmEditUs::Form_Load()
{
    SchliessenEntfernen(*this);
    frmAuswahl& auswahl = frmAuswahl::instance();
    SetLeft(LinksNebenAuswahl(Width()));
    SetTop(auswahl.Top() + 1600);

    if (gSprache != "de") {
        lblUntersuchungsstelleNr->SetCaption(QString::fromUtf8("Numéro:"));
        lblUntersuchungsstelleName->SetCaption("Lieu-dit (facultatif):");
        lblXKoordAdd->SetCaption(QString::fromUtf8("Coordonnée X:"));
        lblYKoordAdd->SetCaption(QString::fromUtf8("Coordonnée Y:"));
        chkErhebung1->SetCaption(QString::fromUtf8("Ajouter le 1er relevé"));
        fraErhebung1->SetCaption(QString::fromUtf8("1er relevé"));
        lblDatumAdd->SetCaption("Date:");
        cmdHeute->SetCaption("aujour d'&hui");
        fraBearbeiter->SetCaption(QString::fromUtf8("Opérateur/trice:"));
        cmdBearbeiterAdd->SetCaption("A&jouter");
        cmdBearbeiterEdit->SetCaption("&Editer");
        cmdBearbeiterDelete->SetCaption("E&ffacer");
        cmdChangeUsOk->SetCaption("&Ok");
        cmdChangeUsCancel->SetCaption("&Annuler");
    }
    gUsTitelZusatz = DeFr(QString::fromUtf8(": Untersuchungsstelle hinzufügen"), ": Ajouter station");

    // Set in both modes, since UsEingabePruefen demands a valid date even if no survey is to be
    // added.
    txtDatumAdd->SetText(HeuteText());
    datEditUs.SetDatabaseName(gDbPfad);

    if (gEditModus) {
        // Loads the site by cantonal entry and number, as the number is unique only within one
        // entry. UsSpeichern later edits the current row of datEditUs without searching again, so
        // nothing in between may move it. The number is passed as a parameter, so quotes in it
        // cannot break the statement.
        datEditUs.SetRecordSource("SELECT * FROM tblUntersuchungsstelle WHERE UsGewKtID = "
                                      + QString::number(auswahl.datGewName.Value(3).toInt()) + " AND UsNr = ?1",
                                  {auswahl.cboUsNr->Text()});
        datEditUs.Refresh();
        gUsTitelZusatz = DeFr(": Untersuchungsstelle bearbeiten", ": Editer station");
        txtUsNr->SetText(auswahl.cboUsNr->Text());
        txtUsName->SetText(auswahl.cboUsName->Text());
        txtXKoordAdd->SetText(auswahl.lblXKoord->Caption());
        txtYKoordAdd->SetText(auswahl.lblYKoord->Caption());
    }

    // "(leer)" is the placeholder of an empty list, not a name; in that case the general caption
    // from the constructor stays.
    if (auswahl.cboGewName->Text() != "(leer)")
        SetCaption(auswahl.cboGewName->Text() + gUsTitelZusatz + gTitelZusatz);
}

void frmEditUs::Form_Activate()
{
    // Done on activation rather than on load, so the workers are listed afresh whenever the dialog
    // becomes active again. The list has to be filled before an entry can be preselected.
    frmAuswahl& auswahl = frmAuswahl::instance();
    BearbeiterListeFuellen(*cboBearbeiter, *auswahl.cboBearbeiterNr, auswahl.datBearbeiter);
    BearbeiterVorwaehlen(*cboBearbeiter);
}

void frmEditUs::UsEingabePruefen()
{
    // Decides only whether Ok can be pressed: a worker is chosen, number, coordinates and date are
    // filled, and the date can be read. Ranges and duplicates are left to UsSpeichern, so
    // half-typed values raise no messages.
    cmdChangeUsOk->SetEnabled(cboBearbeiter->Text() != "(leer)" && !txtDatumAdd->Text().isEmpty()
                              && !txtYKoordAdd->Text().isEmpty() && !txtXKoordAdd->Text().isEmpty()
                              && !txtUsNr->Text().isEmpty() && IstDatum(txtDatumAdd->Text()));
}

void frmEditUs::chkErhebung1_Click()
{
    // Without the frame the buttons move up to 1980 + 315 + 200 = 2495 and the form shrinks to
    // 2495 + 375 + 500 = 3370. With it they are at 4835 and the form is 5710 high. The greyed
    // value 2 matches neither branch and leaves the buttons where they are.
    if (chkErhebung1->Value() == 0) {
        fraErhebung1->SetVisible(false);
        const int oben = chkErhebung1->Top() + chkErhebung1->Height() + 200;
        cmdChangeUsOk->SetTop(oben);
        cmdChangeUsCancel->SetTop(oben);
    } else if (chkErhebung1->Value() == 1) {
        fraErhebung1->SetVisible(true);
        const int oben = fraErhebung1->Top() + fraErhebung1->Height() + 200;
        cmdChangeUsOk->SetTop(oben);
        cmdChangeUsCancel->SetTop(oben);
    }
    SetHeight(cmdChangeUsOk->Top() + cmdChangeUsOk->Height() + 500);
}

void frmEditUs::cboBearbeiter_Click()
{
    // The selection window's list of worker numbers runs parallel to this list of names, so the
    // same index has to mean the same worker in both. UsSpeichern reads the number from there, not
    // from this box.
    if (cboBearbeiter->Text() != "(leer)")
        frmAuswahl::instance().cboBearbeiterNr->SetListIndex(cboBearbeiter->ListIndex());
    // Also when the list is empty: without a worker there is nothing to store.
    UsEingabePruefen();
}

void frmEditUs::cmdHeute_Click() { txtDatumAdd->SetText(HeuteText()); }
void frmEditUs::cmdBearbeiterAdd_Click() { BearbeiterVerwalten(0, cboBearbeiter); }
void frmEditUs::cmdBearbeiterEdit_Click() { BearbeiterVerwalten(1, nullptr); }
void frmEditUs::cmdBearbeiterDelete_Click() { BearbeiterVerwalten(2, cboBearbeiter); }

// Another site of the cantonal entry has the typed number (upper and lower case aside).
bool frmEditUs::NummerVergeben(const QString& nr)
{
    // The placeholder means that the entry has no sites yet, so no number can be taken.
    frmAuswahl& auswahl = frmAuswahl::instance();
    if (auswahl.cboUsNr->Text() == "(leer)")
        return false;
    // An edited site that keeps its number would otherwise be found as its own duplicate.
    if (gEditModus && nr == auswahl.cboUsNr->Text())
        return false;

    // Searched among the selection window's sites; its current site stays as it is.
    DataSource& stellen = auswahl.datUntersuchungsstelle;
    // Remembered because a successful FindFirst moves the selection window's own record pointer.
    const int pos = stellen.AbsolutePosition();
    stellen.FindFirst(Criteria{{"UsNr", nr}});
    const bool vergeben = !stellen.NoMatch();
    // Move counts from the current row, so the pointer goes to the first row before it is moved by
    // the old position: for position 4, to row 0 and then 4 further. A position of -1 or beyond
    // the last row is not restored.
    if (vergeben && pos >= 0 && pos < stellen.RecordCount()) {
        stellen.MoveFirst();
        stellen.Move(pos);
    }
    if (!vergeben)
        return false;

    MsgBox(DeFr("Nummer " + nr + " ist schon vergeben.", QString::fromUtf8("Numéro ") + nr + QString::fromUtf8(" existe déjà.")),
           vbCritical, DeFr("Eingabefehler", QString::fromUtf8("Erreur d'entrée")));
    FokusMitMarkierung(*txtUsNr);
    return true;
}

// Shows at most one message, for unreadable text or for a value out of range. Both limits are
// allowed: for X, 480000 passes and 850000.5 is refused. The message texts contain the limits as
// fixed words, so a change to the values passed by UsSpeichern has to be made here too.
bool frmEditUs::KoordinatePruefen(TextBox& box, double min, double max, const QString& achse)
{
    const bool x = achse == "X";
    double wert = 0;
    QString text;
    if (!KoordinateLesen(box.Text(), &wert))
        text = DeFr(achse + "-Koordinate muss numerisch sein",
                    QString::fromUtf8("Coordonnée ") + achse + QString::fromUtf8(" doit être un chiffre"));
    else if (wert < min || wert > max)
        text = x ? DeFr("X-Koordinate muss zwischen 480'000 und 850'000 liegen",
                        QString::fromUtf8("Coordonnée X doit être comprise entre 480'000 et 850'000"))
                 : DeFr("Y-Koordinate muss zwischen 60'000 und 320'000 liegen",
                        QString::fromUtf8("Coordonnée Y doit être comprise entre 60'000 et 320'000"));
    if (text.isEmpty())
        return true;
    MsgBox(text, vbCritical, DeFr("Eingabefehler", QString::fromUtf8("Erreur d'entrée")));
    FokusMitMarkierung(box);
    return false;
}

void frmEditUs::cmdChangeUsOk_Click()
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    // Number and check-box state are taken once, so that writing and the later refresh of the
    // selection window use the same values. The date is filled in by UsSpeichern, because the date
    // check may replace the box's text.
    const QString nr = txtUsNr->Text();
    const bool ersteErhebung = chkErhebung1->Value() == 1;
    QDate datum;
    if (!EingabenSpeichern([&] { return UsSpeichern(nr, ersteErhebung, datum); }))
        return;

    // The site list is reloaded first, otherwise the new or renumbered site could not be found in
    // it.
    auswahl.datUntersuchungsstelle.Refresh();
    auswahl.datUntersuchungsstelle.FindFirst(Criteria{{"UsNr", nr}});
    auswahl.UsAktualisieren(nr);
    if (ersteErhebung) {
        // UsSpeichern has pointed the selection window's datErhebung at the whole survey table.
        // The surveys are therefore listed again and the new date selected before the key is read
        // from column 0.
        auswahl.ErhebungenAktualisieren();
        auswahl.cboUsDatum->SetText(DatumText(datum));
        gNeueErhebungID = auswahl.datErhebung.Value(0).toInt();
    }
    Unload();
}

// The checks, then the site and its first survey (of `datum`, as the checks
// leave the box): both or neither. False when a check refused.
bool frmEditUs::UsSpeichern(const QString& nr, bool ersteErhebung, QDate& datum)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    // All checks come before the transaction, and the first refusal ends the method. So no message
    // box waits inside an open transaction, and a refusal leaves nothing to undo. The date is
    // checked even when no survey is added.
    if (NummerVergeben(nr))
        return false;
    if (!KoordinatePruefen(*txtXKoordAdd, 480000, 850000, "X"))
        return false;
    if (!KoordinatePruefen(*txtYKoordAdd, 60000, 320000, "Y"))
        return false;
    if (!ErhebungsDatumPruefen(*txtDatumAdd))
        return false;

    // Number "12" at the water body "Aare" becomes "12_Aare". This happens after the checks, so a
    // refused attempt does not put a name into the box that would go stale when the number is
    // corrected.
    if (txtUsName->Text().isEmpty())
        txtUsName->SetText(nr + "_" + auswahl.cboGewName->Text());

    double x = 0, y = 0;
    // The results need no test, since both texts have just passed KoordinatePruefen.
    KoordinateLesen(txtXKoordAdd->Text(), &x);
    KoordinateLesen(txtYKoordAdd->Text(), &y);
    datum = DatumLesen(txtDatumAdd->Text());
    DataSource& erhebung = auswahl.datErhebung;

    Transaction tx(gDbPfad);
    // The guard covers the selection window's survey source as well, because the new survey is
    // added through it and not through a source of this dialog.
    EditGuard guard{&datEditUs, &erhebung};
    if (!gEditModus) {
        datEditUs.SetRecordSource("tblUntersuchungsstelle");
        datEditUs.Refresh();
        datEditUs.AddNew();
    } else {
        // Edits the row loaded by Form_Load; its record source must not have been replaced since.
        datEditUs.Edit();
    }
    datEditUs.Fields("UsNr").SetValue(nr);
    datEditUs.Fields("UsGewKtID").SetValue(auswahl.datGewName.Value(3).toInt());
    datEditUs.Fields("UsName").SetValue(txtUsName->Text());
    datEditUs.Fields("UsXKoord").SetValue(x);
    datEditUs.Fields("UsYKoord").SetValue(y);
    // Taken before Update, while the row is still being edited or added. The survey needs it as
    // its UsID, so for a new site AddNew must already have assigned the key.
    const qint32 usId = datEditUs.Value("UsID").toInt();
    datEditUs.Update();

    // The site is updated first because the survey refers to it. If storing the survey fails, the
    // commit below is not reached and the site is not kept either.
    if (ersteErhebung) {
        erhebung.SetRecordSource("tblErhebung");
        erhebung.Refresh();
        erhebung.AddNew();
        erhebung.Fields("UsID").SetValue(usId);
        erhebung.Fields("Datum").SetValue(datum);
        erhebung.Fields("BearbeiterNr").SetValue(auswahl.cboBearbeiterNr->Text().toInt());
        erhebung.Update();
    }
    tx.Commit();
    return true;
}

void frmEditUs::cmdChangeUsCancel_Click() { Unload(); }
