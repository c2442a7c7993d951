// The windows' SQL dialect on real SQLite files: criteria of finds, date
// literals, text comparison and sorting, bound parameters.
#include "tests/test_data_helpers.h"
#include <QDate>
#include <QScopeGuard>
#include <QtTest>

// Runs one Qt Test executable in which a test with a `_data` twin runs once per row that the twin
// adds, fetching the columns by name. The tests that touch a database create their own Db file,
// open a DataSource on it through openSource, and check the result through the DataSource or
// through direct SQL on the Db. The rest call the text comparison and the date and SQL translation
// functions directly, without a file. The only state that outlives a test is Qt's default locale,
// which the one test that changes it puts back.
class TestDataDialect : public QObject {
    Q_OBJECT
private slots:
    void finds_data();
    void finds();
    void findNoMatchKeepsRecord();
    void findNextWalksMatches();
    void badCriteriaIsAnError();
    void textCompare_data();
    void textCompare();
    void collationInSql();
    void translateSqlDates_data();
    void translateSqlDates();
    void translateSqlLeavesTextAlone();
    void dateLiteralFormat();
    void shortDateTextAsQtWritesIt_data();
    void shortDateTextAsQtWritesIt();
    void parametersAreBound();
};

void TestDataDialect::finds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("expected");  // value of `column` of the found record; empty = no match
    QTest::addColumn<QString>("column");
    const QString workers = "SELECT * FROM tblBearbeiter ORDER BY BearbeiterVorname";
    const QString surveys = "SELECT * FROM tblErhebung ORDER BY Datum DESC";
    const QString sites = "SELECT * FROM tblUntersuchungsstelle ORDER BY UsName";
    // The 17 is the KtNr that the "parentheses" row also asks for, so that criterion narrows by
    // name alone.
    const QString gew = gewNameSql(17);
    QTest::newRow("number") << workers << "BearbeiterNr = 2" << "O'Brien" << "BearbeiterName";
    QTest::newRow("number without blanks") << workers << "BearbeiterNr=2" << "O'Brien" << "BearbeiterName";
    QTest::newRow("number, none") << workers << "BearbeiterNr = 77" << "" << "BearbeiterName";
    // The doubled apostrophe stands for one, so the value searched for is O'Brien.
    QTest::newRow("text with apostrophe") << workers << "BearbeiterName = 'O''Brien'" << "Seán" << "BearbeiterVorname";
    // The accented letter must fold as well: SQLite's own NOCASE collation folds only ASCII and
    // would miss this row.
    QTest::newRow("text ignores case and umlauts") << workers << "BearbeiterVorname = 'SEÁN'" << "O'Brien" << "BearbeiterName";
    QTest::newRow("text is accent-sensitive") << workers << "BearbeiterVorname = 'Sean'" << "" << "BearbeiterName";
    QTest::newRow("text, none") << workers << "BearbeiterName = 'OBrien'" << "" << "BearbeiterName";
    QTest::newRow("digits as text") << sites << "UsNr = '2'" << "Bischofszell" << "UsName";
    QTest::newRow("date m/dd/yy") << surveys << "Datum = #3/15/04#" << "1" << "ErhebungID";
    QTest::newRow("date mm/dd/yyyy") << surveys << "Datum = #07/01/2021#" << "2" << "ErhebungID";
    // A two-digit year of 30 means 1930, not 2030. The pivot is covered row by row in
    // translateSqlDates_data.
    QTest::newRow("date 1930") << surveys << "Datum = #1/01/30#" << "3" << "ErhebungID";
    QTest::newRow("date, none") << surveys << "Datum = #3/16/04#" << "" << "ErhebungID";
    QTest::newRow("and") << surveys << "UsID = 1 AND Datum = #7/01/21#" << "2" << "ErhebungID";
    QTest::newRow("and, none") << surveys << "UsID = 2 AND Datum = #7/01/21#" << "" << "ErhebungID";
    QTest::newRow("qualified name") << gew << "tblGewKt.GewNrKt = 'A-12'" << "Sitter" << "GewName";
    QTest::newRow("cantonal number case") << gew << "GewNrKt = 'sg-10'" << "Thur" << "GewName";
    QTest::newRow("national number") << gew << "GewNrVELMAR = 1200" << "Thur" << "GewName";
    QTest::newRow("parentheses") << gew << "((GewName = 'thur') And (KtNr = 17))" << "Thur" << "GewName";
}

