// The query window's filters and the SQL they assemble: water bodies ticked in
// the list, the status, the date range of the two date boxes, the bounds of
// that range, and the count. Only numbers and checked dates go into the SQL:
// keys and the canton number as decimal digits, dates as literals written
// from dates that passed the date check.
#include "common/Fenster.h"
#include "common/modCommon.h"
#include "data/Dates.h"
#include "reports/ErhebungJoin.h"
#include "reports/frmOutput.h"
#include "toolkit/Dialogs.h"

namespace {

// Date-box backgrounds, &H00BBGGRR.
constexpr unsigned Weiss = 0xFFFFFF;      // follows the bound
constexpr unsigned Hellgruen = 0xC0FFC0;  // the user's own date
constexpr unsigned Hellrot = 0xC0C0FF;    // overwritten to keep the order

const QDate ErsterTag = Dates::firstDay();
const QDate LetzterTag = Dates::lastDay();

const char* const SqlGewListe =
    "SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, tblGewKt.GewNrKt, "
    "tblKanton.KtNr, tblGewKt.GewKtStatus FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON "
    "tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblKanton.KtNr) = %1)) "
    "ORDER BY tblGewaesser.GewName";

const char* const SqlUsListe =
    "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
    "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM tblKanton "
    "INNER JOIN  ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN "
    "tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr "
    "Where (((tblGewKt.KtNr) = %1) %2) ORDER BY tblGewaesser.GewName";

const char* const SqlGrenzen =
    "SELECT tblErhebung.Datum FROM tblKanton INNER JOIN (tblBearbeiter INNER JOIN (((tblGewaesser INNER JOIN "
    "tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
    "tblUntersuchungsstelle.UsGewKtID) INNER JOIN tblErhebung ON tblUntersuchungsstelle.UsID = tblErhebung.UsID) ON "
    "tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON tblKanton.KtNr = tblGewKt.KtNr Where "
    "(((tblGewKt.KtNr) = %1) %2%3) ORDER BY tblErhebung.Datum DESC";

const char* const StatusKlauseln[] = {
    "",
    "And ((tblErhebung.ErhebungStatus)<= 1)",
    "And ((tblErhebung.ErhebungStatus)> 1)",
};

// The canton of the selection window; none (0, no water bodies) while that
// window stands on no canton.
qint64 KantonNr() { return Fenster::Auswahl().Kanton(); }

bool HatZeilen(const DataSource& ds) { return ds.IsOpen() && ds.RecordCount() > 0; }

QString Zahl(const QVariant& v) { return QString::number(v.toLongLong()); }

} // namespace

// ---- the water-body list ----------------------------------------------------------------------

void frmOutput::GewListeFuellen()
{
    const QString sql = QString::fromLatin1(SqlGewListe).arg(KantonNr());
    ListeFuellen(*lstGewName, datGewaesserName, sql, 2);
    mEintragZeile.clear();
    if (!datGewaesserName.IsOpen())
        return;  // the list says "Unable to read"
    datGewaesserName.Refresh();
    // Entry i of the list is record i of the data source; a name that is Null
    // makes no entry, so the entries are counted over the named records.
    for (int zeile = 0; zeile < datGewaesserName.RecordCount(); ++zeile) {
        const QVariant name = datGewaesserName.ValueAt(zeile, 2);
        if (name.isValid() && !name.isNull())
            mEintragZeile.append(zeile);
    }
}

void frmOutput::lstGewName_Click()
{
    const int marke = lstGewName->ListIndex();
    if (marke < 0 || marke >= mEintragZeile.size())
        return;  // "(leer)", a list that could not be read, or no entry marked

    const int zeile = mEintragZeile.at(marke);
    const QVariant velmar = datGewaesserName.ValueAt(zeile, 1);
    const QString gewNrKt = DisplayText(datGewaesserName.ValueAt(zeile, 4));
    lblGewNr->SetCaption((velmar.toLongLong() > 0 ? Zahl(velmar) : QStringLiteral("--")) + QStringLiteral(" / ") +
                         (gewNrKt.isEmpty() ? QStringLiteral("--") : gewNrKt));

    QStringList schluessel;
    for (int i = 0; i < mEintragZeile.size(); ++i)
        if (lstGewName->Selected(i))
            schluessel << Zahl(datGewaesserName.ValueAt(mEintragZeile.at(i), 0));
    if (schluessel.isEmpty())
        mFilterGew = QStringLiteral(" And (1=0)");
    else
        mFilterGew = QStringLiteral(" And ((tblGewaesser.GewID)=") +
                     schluessel.join(QStringLiteral(" Or (tblGewaesser.GewID)=")) + QStringLiteral(")");
    Aktualisieren();
}

