// What both exports share: awkward texts reach both documents as well-formed
// XML, and at every failure (no temporary folder, a full disk, a progress
// report that fails, a failure inside the loop) both behave alike.
#include "office/WordDokument.h"
#include "office/Xlsx.h"
#include "office/Zip.h"
#include "reports/ExportExcel.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/XlsxReader.h"
#include "tests/test_reports_word_helpers.h"
#include <QXmlStreamReader>

namespace {

// The parts of a zip package that a strict XML parser refuses, each with its
// complaint; "not a zip" when the file is none.
QStringList nichtWohlgeformt(const QString& pfad)
{
    try {
        const Zip::Leser zip = Zip::Leser::AusDatei(pfad, Zip::Pruefung::Verzeichnis);
        QStringList schlecht;
        for (int i = 0; i < zip.Anzahl(); ++i) {
            const QString name = QString::fromStdString(zip.Name(i));
            if (!name.endsWith(".xml") && !name.endsWith(".rels"))
                continue;
            QXmlStreamReader xml(QByteArray::fromStdString(zip.Lesen(i)));
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError())
                schlecht << name + ": " + xml.errorString();
        }
        return schlecht;
    } catch (const Zip::Fehler&) {  // no zip, or an entry unreadable
        return {QStringLiteral("not a zip")};
    }
}

// The export a test row names, run on the canton's surveys; the path of the
// document it left, empty when it left none.
QString exportieren(WordFixture& fx, const QString& art)
{
    if (art == "word") {
        const int vorher = gWordApp ? int(gWordApp->Documents().size()) : 0;
        fx.exportieren();
        return gWordApp && gWordApp->Documents().size() > vorher ? gWordApp->Documents().last() : QString();
    }
    DataSource ds, nachschlagen;
    ErhebungJoin::Oeffnen(ds, fx.dbPath(), {ErhebungJoin::AbfrageSql("*", 17, "", "", ""), {}});
    nachschlagen.SetDatabaseName(fx.dbPath());
    const int vorher = gExcelApp ? int(gExcelApp->Documents().size()) : 0;
    ExportExcel(ds, nachschlagen, fx.sprache, fx.fortschritt);
    return gExcelApp && gExcelApp->Documents().size() > vorher ? gExcelApp->Documents().last() : QString();
}

// The lead of the message of an export that cannot write its document.
QString schreibMeldung(const QString& art, const QString& sprache)
{
    if (art == "word")
        return sprache == "de" ? QString::fromUtf8("Das Word-Dokument kann nicht geschrieben werden:")
                               : QString::fromUtf8("Le document Word ne peut pas être écrit :");
    return sprache == "de" ? QString::fromUtf8("Die Tabelle kann nicht geschrieben werden:")
                           : QString::fromUtf8("Le tableau ne peut pas être écrit :");
}

QString keinDokument(const QString& sprache)
{
    return sprache == "de" ? QString::fromUtf8("Es wurde kein Dokument erstellt.")
                           : QString::fromUtf8("Aucun document n'a été créé.");
}

// Throws when the data source moves to its `nach`-th record: a failure inside
// an export's loop.
class Stolperstein : public BoundControl {
public:
    explicit Stolperstein(int nach) : m_nach(nach) {}
    QString boundField() const override { return "ErhebungID"; }
    void showBoundValue(const QVariant&) override
    {
        if (++m_gezeigt == m_nach)
            throw std::runtime_error("a failure inside the loop");
    }
    QVariant boundValue() const override { return {}; }
    bool boundDirty() const override { return false; }
    void clearBoundDirty() override {}

private:
    int m_nach, m_gezeigt = 0;
};

