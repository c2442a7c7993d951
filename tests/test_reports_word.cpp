// The Word export: protocol sheets read back from the .docx it writes.
#include "OrvelaConfig.h"
#include "office/WordDokument.h"
#include "reports/frmOutput.h"
#include "tests/test_reports_word_helpers.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// Most cases store surveys through a WordFixture, run the export and read the written file back
// with DocxReader, so they check the document itself and not the calls that made it. The fixture
// also records message boxes, program starts, progress reports and output files, which lets a case
// prove that something did not happen.
class TestReportsWord : public QObject {
    Q_OBJECT
private slots:
    // Runs after each function and each data row, so that queued events do not spill over into the
    // next fixture.
    void cleanup() { processEvents(); }
    void everyFieldOfARichSurvey();
    void fillingRules_data();
    void fillingRules();
    void templateStateOfBoxesAndTexts();
    void threeRecordsThreeSheets();
    void furtherSheetsAsTheFileIsWritten();
    void languages();
    void awkwardTexts();
    void templateThatCannotServe_data();
    void templateThatCannotServe();
    void outputFolderNotWritable();
    void noRecord();
    void showingTheDocument();
};

namespace {

// Built from the same constants as the program's version, so the expected page header follows a
// version change without an edit here.
QString version()
{
    return QStringLiteral("%1.%2.%3").arg(OrvelaConfig::Major).arg(OrvelaConfig::Minor).arg(OrvelaConfig::Revision);
}

// The survey columns of a richly filled survey: every code, flag and text set,
// flags in no regular pattern so that a box filled from its neighbour's column shows.
QVariantMap reicheErhebung()
{
    // Each entry is column=value. Neighbouring flags are kept together by group, in the order of
    // the boxes, to make a shifted assignment easy to trace.
    const QStringList flaggen = {
        "HetBewsL=1", "HetBewAb=0", "HetBewGu=1", "HetBewDr=0", "HetBewAn=1",
        "EisensulfidsL=0", "EisensulfidAb=1", "EisensulfidGu=0", "EisensulfidDr=1", "EisensulfidAn=0",
        "SchlammsL=1", "SchlammAb=1", "SchlammGu=0", "SchlammDr=0", "SchlammAn=0",
        "SchaumsL=0", "SchaumAb=0", "SchaumGu=1", "SchaumDr=1", "SchaumMo=1", "SchaumSe=0", "SchaumRa=1", "SchaumAn=1",
        "TruebungAb=1", "TruebungBa=0", "TruebungKw=1", "TruebungUf=0", "TruebungMo=1", "TruebungSe=0",
        "TruebungGl=1", "TruebungBb=1", "TruebungAn=0",
        "VerfaerbungAb=0", "VerfaerbungBa=1", "VerfaerbungSe=1", "VerfaerbungMo=0", "VerfaerbungAn=1",
        "GeruchAb=1", "GeruchWm=1", "GeruchGu=0", "GeruchFa=1", "GeruchAn=0",
        "FeststoffeVe=1", "FeststoffeKe=0", "FeststoffeHy=1", "FeststoffeWc=0", "FeststoffeAn=1"};
    QVariantMap m;
    // The part before the equals sign becomes the key, the part behind it an integer: "HetBewGu=1"
    // gives HetBewGu with the value 1.
    for (const QString& f : flaggen)
        m.insert(f.section('=', 0, 0), f.section('=', 1).toInt());
    // SchlammOrigin and GeruchOrigin are 0 on purpose: their level boxes get ticked while no
    // origin box does. FeststoffeOrigin is 3, the value that ticks two boxes.
    const QList<std::pair<const char*, int>> codes = {
        {"WitterungID", 2}, {"Stroemung", 1}, {"PbAlgen", 1}, {"PbMoose", 2}, {"PbMakrophyten", 3},
        {"HetBewRange", 2}, {"HetBewOrigin", 1}, {"EisensulfidRange", 3}, {"EisensulfidOrigin", 2},
        {"SchlammRange", 1}, {"SchlammOrigin", 0}, {"SchaumRange", 2}, {"SchaumOrigin", 3},
        {"TruebungRange", 3}, {"TruebungOrigin", 1}, {"VerfaerbungRange", 2}, {"VerfaerbungOrigin", 2},
        {"VerfaerbungArt", 1}, {"GeruchRange", 1}, {"GeruchOrigin", 0}, {"KolmationRange", 2},
        {"KolmationOrigin", 3}, {"FeststoffeRange", 3}, {"FeststoffeOrigin", 3}};
    for (const auto& [name, wert] : codes)
        m.insert(name, wert);
    const QList<std::pair<const char*, const char*>> texte = {
        {"Bem", "Hochwasser nach Gewitter"}, {"PbBem", "Fadenalgen"}, {"HetBewBem", "Pilzrasen"},
        {"EisensulfidBem", "schwarze Steine"}, {"SchlammBem", "Faulschlamm"}, {"SchaumBem", "Schaumkronen"},
        {"TruebungBem", "milchig"}, {"VerfaerbungFarbe", "braun"}, {"VerfaerbungBem", "Rost"},
        {"GeruchBem", "modrig"}, {"FeststoffeBem", "Velo"}};
    for (const auto& [name, wert] : texte)
        m.insert(name, QString::fromUtf8(wert));
    return m;
}

// The boxes that reicheErhebung() must tick, and no others. Some box names differ from their
// column: TruebungKw ticks chkTrBemWa, TruebungBb ticks chkTrBemBe and GeruchWm ticks
// chkGeruchBemWa. Changing a flag or code above means changing this list too.
const QStringList AngekreuztReich = {
    "chkWitterung2", "chkPbAl1", "chkPbMo2", "chkPbMa3",
    "chkHetBewRange2", "chkHetBewOrigin1", "chkHetBewBemsL", "chkHetBewBemGu", "chkHetBewBemAn",
    "chkEsRange3", "chkEsOrigin2", "chkEsBemAb", "chkEsBemDr",
    "chkSchlammRange1", "chkSchlammBemsL", "chkSchlammBemAb",
    "chkSchaumRange2", "chkSchaumOrigin3", "chkSchaumBemGu", "chkSchaumBemDr", "chkSchaumBemMo", "chkSchaumBemRa",
    "chkSchaumBemAn",
    "chkTrRange3", "chkTrOrigin1", "chkTrBemAb", "chkTrBemWa", "chkTrBemMo", "chkTrBemGl", "chkTrBemBe",
    "chkVfRange2", "chkVfOrigin2", "chkVfArt1", "chkVfBemBa", "chkVfBemSe", "chkVfBemAn",
    "chkGeruchRange1", "chkGeruchBemAb", "chkGeruchBemWa", "chkGeruchBemFa",
    "chkKolRange2", "chkKolOrigin3",
    "chkFsRange3", "chkFsOrigin1", "chkFsOrigin2", "chkFsBemVe", "chkFsBemHy", "chkFsBemAn",
    "chkStroemung1"};

// Names come in the order of the fields on the sheet, so a caller comparing with a fixed list has
// to sort both.
QStringList angekreuzt(const DocxAbschnitt& a)
{
    QStringList l;
    for (const DocxFeld& f : a.felder)
        if (f.kasten && f.angekreuzt)
            l << f.name;
    return l;
}

// An absent field yields a marker instead of an empty string, because an empty field is a valid
// result in several cases and the two must not be confused.
QString text(const DocxAbschnitt& a, const QString& name)
{
    const DocxFeld* f = a.feld(name);
    return f ? f->text : QStringLiteral("<missing>");
}

} // namespace

