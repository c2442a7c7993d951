// The spreadsheet layer: what a sheet built through it holds once written and
// read back from the .xlsx file.
#include "fixtures/FileSizeLimit.h"
#include "fixtures/XlsxReader.h"
#include "office/Xlsx.h"
#include "office/Zip.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace xlsx;

class TestXlsx : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }

    XlsxReader save(const Workbook& wb, const QString& name)
    {
        QString error;
        const QString path = file(name);
        if (!wb.SaveAs(path, &error))
            qWarning("save failed: %s", qPrintable(error));
        return XlsxReader(path);
    }

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("A1") << "A1" << 1 << 1 << 1 << 1;
        QTest::newRow("AF12") << "AF12" << 12 << 32 << 12 << 32;
        QTest::newRow("block") << "A2:AF252" << 2 << 1 << 252 << 32;
        QTest::newRow("lower case") << "ab1" << 1 << 28 << 1 << 28;
        QTest::newRow("last column") << "XFD3" << 3 << 16384 << 3 << 16384;
        QTest::newRow("beyond last column") << "XFE3" << 0 << 0 << 0 << 0;
        QTest::newRow("no row") << "A" << 0 << 0 << 0 << 0;
        QTest::newRow("row 0") << "A0" << 0 << 0 << 0 << 0;
        QTest::newRow("sign in row") << "A+1" << 0 << 0 << 0 << 0;
        QTest::newRow("three parts") << "A1:B2:C3" << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0 << 0;
    }
    void addresses()
    {
        QFETCH(QString, address);
        const CellRange r = ParseRange(address);
        QTEST(r.firstRow, "firstRow");
        QTEST(r.firstColumn, "firstColumn");
        QTEST(r.lastRow, "lastRow");
        QTEST(r.lastColumn, "lastColumn");
    }

    void columnLettersRoundTrip()
    {
        for (int c : {1, 26, 27, 32, 52, 53, 702, 703, 16384})
            QCOMPARE(ColumnNumber(ColumnLetters(c)), c);
        QCOMPARE(ColumnLetters(32), QString("AF"));
        QCOMPARE(CellAddress(252, 31), QString("AE252"));
    }

    // Values keep their kind; a text that reads as a formula or a number stays a
    // text exactly as given, and an empty value leaves no cell.
    void valuesKeepTheirKind()
    {
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("Output_20240102");
        const QStringList formulaLike = {"=SUM(A1:A2)", "+41 71 229 30 00", "-1", "@cmd", "=1+1", "12", "007"};
        for (int i = 0; i < formulaLike.size(); ++i)
            QVERIFY(s.SetValue(CellAddress(1, i + 1), formulaLike[i]));
        QVERIFY(s.SetValue("A2", 42));
        QVERIFY(s.SetValue("B2", -2.5));
        QVERIFY(s.SetValue("C2", QDate(2004, 7, 5)));
        QVERIFY(s.SetValue("D2", QVariant()));
        QVERIFY(s.SetValue("E2", QString()));
        QVERIFY(s.SetValue("F2", QString::fromUtf8("Gewässer Töss/Aare – «Süd»")));
        QVERIFY(s.SetValue("G2", QString("a\x01" "b <&>")));
        QVERIFY(!s.SetValue("H2", QString(40000, 'x')));   // longer than a cell holds
        QVERIFY(!s.SetValue("I2", QDate(1850, 1, 1)));     // before the spreadsheet's calendar
        QVERIFY(!s.SetValue("A0", 1));

        const XlsxReader x = save(wb, "values.xlsx");
        QVERIFY2(x.ok(), qPrintable(x.error()));
        for (int i = 0; i < formulaLike.size(); ++i) {
            const QString a = CellAddress(1, i + 1);
            QVERIFY2(x.isText(a) && !x.isFormula(a), qPrintable(a));
            QCOMPARE(x.value(a).toString(), formulaLike[i]);
        }
        QCOMPARE(x.value("A2"), QVariant(42.0));
        QCOMPARE(x.value("B2"), QVariant(-2.5));
        QCOMPARE(x.value("C2").toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2004, 7, 5))));
        QVERIFY(!x.cellStyle("C2").numberFormat.isEmpty());  // a date shows as a date
        QVERIFY(!x.hasCell("D2"));
        QVERIFY(!x.hasCell("E2"));
        QCOMPARE(x.value("F2").toString(), QString::fromUtf8("Gewässer Töss/Aare – «Süd»"));
        QVERIFY(x.value("G2").toString().endsWith("b <&>"));
        QVERIFY(!x.hasCell("H2"));
        QVERIFY(!x.hasCell("I2"));
        QCOMPARE(x.sheetNames(), QStringList{"Output_20240102"});
    }

    // Edges mark the outside of a range only; inside lines belong to both cells
    // they separate; a later single-cell edge adds to what is there.
    void borders()
    {
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("B");
        QVERIFY(s.SetBorder("B2:D4", xlEdgeLeft, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B2:D4", xlEdgeTop, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B2:D4", xlEdgeBottom, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B2:D4", xlEdgeRight, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B3:D4", xlInsideVertical, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B2:D4", xlInsideHorizontal, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(s.SetBorder("B2", xlEdgeRight, xlContinuous, xlMedium, 3));
        QVERIFY(!s.SetBorder("B2", 99, xlContinuous, xlThin, xlColorIndexAutomatic));
        QVERIFY(!s.SetBorder("B2", xlEdgeTop, xlContinuous, xlThin, 57));

        const XlsxReader x = save(wb, "borders.xlsx");
        QVERIFY(x.ok());
        using S = XlsxReader;
        auto sides = [&](const QString& a) {
            const S::Style st = x.cellStyle(a);
            QString out;
            for (int i = 0; i < 4; ++i)
                out += st.border[i].isEmpty() ? "-" : st.border[i].left(1);
            return out;
        };
        // left, top, right, bottom
        QCOMPARE(sides("B2"), QString("ttmt"));   // no inside vertical in row 2, own medium right edge
        QCOMPARE(sides("C2"), QString("-t-t"));
        QCOMPARE(sides("D2"), QString("-ttt"));
        QCOMPARE(sides("C3"), QString("tttt"));
        QCOMPARE(sides("B4"), QString("tttt"));
        QCOMPARE(sides("D4"), QString("tttt"));
        QVERIFY(!x.hasCell("A2"));   // nothing outside the range
        QVERIFY(!x.hasCell("E3"));
        QVERIFY(!x.hasCell("C5"));
        QVERIFY(x.cellStyle("C3").borderAuto[S::Left]);
        QVERIFY(!x.cellStyle("B2").borderAuto[S::Right]);
    }

    // A fit sees only the cells filled when it runs, measures a bold row in bold,
    // and leaves an empty column at the default width.
    void autoFitSeesOnlyWhatIsThere()
    {
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("W");
        s.SetRowsBold("1:1", true);
        s.SetValue("A1", "Kanton");
        s.SetValue("A3", "SG");
        s.SetValue("B2", "Kanton");
        s.SetValue("C2", 2745123.5);
        s.SetValue("D2", "iii");
        s.SetValue("D3", "WWW");
        s.SetColumnsNumberFormat("E:E", "dd/mm/yyyy");
        s.SetValue("E3", QDate(2004, 7, 5));
        QVERIFY(s.AutoFitColumns("A:F"));

        QVERIFY(s.ColumnWidth(1) > s.ColumnWidth(2));       // bold is wider
        QCOMPARE(s.ColumnWidth(6), 8.43);                    // nothing to fit
        QCOMPARE(s.DisplayText(3, 5), QString("05/07/2004"));
        QCOMPARE(s.DisplayText(2, 3), QString("2745123.5"));
        // a column is as wide as its widest text plus a small margin, never narrower
        for (int c = 1; c <= 5; ++c) {
            double widest = 0;
            for (int r = 1; r <= 3; ++r)
                widest = std::max(widest, TextWidthPixels(s.DisplayText(r, c), r == 1));
            const double pixels = s.ColumnWidth(c) * 7 + 5;
            QVERIFY2(pixels >= widest + 1 && pixels <= widest + 12, qPrintable(QString::number(c)));
        }
        const double fitted = s.ColumnWidth(2);
        s.SetValue("B1", "Ein sehr langer Gruppentitel, der nach dem Einpassen kommt");
        QCOMPARE(s.ColumnWidth(2), fitted);

        const XlsxReader x = save(wb, "widths.xlsx");
        QVERIFY(x.ok());
        for (int c = 1; c <= 5; ++c)
            // the file holds the width with the column's margin of 5 pixels
            QVERIFY2(qAbs(x.columnWidth(c) * 7 - (s.ColumnWidth(c) * 7 + 5)) < 1, qPrintable(QString::number(c)));
        QCOMPARE(x.columnWidth(6), -1.0);
    }

    // A date shows as its column's number format writes it, token by token.
    void dateDisplayText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<QString>("text");
        QTest::newRow("the date column's") << "dd/mm/yyyy" << QDate(2004, 7, 5) << "05/07/2004";
        QTest::newRow("without leading zeros") << "d.m.yy" << QDate(2004, 7, 5) << "5.7.04";
        QTest::newRow("upper case, two digits") << "DD.MM.YYYY" << QDate(2029, 12, 31) << "31.12.2029";
        QTest::newRow("year first") << "yyyy-mm-dd" << QDate(1930, 1, 1) << "1930-01-01";
        QTest::newRow("none: the default") << "" << QDate(2000, 2, 29) << "29.02.2000";
    }
    void dateDisplayText()
    {
        QFETCH(QString, format);
        QFETCH(QDate, datum);
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("D");
        if (!format.isEmpty())
            QVERIFY(s.SetColumnsNumberFormat("B:B", format));
        QVERIFY(s.SetValue("B2", datum));
        QTEST(s.DisplayText(2, 2), "text");
    }

    // Whole-row and whole-column formats reach the row, the column and every
    // cell in them, written before or after the format.
    void rowAndColumnFormats()
    {
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("F");
        s.SetValue("A1", "x");
        s.SetValue("J3", QDate(2029, 12, 31));
        QVERIFY(s.SetRowsBold("1:1", true));
        QVERIFY(s.SetRowsInteriorColorIndex("1:2", 36));
        QVERIFY(s.SetRowsInteriorPattern("1:2", xlSolid));
        QVERIFY(s.SetColumnsNumberFormat("J:J", "dd/mm/yyyy"));
        s.SetValue("J1", "Erhebung");
        QVERIFY(!s.SetRowsBold("2:1", true));
        QVERIFY(!s.SetRowsInteriorColorIndex("1:2", 57));
        QVERIFY(!s.SetColumnsNumberFormat("J", "0"));
        QVERIFY(s.Select("A1"));

        const XlsxReader x = save(wb, "formats.xlsx");
        QVERIFY(x.ok());
        QVERIFY(x.rowHasStyle(1) && x.rowHasStyle(2) && !x.rowHasStyle(3));
        QVERIFY(x.rowStyle(1).bold);
        QVERIFY(!x.rowStyle(2).bold);
        QCOMPARE(x.rowStyle(2).fill, QString("FFFFFF99"));
        for (const char* a : {"A1", "J1", "Z1", "A2"}) {
            QCOMPARE(x.cellStyle(a).fill, QString("FFFFFF99"));
            QCOMPARE(x.cellStyle(a).bold, a[1] == '1');
        }
        QCOMPARE(x.cellStyle("J3").fill, QString());
        QCOMPARE(x.cellStyle("J3").numberFormat, QString("dd/mm/yyyy"));
        QCOMPARE(x.columnStyle(10).numberFormat, QString("dd/mm/yyyy"));
        QCOMPARE(x.value("J1").toString(), QString("Erhebung"));
        QCOMPARE(x.selection(), QString("A1"));
    }

    // A write into the layer's working files that the disk refuses, while the
    // workbook itself would still fit: no workbook cut short is said to be
    // written; the file goes, and with it every working file.
    void workingFileCutShort_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cause");  // empty: any of the program's words
        QTest::newRow("the rows of the sheet") << 3000 << qt_error_string(EFBIG);
        QTest::newRow("a part written at the end") << 1 << QString();
    }
    void workingFileCutShort()
    {
        QFETCH(int, rows);
        QFETCH(QString, cause);
        auto fill = [rows](Workbook& wb) {
            Worksheet& s = wb.AddWorksheet("S");
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= 10; ++c)
                    s.SetValue(r, c, "Immer derselbe Text");
        };
        // The limit: above the whole workbook, below the largest of its parts
        // (for one row the theme, for many the rows).
        Workbook probe;
        fill(probe);
        const QString probePath = file("probe.xlsx");
        QVERIFY(probe.SaveAs(probePath));
        const Zip::Leser z = Zip::Leser::AusDatei(probePath, Zip::Pruefung::Verzeichnis);
        std::uint64_t largest = 0;
        for (int i = 0; i < z.Anzahl(); ++i)
            largest = std::max(largest, z.Groesse(i));
        const qint64 whole = QFileInfo(probePath).size();
        QVERIFY(std::uint64_t(whole) < largest);

        QDir().mkdir(file("cut"));
        const QString path = file("cut/out.xlsx");
        Workbook wb;
        fill(wb);
        QString error;
        bool saved = false;
        {
            const FileSizeLimit limit(rlim_t((whole + qint64(largest)) / 2));
            saved = wb.SaveAs(path, &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.contains("zip", Qt::CaseInsensitive));
        if (!cause.isEmpty())
            QCOMPARE(error, cause);
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(file("cut")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Rows from a source make the same workbook as the same rows set cell by
    // cell: values of every kind (refused ones left empty), a bold row among
    // them, fitted widths, borders whose ranges begin, end or lie inside
    // them and reach beyond their cells, and what follows the fit. The source
    // is read once, row by row, as the file is written.
    void rowSourceMakesTheSameWorkbook()
    {
        auto wert = [](int r, int c) -> QVariant {
            switch (c) {
            case 1: return QString("Zeile %1").arg(r);
            case 2: return r * 1.5;
            case 3: return QDate(2004, 7, r);
            case 4: return r % 2 ? QVariant(r) : QVariant();
            case 5: return r % 3 == 0;
            case 6: return QString("=SUM(A1:A%1)").arg(r);
            case 7: return r == 5 ? QVariant(QString(40000, 'x')) : QVariant(QString("kurz"));
            case 8: return r == 6 ? QDate(1850, 1, 1) : QDate(2029, 12, 31);
            case 9: return 2745123 + r;
            default: return QString("_x0041_ a\x01b") + QString(r, QChar(0x00E4));
            }
        };
        QStringList anfragen;
        bool genommen = false;
        auto baue = [&](Workbook& wb, bool quelle) -> Worksheet& {
            Worksheet& s = wb.AddWorksheet("Output_20240102");
            s.SetValue("A1", "Kopf");
            s.SetValue("B2", "Zwei");
            if (quelle) {
                genommen = s.SetRowSource(3, 6, [&](int r, std::vector<QVariant>& zellen) {
                    anfragen << QString::number(r);
                    for (int c = 1; c <= 10; ++c)
                        zellen.push_back(wert(r, c));
                });
            } else {
                for (int r = 3; r <= 8; ++r)
                    for (int c = 1; c <= 10; ++c)
                        s.SetValue(r, c, wert(r, c));
            }
            s.SetRowsBold("1:1", true);
            s.SetRowsBold("5:5", true);
            s.SetRowsInteriorColorIndex("1:2", 36);
            s.SetRowsInteriorPattern("1:2", xlSolid);
            s.SetColumnsNumberFormat("C:C", "dd/mm/yyyy");
            s.AutoFitColumns("A:L");
            s.SetValue("B1", "Ein langer Titel nach dem Einpassen");
            for (int kante : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight})
                s.SetBorder("A1:J8", kante, xlContinuous, xlThin, xlColorIndexAutomatic);
            s.SetBorder("A2:J8", xlInsideVertical, xlContinuous, xlThin, xlColorIndexAutomatic);
            s.SetBorder("A1:J8", xlInsideHorizontal, xlContinuous, xlThin, xlColorIndexAutomatic);
            s.SetBorder("B4:C6", xlEdgeRight, xlContinuous, xlMedium, 3);
            s.SetBorder("E5", xlEdgeBottom, xlContinuous, xlThick, xlColorIndexAutomatic);
            s.SetBorder("K3:L4", xlEdgeTop, xlContinuous, xlHairline, xlColorIndexAutomatic);
            s.SetBorder("D7", xlEdgeLeft, xlLineStyleNone, xlThin, xlColorIndexAutomatic);
            s.Select("A1");
            return s;
        };
        Workbook zellen, zeilen;
        const Worksheet& blatt = baue(zellen, false);
        const Worksheet& quelle = baue(zeilen, true);
        QVERIFY(genommen);
        QVERIFY(anfragen.isEmpty());  // nothing is read before the file is written
        QString fehler;
        QVERIFY2(zellen.SaveAs(file("zellen.xlsx"), &fehler), qPrintable(fehler));
        QVERIFY2(zeilen.SaveAs(file("zeilen.xlsx"), &fehler), qPrintable(fehler));
        QCOMPARE(anfragen, (QStringList{"3", "4", "5", "6", "7", "8"}));
        for (int c = 1; c <= 12; ++c)  // the widths the rows gave, once written
            QCOMPARE(quelle.ColumnWidth(c), blatt.ColumnWidth(c));
        const Zip::Leser a = Zip::Leser::AusDatei(file("zellen.xlsx")), b = Zip::Leser::AusDatei(file("zeilen.xlsx"));
        for (const char* teil : {"xl/worksheets/sheet1.xml", "xl/styles.xml"})
            QVERIFY2(a.Lesen(a.Index(teil)) == b.Lesen(b.Index(teil)), teil);
        const XlsxReader x(file("zeilen.xlsx"));
        QVERIFY(x.ok());
        QCOMPARE(x.value("A5").toString(), QString("Zeile 5"));
        QVERIFY(x.cellStyle("A5").bold);
        QVERIFY(x.hasCell("G5"));  // too long: bordered and empty
        QVERIFY(!x.value("G5").isValid());
        QCOMPARE(x.cellStyle("L3").border[XlsxReader::Top], QString("hair"));
    }

    // The rows of a source cannot be set otherwise, rows with cells cannot be
    // a source's, and a sheet has one source.
    void rowSourceRefusals()
    {
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("S");
        s.SetValue("A4", 1);
        auto quelle = [](int, std::vector<QVariant>& z) { z.push_back(1); };
        QVERIFY(!s.SetRowSource(2, 3, quelle));  // row 4 holds a cell
        QVERIFY(!s.SetRowSource(0, 3, quelle));
        QVERIFY(!s.SetRowSource(5, 0, quelle));
        QVERIFY(s.SetRowSource(5, 3, quelle));
        QVERIFY(!s.SetRowSource(9, 1, quelle));
        QVERIFY(!s.SetValue("A6", 2));
        QVERIFY(s.SetValue("A8", 3));
    }

    // What a source throws while the workbook is written comes out as it was
    // thrown, and neither the workbook nor a working file is left.
    void rowSourceThatThrows()
    {
        struct Abbruch {};
        QDir().mkdir(file("wirft"));
        const QString path = file("wirft/out.xlsx");
        Workbook wb;
        Worksheet& s = wb.AddWorksheet("S");
        QVERIFY(s.SetRowSource(1, 3000, [](int r, std::vector<QVariant>& z) {
            if (r == 2500)
                throw Abbruch{};
            z.assign(10, QString("Immer derselbe Text"));
        }));
        s.AutoFitColumns("A:J");
        QVERIFY_THROWS_EXCEPTION(Abbruch, wb.SaveAs(path));
        QCOMPARE(QDir(file("wirft")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A file that cannot be written is reported and leaves nothing behind.
    void unwritablePath()
    {
        Workbook wb;
        wb.AddWorksheet("S").SetValue("A1", 1);
        QString error;
        const QString path = file("no such folder/out.xlsx");
        QVERIFY(!wb.SaveAs(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestXlsx)
#include "test_xlsx.moc"
