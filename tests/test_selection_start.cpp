// The start: the start-up dialog restores the last selection from the hand-off
// file and confirms itself, or shows itself; its Ok fixes language and captions;
// reopening it from the selection window.
#include "tests/test_selection_helpers.h"
#include <QFileInfo>
#include <QtTest>

namespace {
const QString Erster = "<erster>";  // stands for the first canton of the list
}

class TestSelectionStart : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSampleData();
    }
    void cleanup() { fx.reset(); }

    void startTable_data();
    void startTable();
    void okWithoutLanguageGivesFrench();
    void captionsInGerman();
    void reopenKeepsNationalNumberInAnotherCanton();
    void reopenOnCantonWithoutWaterBodiesFallsBack();

private:
    std::unique_ptr<Fixture> fx;
};

void TestSelectionStart::startTable_data()
{
    QTest::addColumn<QStringList>("datei");      // empty: no hand-off file
    QTest::addColumn<bool>("dialog");            // the dialog stays and is shown
    QTest::addColumn<QString>("kanton");         // what its canton list shows
    QTest::addColumn<int>("option");             // 0 none, 1 Deutsch, 2 Français
    QTest::addColumn<QStringList>("auswahlListen");  // selection window after confirming itself
    QTest::addColumn<bool>("dateiBleibt");

    QTest::newRow("first start, no file") << QStringList() << true << Erster << 0 << QStringList() << false;
    QTest::newRow("restores completely")
        << QStringList{"de", "St. Gallen", "1200", "SG-10", "2", "03.05.2019"} << false << "St. Gallen" << 1
        << QStringList{"Thur", "1200", "SG-10", "2", "Bischofszell", "03.05.2019", "Anna Muster"} << false;
    QTest::newRow("restores through the cantonal number")
        << QStringList{"fr", "St. Gallen", "0", "SG-20", "A", "(leer)"} << false << "St. Gallen" << 2
        << QStringList{"Sitter", "0", "SG-20", "A", "St. Gallen", "(leer)", ""} << false;
    QTest::newRow("without canton name") << QStringList{"fr", "", "", "", "", ""} << true << Erster << 2
                                         << QStringList() << false;
    QTest::newRow("canton without water bodies")
        << QStringList{"de", "Jura", "(leer)", "(leer)", "(leer)", ""} << true << Erster << 0 << QStringList()
        << false;
    QTest::newRow("deleted survey date")
        << QStringList{"de", "St. Gallen", "1200", "SG-10", "1", "01.01.2000"} << true << Erster << 0
        << QStringList() << false;
    QTest::newRow("unknown site") << QStringList{"de", "St. Gallen", "1200", "SG-10", "9", "15.06.2020"} << true
                                  << Erster << 0 << QStringList() << false;
    QTest::newRow("unknown canton") << QStringList{"de", "Atlantis", "1200", "SG-10", "1", ""} << true << Erster
                                    << 0 << QStringList() << false;
    QTest::newRow("empty national-number line")
        << QStringList{"de", "St. Gallen", "", "SG-10", "1", ""} << true << Erster << 0 << QStringList() << false;
    QTest::newRow("short file") << QStringList{"de", "St. Gallen", "1200"} << true << Erster << 0 << QStringList()
                                << true;
}

