// Values as text: the lists and boxes (DisplayText), the documents' text
// fields (FeldText) and the numbers of criteria (decimalText), each for every
// kind of value the columns hold.
#include "data/NumberText.h"
#include "reports/WordFelder.h"
#include "toolkit/Controls.h"
#include <QDateTime>
#include <QLocale>
#include <QtTest>
#include <cmath>
#include <limits>

// Runs values of many kinds through the text functions and compares each result with a fixed
// expectation. Each table function fills rows for the test that shares its name without the _data
// suffix, and that test runs once per row. The default QLocale is state shared by the whole
// process: it is Swiss German at the start of each row, and the second test switches it for its
// own checks.
class TestValueText : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland)); }
    // init does not run after the last row, so the region set there is put back here.
    void cleanupTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland)); }
    void asListsAndDocumentsShowIt_data();
    void asListsAndDocumentsShowIt();
    void documentsUseTheRegionalDecimalSign_data();
    void documentsUseTheRegionalDecimalSign();
};

void TestValueText::asListsAndDocumentsShowIt_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("list");      // DisplayText
    QTest::addColumn<QString>("document");  // FeldText
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("Null") << QVariant() << "" << "";
    // This null still reports Double as its type, unlike the untyped one above.
    QTest::newRow("Null of a number column") << QVariant(QMetaType::fromType<double>()) << "" << "";
    QTest::newRow("whole number") << QVariant(qint64(600000)) << "600000" << "600000";
    QTest::newRow("negative whole number") << QVariant(-42) << "-42" << "-42";
    // 2^53 + 1 has no exact double; a detour through one would end in 992.
    QTest::newRow("beyond doubles") << QVariant(qint64(9007199254740993)) << "9007199254740993" << "9007199254740993";
    QTest::newRow("zero") << QVariant(0.0) << "0" << "0";
    QTest::newRow("negative zero") << QVariant(-0.0) << "0" << "0";
    QTest::newRow("whole real") << QVariant(600000.0) << "600000" << "600000";
    QTest::newRow("coordinate") << QVariant(2745123.5) << "2745123.5" << "2745123.5";
    QTest::newRow("tenth") << QVariant(0.1) << "0.1" << "0.1";
    QTest::newRow("negative") << QVariant(-2.5) << "-2.5" << "-2.5";
    QTest::newRow("small") << QVariant(1e-7) << "1e-07" << "0.0000001";
    // Ten decimal places round 1e-11 to zero, and the trailing zeros and point go too.
    QTest::newRow("below ten places") << QVariant(1e-11) << "1e-11" << "0";
    // The list form stops at 15 significant digits; ten decimal places expose the nearest double,
    // hence the extra 0012207.
    QTest::newRow("many places") << QVariant(123456789012.345) << "123456789012.345" << "123456789012.3450012207";
    // Fifteen digits still fit the list form; 1e15 needs sixteen and switches to an exponent.
    QTest::newRow("last plain whole") << QVariant(999999999999999.0) << "999999999999999" << "999999999999999";
    QTest::newRow("1e15") << QVariant(1e15) << "1e+15" << "1000000000000000";
    QTest::newRow("1e21") << QVariant(1e21) << "1e+21" << "1000000000000000000000";
    QTest::newRow("negative 1e21") << QVariant(-1e21) << "-1e+21" << "-1000000000000000000000";
    QTest::newRow("infinite") << QVariant(inf) << "inf" << "inf";
    QTest::newRow("negative infinite") << QVariant(-inf) << "-inf" << "-inf";
    QTest::newRow("not a number") << QVariant(std::nan("")) << "nan" << "nan";
    // Widening 0.1f to double keeps the float's error, which 15 significant digits and ten places
    // both show.
    QTest::newRow("float") << QVariant(0.1f) << "0.100000001490116" << "0.1000000015";
    QTest::newRow("whole float") << QVariant(12.0f) << "12" << "12";
    QTest::newRow("date") << QVariant(QDate(2004, 7, 5)) << "05.07.2004" << "05.07.2004";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2004, 7, 5), QTime(10, 30)))
                                   << "05.07.2004" << "2004-07-05T10:30:00.000";
    QTest::newRow("yes") << QVariant(true) << "True" << "true";
    QTest::newRow("no") << QVariant(false) << "False" << "false";
    QTest::newRow("text") << QVariant(QString("Aare")) << "Aare" << "Aare";
    // Text passes through unchanged, while the double 1e21 above is reformatted.
    QTest::newRow("number as text") << QVariant(QString("1e21")) << "1e21" << "1e21";
    QTest::newRow("empty text") << QVariant(QString()) << "" << "";
}

void TestValueText::asListsAndDocumentsShowIt()
{
    QFETCH(QVariant, value);
    QFETCH(QString, list);
    QFETCH(QString, document);
    QCOMPARE(DisplayText(value), list);
    QCOMPARE(WordFelder::FeldText(value), document);
    if (!value.isNull() && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)) {
        QCOMPARE(decimalText(value.toDouble()), list);
        QCOMPARE(decimalText(value.toDouble(), DecimalForm::Plain), document);
    }
}

// The lists keep the point whatever the region; the documents write the region's sign.
void TestValueText::documentsUseTheRegionalDecimalSign_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("document");
    QTest::newRow("coordinate") << QVariant(2745123.5) << "2745123.5" << "2745123,5";
    QTest::newRow("small") << QVariant(1e-7) << "1e-07" << "0,0000001";
    QTest::newRow("whole") << QVariant(600000.0) << "600000" << "600000";
    // The plain form puts no grouping signs between the digits.
    QTest::newRow("1e21") << QVariant(1e21) << "1e+21" << "1000000000000000000000";
}

void TestValueText::documentsUseTheRegionalDecimalSign()
{
    QFETCH(QVariant, value);
    QFETCH(QString, list);
    QFETCH(QString, document);
    // Set in the body because init resets the region before each row. Germany writes a decimal
    // comma, Switzerland a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(DisplayText(value), list);
    QCOMPARE(WordFelder::FeldText(value), document);
    // Needs no type check as long as every row of this table holds a double.
    QCOMPARE(decimalText(value.toDouble()), list);
    QCOMPARE(decimalText(value.toDouble(), DecimalForm::Plain), document);
}

QTEST_GUILESS_MAIN(TestValueText)
#include "test_value_text.moc"