void TestDataDialect::finds()
{
    QFETCH(QString, source);
    QFETCH(QString, criteria);
    QFETCH(QString, expected);
    QFETCH(QString, column);
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, source);
    // Starting on the last record means a match in an earlier row is found only if FindFirst
    // searches from the top, whatever record is current.
    ds.MoveLast();
    const QVariant before = ds.Value(0);
    ds.FindFirst(criteria);
    // An empty expectation stands for "no match", so a row cannot use it to expect a found record
    // with an empty value.
    if (expected.isEmpty()) {
        QVERIFY(ds.NoMatch());
        // A failed search must leave the record current that was current before it.
        QCOMPARE(ds.Value(0), before);
    } else {
        QVERIFY(!ds.NoMatch());
        QCOMPARE(ds.Value(column).toString(), expected);
    }
}

void TestDataDialect::findNoMatchKeepsRecord()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblErhebung ORDER BY ErhebungID");
    ds.FindFirst(QString("ErhebungID = %1").arg(d.e2));
    // Positions count from zero, so the second survey by key is at 1.
    QCOMPARE(ds.AbsolutePosition(), 1);
    ds.FindFirst(Criteria{{"Datum", QDate(1999, 1, 1)}});
    QVERIFY(ds.NoMatch());
    QCOMPARE(ds.AbsolutePosition(), 1);
    QCOMPARE(ds.Value(0).toInt(), d.e2);
    // Value criteria for user texts: no quoting needed, nothing reaches SQL.
    DataSource w;
    openSource(w, d.path, "tblBearbeiter");
    w.FindFirst(Criteria{{"BearbeiterName", "o'brien"}});
    QVERIFY(!w.NoMatch());
    QCOMPARE(w.Value("BearbeiterNr").toInt(), d.obrien);
    // The whole string has to be compared as one value. Spliced into a condition, its OR part
    // would be true for every worker and the find would succeed.
    w.FindFirst(Criteria{{"BearbeiterName", "x' OR '1'='1"}});
    QVERIFY(w.NoMatch());
    QCOMPARE(w.Value("BearbeiterNr").toInt(), d.obrien);
}

void TestDataDialect::findNextWalksMatches()
{
    Db d;
    d.sample();
    d.addGewaesser("Thur", 0, 17, "SG-11");
    // Differs from the other two only in case and has no cantonal number, so the walk has to fold
    // case and also pass a record with a null column.
    d.addGewaesser("THUR", 0, 17, QVariant());
    DataSource ds;
    // The added key extends the query's sort list. The three names compare equal, so without it
    // their order would be undefined and the expected list could not be fixed.
    openSource(ds, d.path, gewNameSql(17) + ", tblGewKt.GewKtID");
    QStringList found;
    ds.FindFirst("GewName = 'Thur'");
    while (!ds.NoMatch()) {
        found << ds.Value(4).toString();
        // FindNext has to start after the current record; if it tested that record again, this
        // loop would never end.
        ds.FindNext("GewName = 'Thur'");
    }
    // The null number of the third match turns into an empty string here; the next check tells the
    // null apart from real empty text.
    QCOMPARE(found, QStringList({"SG-10", "SG-11", ""}));
    QCOMPARE(ds.Value(4), QVariant());  // the last match stays current
}

void TestDataDialect::badCriteriaIsAnError()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblBearbeiter");
    // In order: an unknown column, an unclosed text, a missing operator, an OR, a date with month
    // 13 and day 45, and no criteria at all. All must raise the same error number instead of
    // counting as "no match".
    for (const char* bad : {"NoSuchColumn = 1", "BearbeiterName = 'open", "BearbeiterName 'x'", "BearbeiterNr = 1 OR 1 = 1",
                            "Datum = #13/45/04#", ""}) {
        try {
            ds.FindFirst(QString::fromUtf8(bad));
            QFAIL(bad);
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::BadCriteria));
        }
    }
    // None of the failed finds may have moved off the first record.
    QCOMPARE(ds.AbsolutePosition(), 0);
}

