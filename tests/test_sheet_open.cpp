// Opening the protocol sheet from the selection window: the header after Ok,
// the captions and option texts in both languages, the weather list and the
// plant-remark picklist, the remark controls bound to the chosen survey, and
// Abbrechen's way back to the sheet.
#include "tests/test_sheet_helpers.h"
#include <QtTest>
#include <sqlite3.h>

namespace {

// Separator expected between the three texts of the current's label; a caption joined by a bare
// line feed would not match.
const QString CrLf = "\r\n";

// Every level text names its scale, level and language ("S4.2de").
void skalenKenntlich(Fixture& fx)
{
    // SQLite's || turns the numbers into text, so the German row of scale 4, level 2 becomes
    // "S4.2de". Call it before the sheet is opened: the tests then read from a caption which row
    // of lutRange it came from.
    fx.exec("UPDATE lutRange SET RangeText = 'S' || RangeIndex || '.' || RangeValue || RangeSprache");
}

// The counterpart to skalenKenntlich: skalenTexte(4, "de") gives S4.1de, S4.2de, S4.3de. Compared
// as a whole list, it also fixes the number and the order of the options.
QStringList skalenTexte(int skala, const QString& sprache)
{
    QStringList l;
    for (int wert = 1; wert <= 3; ++wert)
        l << QString("S%1.%2%3").arg(skala).arg(wert).arg(sprache);
    return l;
}

// What the toolbar's way back to the selection window leaves behind: the
// survey to return to remembered, the sheet unloaded, the selection shown.
void zurAuswahl(frmProtokollblatt& blatt)
{
    // The hidden selection window still holds the choice that opened the sheet, so the three
    // remembered values are read from its controls. A test that wants another selection showing
    // has to change it after this call.
    frmAuswahl& a = auswahl();
    gRueckGewID = a.datGewName.Value(0).toInt();
    gRueckUsNr = a.cboUsNr->Text();
    gRueckDatum = a.cboUsDatum->Text();
    blatt.Unload();
    processEvents();
    a.Show();
}

// Another program (the sqlite3 shell, say) writing to the file while the
// selection window shows its lists.
void anderesProgramm(Fixture& fx, const QString& sql)
{
    // Uses a connection of its own through the SQLite C interface, past the application's data
    // sources, so lists they have already read stay as they were until they are read again.
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of producing an empty database.
    QCOMPARE(sqlite3_open_v2(fx.dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* fehler = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    // The message is copied, then freed, and the connection closed before the result is checked,
    // because a failing QVERIFY2 returns at once and would skip the clean-up. On success fehler
    // stays null, which sqlite3_free accepts.
    const QString text = QString::fromUtf8(fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// The same choices as blattOeffnen, but stopping short of Ok. The tests use the gap to change the
// file after the lists were read and before cmdOk is clicked.
frmAuswahl& wilAm(const QString& datum)
{
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText(datum);
    return a;
}

} // namespace

// Works on a fresh sample database for each test function and each data row, since several tests
// rewrite look-up tables or delete surveys and would otherwise disturb the ones after them.
class TestSheetOpen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before, and cleanup after, each test function and each row of its data
    // table.
    void init();
    void cleanup();
    void okFillsTheHeaderAndShowsTheSheet();
    void captionsPerLanguage_data();
    void captionsPerLanguage();
    void levelScalesPerLanguage_data();
    void levelScalesPerLanguage();
    void designedStates();
    void weatherListOffersOnlyRows1To98();
    void languageWithoutWeatherRows();
    void picklistSortedOnce();
    void olderSurveyShowsAndWritesItsOwnRemarks();
    void everyRemarkColumnBoundOnce();
    void abbrechenReturnsToTheSheet();
    void abbrechenStaysWhenTheSurveyIsGone();
    void okOpensTheRowAsTheFileHoldsIt();
    void okStaysWhenAnotherProgramDeletedTheSurvey();

private:
    // Holds a fixture only between init and cleanup; the helpers take it by reference, so they can
    // be called only from within a test.
    std::unique_ptr<Fixture> fx;
};

void TestSheetOpen::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
}

// Destroys the fixture here and not through the next assignment in init: make_unique would build
// the new fixture first, and for a moment two would exist side by side.
void TestSheetOpen::cleanup() { fx.reset(); }

// Ok has to do three things together: show the sheet as the active form, hide the selection window
// and set gProtokollblattOffen. The captions then prove that the header was filled from the chosen
// water body, site and survey.
void TestSheetOpen::okFillsTheHeaderAndShowsTheSheet()
{
    frmProtokollblatt& blatt = blattOeffnen();
    QVERIFY(blatt.Visible());
    QVERIFY(!auswahl().Visible());
    QVERIFY(gProtokollblattOffen);
    QCOMPARE(Form::activeForm(), &blatt);

    // The file stores the date as 2020-06-15; the header shows it in the day.month.year form that
    // the selection list also uses.
    QCOMPARE(blatt.lblDatum->Caption(), QString("15.06.2020"));
    // Three values joined by " - " in one label. The middle one contains a hyphen itself, so the
    // caption cannot be split at plain hyphens.
    QCOMPARE(blatt.lblGewName->Caption(), QString("1200 - SG-10 - Thur"));
    QCOMPARE(blatt.lblBearbeiter->Caption(), QString("Anna Muster"));
    QCOMPARE(blatt.lblUsName->Caption(), QString("1 - Wil"));
    QCOMPARE(blatt.lblXKoord->Caption(), QString("720000"));
    QCOMPARE(blatt.lblYKoord->Caption(), QString("255000"));
    QCOMPARE(blatt.lblKanton->Caption(), QString("St. Gallen"));
    QVERIFY(blatt.CloseBoxRemoved());
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

// One row per language. Foam's box has a column of its own because its German text is singular,
// "keine Angabe", where the other nine have "keine Angaben"; in French all ten read the same.
void TestSheetOpen::captionsPerLanguage_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QStringList>("namen");      // matrix column 0, rows 0 to 11
    QTest::addColumn<QString>("keineAngaben");   // the nine boxes besides foam
    QTest::addColumn<QString>("schaum");
    QTest::addColumn<QString>("kraftwerk");      // chkTrBem_Kw
    QTest::addColumn<QString>("algen");
    // The title's left edge in twips differs with the language, 4440 in German and 4940 in French,
    // so it has to be set along with the captions.
    QTest::addColumn<int>("titelLinks");
    QTest::addColumn<QString>("tipp");           // toolbar button 7

    QTest::newRow("de") << true << "Protokollblatt"
                        << QStringList{"Witterung", "Pflanzenbewuchs", "Heterotropher Bewuchs (*)", "Eisensulfid (*)",
                                       "Schlamm", "Schaum", QString::fromUtf8("Trübung"),
                                       QString::fromUtf8("Verfärbung"), "Geruch", "Kolmation", "Feststoffe",
                                       QString::fromUtf8("Strömung (Zusatz zu *)")}
                        << "keine Angaben" << "keine Angabe" << "Wasserkraftwerk" << "Algen" << 4440
                        << "Programm beenden";
    QTest::newRow("fr") << false << "Formulaire"
                        << QStringList{QString::fromUtf8("Conditions météo"), QString::fromUtf8("Végétation"),
                                       QString::fromUtf8("Organismes hétérotrophes *"), "Sulfure de fer *", "Boues",
                                       "Mousse", QString::fromUtf8("Turbidité"), "Coloration", "Odeur", "Colmatage",
                                       QString::fromUtf8("Déchets solides"), "* Courant"}
                        << "pas d'indications" << "pas d'indications" << QString::fromUtf8("centrale hydroélectr.")
                        << "algues" << 4940 << QString::fromUtf8("Términer l'application");
}

void TestSheetOpen::captionsPerLanguage()
{
    QFETCH(bool, deutsch);
    frmProtokollblatt& blatt = blattOeffnen(deutsch);
    QFETCH(QString, fenster);
    // The window title is the language's text followed by gTitelZusatz, which is the same for both
    // rows of the table.
    QCOMPARE(blatt.Caption(), fenster + gTitelZusatz);

    QFETCH(QStringList, namen);
    // Column 0 of mParameter holds the parameter names, in the order of the list in the data
    // table: row 0 is the weather, row 11 the current.
    for (int z = 0; z < 12; ++z)
        QCOMPARE(blatt.mParameter(z, 0).toString(), namen[z]);

    QFETCH(QString, keineAngaben);
    QFETCH(QString, schaum);
    for (CheckBox* c : {blatt.chkPbNoEntries, blatt.chkHetBewNoEntries, blatt.chkEsNoEntries, blatt.chkSchlammNoEntries,
                        blatt.chkTrNoEntries, blatt.chkVfNoEntries, blatt.chkGeruchNoEntries, blatt.chkKolmNoEntries,
                        blatt.chkFsNoEntries})
        QCOMPARE(c->Caption(), keineAngaben);
    QCOMPARE(blatt.chkSchaumNoEntries->Caption(), schaum);

    QFETCH(QString, kraftwerk);
    QFETCH(QString, algen);
    QCOMPARE(blatt.chkTrBem_Kw->Caption(), kraftwerk);
    // Control arrays are addressed by index, and the options start at 1, so this is the first
    // option of the algae line and the one that carries the text.
    QCOMPARE(blatt.optPbAlgen(1).Caption(), algen);
    // Options 2 and 3 of the plant-growth lines and the current options carry no text.
    for (const ControlArray<OptionButton>* zeile : {&blatt.optPbAlgen, &blatt.optPbMoose, &blatt.optPbMakroph})
        QCOMPARE(beschriftungen(*zeile).mid(1), (QStringList{"", ""}));
    // Three empty strings also fix the number of options at three. Their texts stand in one
    // separate label, checked in levelScalesPerLanguage.
    QCOMPARE(beschriftungen(blatt.optStroemungRange), (QStringList{"", "", ""}));

    QFETCH(int, titelLinks);
    QCOMPARE(blatt.lblTitleProtokollblatt->Left(), titelLinks);
    QFETCH(QString, tipp);
    QCOMPARE(blatt.Toolbar1->ButtonToolTip(7), tipp);
    QCOMPARE(blatt.Toolbar1->ButtonCount(), 14);
}

void TestSheetOpen::levelScalesPerLanguage_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("sprache");
    // The scale each level array reads: discolouration and clogging read
    // other scales in French than in German.
    QTest::addColumn<QList<int>>("skalen");  // HetBew Es Schlamm Schaum Tr Vf Geruch Kolm Fs
    // The numbers follow the order of the arrays in levelScalesPerLanguage. Turbidity,
    // discolouration and clogging share scale 4 in German; in French discolouration goes to 5 and
    // clogging to 6, while turbidity stays at 4.
    QTest::newRow("de") << true << "de" << QList<int>{2, 2, 3, 3, 4, 4, 5, 4, 7};
    QTest::newRow("fr") << false << "fr" << QList<int>{2, 2, 3, 3, 4, 5, 5, 6, 7};
}

void TestSheetOpen::levelScalesPerLanguage()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, sprache);
    QFETCH(QList<int>, skalen);
    // Rewritten before the sheet opens, so the captions it loads carry the marks. With the plain
    // texts, two scales with similar wording could be mistaken for each other.
    skalenKenntlich(*fx);
    frmProtokollblatt& blatt = blattOeffnen(deutsch);

    // Paired by position with the skalen column, so a change of order here needs the same change
    // in both data rows.
    const ControlArray<OptionButton>* arrays[] = {&blatt.optHetBewRange, &blatt.optEsRange, &blatt.optSchlammRange,
                                                  &blatt.optSchaumRange, &blatt.optTrRange, &blatt.optVfRange,
                                                  &blatt.optGeruchRange, &blatt.optKolmRange, &blatt.optFsRange};
    // For i = 5 in the French row, skalen[5] is 5 and the discolouration options must read S5.1fr,
    // S5.2fr, S5.3fr.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(beschriftungen(*arrays[i]), skalenTexte(skalen[i], sprache));
    // The plant-growth lines share one set of headings above their options, taken from scale 1,
    // which is why the options themselves carry no level text.
    QCOMPARE((QStringList{blatt.lblPbKein->Caption(), blatt.lblPbMittel->Caption(), blatt.lblPbViel->Caption()}),
             skalenTexte(1, sprache));
    // The current's three texts on three lines, in the order of the values.
    QCOMPARE(blatt.lblStroemungOpt->Caption(), skalenTexte(8, sprache).join(CrLf));

    // Origin and kind are expected as plain words although lutRange was rewritten: these captions
    // do not come from that table.
    const QStringList herkunft = deutsch ? QStringList{QString::fromUtf8("natürlich"), "anthropogen", "unklar"}
                                         : QStringList{"naturelle", "anthropique", "incertaine"};
    for (const ControlArray<OptionButton>* o : {&blatt.optHetBewOrigin, &blatt.optVfOrigin, &blatt.optKolmOrigin})
        QCOMPARE(beschriftungen(*o), herkunft);
    QCOMPARE(blatt.chkFsOrigin(2).Caption(), deutsch ? QString("Landwirtschaft") : QString("agriculture"));
    QCOMPARE(beschriftungen(blatt.optVfArt),
             deutsch ? (QStringList{QString::fromUtf8("gelöst"), QString::fromUtf8("partikulär")})
                     : (QStringList{"dissoute", "particulaire"}));
}