void TestReportsWord::everyFieldOfARichSurvey()
{
    WordFixture fx;
    fx.erhebung("7", reicheErhebung());
    const DocxReader doc = fx.exportieren();
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
    QCOMPARE(doc.abschnitte().size(), 1);
    const DocxAbschnitt& a = doc.abschnitte().first();

    // 136 fields, each once: 21 text fields and 115 boxes.
    QCOMPARE(a.felder.size(), 136);
    int texte = 0;
    for (const DocxFeld& f : a.felder) {
        QCOMPARE(a.feldAnzahl(f.name), 1);
        // The name prefix and the kind found in the file must agree in both directions: chk for
        // boxes, anything else for text fields.
        QCOMPARE(f.kasten, f.name.startsWith("chk"));
        // The negated flag counts as 1 for a text field and 0 for a box, which leaves 136 - 115 =
        // 21.
        texte += !f.kasten;
    }
    QCOMPARE(texte, 21);

    // One entry for each of the 21 text fields. The coordinates show that a fraction is kept
    // (720000.5) and that a whole number gets no decimals (255000).
    const QList<std::pair<const char*, const char*>> erwartet = {
        {"txtGewNrVELMAR", "1200"}, {"txtGewNrKt", "SG-10"}, {"txtGewName", "Thur"}, {"txtKtKurz", "SG"},
        {"txtUsNr", "7"}, {"txtUsName", "Wil"}, {"txtXKoord", "720000.5"}, {"txtYKoord", "255000"},
        {"txtBearbeiter", "Anna Muster"}, {"txtDatum", "05.07.2004"}, {"txtBem", "Hochwasser nach Gewitter"},
        {"txtPbBem", "Fadenalgen"}, {"txtHetBewBem", "Pilzrasen"}, {"txtEsBem", "schwarze Steine"},
        {"txtSchlammBem", "Faulschlamm"}, {"txtSchaumBem", "Schaumkronen"}, {"txtTrBem", "milchig"},
        {"txtVfFarbe", "braun"}, {"txtVfBem", "Rost"}, {"txtGeruchBem", "modrig"}, {"txtFsBem", "Velo"}};
    for (const auto& [name, wert] : erwartet)
        QCOMPARE(text(a, name), QString::fromUtf8(wert));
    // Comparing the complete sorted lists catches a box ticked without cause as well as one left
    // out.
    QStringList soll = AngekreuztReich, ist = angekreuzt(a);
    soll.sort();
    ist.sort();
    QCOMPARE(ist, soll);
}