void TestDataDialect::textCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Negative when a sorts before b, zero when they are equal, positive when a sorts after b.
    QTest::addColumn<int>("sign");
    QTest::newRow("umlaut case") << "ÄGERI" << "Ägeri" << 0;
    QTest::newRow("ascii case") << "a-12" << "A-12" << 0;
    QTest::newRow("accent matters") << "Ageri" << "Ägeri" << -1;
    QTest::newRow("ä sorts with a") << "Ägeri" << "Bach" << -1;
    // The umlaut weighs as a plain a at first, so the second letters decide: a comes before g.
    QTest::newRow("ä after Aach") << "Aach" << "Ägeri" << -1;
    QTest::newRow("ö with o") << "Öhningen" << "Pfäffikon" << -1;
    QTest::newRow("ü with u") << "Überlingen" << "Vals" << -1;
    QTest::newRow("ü after ua") << "Uanz" << "Üb" << -1;
    // Both spellings weigh the same letter by letter, yet they are not equal: the ss form goes
    // first as the tie-break.
    QTest::newRow("ß as ss") << "Strasse" << "Straße" << -1;
    QTest::newRow("ß before st") << "Straße" << "Strat" << -1;
    // z and z tie, u and ü tie, then g comes before r. Neither the lower case nor the umlaut may
    // decide earlier.
    QTest::newRow("lower before next letter") << "zug" << "Zürich" << -1;
    QTest::newRow("case ignored in order") << "bach" << "Aach" << 1;
    QTest::newRow("prefix") << "Thur" << "Thurgau" << -1;
    QTest::newRow("empty") << "" << "a" << -1;
    QTest::newRow("french accents") << "Genève" << "GENÈVE" << 0;
    // In ASCII '[' is 0x5B and '_' is 0x5F, so the underscore sorts later. The next row expects
    // the same order when the text also holds an umlaut.
    QTest::newRow("punctuation, ascii") << "a_1" << "A[1" << 1;
    QTest::newRow("punctuation, umlaut") << "ä_1" << "A[1" << 1;
    // A plain A followed by the combining diaeresis U+0308 must equal the single precomposed
    // character.
    QTest::newRow("decomposed umlaut") << QString::fromUtf8("A\u0308geri") << "ägeri" << 0;
}

void TestDataDialect::textCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int c = TextCompare::compare(a, b);
    // Only the sign of the result is fixed, not its size, so it is reduced to -1, 0 or 1 before
    // comparing.
    QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), sign);
    // Swapping the arguments must flip the sign; a sort or an index built on a comparison without
    // this property gives wrong orders.
    const int r = TextCompare::compare(b, a);
    QCOMPARE(r < 0 ? -1 : (r > 0 ? 1 : 0), -sign);
    QCOMPARE(TextCompare::equal(a, b), sign == 0);
}

void TestDataDialect::collationInSql()
{
    Db d;
    for (const char* n : {"Bach", "Ägeri", "aach", "Zürichsee", "ÖHNINGEN", "Ober", "Aach"})
        d.addGewaesser(QString::fromUtf8(n), 0, 17, QVariant());
    // The two spellings of Aach tie and are expected in the order of their insertion.
    QCOMPARE(column0(d.path, "SELECT GewName FROM tblGewaesser ORDER BY GewName"),
             QStringList({"aach", "Aach", "Ägeri", "Bach", "Ober", "ÖHNINGEN", "Zürichsee"}));
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'ägeri'").toInt(), 1);
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = ?1", {"AACH"}).toInt(), 2);
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'Ageri'").toInt(), 0);
    // Seven names went in, but aach and Aach count as one value, which leaves six.
    QCOMPARE(d.scalar("SELECT count(DISTINCT GewName) FROM tblGewaesser").toInt(), 6);
    d.exec("UPDATE tblGewKt SET GewNrKt = 'a-12' WHERE GewKtID = 1");
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewKt WHERE GewNrKt = 'A-12' AND KtNr = 17").toInt(), 1);
}

