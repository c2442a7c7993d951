#pragma once
// The query window's tests: a canton with water bodies with and without
// numbers, sites and surveys of every status over the years; the program
// started on it with a survey open, as the protocol sheet leaves it; typing
// into a date box and leaving it as a user does.
#include "protocol/frmProtokollblatt.h"
#include "reports/frmOutput.h"
#include "tests/test_reports_word_helpers.h"
#include "tests/test_selection_helpers.h"
#include <QApplication>
#include <QtTest>

class QueryFixture : public WordFixture {
public:
    QueryFixture()
    {
        beat = addWorker("Beat", "Keller");
        // Thur (national 1200, cantonal SG-10) comes from WordFixture.
        const int wil = addSite(gewKt, "1", "Wil", 720000, 255000);
        addSurvey(wil, QDate(2020, 6, 15), anna, 2);
        addSurvey(wil, QDate(2021, 7, 1), beat, 1);
        addSurvey(addSite(gewKt, "2", "Bischofszell", 735000, 262000), QDate(2019, 5, 3), anna, 3);
        addSurvey(addSite(gewKt, "10", "Gossau", 738000, 252000), QDate(2004, 7, 5), anna, 2);
        sitter = addGewaesser("Sitter", 0, 17, "SG-20");  // cantonal number only
        addSurvey(addSite(kt(sitter), "A", "St. Gallen", 745000, 254000), QDate(2018, 3, 10), beat, 1);
        bachKt = addGewaesser("Bach", 0, 17, "SG-30");    // two of one name
        addSurvey(addSite(kt(bachKt), "B1", "Gams", 752000, 230000), QDate(2017, 8, 1), anna, 2);
        bachVelmar = addGewaesser("Bach", 2300, 17, QVariant());  // national number only
        addSurvey(addSite(kt(bachVelmar), "B2", "Sax", 754000, 232000), QDate(2016, 9, 9), beat, 2);
        necker = addGewaesser("Necker", 0, 17, QVariant());  // no number at all
        addSurvey(addSite(kt(necker), "N1", "Brunnadern", 727000, 240000), QDate(2015, 4, 4), anna, 1);
        // Another canton's survey is in no list.
        const int limmat = addGewaesser("Limmat", 0, 1, "ZH-1");
        addSurvey(addSite(kt(limmat), "1", "Zürich", 683000, 248000), QDate(2020, 1, 1), anna, 2);
    }

    int kt(int gewId) { return scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gewId}).toInt(); }

    // The program started in St. Gallen with Thur, site 1, 1.7.2021 open in the sheet.
    frmAuswahl& gestartet(bool deutsch = true)
    {
        frmAuswahl& w = imKanton("St. Gallen", deutsch);
        w.cboGewName->SetText("Thur");
        w.cboUsNr->SetText("1");
        w.cboUsDatum->SetText(DatumText(QDate(2021, 7, 1)));
        return w;
    }

    // The query window opened in a mode (1 browse, 2 Word, 3 Excel).
    frmOutput& abfrage(int modus, bool deutsch = true)
    {
        gestartet(deutsch);
        gAusgabeZiel = quint8(modus);
        frmOutput& q = frmOutput::instance();
        q.Show();
        return q;
    }

    int beat = 0, sitter = 0, bachKt = 0, bachVelmar = 0, necker = 0;
};

// Types into a date box as a user does (the old text selected and replaced)
// and leaves it for the other date box.
inline void datumTippen(frmOutput& q, TextBox& box, const QString& text)
{
    box.SetFocus();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, text);
    TextBox& andere = &box == q.txtDatumVon ? *q.txtDatumBis : *q.txtDatumVon;
    andere.SetFocus();
}

// The background a date box shows, &H00BBGGRR.
inline unsigned farbe(const TextBox& box)
{
    const QColor c = box.palette().color(box.backgroundRole());
    return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16;
}

inline constexpr unsigned Weiss = 0xFFFFFF, Hellgruen = 0xC0FFC0, Hellrot = 0xC0C0FF;

// The where-clause and order of the survey list the window shows.
inline QString bedingung(const frmOutput& q)
{
    const QString sql = q.datAbfrage.RecordSource();
    const int i = sql.indexOf("Where ");
    return i < 0 ? sql : sql.mid(i);
}

inline QString anzahlText(int n) { return QString::number(n) + " Datensätze selektiert"; }

inline const QString OrderBy =
    ") ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum";

// The protocol sheet's header as shown (water body, site, date); "" while no sheet is shown.
inline QString blattKopf()
{
    if (!frmProtokollblatt::isLoaded() || !frmProtokollblatt::instance().Visible())
        return QString();
    const frmProtokollblatt& b = frmProtokollblatt::instance();
    return b.lblGewName->Caption() + " | " + b.lblUsName->Caption() + " | " + b.lblDatum->Caption();
}

