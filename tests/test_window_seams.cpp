// The seams through which the windows of the three window libraries meet:
// a side nobody registered fails clearly, at a handler's edge too, and the
// selection window's side before that window is loaded. Linked without the
// protocol library: the selection window's Ok has no sheet to open.
#include "common/Fenster.h"
#include "common/modCommon.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "tests/fixtures/TestFixture.h"
#include <QtTest>

class TestWindowSeams : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void nothingRegistered_data();
    void nothingRegistered();
    void okWithoutSheet();
    void selectionNotLoaded();
};

void TestWindowSeams::cleanup()
{
    Fenster::Anmelden(static_cast<Fenster::AuswahlFenster*>(nullptr));
    Fenster::Anmelden(static_cast<Fenster::BlattFenster*>(nullptr));
}

void TestWindowSeams::nothingRegistered_data()
{
    QTest::addColumn<bool>("auswahl");
    QTest::addColumn<QString>("anmeldung");
    QTest::newRow("selection window") << true << "AuswahlAnmelden";
    QTest::newRow("protocol sheet") << false << "ProtokollblattAnmelden";
}

// The error names what is missing and who registers it.
void TestWindowSeams::nothingRegistered()
{
    QFETCH(bool, auswahl);
    QFETCH(QString, anmeldung);
    QString text;
    try {
        if (auswahl)
            Fenster::Auswahl();
        else
            Fenster::Protokollblatt();
        QFAIL("an unregistered side was handed out");
    } catch (const Fenster::FensterFehlt& e) {
        text = QString::fromUtf8(e.what());
    }
    QVERIFY2(text.contains(anmeldung), qPrintable(text));
    QVERIFY2(text.contains(auswahl ? "selection window" : "protocol sheet"), qPrintable(text));
}

// The selection window's Ok with no sheet registered: a message at the
// handler's edge, and the window stays on its survey as it was.
void TestWindowSeams::okWithoutSheet()
{
    Fixture fx;
    fx.addSampleData();
    AuswahlAnmelden();
    frmSprachwahl& s = frmSprachwahl::instance();
    s.cboKtName->SetText("St. Gallen");
    s.optSprache(1).SetValue(true);
    s.cmdSpracheOk->PerformClick();
    frmAuswahl& a = *frmAuswahl::loadedInstance();
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText("15.06.2020");
    fx.clearBoxes();

    a.cmdOk->PerformClick();
    processEvents();
    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].critical());
    QVERIFY2(fx.boxes[0].text.contains("ProtokollblattAnmelden"), qPrintable(fx.boxes[0].text));
    QVERIFY(frmAuswahl::isLoaded() && a.Visible());
    QVERIFY(!gProtokollblattOffen);
    QCOMPARE(a.cboUsDatum->Text(), QString("15.06.2020"));
    QCOMPARE(a.datErhebung.Value("Datum").toDate(), QDate(2020, 6, 15));
}

// Registered, but the window not loaded: no canton and no lists, and asking
// loads nothing.
void TestWindowSeams::selectionNotLoaded()
{
    Fixture fx;
    AuswahlAnmelden();
    QCOMPARE(Fenster::Auswahl().Kanton(), 0);
    QVERIFY(!Fenster::Auswahl().Listen());
    QVERIFY(!frmAuswahl::isLoaded());
}

QTEST_MAIN(TestWindowSeams)
#include "test_window_seams.moc"