void TestDataDialect::translateSqlDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("m/dd/yy") << "Datum = #3/15/04#" << "Datum = '2004-03-15'";
    QTest::newRow("m/d/yy") << "Datum = #3/5/04#" << "Datum = '2004-03-05'";
    // Once rewritten as year-month-day text, dates sort as strings in calendar order, so >= and <=
    // work in SQLite, which has no date type.
    QTest::newRow("mm/dd/yy") << "Datum >= #07/05/04#" << "Datum >= '2004-07-05'";
    QTest::newRow("four-digit year") << "Datum = #12/31/1999#" << "Datum = '1999-12-31'";
    // Years 30 to 99 belong to the 1900s and 00 to 29 to the 2000s; this row and the next stand on
    // either side of the boundary.
    QTest::newRow("30 is 1930") << "Datum = #1/05/30#" << "Datum = '1930-01-05'";
    QTest::newRow("29 is 2029") << "Datum = #12/31/29#" << "Datum = '2029-12-31'";
    // 29 February also proves the century: 2000 was a leap year, 1900 was not.
    QTest::newRow("00 is 2000") << "Datum = #2/29/00#" << "Datum = '2000-02-29'";
    QTest::newRow("99 is 1999") << "Datum = #6/01/99#" << "Datum = '1999-06-01'";
    QTest::newRow("two literals")
        << "(tblErhebung.Datum) >= #07/05/04# AND (tblErhebung.Datum) <= #12/31/20#"
        << "(tblErhebung.Datum) >= '2004-07-05' AND (tblErhebung.Datum) <= '2020-12-31'";
    QTest::newRow("not a date stays") << "x = #abc#" << "x = #abc#";
}

void TestDataDialect::translateSqlDates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(translateSql(sql), expected);
}

void TestDataDialect::translateSqlLeavesTextAlone()
{
    // Date-like text inside single or double quotes, numbered parameters and a plain join must
    // come through unchanged.
    const QStringList unchanged = {
        "SELECT * FROM tblGewaesser WHERE GewName = '#3/15/04#'",
        "SELECT * FROM t WHERE a = 'O''Brien #1/01/04#' AND b = ?1",
        "SELECT \"#1/01/04#\" FROM t",
        "SELECT * FROM t WHERE a = ?1 AND b = ?2",
        QString::fromUtf8(kJoin),
    };
    for (const QString& s : unchanged)
        QCOMPARE(translateSql(s), s);
    // The doubled apostrophe does not end the text, so the first # is still inside it. Taken for a
    // delimiter, it would pair with the # that opens the date and the real literal would be lost.
    QCOMPARE(translateSql("a = 'x''#' AND d = #1/01/04#"), QString("a = 'x''#' AND d = '2004-01-01'"));
    QCOMPARE(parseDateLiteral("#3/15/04#"), QDate(2004, 3, 15));
    QCOMPARE(parseDateLiteral("1/01/30"), QDate(1930, 1, 1));
    // Month 15 is rejected; the parser does not fall back to reading the day first.
    QVERIFY(!parseDateLiteral("#15/3/04#").isValid());
    QVERIFY(!parseDateLiteral("#3/15/4#").isValid());
    QVERIFY(!parseDateLiteral("3-15-04").isValid());
}

void TestDataDialect::dateLiteralFormat()
{
    QCOMPARE(dateLiteral(QDate(2004, 3, 15)), QString("#3/15/04#"));
    // The month has no leading zero, while the day and the year are padded to two digits.
    QCOMPARE(dateLiteral(QDate(2004, 7, 5)), QString("#7/05/04#"));
    QCOMPARE(dateLiteral(QDate(2029, 12, 31)), QString("#12/31/29#"));
    QCOMPARE(dateLiteral(QDate(1930, 1, 1)), QString("#1/01/30#"));
    // Writing and reading back must give the same date at both ends of the 1930 to 2029 window and
    // on either side of the turn of the century.
    for (const QDate& dt : {QDate(1930, 1, 1), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(2029, 12, 31)})
        QCOMPARE(parseDateLiteral(dateLiteral(dt)), dt);
    // The query window's date range writes the month with two digits too.
    const auto twoDigits = DateLiteralForm::TwoDigitMonth;
    QCOMPARE(dateLiteral(QDate(2004, 7, 5), twoDigits), QString("#07/05/04#"));
    QCOMPARE(dateLiteral(QDate(2029, 12, 31), twoDigits), QString("#12/31/29#"));
    QCOMPARE(dateLiteral(QDate(1930, 1, 1), twoDigits), QString("#01/01/30#"));
    for (const QDate& dt : {QDate(1930, 1, 1), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(2029, 12, 31)})
        QCOMPARE(parseDateLiteral(dateLiteral(dt, twoDigits)), dt);
    // Outside the window two digits are ambiguous: 1929 would be written as 29 and read back as
    // 2029. Such dates, and the null date, throw instead.
    for (const QDate& dt : {QDate(1929, 12, 31), QDate(2030, 1, 1), QDate()})
        QVERIFY_THROWS_EXCEPTION(DbError, dateLiteral(dt, twoDigits));
}

