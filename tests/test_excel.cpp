// The overview-table export: the workbook it writes, read back from the file,
// and what it leaves for the callers to show.
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "fixtures/TestFixture.h"
#include "fixtures/XlsxReader.h"
#include "office/Xlsx.h"
#include "reports/ErhebungJoin.h"
#include "reports/ExportExcel.h"
#include "reports/frmOutput.h"
#include <QDir>
#include <QFileInfo>
#include <QtTest>

using xlsx::CellAddress;
using xlsx::ColumnLetters;

namespace {

const QStringList Row1De = {"Kanton", "Gewässer", "", "", "Bearbeiter/-in", "Untersuchungsstelle", "", "", "",
                            "Erhebung", "", "Pflanzenbewuchs", "", "", "Heterotropher Bewuchs", "", "Eisensulfid",
                            "", "Schlamm", "", "Schaum", "", "Trübung", "", "Verfärbung", "", "Geruch", "",
                            "Kolmation", "", "Feststoffe", ""};
const QStringList Row2De = {"", "VELMAR-Nr.", "Kt.-Nr.", "Name", "", "Nr.", "Ortsbezeichnung", "X-Koord",
                            "Y-Koord", "Datum", "Status", "Algen", "Moose", "Makrophyten", "Beurteilung", "Ursache",
                            "Beurteilung", "Ursache", "Beurteilung", "Ursache", "Beurteilung", "Ursache",
                            "Beurteilung", "Ursache", "Beurteilung", "Ursache", "Beurteilung", "Ursache",
                            "Beurteilung", "Ursache", "Beurteilung", "Ursache"};
const QStringList Row1Fr = {"Canton", "Cours d'eau", "", "", "Opérateur/trice", "Station", "", "", "", "Relevé", "",
                            "Végétation", "", "", "Organismes hétérotrophes", "", "Sulfure de fer", "", "Boues", "",
                            "Mousse", "", "Turbidité", "", "Coloration", "", "Odeur", "", "Colmatage", "",
                            "Déchets solides", ""};
const QStringList Row2Fr = {"", "No VELMAR", "No cant.", "Nom", "", "No", "Lieu dit", "Coord X", "Coord Y", "Date",
                            "Etat", "Algues", "Mousses aquatiques", "Macrophytes", "Appréciation", "Cause",
                            "Appréciation", "Cause", "Appréciation", "Cause", "Appréciation", "Cause",
                            "Appréciation", "Cause", "Appréciation", "Cause", "Appréciation", "Cause",
                            "Appréciation", "Cause", "Appréciation", "Cause"};

// Row-1 cells whose right edge closes a group (AF closes the block).
const QStringList GroupEnds = {"A", "D", "E", "I", "K", "N", "P", "R", "T", "V", "X", "Z", "AB", "AD", "AF"};

// The code columns of the sheet (L to AF) and their survey columns.
const QStringList CodeColumns = {"PbAlgen",          "PbMoose",          "PbMakrophyten",  "HetBewRange",
                                 "HetBewOrigin",     "EisensulfidRange", "EisensulfidOrigin", "SchlammRange",
                                 "SchlammOrigin",    "SchaumRange",      "SchaumOrigin",   "TruebungRange",
                                 "TruebungOrigin",   "VerfaerbungRange", "VerfaerbungOrigin", "GeruchRange",
                                 "GeruchOrigin",     "KolmationRange",   "KolmationOrigin", "FeststoffeRange",
                                 "FeststoffeOrigin"};

double serial(const QDate& d) { return QDate(1899, 12, 30).daysTo(d); }

// Notes the last progress report each time the export moves to a record.
class ProgressWatch : public BoundControl {
public:
    QStringList seen;
    QString last = "-";  // none yet
    void report(qint32 exported, qint32 of) { last = QString("%1 / %2").arg(exported).arg(of); }
    QString boundField() const override { return "ErhebungID"; }
    void showBoundValue(const QVariant&) override { seen << last; }
    QVariant boundValue() const override { return {}; }
    bool boundDirty() const override { return false; }
    void clearBoundDirty() override {}
};

} // namespace