void TestSelectionStart::startTable()
{
    QFETCH(QStringList, datei);
    QFETCH(bool, dialog);
    QFETCH(QString, kanton);
    QFETCH(int, option);
    QFETCH(QStringList, auswahlListen);
    QFETCH(bool, dateiBleibt);

    if (!datei.isEmpty())
        schreibeAuswahlDatei(datei);

    frmSprachwahl* s = starten();
    QCOMPARE(QFileInfo::exists(AuswahlDatei()), dateiBleibt);
    frmAuswahl& a = auswahl();

    if (!dialog) {
        QVERIFY(!s);
        QVERIFY(a.Visible());
        QVERIFY(gGestartet);
        QVERIFY(gAuswahlAktiv);
        QCOMPARE(a.lblKanton->Caption(), kanton);
        const QStringList ist{a.cboGewName->Text(), a.cboGewNrVELMAR->Text(), a.cboGewNrKt->Text(),
                              a.cboUsNr->Text(),    a.cboUsName->Text(),      a.cboUsDatum->Text(),
                              a.lblBearbeiter->Caption()};
        QCOMPARE(ist, auswahlListen);
        const QString titel = option == 1 ? QString::fromUtf8("Stammdaten - Kadri Orvela v1.0.0")
                                          : QString::fromUtf8("Données générales - Kadru Orvele v1.0.0");
        QCOMPARE(a.Caption(), titel);
        QCOMPARE(fx->boxes.size(), 0);
        return;
    }

    QVERIFY(s);
    QVERIFY(s->Visible());
    QVERIFY(!a.Visible());  // never shown before Ok
    QVERIFY(!gGestartet);
    QCOMPARE(s->Caption(), QString::fromUtf8("Choisir svp / Bitte wählen"));
    QVERIFY(s->CloseBoxRemoved());
    const QString erwartet = kanton == Erster ? s->cboKtName->List(0) : kanton;
    QCOMPARE(s->cboKtName->Text(), erwartet);
    QCOMPARE(s->optSprache(1).Value(), option == 1);
    QCOMPARE(s->optSprache(2).Value(), option == 2);
    // The selection window's lists are those of the canton shown.
    QVERIFY(erwartet != "St. Gallen");
    QCOMPARE(a.cboGewName->Text(), QString("(leer)"));
    QCOMPARE(fx->boxes.size(), 0);  // the fallback shows no message
}