void frmOutput::optGewaesser_Click(int index)
{
    if (index == 0) {
        lstGewName->SetEnabled(true);
        // Marking the marked entry again brings back the clause of the ticks.
        if (lstGewName->ListIndex() >= 0)
            lstGewName->SetText(lstGewName->Text());
        return;
    }
    lstGewName->SetEnabled(false);
    mFilterGew.clear();
    Aktualisieren();
}

void frmOutput::optErhebungen_Click(int index)
{
    mFilterStatus = QString::fromLatin1(StatusKlauseln[qBound(0, index, 2)]);
    Aktualisieren();
}

// ---- queries ------------------------------------------------------------------------------------

void frmOutput::Aktualisieren()
{
    if (chkUs->Value() == 0)
        DatumGrenzenErmitteln();
    AbfrageAktualisieren();
}

void frmOutput::DatumGrenzenErmitteln()
{
    datAbfrage.SetRecordSource(QString::fromLatin1(SqlGrenzen).arg(KantonNr()).arg(mFilterStatus, mFilterGew));
    datAbfrage.Refresh();
    if (!HatZeilen(datAbfrage))
        return;
    datAbfrage.MoveLast();
    mDatumMin = datAbfrage.Value(0).toDate();
    datAbfrage.MoveFirst();
    mDatumMax = datAbfrage.Value(0).toDate();
}

void frmOutput::AbfrageAktualisieren()
{
    const qint64 kt = KantonNr();
    int anzahl = 0;
    if (chkUs->Value() != 0) {
        datAbfrage.SetRecordSource(QString::fromLatin1(SqlUsListe).arg(kt).arg(mFilterGew));
        datAbfrage.Refresh();
        if (HatZeilen(datAbfrage)) {
            datAbfrage.MoveLast();
            anzahl = datAbfrage.RecordCount();
        }
        cmdEdit->SetEnabled(false);
    } else {
        datAbfrage.SetRecordSource(
            ErhebungJoin::AbfrageSql(mSqlFelder, qint32(kt), mFilterStatus, mFilterGew, mFilterDatum));
        datAbfrage.Refresh();
        if (HatZeilen(datAbfrage)) {
            datAbfrage.MoveLast();
            if (!mDatumVonGesetzt) {
                txtDatumVon->SetText(DatumText(mDatumMin));
                txtDatumVon->SetBackColor(Weiss);
            }
            if (!mDatumBisGesetzt) {
                txtDatumBis->SetText(DatumText(mDatumMax));
                txtDatumBis->SetBackColor(Weiss);
            }
            const QDate von = DatumLesen(txtDatumVon->Text()), bis = DatumLesen(txtDatumBis->Text());
            if (von.isValid() && bis.isValid() && bis < von) {
                // The box the user has not set gives way.
                TextBox& ueberschrieben = mDatumVonGesetzt ? *txtDatumBis : *txtDatumVon;
                const TextBox& massgebend = mDatumVonGesetzt ? *txtDatumVon : *txtDatumBis;
                ueberschrieben.SetText(massgebend.Text());
                ueberschrieben.SetBackColor(Hellrot);
            }
            anzahl = datAbfrage.RecordCount();
            cmdEdit->SetEnabled(true);
        } else {
            cmdEdit->SetEnabled(false);
        }
        mDatumVonAlt = txtDatumVon->Text();
        mDatumBisAlt = txtDatumBis->Text();
    }
    lblAnzahlRecords->SetCaption(QString::number(anzahl) +
                                 DeFr(QStringLiteral(" Datensätze selektiert"),
                                      QStringLiteral(" enregistrements sélectionnés")));
}

