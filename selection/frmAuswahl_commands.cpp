// The selection window's commands: change canton and language, the three
// deletes, Ok and Abbrechen.
#include "selection/frmAuswahl.h"
#include "base/CrLf.h"
#include "common/Datenbankfehler.h"
#include "common/Fenster.h"
#include "common/Programmzustand.h"
#include "selection/Auswahl.h"
#include "selection/frmSprachwahl.h"
#include "toolkit/Dialogs.h"

namespace {

const QString Leer = QStringLiteral("(leer)");

// A function rather than a constant, so that the title follows a change of language while the
// program runs.
QString Titel() { return DeFr(QString::fromUtf8("Löschen bestätigen"), "Effacer ?"); }

// Any answer other than yes counts as a refusal.
bool Bestaetigt(const QString& text) { return MsgBox(text, vbYesNo, Titel()) == vbYes; }

// The current record after Yes; the database removes what hangs below it.
bool NachFrageLoeschen(const QString& frage, DataSource& ds)
{
    if (!Bestaetigt(frage))
        return false;
    Transaction t(gDbPfad);
    ds.Delete();
    t.Commit();
    return true;
}

} // namespace

void frmAuswahl::cmdKantonSprache_Click()
{
    // With the flag off, GewFinden takes the first match and does not ask about water bodies of
    // the same name.
    gAuswahlAktiv = false;
    const QVariant ktName = datKanton.Value(1);
    gVorauswahlKtName = ktName.isNull() ? QString() : ktName.toString();
    // The texts are stored as the lists show them, so they may also be "0", empty or the
    // placeholder.
    gVorauswahlGewNrVELMAR = cboGewNrVELMAR->Text();
    gVorauswahlGewNrKt = cboGewNrKt->Text();
    gVorauswahlUsNr = cboUsNr->Text();
    gVorauswahlDatum = cboUsDatum->Text();
    // From here on cmdAbbrechen_Click ends the program instead of going back to a sheet.
    gProtokollblattOffen = false;

    // Its load restores the selection just remembered; its Ok shows this window again.
    frmSprachwahl& dialog = frmSprachwahl::instance();
    dialog.Hide();
    dialog.Show(true);
}

// Number of rows of a query, on the working data source.
int frmAuswahl::Anzahl(const QString& sql)
{
    // Replaces whatever datGewDelete held before, so a count must not come between finding a row
    // there and deleting it.
    datGewDelete.SetRecordSource(sql);
    datGewDelete.Refresh();
    // The count is read after a move to the last row; an empty result has no row to move to and
    // gives 0.
    if (datGewDelete.RecordCount() > 0)
        datGewDelete.MoveLast();
    return datGewDelete.RecordCount();
}

// Deletes the row of `tabelle` whose key column equals `wert`; the database
// removes what hangs below it.
void frmAuswahl::GewaesserEintragLoeschen(const QString& tabelle, const QString& schluessel, qint32 wert)
{
    datGewDelete.SetRecordSource(tabelle);
    datGewDelete.Refresh();
    // Column and table name go into the text unchanged; the callers pass fixed names, not input.
    datGewDelete.FindFirst(schluessel + " = " + QString::number(wert));
    // Throwing keeps the caller from reaching Commit, and its catch block reports the error.
    // Without the check, Delete would run with no matching row found.
    if (datGewDelete.NoMatch())
        throw DbError(DbError::NoCurrentRecord, tabelle + ": " + schluessel + " " + QString::number(wert) + " not found");
    datGewDelete.Delete();
}

void frmAuswahl::cmdGewaesserDelete_Click()
{
    // The counts of the question belong to the delete: a lock refuses it as a whole.
    if (LoeschenVersuchen([this] { return GewaesserLoeschen(); }))
        GewAktualisieren(cboGewName->List(0), qint16(datKanton.Value(0).toInt()));
}