// Checks the sheet directly after loading a sample survey for which no level has been chosen yet,
// so this is the state from which a user starts to fill it in.
void TestSheetOpen::designedStates()
{
    frmProtokollblatt& blatt = blattOeffnen();
    // Iron sulphide's remarks can be ticked before a level is chosen; the others' cannot.
    QVERIFY(blatt.fraEsBem->Enabled() && blatt.chkEsBem_sL->Enabled() && blatt.chkEsBem_An->Enabled());
    for (Frame* f : {blatt.fraHetBewBem, blatt.fraSchlammBem, blatt.fraSchaumBem, blatt.fraTrBem, blatt.fraVfBem,
                     blatt.fraGeruchBem, blatt.fraFsBem, blatt.fraPbBem})
        QVERIFY2(!f->Enabled(), qPrintable(f->Name()));
    QVERIFY(!blatt.chkTrBem_Kw->Enabled());
    QVERIFY(!blatt.optHetBewOrigin(1).Enabled() && !blatt.optKolmOrigin(3).Enabled() && !blatt.optVfArt(2).Enabled());
    // The levels and the "no entries" boxes must be usable from the start, since the disabled
    // remark and origin controls wait for a choice made there.
    QVERIFY(blatt.optTrRange(2).Enabled() && blatt.chkKolmNoEntries->Enabled());
    // Built enabled, the solid-waste origin boxes wait for a level once the survey is loaded.
    QVERIFY(!blatt.chkFsOrigin(1).Enabled() && !blatt.chkFsOrigin(2).Enabled());
    // The picklist of plant remarks is filled at loading, as picklistSortedOnce shows, but stays
    // hidden and disabled until it is needed.
    QVERIFY(!blatt.cboPbBem->Visible() && !blatt.cboPbBem->Enabled() && !blatt.txtPbBem->Enabled());
    QVERIFY(!blatt.txtVfBemFarbe->Enabled() && !blatt.lblVfBem_Farbe->Enabled());
    for (TextBox* t : {blatt.txtHbBem, blatt.txtEsBem, blatt.txtTrBem, blatt.txtFsBem})
        QVERIFY(!t->Visible());
    QVERIFY(!blatt.hsbErhebung->Visible());
    // These limits apply to what is typed. okOpensTheRowAsTheFileHoldsIt loads a colour text of 80
    // characters into txtVfBemFarbe, whose limit is 50, and expects it uncut.
    QCOMPARE(blatt.txtBem->MaxLength(), 255);
    QCOMPARE(blatt.txtPbBem->MaxLength(), 120);
    QCOMPARE(blatt.txtVfBemFarbe->MaxLength(), 50);
    QCOMPARE(blatt.txtSchaumBem->MaxLength(), 50);
    QVERIFY(!blatt.mGesperrt);
}