class TestExcel : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> fx;
    int m_gew = 0, m_kt = 0, m_us = 0, m_worker = 0;

    // The workbooks written so far, from the reference the export left.
    QStringList written() const { return gExcelApp ? gExcelApp->Documents() : QStringList(); }
    QStringList tempFolders() const
    {
        return QDir(fx->folder() + "/tmp").entryList({"orvela-*"}, QDir::Dirs);
    }

    // Exports the surveys of canton 17 in the query form and reads the file back.
    XlsxReader exportAll(const QString& language)
    {
        DataSource ds, lookup;
        ErhebungJoin::Oeffnen(ds, fx->dbPath(), {ErhebungJoin::AbfrageSql("*", 17, "", "", ""), {}});
        lookup.SetDatabaseName(fx->dbPath());
        ExportExcel(ds, lookup, language);
        return XlsxReader(written().value(written().size() - 1));
    }

    int survey(const QDate& d, const QString& set = QString())
    {
        const int id = fx->addSurvey(m_us, d, m_worker, 2);
        if (!set.isEmpty())
            fx->exec("UPDATE tblErhebung SET " + set + " WHERE ErhebungID = ?1", {id});
        return id;
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        // exports go to the system's temporary folder: here one inside the test's
        QDir().mkpath(fx->folder() + "/tmp");
        qputenv("TMPDIR", (fx->folder() + "/tmp").toLocal8Bit());
        m_gew = fx->addGewaesser("Thur", 1200, 17, "SG-10");
        m_kt = fx->scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {m_gew}).toInt();
        m_us = fx->addSite(m_kt, "12", "Wil", 721500.5, 258300);
        m_worker = fx->addWorker("Anna", "Muster");
    }
    void cleanup()
    {
        fx.reset();
        processEvents();
        qunsetenv("TMPDIR");
    }

    // Every header cell of both rows, in the output language; anything but "de"
    // is French, and the parameter names are looked up with the code as it is.
    void headers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("row1");
        QTest::addColumn<QStringList>("row2");
        QTest::newRow("de") << "de" << Row1De << Row2De;
        QTest::newRow("fr") << "fr" << Row1Fr << Row2Fr;
        QStringList r1 = Row1Fr, r2 = Row2Fr;
        for (int c : {12, 15, 17, 19, 21, 23, 25, 27, 29, 31})
            r1[c - 1].clear();
        for (int c : {12, 13, 14})
            r2[c - 1].clear();
        QTest::newRow("other code") << "it" << r1 << r2;
    }
    void headers()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, row1);
        QFETCH(QStringList, row2);
        survey(QDate(2004, 7, 5));
        const XlsxReader x = exportAll(language);
        QVERIFY2(x.ok(), qPrintable(x.error()));
        for (int c = 1; c <= 32; ++c) {
            for (int r : {1, 2}) {
                const QString a = CellAddress(r, c);
                const QString expected = (r == 1 ? row1 : row2)[c - 1];
                QCOMPARE(x.value(a).toString(), expected);
                if (!expected.isEmpty())
                    QVERIFY2(x.isText(a), qPrintable(a));
            }
        }
    }

    // A survey's 32 cells hold its fields unconverted, each from its own column.
    void dataRow()
    {
        QStringList set;
        for (int i = 0; i < CodeColumns.size(); ++i)
            set << QString("%1 = %2").arg(CodeColumns[i]).arg(11 + i);  // a distinct value per column
        survey(QDate(2004, 7, 5), set.join(", ") + ", ErhebungStatus = 3");
        const XlsxReader x = exportAll("de");
        QVERIFY(x.ok());
        const QVariantList expected = {"SG", 1200.0, "SG-10", "Thur", "Anna Muster", "12", "Wil", 721500.5, 258300.0,
                                       serial(QDate(2004, 7, 5)), 3.0};
        for (int c = 1; c <= 11; ++c)
            QCOMPARE(x.value(CellAddress(3, c)), expected[c - 1]);
        for (int i = 0; i < CodeColumns.size(); ++i)
            QCOMPARE(x.value(CellAddress(3, 12 + i)), QVariant(11.0 + i));
        QVERIFY(x.isText("F3"));  // a site number stays the text it is
        QCOMPARE(x.lastRow(), 3);
        QVERIFY(!x.anyCellOutside(3, 32));
    }

    // Nulls leave empty cells, the worker column stays a text, the codes show as
    // stored, and a text that reads as a formula stays a text.
    void nullsCodesAndFormulaText()
    {
        const int gew = fx->addGewaesser("=HYPERLINK(\"http://x\")", 0, 17, QVariant());
        const int kt = fx->scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gew}).toInt();
        fx->exec("INSERT INTO tblUntersuchungsstelle (UsNr, UsGewKtID, UsName) VALUES ('-3', ?1, NULL)", {kt});
        const int us = fx->scalar("SELECT last_insert_rowid()").toInt();
        fx->exec("INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, 'Rey', NULL)");
        const int worker = fx->scalar("SELECT last_insert_rowid()").toInt();
        const int id = fx->addSurvey(us, QDate(2029, 12, 31), worker, 1);
        fx->exec("UPDATE tblErhebung SET PbAlgen = 99, PbMoose = 99, PbMakrophyten = 99, HetBewRange = -1,"
                 " HetBewOrigin = 0, FeststoffeRange = 2, FeststoffeOrigin = 3"
                 " WHERE ErhebungID = ?1",
                 {id});
        const XlsxReader x = exportAll("de");
        QVERIFY(x.ok());
        // sorted by water-body name: "=HYPERLINK..." before "Thur"; Thur has no survey here
        QCOMPARE(x.lastRow(), 3);
        QCOMPARE(x.value("B3"), QVariant(0.0));
        QVERIFY(!x.value("C3").isValid());
        QCOMPARE(x.value("D3").toString(), QString("=HYPERLINK(\"http://x\")"));
        QVERIFY(x.isText("D3") && !x.isFormula("D3"));
        QCOMPARE(x.value("E3").toString(), QString(" Rey"));
        QCOMPARE(x.value("F3").toString(), QString("-3"));
        QVERIFY(x.isText("F3"));
        for (const char* a : {"G3", "H3", "I3"})
            QVERIFY2(!x.value(a).isValid(), a);
        QCOMPARE(x.value("J3"), QVariant(serial(QDate(2029, 12, 31))));
        QCOMPARE(x.value("K3"), QVariant(1.0));
        QCOMPARE(x.value("L3"), QVariant(99.0));
        QCOMPARE(x.value("O3"), QVariant(-1.0));
        QCOMPARE(x.value("P3"), QVariant(0.0));
        QCOMPARE(x.value("AF3"), QVariant(3.0));
        // an empty cell of the block still carries its borders
        QCOMPARE(x.cellStyle("C3").border[XlsxReader::Left], QString("thin"));
    }

    // Number format of J, fill of the two header rows, bold row 1, the grid of
    // the block and the group ends of row 1, the selection and the sheet's name.
    void formatsAndBorders()
    {
        const QString before = QDate::currentDate().toString("yyyyMMdd");
        survey(QDate(2004, 7, 5));
        survey(QDate(2005, 8, 6));
        const XlsxReader x = exportAll("fr");
        const QString after = QDate::currentDate().toString("yyyyMMdd");
        QVERIFY(x.ok());
        QCOMPARE(x.sheetNames().size(), 1);
        QVERIFY(x.sheetNames()[0] == "Output_" + before || x.sheetNames()[0] == "Output_" + after);
        QCOMPARE(QFileInfo(written().value(0)).fileName(), x.sheetNames()[0] + ".xlsx");
        QCOMPARE(x.selection(), QString("A1"));

        QCOMPARE(x.cellStyle("J3").numberFormat, QString("dd/mm/yyyy"));
        QCOMPARE(x.cellStyle("J4").numberFormat, QString("dd/mm/yyyy"));
        QCOMPARE(x.columnStyle(10).numberFormat, QString("dd/mm/yyyy"));
        QVERIFY(x.isText("J1") && x.isText("J2"));

        for (int r : {1, 2}) {
            QVERIFY(x.rowHasStyle(r));
            QCOMPARE(x.rowStyle(r).fill, QString("FFFFFF99"));  // beyond AF too
            QCOMPARE(x.rowStyle(r).bold, r == 1);
        }
        QVERIFY(!x.rowHasStyle(3));
        const int last = 4;
        for (int r = 1; r <= last; ++r) {
            for (int c = 1; c <= 32; ++c) {
                const QString a = CellAddress(r, c);
                const XlsxReader::Style s = x.cellStyle(a);
                QCOMPARE(s.fill, QString(r <= 2 ? "FFFFFF99" : ""));
                QCOMPARE(s.bold, r == 1);
                // left, top, right, bottom
                const bool expected[4] = {r > 1 || c == 1, true, r > 1 || GroupEnds.contains(ColumnLetters(c)), true};
                for (int side = 0; side < 4; ++side) {
                    QVERIFY2((s.border[side] == "thin") == expected[side],
                             qPrintable(QString("%1 side %2: '%3'").arg(a).arg(side).arg(s.border[side])));
                    if (expected[side])
                        QVERIFY(s.borderAuto[side]);
                }
            }
        }
        QVERIFY(!x.anyCellOutside(last, 32));
    }

    // The widths are fitted to the data, row 2 and A1 and E1: the group headers
    // and the parameter names of row 1, written afterwards, change none of them.
    void widthsFittedBeforeRowOneTexts()
    {
        survey(QDate(2004, 7, 5));
        auto widths = [](const XlsxReader& x) {
            QList<double> w;
            for (int c = 1; c <= 32; ++c)
                w << x.columnWidth(c);
            return w;
        };
        const QList<double> plain = widths(exportAll("de"));
        for (double w : plain)
            QVERIFY(w > 0);
        const QString longName = "Ein sehr langer Parametername, der über viele Spalten läuft";
        fx->exec("UPDATE lutParameter SET ParameterText = ?1 WHERE ParameterNr IN (1, 2, 10)", {longName});
        QCOMPARE(widths(exportAll("de")), plain);
        // the same text in row 2 widens its column alone
        fx->exec("UPDATE lutParameter SET ParameterText = ?1 WHERE ParameterNr = 102", {longName});
        const QList<double> wide = widths(exportAll("de"));
        for (int c = 1; c <= 32; ++c) {
            if (c == 13)
                QVERIFY(wide[c - 1] > plain[c - 1] + 20);
            else
                QCOMPARE(wide[c - 1], plain[c - 1]);
        }
        // A1 and E1 count: E has nothing else but a worker of two short names
        fx->exec("UPDATE tblBearbeiter SET BearbeiterVorname = 'A', BearbeiterName = 'B'");
        const XlsxReader x = exportAll("de");
        QVERIFY(x.columnWidth(5) * 7 > xlsx::TextWidthPixels("Bearbeiter/-in", true));
    }

    // 250 surveys: rows 3 to 252 in the order of the query, one progress report
    // before each, the grid ending at row 252.
    void manySurveysWithProgress()
    {
        for (int i = 0; i < 250; ++i)
            survey(QDate(1930, 1, 1).addDays(i * 37));
        DataSource ds, lookup;
        ErhebungJoin::Oeffnen(ds, fx->dbPath(), {ErhebungJoin::AbfrageSql("*", 17, "", "", ""), {}});
        lookup.SetDatabaseName(fx->dbPath());
        ProgressWatch watch;
        ds.Bind(&watch);
        ExportExcel(ds, lookup, "de", [&watch](qint32 k, qint32 n) { watch.report(k, n); });
        ds.Unbind(&watch);

        // the export moved to each record after reporting the one before it
        QCOMPARE(watch.seen.size(), 251);
        QCOMPARE(watch.seen[0], QString("-"));
        for (int k = 1; k <= 250; ++k)
            QCOMPARE(watch.seen[k], QString("%1 / 250").arg(k));
        QVERIFY(!frmOutput::isLoaded());  // the reports go to the caller, not to a window
        QVERIFY(ds.Eof());

        const XlsxReader x(written().value(0));
        QVERIFY(x.ok());
        QCOMPARE(x.lastRow(), 252);
        for (int i = 0; i < 250; ++i)
            QCOMPARE(x.value(CellAddress(3 + i, 10)), QVariant(serial(QDate(1930, 1, 1).addDays(i * 37))));
        QCOMPARE(x.cellStyle("AF252").border[XlsxReader::Bottom], QString("thin"));
        QCOMPARE(x.cellStyle("A252").border[XlsxReader::Left], QString("thin"));
        QVERIFY(!x.anyCellOutside(252, 32));
        // the look-up source is left on the last name looked up
        QCOMPARE(lookup.Value(0).toInt(), 10);
    }

    // A parameter without a name in the output language leaves only its own
    // header cell empty.
    void missingParameterName()
    {
        survey(QDate(2004, 7, 5));
        fx->exec("DELETE FROM lutParameter WHERE ParameterSprache = 'fr' AND ParameterNr IN (5, 102)");
        const XlsxReader x = exportAll("fr");
        QVERIFY(x.ok());
        for (int c = 1; c <= 32; ++c) {
            QCOMPARE(x.value(CellAddress(1, c)).toString(), c == 21 ? QString() : Row1Fr[c - 1]);
            QCOMPARE(x.value(CellAddress(2, c)).toString(), c == 13 ? QString() : Row2Fr[c - 1]);
        }
        QCOMPARE(x.value("U3"), QVariant(-1.0));
    }

    // Without a record nothing is written, nothing loaded, nothing left to show.
    void noRecordWritesNothing()
    {
        DataSource ds, lookup;
        ErhebungJoin::Oeffnen(ds, fx->dbPath(), ErhebungJoin::Einzeilig(17, m_gew, "12", QDate(2004, 7, 5)));
        lookup.SetDatabaseName(fx->dbPath());
        QCOMPARE(ds.RecordCount(), 0);
        ExportExcel(ds, lookup, "de");
        QVERIFY(!gExcelApp);
        QVERIFY(!frmOutput::isLoaded());
        QVERIFY(tempFolders().isEmpty());
        QVERIFY(fx->boxes.isEmpty());
    }

    // The caller's Visible opens each new workbook once through the desktop; a
    // second export into the same program adds a workbook of its own.
    void visibleOpensEachWorkbookOnce()
    {
        survey(QDate(2004, 7, 5));
        exportAll("de");
        QVERIFY(gExcelApp);
        QVERIFY(fx->shellCalls.isEmpty());  // the export itself shows nothing
        const std::shared_ptr<OfficeApp> app = gExcelApp;
        gExcelApp->SetVisible(true);
        QCOMPARE(fx->shellCalls.size(), 1);
        QCOMPARE(fx->shellCalls[0].target, written().value(0));

        exportAll("fr");
        QCOMPARE(gExcelApp, app);
        QCOMPARE(written().size(), 2);
        QVERIFY(written()[0] != written()[1]);
        QCOMPARE(QFileInfo(written()[0]).fileName(), QFileInfo(written()[1]).fileName());
        QVERIFY(QFile::exists(written()[0]) && QFile::exists(written()[1]));
        gExcelApp->SetVisible(true);
        QCOMPARE(fx->shellCalls.size(), 2);
        QCOMPARE(fx->shellCalls[1].target, written().value(1));
        QVERIFY(fx->boxes.isEmpty());
    }

    // A workbook the desktop cannot open is named, so the user can find it.
    void workbookTheDesktopCannotOpen()
    {
        gSprache = "fr";
        survey(QDate(2004, 7, 5));
        exportAll("de");
        fx->shellResult = 31;
        gExcelApp->SetVisible(true);
        QCOMPARE(fx->boxes.size(), 1);
        QVERIFY(fx->boxes[0].critical());
        QVERIFY(fx->boxes[0].text.startsWith("Le document ne peut pas être ouvert"));
        QVERIFY(fx->boxes[0].text.contains(QDir::toNativeSeparators(written().value(0))));
    }
};

QTEST_MAIN(TestExcel)
#include "test_excel.moc"