bool frmAuswahl::GewaesserLoeschen()
{
    const qint32 gewId = datGewName.Value(0).toInt();
    const qint64 velmar = datGewName.Value(1).toLongLong();  // Null counts as none
    const qint32 gewKtId = datGewName.Value(3).toInt();
    const QString id = QString::number(gewKtId);

    const int n = Anzahl("SELECT * FROM tblUntersuchungsstelle WHERE UsGewKtID = " + id);
    const int m = Anzahl("SELECT * FROM (tblGewKt INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
                         "tblUntersuchungsstelle.UsGewKtID) INNER JOIN tblErhebung ON tblUntersuchungsstelle.UsID = "
                         "tblErhebung.UsID Where (((tblUntersuchungsstelle.UsGewKtID) = " +
                         id + "))");

    const QString gewaesser = cboGewNrVELMAR->Text() + " - " + cboGewNrKt->Text() + " - " + cboGewName->Text();
    const QString text =
        IstDeutsch()
            ? QString::fromUtf8("Dieser Vorgang löscht das Gewässer") + CrLf + CrLf + gewaesser + CrLf + CrLf +
                  QString::fromUtf8("aus der Gewässerliste, inkl.") + CrLf + CrLf + QString::number(n) +
                  " Untersuchungsstellen und" + CrLf + QString::number(m) + " Erhebungen" + CrLf + CrLf +
                  "Weiterfahren?"
            : QString::fromUtf8("Cette action annulle le cours d'eau") + CrLf + CrLf + gewaesser + CrLf + CrLf +
                  "de la liste des cours d'eau, y compris" + CrLf + CrLf + QString::number(n) + " station(s) et" +
                  CrLf + QString::number(m) + QString::fromUtf8(" relevé(s).") + CrLf + CrLf + "Continuer ?";
    if (!Bestaetigt(text))
        return false;

    Transaction t(gDbPfad);
    if (velmar > 0) {
        // A water body with a national number stays for the other cantons.
        GewaesserEintragLoeschen("tblGewKt", "GewKtID", gewKtId);
    } else if (Anzahl("SELECT * FROM tblGewKt Where GewID = " + QString::number(gewId)) < 2) {
        GewaesserEintragLoeschen("tblGewaesser", "GewID", gewId);
    } else {
        GewaesserEintragLoeschen("tblGewKt", "GewKtID", gewKtId);
    }
    t.Commit();
    return true;
}

void frmAuswahl::cmdUsDelete_Click()
{
    const QString stelle = cboUsNr->Text() + " - " + cboUsName->Text();
    const QString text =
        IstDeutsch() ? QString::fromUtf8("Dieser Vorgang löscht die Untersuchungsstelle") + CrLf + CrLf + stelle +
                           CrLf + CrLf + "inkl. vorhandener Erhebungen!" + CrLf + CrLf + "Weiterfahren?"
                     : "Cette action annulle la station" + CrLf + CrLf + stelle + CrLf + CrLf +
                           QString::fromUtf8("y compris tous les relevés!") + CrLf + CrLf + "Continuer ?";
    if (!LoeschenVersuchen([&] { return NachFrageLoeschen(text, datUntersuchungsstelle); }))
        return;
    UsAktualisieren(cboUsNr->List(0));
    if (cboUsNr->Text() == Leer) {
        lblXKoord->SetCaption(QString());
        lblYKoord->SetCaption(QString());
        lblBearbeiter->SetCaption(QString());
        cboUsDatum->Clear();
    }
}

void frmAuswahl::cmdErhebungDelete_Click()
{
    const QString text = IstDeutsch() ? QString::fromUtf8("Dieser Vorgang löscht die ausgewählte Erhebung!") + CrLf +
                                            CrLf + "Weiterfahren?"
                                      : QString::fromUtf8("Cette action anulle le relevé sélectionné!") + CrLf + CrLf +
                                            "Continuer ?";
    if (!LoeschenVersuchen([&] { return NachFrageLoeschen(text, datErhebung); }))
        return;
    UsAktualisieren(cboUsNr->List(0));
    ErhebungenAktualisieren();
}