// Each row changes one thing about a plain survey and names only the fields it is concerned with;
// the other fields of the sheet are not looked at. Statements in sql reach tables that the survey
// columns cannot.
void TestReportsWord::fillingRules_data()
{
    QTest::addColumn<QStringList>("sql");           // run after the survey was made (?1 = its key)
    QTest::addColumn<QVariantMap>("spalten");       // survey columns
    QTest::addColumn<QVariantMap>("felder");        // text field -> text, box -> true/false

    const QVariantMap keine;
    // Null and empty text are different cases: Null leaves the field as the template has it, an
    // empty string overwrites it with nothing.
    QTest::newRow("Null cantonal number keeps the template's text")
        << QStringList{"UPDATE tblGewKt SET GewNrKt = NULL"} << keine
        << QVariantMap{{"txtGewNrKt", LeeresFeld}};
    QTest::newRow("empty cantonal number empties the field")
        << QStringList{"UPDATE tblGewKt SET GewNrKt = ''"} << keine << QVariantMap{{"txtGewNrKt", ""}};
    QTest::newRow("no national number shows 0")
        << QStringList{"UPDATE tblGewaesser SET GewNrVELMAR = 0"} << keine << QVariantMap{{"txtGewNrVELMAR", "0"}};
    // First and last name are joined with a blank between them, and that blank stays when the
    // first name is missing: the result is " Muster".
    QTest::newRow("worker without first name keeps the blank")
        << QStringList{"UPDATE tblBearbeiter SET BearbeiterVorname = NULL"} << keine
        << QVariantMap{{"txtBearbeiter", " Muster"}};
    QTest::newRow("Null remark keeps the template's text, empty empties")
        << QStringList{} << QVariantMap{{"Bem", QVariant()}, {"PbBem", ""}}
        << QVariantMap{{"txtBem", LeeresFeld}, {"txtPbBem", ""}};
    // The code 99 matches no level and no origin box. The flags are filled independently of it, so
    // HetBewAb = 1 still ticks its box.
    QTest::newRow("99 ticks no box, the flags still follow")
        << QStringList{} << QVariantMap{{"HetBewRange", 99}, {"HetBewOrigin", 99}, {"HetBewAb", 1}}
        << QVariantMap{{"chkHetBewRange1", false}, {"chkHetBewRange2", false}, {"chkHetBewRange3", false},
                       {"chkHetBewOrigin1", false}, {"chkHetBewOrigin2", false}, {"chkHetBewOrigin3", false},
                       {"chkHetBewBemAb", true}};
    QTest::newRow("level 1 with origin 0")
        << QStringList{} << QVariantMap{{"EisensulfidRange", 1}, {"EisensulfidOrigin", 0}}
        << QVariantMap{{"chkEsRange1", true}, {"chkEsRange2", false}, {"chkEsOrigin1", false},
                       {"chkEsOrigin2", false}, {"chkEsOrigin3", false}};
    // Solid waste has no third origin box in the expected lists: 3 means boxes 1 and 2 together,
    // whereas for the other groups, such as Schaum, 3 ticks a box of its own.
    QTest::newRow("solid-waste origin 3 ticks both")
        << QStringList{} << QVariantMap{{"FeststoffeOrigin", 3}}
        << QVariantMap{{"chkFsOrigin1", true}, {"chkFsOrigin2", true}};
    QTest::newRow("solid-waste origin 2 ticks one")
        << QStringList{} << QVariantMap{{"FeststoffeOrigin", 2}}
        << QVariantMap{{"chkFsOrigin1", false}, {"chkFsOrigin2", true}};
    // These three groups are checked with two boxes each, so the code 3 has to leave both of them
    // alone.
    QTest::newRow("weather 3, current 3 and kind 3 tick nothing")
        << QStringList{} << QVariantMap{{"WitterungID", 3}, {"Stroemung", 3}, {"VerfaerbungArt", 3}}
        << QVariantMap{{"chkWitterung1", false}, {"chkWitterung2", false}, {"chkStroemung1", false},
                       {"chkStroemung2", false}, {"chkVfArt1", false}, {"chkVfArt2", false}};
    QTest::newRow("missing weather and current tick nothing")
        << QStringList{} << QVariantMap{{"WitterungID", -1}, {"Stroemung", -1}}
        << QVariantMap{{"chkWitterung1", false}, {"chkWitterung2", false}, {"chkStroemung1", false},
                       {"chkStroemung2", false}};
    QTest::newRow("current 2, weather 1")
        << QStringList{} << QVariantMap{{"WitterungID", 1}, {"Stroemung", 2}}
        << QVariantMap{{"chkWitterung1", true}, {"chkWitterung2", false}, {"chkStroemung1", false},
                       {"chkStroemung2", true}};
}