void TestDataDialect::shortDateTextAsQtWritesIt_data()
{
    QTest::addColumn<QString>("locale");
    // Day first with dots, month first with slashes, year first, a two-digit
    // year widened, a format with letters, day and month names.
    for (const char* name : {"de_CH", "fr_CH", "it_CH", "en_US", "en_GB", "ja_JP", "hu_HU", "ar_EG", "fa_IR", "ko_KR"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDataDialect::shortDateTextAsQtWritesIt()
{
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // A failing QCOMPARE returns from the function at once, so the guard is what restores the
    // default locale for the tests that follow.
    const auto zurueck = qScopeGuard([&] { QLocale::setDefault(before); });
    // Besides ordinary dates this covers years with two and five digits, a year before Christ and
    // the null date. The expected text is whatever Qt writes for the same format.
    for (const QDate& d : {QDate(2004, 3, 5), QDate(1925, 6, 1), QDate(2029, 12, 31), QDate(1930, 1, 1), QDate(25, 1, 2),
                           QDate(10000, 1, 1), QDate(-44, 3, 15), QDate()})
        QCOMPARE(Dates::shortDateText(d), d.toString(Dates::shortDateFormat()));
    // The format of another locale is taken at once.
    QLocale::setDefault(QLocale("en_US"));
    QCOMPARE(Dates::shortDateText(QDate(2004, 3, 5)), QString("3/5/2004"));
    QLocale::setDefault(QLocale("de_CH"));
    QCOMPARE(Dates::shortDateText(QDate(2004, 3, 5)), QString("05.03.2004"));
}

void TestDataDialect::parametersAreBound()
{
    Db d;
    d.sample();
    const QString evil = "x'); DELETE FROM tblBearbeiter; --";
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter WHERE BearbeiterName = ?1 OR BearbeiterName = ?2", {evil, "O'Brien"});
    // Only O'Brien matches; the first value is compared as plain text and finds nobody.
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(d.count("tblBearbeiter"), 2);
    // A bound parameter and a date literal must work in the same statement, so the translation may
    // not disturb the numbering.
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE UsID = ?1 AND Datum = #3/15/04#", {d.wil});
    QCOMPARE(ds.RecordCount(), 1);
    // A bound QDate has to match the stored form of the date just as a translated literal does.
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE Datum = ?1", {QDate(2021, 7, 1)});
    QCOMPARE(ds.Value(0).toInt(), d.e2);
    // A record source that is neither a table name nor valid SQL fails with a number.
    ds.SetRecordSource("tblGibtEsNicht");
    try {
        // The bad source shows up here, when the query is run, and carries SQLite's own result
        // code.
        ds.Refresh();
        QFAIL("refreshed a missing table");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), SQLITE_ERROR);
    }
    QVERIFY(!ds.IsOpen());  // no stale rows of the earlier result
    QVERIFY(ds.Eof());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    // SQLite prepares one statement at a time and hands back the remaining text, so a second
    // statement has to be detected and refused explicitly.
    for (const char* two : {"tblBearbeiter; DROP TABLE tblErhebung", "SELECT * FROM tblBearbeiter; DELETE FROM tblErhebung"}) {
        ds.SetRecordSource(QString::fromUtf8(two));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    }
    // A lone trailing semicolon is not a second statement and stays allowed.
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter;");
    QCOMPARE(ds.RecordCount(), 2);
    // All three surveys are still there, so neither the DROP nor the DELETE above was run.
    QCOMPARE(d.count("tblErhebung"), 3);
}

// Provides a main without a GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDataDialect)
#include "test_data_dialect.moc"