// The current survey's row as the file holds it now: another program may have
// changed it since the list was read, and the sheet would show and save the
// old copy. The list's rows are kept when the file has not changed. False
// when the survey is no longer at its site; the date list then shows what the
// file holds.
bool frmAuswahl::ErhebungFrischGelesen()
{
    const QVariant schluessel = datErhebung.Value(0);
    Schritt(Ebene::Erhebung, [this] { datErhebung.Refresh(); });
    datErhebung.FindFirst(Criteria{{datErhebung.FieldName(0), schluessel}});
    if (datErhebung.NoMatch()) {
        ErhebungenAktualisieren();
        return false;
    }
    // Its date or field worker may have changed too: the header shows them as stored.
    const QString datum = DisplayText(datErhebung.Value(2));
    if (datum != cboUsDatum->Text()) {
        ErhebungenAktualisieren();
        if (cboUsDatum->FindEntry(datum) < 0)
            return false;
        cboUsDatum->SetText(datum);
    }
    BearbeiterZeigen();
    return true;
}

void frmAuswahl::cmdOk_Click()
{
    // Ok is offered only while the lists agree on a survey (a choice that
    // failed switches it off); the windows that come back through here then
    // find this window instead of a sheet on another survey.
    if (!cmdOk->Enabled() || !ErhebungFrischGelesen()) {
        gPruefungAussetzen = false;
        Show();
        return;
    }
    // The header first loads the sheet; a load that failed has been reported
    // and leaves this window as it is.
    Fenster::BlattFenster& blatt = Fenster::Protokollblatt();
    const Fenster::Blattkopf kopf{cboGewNrVELMAR->Text() + " - " + cboGewNrKt->Text() + " - " + cboGewName->Text(),
                                  cboUsNr->Text() + " - " + cboUsName->Text(),
                                  cboUsDatum->Text(),
                                  lblBearbeiter->Caption(),
                                  lblXKoord->Caption(),
                                  lblYKoord->Caption(),
                                  datKanton.Value(1).toString()};
    if (!blatt.KopfSchreiben(kopf))
        return;
    Hide();
    blatt.Zeigen();
    gProtokollblattOffen = true;
}

void frmAuswahl::cmdAbbrechen_Click()
{
    // The button has two roles: without an open sheet it saves the selection and ends, otherwise
    // it restores the sheet's survey and hands over again.
    if (!gProtokollblattOffen) {
        AuswahlSpeichern();  // never stops the program from ending
        Unload();
        return;
    }

    // Back to the survey the sheet showed when it handed over.
    gPruefungAussetzen = true;
    try {
        // datGewName holds only the water bodies of the canton now listed, so one from another
        // canton is not found and the restore is given up.
        datGewName.FindFirst("GewID = " + QString::number(gRueckGewID));
        if (datGewName.NoMatch())
            throw ToolkitError(ToolkitError::InvalidText, "water body gone");
        // Selects by national number if there is one, otherwise by cantonal number, because the
        // name alone may be shared.
        if (datGewName.Value(1).toLongLong() > 0)
            cboGewNrVELMAR->SetText(datGewName.Value(1).toString());
        else
            cboGewNrKt->SetText(datGewName.Value(4).toString());
        // Site and date follow the water body, since choosing a level refills the lists below it
        // and would undo an earlier choice there.
        cboUsNr->SetText(gRueckUsNr);
        cboUsDatum->SetText(gRueckDatum);
    } catch (const ToolkitError&) {
        // That survey can no longer be selected: stay in this window.
        gPruefungAussetzen = false;
        return;
    }
    // Takes the same way as the Ok button, so the sheet's captions are filled again from the
    // restored selection.
    cmdOk_Click();
}