void TestReportsWord::fillingRules()
{
    QFETCH(QStringList, sql);
    QFETCH(QVariantMap, spalten);
    QFETCH(QVariantMap, felder);
    WordFixture fx;
    const int id = fx.erhebung("1", spalten);
    // The survey's key is bound only to a statement that contains ?1; the others run without bound
    // values.
    for (const QString& s : sql)
        fx.exec(s, s.contains("?1") ? QVariantList{id} : QVariantList{});
    const DocxReader doc = fx.exportieren();
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
    const DocxAbschnitt& a = doc.abschnitte().first();
    for (auto it = felder.begin(); it != felder.end(); ++it) {
        const DocxFeld* f = a.feld(it.key());
        // The pointer is checked first, so a misspelt or missing field fails with its name instead
        // of being dereferenced below.
        QVERIFY2(f, qPrintable(it.key()));
        // The field read from the document decides how the expected value is taken: as true or
        // false for a box, as text otherwise.
        if (f->kasten)
            QVERIFY2(f->angekreuzt == it.value().toBool(), qPrintable(it.key()));
        else
            QCOMPARE(f->text, it.value().toString());
    }
}

void TestReportsWord::templateStateOfBoxesAndTexts()
{
    WordFixture fx;
    // A template whose boxes come ticked and whose remark has a text of its own.
    WordFixture::vorlageAendern(fx.vorlage("d"), [](std::string& t) {
        // The default state of three boxes is changed from 0 to 1 in the template's XML, before
        // the export reads it. Each replacement starts at the named field, since the same default
        // element follows many others.
        for (const char* name : {"chkHetBewBemAb", "chkPbAl1", "chkWitterung1"})
            WordFixture::nachFeldErsetzen(t, name, "<w:default w:val=\"0\"/>", "<w:default w:val=\"1\"/>");
        // The five en spaces are the field's blank content in the template; a text of its own
        // takes their place.
        WordFixture::nachFeldErsetzen(t, "txtBem", "\u2002\u2002\u2002\u2002\u2002", "siehe Beiblatt");
    });
    // Each value meets one prepared field: the flag 0 meets a ticked box, code 2 meets a tick at
    // box 1, 99 meets a ticked weather box and Null meets the remark's own text. As only a flag
    // clears, chkPbAl1 and chkPbAl2 both end up ticked.
    fx.erhebung("1", {{"HetBewAb", 0}, {"PbAlgen", 2}, {"WitterungID", 99}, {"Bem", QVariant()}});
    const DocxReader doc = fx.exportieren();
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
    const DocxAbschnitt& a = doc.abschnitte().first();
    QVERIFY(!a.feld("chkHetBewBemAb")->angekreuzt);  // a flag clears
    QVERIFY(a.feld("chkPbAl1")->angekreuzt);         // codes never clear
    QVERIFY(a.feld("chkPbAl2")->angekreuzt);
    QVERIFY(a.feld("chkWitterung1")->angekreuzt);
    QCOMPARE(text(a, "txtBem"), QString("siehe Beiblatt"));
}