void TestSheetOpen::weatherListOffersOnlyRows1To98()
{
    // Two rows on either side of the limit: 98 is the last number offered, 150 lies beyond it.
    // Both are German, so only the number can keep "Hagel" out of the list.
    fx->exec("INSERT INTO lutWitterung (WitterungID, WitterungText, WitterungSprache) VALUES "
             "(98, 'Nebel', 'de'), (150, 'Hagel', 'de')");
    frmProtokollblatt& blatt = blattOeffnen();
    // The order is not alphabetical, as "trocken" comes first; the added row 98 stands at the end.
    QCOMPARE(eintraege(*blatt.cboWitterung), (QStringList{"trocken", "Regen", "Schnee", QString::fromUtf8("bewölkt"),
                                                          "Gewitter", "Nebel"}));
    // Filling the list must not select an entry, or a survey without weather would seem to have
    // one.
    QCOMPARE(blatt.cboWitterung->ListIndex(), -1);
    QVERIFY(blatt.mWitterungGeladen);
    // The weather look-ups later search this record source.
    QVERIFY(blatt.datWitterung.RecordSource().contains("WitterungID < 99"));
}

void TestSheetOpen::languageWithoutWeatherRows()
{
    // Leaves the French sheet without any weather text. It must still open, with "(leer)" as the
    // list's one entry and without a message.
    fx->exec("DELETE FROM lutWitterung WHERE WitterungSprache = 'fr'");
    frmProtokollblatt& blatt = blattOeffnen(false);
    QCOMPARE(eintraege(*blatt.cboWitterung), QStringList{"(leer)"});
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

void TestSheetOpen::picklistSortedOnce()
{
    // The additions test sorting and language together: a lower-case initial, an umlaut, and the
    // same word once as German and once as French.
    fx->exec("INSERT INTO lutPbBem (PbBemText, PbBemSprache) VALUES ('Fadenalgen', 'de'), ('algen am Ufer', 'de'), "
             "(?1, 'de'), ('Fadenalgen', 'fr')",
             {QString::fromUtf8("Äsche gesehen")});
    frmProtokollblatt& blatt = blattOeffnen();
    // Sorted without regard to case and with Ä among the A's: "algen", "Äsche", "beschattet". A
    // comparison by character code would put "Fadenalgen" and "Kieselalgen" first and "Äsche"
    // last. "Fadenalgen" appears once, as its French row is left out.
    QCOMPARE(eintraege(*blatt.cboPbBem),
             (QStringList{"algen am Ufer", QString::fromUtf8("Äsche gesehen"), "beschattet", "Fadenalgen",
                          QString::fromUtf8("frisch gemäht"), "Kieselalgen"}));
    // French: only the French remarks.
    neuerLauf(*fx);
    // "Fadenalgen" is listed here because its second row is marked 'fr': the language column
    // decides, not the wording. It also shows that neuerLauf keeps the rows added above.
    QCOMPARE(eintraege(*blattOeffnen(false).cboPbBem),
             (QStringList{"algues filamenteuses", QString::fromUtf8("diatomées"), "Fadenalgen",
                          QString::fromUtf8("fraîchement fauché"), QString::fromUtf8("ombragé")}));
}

void TestSheetOpen::olderSurveyShowsAndWritesItsOwnRemarks()
{
    const int alt = erhebungId(*fx, "2020-06-15");
    const int neu = erhebungId(*fx, "2021-07-01");
    // The two surveys get opposite values, TruebungKw 1 against 0 and SchaumRa left alone against
    // 1, so a control showing the wrong row gives itself away.
    fx->exec("UPDATE tblErhebung SET TruebungKw = 1, TruebungBem = 'alter Text', HetBewsL = 1 WHERE ErhebungID = ?1",
             {alt});
    fx->exec("UPDATE tblErhebung SET TruebungKw = 0, SchaumRa = 1, TruebungBem = 'neuer Text' WHERE ErhebungID = ?1",
             {neu});
    // Taken after the preparing updates and before the sheet opens, so that any later difference
    // can only come from the sheet.
    const QVariantList neuVorher = zeile(*fx, neu);

    // The site lists its newest survey first; the older one is chosen.
    frmProtokollblatt& blatt = blattOeffnen(true, "15.06.2020");
    QCOMPARE(blatt.datErhebung.Value("ErhebungID").toInt(), alt);
    QCOMPARE(blatt.chkTrBem_Kw->Value(), 1);
    QCOMPARE(blatt.chkHetBewBem_sL->Value(), 1);
    QCOMPARE(blatt.chkSchaumBem_Ra->Value(), 0);
    QCOMPARE(blatt.txtTrBem->Text(), QString("alter Text"));

    // Covers the different kinds of change: a flag cleared, a flag set, a text replaced and a text
    // newly entered. HetBewsL is left untouched and must still be 1 afterwards.
    blatt.chkTrBem_Kw->SetValue(0);
    blatt.chkFsBem_Wc->SetValue(1);
    blatt.txtTrBem->SetText(QString::fromUtf8("geändert"));
    blatt.txtHbBem->SetText("neu dazu");
    // No save button is pressed: unloading the sheet has to write the changes of the bound
    // controls by itself.
    blatt.Unload();
    processEvents();

    QCOMPARE(fx->scalar("SELECT TruebungKw FROM tblErhebung WHERE ErhebungID = ?1", {alt}).toInt(), 0);
    QCOMPARE(fx->scalar("SELECT FeststoffeWc FROM tblErhebung WHERE ErhebungID = ?1", {alt}).toInt(), 1);
    QCOMPARE(fx->scalar("SELECT HetBewsL FROM tblErhebung WHERE ErhebungID = ?1", {alt}).toInt(), 1);
    QCOMPARE(fx->scalar("SELECT TruebungBem FROM tblErhebung WHERE ErhebungID = ?1", {alt}).toString(),
             QString::fromUtf8("geändert"));
    QCOMPARE(fx->scalar("SELECT HetBewBem FROM tblErhebung WHERE ErhebungID = ?1", {alt}).toString(),
             QString("neu dazu"));
    // The whole row is compared, not just the edited columns, so a write that reached the newer
    // survey anywhere would show.
    QCOMPARE(zeile(*fx, neu), neuVorher);
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
}

// Each remark flag and free text of the survey row is bound to one control of
// its parameter's remark frame: a box by its code, the free text by "Bem", each
// frame's controls to its block of the row, and its grid, read down column 1
// and then column 2, in the row's order.
void TestSheetOpen::everyRemarkColumnBoundOnce()
{
    frmProtokollblatt& blatt = blattOeffnen();
    // The expected names come from the table's own definition. Within the block of columns 13 to
    // 85, counted from 0, levels, origins and the two discolouration fields are left out.
    // Inserting a column before or inside the block means adjusting these numbers.
    const QStringList erwartet =
        fx->scalar("SELECT group_concat(name, ' ') FROM (SELECT name FROM pragma_table_info('tblErhebung') "
                   "WHERE cid BETWEEN 13 AND 85 AND name NOT LIKE '%Range' AND name NOT LIKE '%Origin' "
                   "AND name NOT IN ('VerfaerbungFarbe', 'VerfaerbungArt') ORDER BY cid)")
            .toString()
            .split(' ');
    // Guards the query itself: if the table changed, the list of expected names would otherwise
    // change with it unnoticed.
    QCOMPARE(erwartet.size(), 55);

    QStringList gebunden;
    QMap<QWidget*, QList<std::tuple<int, int, int>>> jeRahmen;  // left, top and the column's place in the row
    for (Control* c : blatt.Controls()) {
        // Labels and frames give a null pointer here, and bindable controls without a data field,
        // such as the level options, are passed over by IsBound.
        auto* b = dynamic_cast<BindableControl*>(c);
        if (!b || !b->IsBound())
            continue;
        QCOMPARE(b->DataSourceOf(), &blatt.datErhebung);
        // For chkTrBem_Kw the part after "Bem_" is "Kw", which must end the field name TruebungKw;
        // a text box such as txtTrBem must be bound to a field ending in "Bem".
        const QString endung = c->Name().startsWith("chk") ? c->Name().section("Bem_", 1) : QString("Bem");
        QVERIFY2(b->DataField().endsWith(endung), qPrintable(c->Name() + " bound to " + b->DataField()));
        gebunden << b->DataField();
        // The container groups the controls by frame. A field that is not among the expected names
        // gets place -1.
        jeRahmen[c->Container()] << std::tuple{c->Left(), c->Top(), int(erwartet.indexOf(b->DataField()))};
    }
    // Equality of the lists rules out a missing column, one bound twice and an order of controls
    // that departs from the row.
    QCOMPARE(gebunden, erwartet);
    QCOMPARE(jeRahmen.size(), 8);
    // Iterates over copies, because sorting has to rearrange the list while the map stays as it
    // is.
    for (QList<std::tuple<int, int, int>> raster : jeRahmen) {
        // Tuples compare by left edge first and then by top, so the controls at 100 come from top
        // to bottom before those at 2520.
        std::sort(raster.begin(), raster.end());
        // The places must run on without a gap: if a frame's first control stands at place 7, the
        // next ones must be 8, 9 and so on.
        for (qsizetype i = 1; i < raster.size(); ++i)
            QCOMPARE(std::get<2>(raster[i]), std::get<2>(raster[0]) + int(i));
    }
}

void TestSheetOpen::abbrechenReturnsToTheSheet()
{
    frmProtokollblatt& blatt = blattOeffnen(true, "15.06.2020");
    // Read before zurAuswahl unloads the sheet; afterwards the sheet is fetched anew through
    // loadedInstance.
    const int id = blatt.datErhebung.Value("ErhebungID").toInt();
    zurAuswahl(blatt);
    frmAuswahl& a = auswahl();
    // Moves the selection to another water body, so the return to the Thur survey can succeed only
    // through the remembered values, not through what the window shows.
    a.cboGewName->SetText("Sitter");

    a.cmdAbbrechen->PerformClick();
    QVERIFY(frmProtokollblatt::isLoaded());
    frmProtokollblatt& wieder = *frmProtokollblatt::loadedInstance();
    QVERIFY(wieder.Visible());
    QVERIFY(!a.Visible());
    // Set when Abbrechen brings the sheet back; abbrechenStaysWhenTheSurveyIsGone expects it to
    // remain false when no sheet opens.
    QVERIFY(gPruefungAussetzen);
    QCOMPARE(wieder.datErhebung.Value("ErhebungID").toInt(), id);
    QCOMPARE(wieder.lblDatum->Caption(), QString("15.06.2020"));
    QCOMPARE(wieder.lblGewName->Caption(), QString("1200 - SG-10 - Thur"));
    QCOMPARE(wieder.lblUsName->Caption(), QString("1 - Wil"));
}

void TestSheetOpen::abbrechenStaysWhenTheSurveyIsGone()
{
    frmProtokollblatt& blatt = blattOeffnen(true, "15.06.2020");
    zurAuswahl(blatt);
    frmAuswahl& a = auswahl();
    a.cboUsDatum->SetText("15.06.2020");
    // The answer has to be lined up before the click, because the deletion asks its question while
    // PerformClick is still running.
    fx->answer(vbYes);
    a.cmdErhebungDelete->PerformClick();
    QCOMPARE(fx->scalar("SELECT count(*) FROM tblErhebung WHERE Datum = '2020-06-15'").toInt(), 0);
    // Drops the deletion's own question, so the check after Abbrechen sees only what Abbrechen
    // itself raised.
    fx->clearBoxes();

    // The remembered water body, site and date now point to a deleted survey. Abbrechen has to
    // notice this and leave the selection window open.
    a.cmdAbbrechen->PerformClick();
    QVERIFY(!frmProtokollblatt::isLoaded());
    QVERIFY(a.Visible());
    QVERIFY(!gPruefungAussetzen);
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
    // The survey still there opens as usual.
    a.cboUsDatum->SetText("01.07.2021");
    a.cmdOk->PerformClick();
    QCOMPARE(frmProtokollblatt::loadedInstance()->lblDatum->Caption(), QString("01.07.2021"));
}

// Another program changed the survey's row after the list was read: the sheet
// shows what the file holds, its header too, and its save keeps it.
void TestSheetOpen::okOpensTheRowAsTheFileHoldsIt()
{
    const int id = erhebungId(*fx, "2020-06-15");
    const int beat = fx->scalar("SELECT BearbeiterNr FROM tblBearbeiter WHERE BearbeiterName = 'Keller'").toInt();
    // Fifteen characters repeated and cut to 80: longer than the 50 that can be typed into the
    // box, and ending in "braun", not in a space.
    const QString farbe = QString::fromUtf8("braun-rötlich, ").repeated(6).left(80);
    frmAuswahl& a = wilAm("15.06.2020");
    // Changes the date and the person as well, so the list's 15.06.2020 no longer matches the row.
    // The sheet must still open this survey and take its header from the file, not from the list.
    anderesProgramm(*fx, QString("UPDATE tblErhebung SET %1, ErhebungStatus = 2, VerfaerbungFarbe = '%2', "
                                 "Bem = 'von aussen', PbBem = 'auch', Datum = '2020-06-16', BearbeiterNr = %3 "
                                 "WHERE ErhebungID = %4")
                             .arg(Vollstaendig, farbe)
                             .arg(beat)
                             .arg(id));
    a.cmdOk->PerformClick();
    QVERIFY(frmProtokollblatt::isLoaded());
    frmProtokollblatt& b = *frmProtokollblatt::loadedInstance();
    QCOMPARE(b.datErhebung.Value("ErhebungID").toInt(), id);
    QCOMPARE(b.txtVfBemFarbe->Text(), farbe);
    QCOMPARE(b.txtBem->Text(), QString("von aussen"));
    QCOMPARE(b.txtPbBem->Text(), QString("auch"));
    QCOMPARE(b.lblDatum->Caption(), QString("16.06.2020"));
    QCOMPARE(b.lblBearbeiter->Caption(), QString("Beat Keller"));

    // Emptied so that the last check of this test speaks for the save alone. Vollstaendig has
    // filled the parameters, which leaves the save nothing to ask about.
    fx->clearBoxes();
    b.Toolbar1->ClickButton(1);  // complete: saved without a question
    processEvents();
    QVERIFY(!frmProtokollblatt::isLoaded());
    // The values written from outside must survive the save; a sheet working with the row as the
    // list first read it would put the old ones back.
    QCOMPARE(fx->scalar("SELECT VerfaerbungFarbe FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), farbe);
    QCOMPARE(fx->scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), QString("von aussen"));
    QCOMPARE(fx->scalar("SELECT PbBem FROM tblErhebung WHERE ErhebungID = ?1", {id}).toString(), QString("auch"));
    QCOMPARE(fx->scalar("SELECT BearbeiterNr FROM tblErhebung WHERE ErhebungID = ?1", {id}).toInt(), beat);
    QVERIFY(fx->boxes.isEmpty());
}

// A survey that another program deleted after the list was read: no sheet
// opens, the selection window stays and its date list shows what the file holds.
void TestSheetOpen::okStaysWhenAnotherProgramDeletedTheSurvey()
{
    frmAuswahl& a = wilAm("15.06.2020");
    // The number is looked up while the row still exists, as the argument is evaluated before the
    // deletion runs.
    anderesProgramm(*fx, QString("DELETE FROM tblErhebung WHERE ErhebungID = %1").arg(erhebungId(*fx, "2020-06-15")));
    a.cmdOk->PerformClick();
    QVERIFY(!frmProtokollblatt::isLoaded());
    QVERIFY(a.Visible());
    QVERIFY(ausserPruefung(fx->boxes).isEmpty());
    // One of the site's two surveys is left. The list must have been read again and the remaining
    // date selected, with the data source and the person's name following it.
    QCOMPARE(a.cboUsDatum->ListCount(), 1);
    QCOMPARE(a.cboUsDatum->Text(), QString("01.07.2021"));
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2021, 7, 1));
    QCOMPARE(a.lblBearbeiter->Caption(), QString("Beat Keller"));
    // The survey that is there opens as usual.
    a.cmdOk->PerformClick();
    // No new choice was made in between: the refreshed selection alone must be enough for Ok to
    // open the remaining survey.
    QVERIFY(frmProtokollblatt::isLoaded());
    QCOMPARE(frmProtokollblatt::loadedInstance()->lblDatum->Caption(), QString("01.07.2021"));
}

// Supplies main with an application object and runs the slots above. The moc include after it is
// needed because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSheetOpen)
#include "test_sheet_open.moc"