void TestSelectionStart::okWithoutLanguageGivesFrench()
{
    frmSprachwahl* s = starten();
    QVERIFY(s);
    s->cboKtName->SetText("St. Gallen");
    QTest::keyClick(s, Qt::Key_Return);  // Enter confirms

    QVERIFY(!frmSprachwahl::isLoaded());
    frmAuswahl& a = auswahl();
    QVERIFY(a.Visible());
    QCOMPARE(gSprache, QString("fr"));
    QCOMPARE(gTitelZusatz, QString(" - Kadru Orvele v1.0.0"));
    QCOMPARE(a.Caption(), QString::fromUtf8("Données générales - Kadru Orvele v1.0.0"));
    QCOMPARE(a.cmdKantonSprache->Caption(), QString("Changer canton / langue"));
    QCOMPARE(a.lblGewNrKt->Caption(), QString("No cantonal:"));
    QCOMPARE(a.cmdUsAdd->Caption(), QString("A&jouter"));
    QCOMPARE(a.cmdErhebungDelete->Caption(), QString("E&ffacer"));
    QCOMPARE(a.lblBearbeiterTitle->Caption(), QString::fromUtf8("Opérateur/trice:"));
    QCOMPARE(a.cmdAbbrechen->Caption(), QString("&Annuler"));
    QCOMPARE(a.cmdOk->Caption(), QString("&Ok"));
    QCOMPARE(a.lblKanton->Caption(), QString("St. Gallen"));
    // Ok writes the frames' plain captions; the lists' handlers name the selection again.
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString("Choisir une station"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Choisir un relevé"));
    a.cboGewName->SetText("Thur");
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString("Thur: Choisir une station"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Bischofszell: Choisir un relevé"));
    QVERIFY(gGestartet);
    QVERIFY(gAuswahlAktiv);
}

void TestSelectionStart::captionsInGerman()
{
    frmAuswahl& a = imKanton("St. Gallen");
    QCOMPARE(gSprache, QString("de"));
    QCOMPARE(a.Caption(), QString("Stammdaten - Kadri Orvela v1.0.0"));
    QCOMPARE(a.cmdKantonSprache->Caption(), QString("Kanton / Sprache wechseln"));
    QCOMPARE(a.lblGewNrVELMAR->Caption(), QString("VELMAR-Nr.:"));
    QCOMPARE(a.lblGewNrKt->Caption(), QString("kant. Nr.:"));
    QCOMPARE(a.cmdGewaesserAdd->Caption(), QString::fromUtf8("&Hinzufügen"));
    QCOMPARE(a.cmdUsEdit->Caption(), QString("&Bearbeiten"));
    QCOMPARE(a.cmdGewaesserDelete->Caption(), QString::fromUtf8("&Löschen"));
    QCOMPARE(a.lblYKoordTitle->Caption(), QString("Y-Koordinate:"));
    QCOMPARE(a.lblDatumTitle->Caption(), QString("Datum:"));
    QCOMPARE(a.cmdAbbrechen->Caption(), QString("&Abbrechen"));
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Untersuchungsstelle wählen"));
    a.cboGewName->SetText("Thur");
    QCOMPARE(a.fraSelectUntersuchungsstelle->Caption(), QString::fromUtf8("Thur: Untersuchungsstelle wählen"));
    QCOMPARE(a.fraErhebung->Caption(), QString::fromUtf8("Bischofszell: Erhebung wählen"));
}

void TestSelectionStart::reopenKeepsNationalNumberInAnotherCanton()
{
    schreibeAuswahlDatei({"de", "St. Gallen", "1200", "SG-10", "1", "15.06.2020"});
    QVERIFY(!starten());
    frmAuswahl& a = auswahl();
    QCOMPARE(a.cboUsDatum->Text(), QString("15.06.2020"));

    bool gesehen = false;
    fx->onModal([&](Form& f) {
        auto& s = dynamic_cast<frmSprachwahl&>(f);
        gesehen = true;
        // The current selection is restored, the file is not read, nothing confirms itself.
        QCOMPARE(s.cboKtName->Text(), QString("St. Gallen"));
        QVERIFY(s.optSprache(1).Value());
        QVERIFY(!gAuswahlAktiv);
        s.cboKtName->SetText(QString::fromUtf8("Zürich"));
        s.optSprache(2).SetValue(true);
        s.cmdSpracheOk->PerformClick();
    });
    a.cmdKantonSprache->PerformClick();

    QVERIFY(gesehen);
    QVERIFY(!frmSprachwahl::isLoaded());
    QVERIFY(a.Visible());
    QVERIFY(gAuswahlAktiv);
    QCOMPARE(a.lblKanton->Caption(), QString::fromUtf8("Zürich"));
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    QCOMPARE(a.cboGewNrVELMAR->Text(), QString("1200"));
    QCOMPARE(a.cboGewNrKt->Text(), QString("ZH-5"));
    QCOMPARE(a.cboUsNr->Text(), QString("(leer)"));  // Thur has no sites in Zürich: skipped silently
    QCOMPARE(a.Caption(), QString::fromUtf8("Données générales - Kadru Orvele v1.0.0"));
    QCOMPARE(fx->boxes.size(), 0);
}

void TestSelectionStart::reopenOnCantonWithoutWaterBodiesFallsBack()
{
    frmAuswahl& a = imKanton("Jura");
    QCOMPARE(a.cboGewName->Text(), QString("(leer)"));

    QString kanton;
    bool deutsch = true, franz = true;
    fx->onModal([&](Form& f) {
        auto& s = dynamic_cast<frmSprachwahl&>(f);
        kanton = s.cboKtName->Text();
        deutsch = s.optSprache(1).Value();
        franz = s.optSprache(2).Value();
        QCOMPARE(kanton, s.cboKtName->List(0));
        s.optSprache(1).SetValue(true);
        s.cmdSpracheOk->PerformClick();
    });
    a.cmdKantonSprache->PerformClick();

    QVERIFY(kanton != "Jura");
    QVERIFY(!deutsch);
    QVERIFY(!franz);
    QCOMPARE(a.lblKanton->Caption(), kanton);
    QVERIFY(a.Visible());
}

QTEST_MAIN(TestSelectionStart)
#include "test_selection_start.moc"