void TestReportsWord::threeRecordsThreeSheets()
{
    WordFixture fx;
    fx.erhebung("10", {{"Bem", "erste"}});
    fx.erhebung("9", {{"Bem", "zweite"}});
    fx.erhebung("A1", {{"Bem", "dritte"}});
    const DocxReader doc = fx.exportieren();
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));

    QCOMPARE(fx.berichte.size(), 3);
    // The reports count from 1 and carry the total: (1, 3), (2, 3), (3, 3).
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fx.berichte.at(i), (QVariantList{i + 1, 3}));
    QVERIFY(!frmOutput::isLoaded());  // the reports go to the caller, not to a window

    const QList<DocxAbschnitt> blaetter = doc.abschnitte();
    QCOMPARE(blaetter.size(), 3);
    const QStringList nummern = {"10", "9", "A1"}, bemerkungen = {"erste", "zweite", "dritte"};
    // A set drops duplicates, so its final size tells whether two sheets share a header part.
    QSet<QString> kopfTeile;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(text(blaetter[i], "txtUsNr"), nummern[i]);
        QCOMPARE(text(blaetter[i], "txtBem"), bemerkungen[i]);
        QCOMPARE(blaetter[i].felder.size(), 136);
        // Each sheet its own header with the line typed once.
        QVERIFY(blaetter[i].kopfzeile.startsWith("Kadrimethode - Valdrum \t"));
        QCOMPARE(blaetter[i].kopfzeile.count("Kadrimethode"), 1);
        kopfTeile.insert(blaetter[i].kopfTeil);
    }
    QCOMPARE(kopfTeile.size(), 3);
    // A package part needs a declared content type. The declarations name parts with a leading
    // slash, which kopfTeil lacks, so it is added here.
    for (const QString& teil : kopfTeile)
        QCOMPARE(doc.inhaltstyp("/" + teil),
                 QString("application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"));
    QCOMPARE(doc.inhaltstyp("/word/document.xml"),
             QString("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    // One document, in a folder of its own in the temporary folder, not shown yet.
    QCOMPARE(fx.ausgaben(), QStringList{fx.letztesDokument});
    // The slash at the end keeps a sibling folder whose name merely begins the same way from
    // matching.
    QVERIFY(fx.letztesDokument.startsWith(fx.ausgabe.path() + "/"));
    QCOMPARE(gWordApp->Documents(), QStringList{fx.letztesDokument});
    QVERIFY(!gWordApp->Visible());
    // The export only registers the document; no program is started for it until the word
    // processor is made visible.
    QVERIFY(fx.shellCalls.isEmpty());
    QVERIFY(fx.boxes.isEmpty());
}

// The document layer fills further sheets one by one while it writes the
// file, each with its own page header: headers that differ stay apart. What
// the filling throws ends the writing as it was thrown, with nothing written.
void TestReportsWord::furtherSheetsAsTheFileIsWritten()
{
    WordFixture fx;
    // The first sheet is filled directly on the document. The callback given to Speichern then
    // fills the three further ones, which makes four in all.
    Word::Dokument erstes(Word::Vorlage::Laden(fx.vorlage("d")));
    erstes.Formularfelder("txtUsNr").SetzeErgebnis("1");
    erstes.KopfzeileSchreiben("Kopf A");
    const QString pfad = fx.ausgabe.filePath("serie.docx");
    QStringList zeitpunkte;
    int nummer = 1;
    erstes.Speichern(pfad, 3, [&](Word::Dokument& seite) {
        // The target file must not exist under its final name while sheets are still being filled;
        // the list collects one answer per call.
        zeitpunkte << (QFile::exists(pfad) ? "after the file" : "while writing");
        // The number is raised before use, so the calls write 2, 3 and 4. The call that writes 3
        // also sets "Kopf B", which is the sheet with index 2 in the check below.
        seite.Formularfelder("txtUsNr").SetzeErgebnis(QString::number(++nummer));
        seite.KopfzeileSchreiben(nummer == 3 ? "Kopf B" : "Kopf A");
    });
    QCOMPARE(zeitpunkte, QStringList(3, "while writing"));
    const DocxReader doc(pfad);
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
    const QList<DocxAbschnitt> blaetter = doc.abschnitte();
    QCOMPARE(blaetter.size(), 4);
    QSet<QString> kopfTeile;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(text(blaetter[i], "txtUsNr"), QString::number(i + 1));
        QCOMPARE(blaetter[i].felder.size(), 136);
        QVERIFY2(blaetter[i].kopfzeile.startsWith(i == 2 ? "Kopf B" : "Kopf A"), qPrintable(blaetter[i].kopfzeile));
        kopfTeile.insert(blaetter[i].kopfTeil);
    }
    // Three of the four headers have the same text, yet each sheet keeps a header part of its own.
    QCOMPARE(kopfTeile.size(), 4);

    // A plain local type without a base class: the check passes only if exactly this object comes
    // out of Speichern, not some exception wrapped around it.
    struct Abbruch {};
    const QString abgebrochen = fx.ausgabe.filePath("abgebrochen.docx");
    int blatt = 0;
    QVERIFY_THROWS_EXCEPTION(Abbruch, erstes.Speichern(abgebrochen, 3, [&](Word::Dokument&) {
        // Throwing at the second of three sheets puts the break in the middle, when one sheet has
        // already been filled.
        if (++blatt == 2)
            throw Abbruch{};
    }));
    // The third sheet was not asked for after the throw, and the folder still holds just the file
    // from the first half.
    QCOMPARE(blatt, 2);
    QCOMPARE(fx.ausgaben(), QStringList{pfad});
}