// A row for each export.
void beideExporte()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("excel") << "excel";
    QTest::newRow("word") << "word";
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { processEvents(); }

    // Texts as another program may have stored them in a site's name, through
    // both exports: every part of both documents is well-formed, and each
    // shows the text without what XML cannot hold.
    void awkwardTexts_data()
    {
        QTest::addColumn<QString>("sql");      // the value as SQL stores it
        QTest::addColumn<QString>("tabelle");  // what the workbook shows; "=" what the database gives
        QTest::addColumn<QString>("word");     // what the document shows; empty: the same
        const QString x32766 = "substr(replace(hex(zeroblob(16383)), '0', 'x'), 1, 32766)";
        QTest::newRow("U+FFFE") << "'C<' || char(65534) || '>C'" << "C<>C" << "";
        QTest::newRow("U+FFFF") << "'C<' || char(65535) || '>C'" << "C<>C" << "";
        QTest::newRow("NUL keeps what follows") << "'a' || char(0) || 'b' || char(0)" << "ab" << "";
        QTest::newRow("control characters")
            << "'a' || char(1) || 'b' || char(8) || 'c' || char(12) || char(27) || 'd' || char(31) || char(127)"
            << "abcd\x7f" << "";
        QTest::newRow("vertical tab") << "'x' || char(11) || 'y'" << "xy" << "x\ny";
        QTest::newRow("tab, line feed, carriage return") << "'a' || char(9) || 'b' || char(10) || 'c' || char(13) || 'd'"
                                                       << "a\tb\nc\rd" << "a\tb\nc\nd";
        QTest::newRow("a surrogate alone, as stored") << "'a' || char(55296) || 'b'" << "=" << "";
        QTest::newRow("markup and CDATA end") << "'x]]>y <&> \"q\" ''s'' &amp; <![CDATA[z]]>'"
                                             << "x]]>y <&> \"q\" 's' &amp; <![CDATA[z]]>" << "";
        QTest::newRow("escape look-alikes") << "'_x0041_ _x005F_ _x00_'" << "_x0041_ _x005F_ _x00_" << "";
        QTest::newRow("the last allowed and beyond U+FFFF")
            << "'Fisch ' || char(128031) || char(55295) || char(57344) || char(65533)"
            << QString::fromUtf8("Fisch \U0001F41F\uD7FF\uE000\uFFFD") << "";
        QTest::newRow("32,767 characters") << "'Z' || " + x32766 << "Z" + QString(32766, 'x') << "";
        QTest::newRow("32,767 once U+FFFE is gone") << "'Z' || " + x32766 + " || char(65534)"
                                                   << "Z" + QString(32766, 'x') << "";
    }
    void awkwardTexts()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabelle);
        QFETCH(QString, word);
        WordFixture fx;
        fx.erhebung("1");
        fx.exec("UPDATE tblUntersuchungsstelle SET UsName = " + sql);
        if (tabelle == "=")
            tabelle = fx.scalar("SELECT UsName FROM tblUntersuchungsstelle").toString();
        if (word.isEmpty())
            word = tabelle;

        const QString mappe = exportieren(fx, "excel");
        QVERIFY(!mappe.isEmpty());
        QCOMPARE(nichtWohlgeformt(mappe), QStringList());
        const XlsxReader x(mappe);
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QCOMPARE(x.value("G3").toString(), tabelle);
        QCOMPARE(x.lastRow(), 3);

        const QString dokument = exportieren(fx, "word");
        QVERIFY(!dokument.isEmpty());
        QCOMPARE(nichtWohlgeformt(dokument), QStringList());
        const DocxReader d(dokument);
        QVERIFY2(d.gueltig(), qPrintable(d.fehler()));
        const DocxFeld* feld = d.abschnitte().value(0).feld("txtUsName");
        QVERIFY(feld);
        QCOMPARE(feld->text, word);
        QVERIFY(fx.boxes.isEmpty());
    }

    // Texts that no database hands over, straight into both layers: a
    // surrogate without its partner goes, a pair stays.
    void unpairedSurrogates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("gezeigt");
        const QChar hoch(0xD83D), tief(0xDC1F);
        QTest::newRow("high alone") << QString("a") + hoch + "b" << "ab";
        QTest::newRow("low alone") << QString("a") + tief + "b" << "ab";
        QTest::newRow("low before high") << QString("a") + tief + hoch + "b" << "ab";
        QTest::newRow("high at the end") << QString("ab") + hoch << "ab";
        QTest::newRow("a pair") << QString("a") + hoch + tief + "b" << QString("a") + hoch + tief + "b";
        QTest::newRow("a pair after a lone high") << QString("a") + hoch + hoch + tief << QString("a") + hoch + tief;
    }
    void unpairedSurrogates()
    {
        QFETCH(QString, text);
        QFETCH(QString, gezeigt);
        WordFixture fx;

        xlsx::Workbook mappe;
        QVERIFY(mappe.AddWorksheet("S").SetValue("A1", text));
        const QString pfad = fx.ausgabe.filePath("s.xlsx");
        QString fehler;
        QVERIFY2(mappe.SaveAs(pfad, &fehler), qPrintable(fehler));
        QCOMPARE(nichtWohlgeformt(pfad), QStringList());
        QCOMPARE(XlsxReader(pfad).value("A1").toString(), gezeigt);

        Word::Dokument dokument(Word::Vorlage::Laden(fx.vorlage("d")));
        QVERIFY(dokument.Formularfelder("txtUsName").SetzeErgebnis(text));
        dokument.KopfzeileSchreiben(text);
        const QString docx = fx.ausgabe.filePath("s.docx");
        dokument.Speichern(docx);
        QCOMPARE(nichtWohlgeformt(docx), QStringList());
        const DocxAbschnitt a = DocxReader(docx).abschnitte().value(0);
        QCOMPARE(a.feld("txtUsName")->text, gezeigt);
        QVERIFY(a.kopfzeile.startsWith(gezeigt));
    }

    // A temporary folder in which no folder can be made: both exports say so in
    // the program's language, name the folder, and leave nothing behind.
    void noFolderCanBeMade_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("sprache");
        QTest::newRow("excel de") << "excel" << "de";
        QTest::newRow("excel fr") << "excel" << "fr";
        QTest::newRow("word de") << "word" << "de";
        QTest::newRow("word fr") << "word" << "fr";
    }
    void noFolderCanBeMade()
    {
        QFETCH(QString, art);
        QFETCH(QString, sprache);
        WordFixture fx;
        fx.erhebung("1");
        gSprache = sprache;
        fx.sprache = sprache == "de" ? "fr" : "de";  // the output language is not the message's
        // nobody, not even the superuser, makes a folder there
        qputenv("TMPDIR", "/proc");
        QVERIFY(exportieren(fx, art).isEmpty());
        QCOMPARE(fx.boxes.size(), 1);
        const QString text = fx.boxes[0].text;
        QVERIFY(fx.boxes[0].critical());
        QVERIFY2(text.startsWith(schreibMeldung(art, sprache) + "\n/proc\n("), qPrintable(text));
        QVERIFY2(text.endsWith(")\n\n" + keinDokument(sprache)), qPrintable(text));
        QVERIFY(QDir("/proc").entryList({"orvela-*"}, QDir::Dirs).isEmpty());
    }

    // TMPDIR naming no folder: both exports write under /tmp, never into the
    // root folder.
    void tmpdirNamingNoFolder_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("tmpdir");
        for (const char* art : {"excel", "word"}) {
            QTest::addRow("%s, nothing", art) << art << "/nonexistent/orvela-test";
            QTest::addRow("%s, a file", art) << art << "<file>";
        }
    }
    void tmpdirNamingNoFolder()
    {
        QFETCH(QString, art);
        QFETCH(QString, tmpdir);
        WordFixture fx;
        fx.erhebung("1");
        if (tmpdir == "<file>") {
            tmpdir = fx.ausgabe.filePath("a file");
            QFile f(tmpdir);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        const QStringList wurzel = QDir("/").entryList({"orvela-*"}, QDir::Dirs);
        const QString dokument = exportieren(fx, art);
        const QString ordner = QFileInfo(dokument).path();
        const auto aufraeumen = qScopeGuard([&] {
            if (ordner.startsWith("/tmp/orvela-"))
                QDir(ordner).removeRecursively();
        });
        QVERIFY(fx.boxes.isEmpty());
        QVERIFY2(ordner.startsWith("/tmp/orvela-"), qPrintable(dokument));
        QVERIFY(QFileInfo(dokument).isFile());
        QCOMPARE(QDir("/").entryList({"orvela-*"}, QDir::Dirs), wurzel);
    }

    // A disk that refuses the document's bytes: the program's words, the file,
    // the cause, and that no document was made; nothing left behind.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<int>("erhebungen");  // one: a document smaller than a write buffer
        QTest::newRow("excel, one survey") << "excel" << "de" << 1;
        QTest::newRow("excel, 40 surveys") << "excel" << "fr" << 40;
        QTest::newRow("word, one survey") << "word" << "de" << 1;
        QTest::newRow("word, 40 surveys") << "word" << "fr" << 40;
    }
    void fullDisk()
    {
        QFETCH(QString, art);
        QFETCH(QString, sprache);
        QFETCH(int, erhebungen);
        WordFixture fx;
        for (int i = 1; i <= erhebungen; ++i)
            fx.erhebung(QString::number(i));
        gSprache = sprache;
        QString dokument;
        {
            const FileSizeLimit grenze(4096);
            dokument = exportieren(fx, art);
        }
        QVERIFY(dokument.isEmpty());
        QCOMPARE(fx.boxes.size(), 1);
        const QString text = fx.boxes[0].text;
        QVERIFY(fx.boxes[0].critical());
        const QString ort = "\n" + fx.ausgabe.path() + "/orvela-";
        QVERIFY2(text.startsWith(schreibMeldung(art, sprache) + ort), qPrintable(text));
        QVERIFY2(text.contains("\n(" + qt_error_string(EFBIG) + ")\n\n"), qPrintable(text));
        QVERIFY2(text.endsWith(keinDokument(sprache)), qPrintable(text));
        QVERIFY(!text.contains("ZIP") && !text.contains("Zip"));
        QCOMPARE(QDir(fx.ausgabe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // A progress report that fails stops neither export: each reports every
    // record, writes its whole document, and nothing else.
    void progressThatFails_data() { beideExporte(); }
    void progressThatFails()
    {
        QFETCH(QString, art);
        WordFixture fx;
        fx.erhebung("1");
        fx.erhebung("2");
        int berichte = 0;
        fx.fortschritt = [&](qint32, qint32) {
            ++berichte;
            throw std::runtime_error("the report failed");
        };
        QString dokument;
        runHandler([&] { dokument = exportieren(fx, art); });  // as the query window's Ok runs it
        QVERIFY(!dokument.isEmpty());
        QCOMPARE(berichte, 2);
        QVERIFY(fx.boxes.isEmpty());
        QCOMPARE(nichtWohlgeformt(dokument), QStringList());
        if (art == "excel")
            QCOMPARE(XlsxReader(dokument).lastRow(), 4);
        else
            QCOMPARE(DocxReader(dokument).abschnitte().size(), 2);
        QCOMPARE(fx.ausgaben(), QStringList{dokument});
    }

    // A failure inside the loop ends the export at the handler's edge and
    // leaves no folder or file behind, also when it comes while the document
    // is being written.
    void failureInsideTheLoop_data() { beideExporte(); }
    void failureInsideTheLoop()
    {
        QFETCH(QString, art);
        WordFixture fx;
        for (int i = 1; i <= 3; ++i)
            fx.erhebung(QString::number(i));
        DataSource ds, nachschlagen;
        ErhebungJoin::Oeffnen(ds, fx.dbPath(), {ErhebungJoin::AbfrageSql("*", 17, "", "", ""), {}});
        nachschlagen.SetDatabaseName(fx.dbPath());
        Stolperstein stein(3);  // shown at the first and second record, thrown at the third
        ds.Bind(&stein);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 art == "excel" ? ExportExcel(ds, nachschlagen, "de") : ExportWord(ds, "de"));
        ds.Unbind(&stein);
        QCOMPARE(QDir(fx.ausgabe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

QTEST_MAIN(TestExports)
#include "test_exports.moc"