// ---- the date boxes -----------------------------------------------------------------------------

void frmOutput::DatumFilterAktualisieren()
{
    // A box still empty (no survey found yet) stands for the end of the years surveys may have.
    QDate von = DatumLesen(txtDatumVon->Text()), bis = DatumLesen(txtDatumBis->Text());
    if (!von.isValid())
        von = ErsterTag;
    if (!bis.isValid())
        bis = LetzterTag;
    // A box showing a date another program stored outside those years: a
    // two-digit year would make it another century.
    von = qBound(ErsterTag, von, LetzterTag);
    bis = qBound(ErsterTag, bis, LetzterTag);
    // Month and day with two digits each, a two-digit year, literal slashes.
    mFilterDatum = QStringLiteral(" And ((tblErhebung.Datum) >= ") + dateLiteral(von, DateLiteralForm::TwoDigitMonth) +
                   QStringLiteral(" AND (tblErhebung.Datum) <= ") + dateLiteral(bis, DateLiteralForm::TwoDigitMonth) +
                   QStringLiteral(") ");
    AbfrageAktualisieren();
}

void frmOutput::DatumBereichPruefen(TextBox& box)
{
    const QDate d = DatumLesen(box.Text());
    if (!d.isValid())
        return;
    if (d < ErsterTag) {
        MsgBox(DeFr(QStringLiteral("Datum muss mindestens 1.1.1930 sein."),
                    QStringLiteral("La date doit être postérieure au 1.1.1930.")),
               vbCritical, DeFr(QStringLiteral("Eingabefehler"), QStringLiteral("Erreur")));
        box.SetText(QStringLiteral("1.1.1930"));
    } else if (d > LetzterTag) {
        MsgBox(DeFr(QStringLiteral("Datum darf höchstens 31.12.2029 sein."),
                    QStringLiteral("La date doit être antérieure au 31.12.2029.")),
               vbCritical, DeFr(QStringLiteral("Eingabefehler"), QStringLiteral("Erreur")));
        box.SetText(QStringLiteral("31.12.2029"));
    }
}

void frmOutput::txtDatumVon_GotFocus()
{
    txtDatumVon->SetSelStart(0);
    txtDatumVon->SetSelLength(int(txtDatumVon->Text().size()));
}

void frmOutput::txtDatumBis_GotFocus()
{
    txtDatumBis->SetSelStart(0);
    txtDatumBis->SetSelLength(int(txtDatumBis->Text().size()));
}

void frmOutput::txtDatumVon_LostFocus() { DatumVerlassen(*txtDatumVon, *txtDatumBis, true); }
void frmOutput::txtDatumBis_LostFocus() { DatumVerlassen(*txtDatumBis, *txtDatumVon, false); }

// Leaving a date box: an unchanged text does nothing, a text that is no date
// keeps the focus there, a date becomes the user's (clamped into the years
// surveys may have) and the other box gives way when the order needs it.
void frmOutput::DatumVerlassen(TextBox& box, TextBox& andere, bool von)
{
    if (box.Text() == (von ? mDatumVonAlt : mDatumBisAlt))
        return;
    if (!DatumPruefen(box))
        return;
    (von ? mDatumVonGesetzt : mDatumBisGesetzt) = true;
    DatumBereichPruefen(box);
    box.SetBackColor(Hellgruen);
    const QDate hier = DatumLesen(box.Text()), dort = DatumLesen(andere.Text());
    if (dort.isValid() && (von ? dort < hier : dort > hier)) {
        andere.SetText(box.Text());
        andere.SetBackColor(Hellrot);
    }
    DatumFilterAktualisieren();
}

void frmOutput::cmdMinMaxDate_Click()
{
    mFilterDatum.clear();
    mDatumVonGesetzt = false;
    mDatumBisGesetzt = false;
    txtDatumVon->SetBackColor(Weiss);
    txtDatumBis->SetBackColor(Weiss);
    txtDatumVon->SetText(DatumText(mDatumMin));
    txtDatumBis->SetText(DatumText(mDatumMax));
    AbfrageAktualisieren();
}