void TestReportsWord::languages()
{
    WordFixture fx;
    fx.erhebung("7", reicheErhebung());
    // Set to French while the first export asks for German, so a template chosen by the interface
    // language would show at once.
    gSprache = "fr";  // the interface language does not choose the template
    QList<DocxAbschnitt> blatt;
    // "xx" stands for an unknown language; its sheet is expected to carry the French page header.
    for (const char* sprache : {"de", "fr", "xx"}) {
        fx.sprache = sprache;
        const DocxReader doc = fx.exportieren();
        QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
        // The sheet is copied into the list because its reader goes out of scope at the end of
        // each pass.
        blatt << doc.abschnitte().first();
    }
    // The version is escaped since its dots would otherwise match any character. The anchors at
    // both ends rule out text before or after the line.
    const QRegularExpression de("^Kadrimethode - Valdrum \tExport aus Kadri Orvela v" +
                                QRegularExpression::escape(version()) + " - (\\d\\d\\.\\d\\d\\.\\d{4})$");
    const QRegularExpression fr(QString::fromUtf8("^Méthode Kadru - Valdrume\tExport de Kadru Orvele v") +
                                QRegularExpression::escape(version()) + " - (\\d\\d\\.\\d\\d\\.\\d{4})$");
    const QRegularExpressionMatch m = de.match(blatt[0].kopfzeile);
    QVERIFY2(m.hasMatch(), qPrintable(blatt[0].kopfzeile));
    // The pattern alone would accept 99.99.2004, so the captured date is parsed as well.
    QVERIFY(QDate::fromString(m.captured(1), "dd.MM.yyyy").isValid());
    QVERIFY2(fr.match(blatt[1].kopfzeile).hasMatch(), qPrintable(blatt[1].kopfzeile));
    QVERIFY2(fr.match(blatt[2].kopfzeile).hasMatch(), qPrintable(blatt[2].kopfzeile));
    // The template's captions differ; the fields hold the same values.
    QVERIFY(blatt[0].text.contains(QString::fromUtf8("Gewässer:")));
    QVERIFY(blatt[1].text.contains("Cours d'eau:"));
    QVERIFY(!blatt[1].text.contains(QString::fromUtf8("Gewässer:")));
    for (int i = 0; i < blatt[0].felder.size(); ++i) {
        // value(i) returns an empty field when the French sheet has fewer, so the name comparison
        // fails cleanly instead of reading past the end.
        const DocxFeld &a = blatt[0].felder[i], &b = blatt[1].felder.value(i);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.angekreuzt, a.angekreuzt);
    }
}

void TestReportsWord::awkwardTexts()
{
    WordFixture fx;
    // Mixes XML markup characters, the CDATA end mark, control characters and a character outside
    // the basic plane. QString holds that last one as two units, which a filter working unit by
    // unit could wrongly drop.
    const QString zeichen = QString::fromUtf8("a<b & c]]> \"d\" 'e' \x01\x08\x0b\x0c\x1f\u00e4\u20ac\U0001F41F");
    // 254 letters and a final Z make 255 characters; if the text were cut, the Z would be the
    // first to go.
    const QString lang = QString(254, 'x') + "Z";
    fx.erhebung("O'Brien <3>", {{"Bem", lang},
                                {"PbBem", "Zeile 1\r\nZeile 2\nZeile 3"},
                                {"HetBewBem", zeichen},
                                {"SchaumBem", "a\tb"}});
    const DocxReader doc = fx.exportieren();
    QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
    // This looks at the raw XML of the entry, not at the parsed field texts.
    QVERIFY(!verboteneZeichen(doc.eintrag("word/document.xml")));
    const DocxAbschnitt& a = doc.abschnitte().first();
    QCOMPARE(text(a, "txtBem"), lang);
    QCOMPARE(text(a, "txtPbBem"), QString("Zeile 1\nZeile 2\nZeile 3"));
    // Only what XML cannot hold is gone; the vertical tab is a line break.
    QCOMPARE(text(a, "txtHetBewBem"), QString::fromUtf8("a<b & c]]> \"d\" 'e' \n\u00e4\u20ac\U0001F41F"));
    QCOMPARE(text(a, "txtSchaumBem"), QString("a\tb"));
    QCOMPARE(text(a, "txtUsNr"), QString("O'Brien <3>"));
}

// The column fall selects the damage done to the template, and meldung is a fragment the message
// must contain, so each kind of damage is told apart for the user.
void TestReportsWord::templateThatCannotServe_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("missing") << "fehlt" << "fehlt";
    QTest::newRow("unreadable") << "ordner" << "kann nicht gelesen werden";
    QTest::newRow("not a zip") << "kein zip" << QString::fromUtf8("beschädigt");
    QTest::newRow("truncated") << "abgeschnitten" << QString::fromUtf8("beschädigt");
    QTest::newRow("a field missing") << "feld fehlt" << "txtGewName";
    QTest::newRow("a field of another kind") << "feldart" << "chkPbAl1";
    QTest::newRow("no page header") << "kein kopf" << "page header";
}

void TestReportsWord::templateThatCannotServe()
{
    QFETCH(QString, fall);
    QFETCH(QString, meldung);
    WordFixture fx;
    // Two surveys are stored so that an export carrying on after the failure would show up as a
    // second progress report.
    fx.erhebung("1");
    fx.erhebung("2");
    const QString pfad = fx.vorlage("d");
    if (fall == "fehlt") {
        QFile::remove(pfad);
    } else if (fall == "ordner") {
        QFile::remove(pfad);
        // A folder under the template's name exists but cannot be read as a file, which separates
        // this case from the missing one.
        QDir().mkdir(pfad);
    } else if (fall == "kein zip" || fall == "abgeschnitten") {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The first half is read before the file is emptied. A zip keeps its directory at the end,
        // so this half begins like an archive but cannot be opened as one.
        const QByteArray anfang = f.read(f.size() / 2);
        f.resize(0);
        // Reading moved the file position; without going back to the start, the new content would
        // be written behind a gap.
        f.seek(0);
        f.write(fall == "kein zip" ? QByteArray("<html>not a template</html>") : anfang);
    } else if (fall == "feld fehlt") {
        WordFixture::vorlageAendern(pfad, [](std::string& t) {
            const size_t i = t.find("w:val=\"txtGewName\"");
            // 18 is the length of the searched text w:val="txtGewName". The field stays in the
            // template under another name, so only the lookup by name can fail.
            t.replace(i, 18, "w:val=\"txtAnders\"");
        });
    } else if (fall == "feldart") {
        WordFixture::vorlageAendern(pfad, [](std::string& t) {
            // The field keeps its name but turns from a box into a text field, so finding it is
            // not enough: its kind has to be checked too.
            WordFixture::nachFeldErsetzen(t, "chkPbAl1", "<w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/></w:checkBox>",
                                          "<w:textInput/>");
        });
    } else if (fall == "kein kopf") {
        WordFixture::vorlageAendern(pfad, [](std::string& t) {
            const size_t i = t.find("<w:headerReference");
            // The 2 covers the closing "/>", so the whole element goes and the remaining XML stays
            // well formed.
            t.erase(i, t.find("/>", i) + 2 - i);
        });
    }
    const DocxReader doc = fx.exportieren();
    QVERIFY(!doc.gueltig());
    // A message naming the file, and nothing written.
    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].critical());
    QVERIFY2(fx.boxes[0].text.contains(pfad), qPrintable(fx.boxes[0].text));
    // The wording is checked in addition to the path, since the path alone would not say which
    // damage was found.
    QVERIFY2(fx.boxes[0].text.contains(meldung), qPrintable(fx.boxes[0].text));
    QVERIFY(fx.boxes[0].text.contains("kein Dokument"));
    QVERIFY(fx.ausgaben().isEmpty());
    QVERIFY(gWordApp);  // the word processor was reached; it has nothing to show
    QVERIFY(gWordApp->Documents().isEmpty());
    QCOMPARE(fx.berichte.size(), 1);  // the export ended at the first record
}

// The fixture and its survey are made before the temporary folder is redirected, so the
// redirection meets only the export.
void TestReportsWord::outputFolderNotWritable()
{
    WordFixture fx;
    fx.erhebung("1");
    // A temporary folder in which nobody, not even the superuser, makes a folder.
    qputenv("TMPDIR", "/proc");
    // Here the interface language does matter: the message is expected in French although it
    // concerns an output file.
    gSprache = "fr";
    const DocxReader doc = fx.exportieren();
    QVERIFY(!doc.gueltig());
    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].critical());
    QVERIFY(fx.boxes[0].text.contains(QString::fromUtf8("ne peut pas être écrit")));
    QVERIFY(fx.boxes[0].text.contains("/proc"));
    QVERIFY(fx.ausgaben().isEmpty());
    QVERIFY(gWordApp->Documents().isEmpty());
}

void TestReportsWord::noRecord()
{
    WordFixture fx;
    fx.erhebung("1");
    DataSource ds;
    // No site has the number "kein", so the data source opens without an error and holds no
    // record.
    ErhebungJoin::Oeffnen(ds, fx.dbPath(), ErhebungJoin::Einzeilig(17, fx.gew, "kein", QDate(2004, 7, 5)));
    ExportWord(ds, "de");
    // With nothing to export, the word processor is not even created. A useless template differs:
    // there it exists but has no document.
    QVERIFY(!gWordApp);
    // This call passes no receiver for the progress, so a report would have loaded the output
    // window.
    QVERIFY(!frmOutput::isLoaded());
    QVERIFY(fx.boxes.isEmpty());
    QVERIFY(fx.ausgaben().isEmpty());
}

void TestReportsWord::showingTheDocument()
{
    WordFixture fx;
    fx.erhebung("1");
    const DocxReader eins = fx.exportieren();
    QVERIFY(eins.gueltig());
    const QString erstes = fx.letztesDokument;
    // Showing the word processor is what opens the document through the shell. Activate afterwards
    // must not open it a second time.
    gWordApp->SetVisible(true);
    gWordApp->Activate();
    QCOMPARE(fx.shellCalls.size(), 1);
    QCOMPARE(fx.shellCalls[0].target, erstes);
    // A later export attaches to the same word processor, hides it, and adds its document.
    const auto word = gWordApp;
    fx.shellResult = 31;  // no application for the file
    const DocxReader zwei = fx.exportieren();
    QVERIFY(zwei.gueltig());
    QCOMPARE(gWordApp, word);
    QVERIFY(!gWordApp->Visible());
    // Documents are listed in the order they were exported, the earlier one first.
    QCOMPARE(gWordApp->Documents(), (QStringList{erstes, fx.letztesDokument}));
    QVERIFY(fx.letztesDokument != erstes);
    QCOMPARE(fx.shellCalls.size(), 1);
    gWordApp->SetVisible(true);
    // Only the new document is opened; the first one was handed to the shell already and is not
    // repeated.
    QCOMPARE(fx.shellCalls.size(), 2);
    QCOMPARE(fx.shellCalls[1].target, fx.letztesDokument);
    // The failed start gives one message, which names the document so that the user can find the
    // file.
    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].text.contains(fx.letztesDokument));
    // Showing it once more does not retry the document whose start failed, so the number of calls
    // stays at 2.
    gWordApp->SetVisible(true);
    QCOMPARE(fx.shellCalls.size(), 2);
}

QTEST_MAIN(TestReportsWord)
#include "test_reports_word.moc"
