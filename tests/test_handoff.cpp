// The hand-off file on its own: what is written, what is read back, and the
// files that are short, read-only or missing.
#include "tests/test_selection_helpers.h"
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>

class TestHandoff : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        fx->addSampleData();
    }
    void cleanup() { fx.reset(); }

    void roundTripWithUmlaut();
    void writeReplacesOldAndReadOnlyFile();
    void shortFileKeepsWhatWasReadAndStays();
    void readOnlyFileIsReadAndRemoved();
    void secondStartFindsNoFile();
    void codePage1252WhateverTheLocale();
    void onlyRegularFileIsRead_data();
    void onlyRegularFileIsRead();

private:
    std::unique_ptr<Fixture> fx;
};

void TestHandoff::roundTripWithUmlaut()
{
    frmAuswahl& a = imKanton(QString::fromUtf8("Zürich"), false);
    QCOMPARE(a.cboGewName->Text(), QString("Thur"));
    AuswahlSpeichern();

    // Code page 1252 whatever the locale: "Zürich" is 5A FC 72 69 63 68.
    const QByteArray erwartet("fr\r\nZ\xFCrich\r\n1200\r\nZH-5\r\n(leer)\r\n\r\n");
    QCOMPARE(leseAuswahlDatei(), erwartet);

    ResetProgramState();
    SetProgrammOrdner(fx->folder());
    AuswahlLaden();
    QCOMPARE(gSprache, QString("fr"));
    QCOMPARE(gVorauswahlKtName, QString::fromUtf8("Zürich"));
    QCOMPARE(gVorauswahlGewNrVELMAR, QString("1200"));
    QCOMPARE(gVorauswahlGewNrKt, QString("ZH-5"));
    QCOMPARE(gVorauswahlUsNr, QString("(leer)"));
    QCOMPARE(gVorauswahlDatum, QString());
    QVERIFY(!QFileInfo::exists(AuswahlDatei()));
    // The name read back is an entry of the canton list.
    QVERIFY(frmAuswahl::loadedInstance());
    a.datKanton.Refresh();
    a.datKanton.FindFirst(Criteria{{"KtName", gVorauswahlKtName}});
    QVERIFY(!a.datKanton.NoMatch());
}

void TestHandoff::writeReplacesOldAndReadOnlyFile()
{
    imKanton("St. Gallen").cboGewName->SetText("Thur");
    schreibeAuswahlDatei({"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"});
    QFile::setPermissions(AuswahlDatei(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    AuswahlSpeichern();
    QCOMPARE(leseAuswahlDatei(), QByteArray("de\r\nSt. Gallen\r\n1200\r\nSG-10\r\n2\r\n03.05.2019\r\n"));
}

void TestHandoff::shortFileKeepsWhatWasReadAndStays()
{
    gVorauswahlGewNrKt = "alt";
    schreibeAuswahlDatei({"de", "Jura", "0"});
    QVERIFY_THROWS_EXCEPTION(std::exception, AuswahlLaden());
    QCOMPARE(gSprache, QString("de"));
    QCOMPARE(gVorauswahlKtName, QString("Jura"));
    QCOMPARE(gVorauswahlGewNrVELMAR, QString("0"));
    QCOMPARE(gVorauswahlGewNrKt, QString("alt"));
    QVERIFY(QFileInfo::exists(AuswahlDatei()));
}

void TestHandoff::readOnlyFileIsReadAndRemoved()
{
    schreibeAuswahlDatei({"fr", "Jura", "0", "", "A", "15.06.2020"});
    QFile::setPermissions(AuswahlDatei(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    AuswahlLaden();
    QCOMPARE(gVorauswahlKtName, QString("Jura"));
    QCOMPARE(gVorauswahlGewNrKt, QString());
    QCOMPARE(gVorauswahlDatum, QString("15.06.2020"));
    QVERIFY(!QFileInfo::exists(AuswahlDatei()));
}

void TestHandoff::secondStartFindsNoFile()
{
    schreibeAuswahlDatei({"de", "St. Gallen", "1200", "SG-10", "1", "15.06.2020"});
    QVERIFY(!starten());  // the first start restores and confirms itself
    QVERIFY(!QFileInfo::exists(AuswahlDatei()));

    // The run ends without quitting: the next start shows the dialog.
    neuerLauf(*fx);
    frmSprachwahl* s = starten();
    QVERIFY(s);
    QCOMPARE(s->cboKtName->Text(), s->cboKtName->List(0));
    QVERIFY(!s->optSprache(1).Value() && !s->optSprache(2).Value());
}

void TestHandoff::codePage1252WhateverTheLocale()
{
    // Written: the 0x80-0x9F characters of the code page as their bytes, others as "?".
    frmAuswahl& a = imKanton("St. Gallen");
    a.datKanton.Edit();
    a.datKanton.Fields("KtName").SetValue(QString::fromUtf8("Gallen €–œ ω 𝔸"));
    a.datKanton.Update();
    AuswahlSpeichern();
    QCOMPARE(leseAuswahlDatei().split('\r').at(1), QByteArray("\nGallen \x80\x96\x9C ? ?"));
    // Read: the same bytes give the same characters back.
    schreibeAuswahlDatei({"de", "x", "0", "", "", ""});
    QFile f(AuswahlDatei());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("de\r\nNeuch\xE2tel \x80\x8A\x9F\r\n0\r\n\r\n\r\n\r\n");
    f.close();
    AuswahlLaden();
    QCOMPARE(gVorauswahlKtName, QString::fromUtf8("Neuchâtel €ŠŸ"));
}

void TestHandoff::onlyRegularFileIsRead_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("folder") << "folder";
    QTest::newRow("device") << "device";
}

// Something of that name that is no regular file never blocks the start
// (a pipe without writer would wait for ever) and is not deleted; the next
// quit writes the file when it can.
void TestHandoff::onlyRegularFileIsRead()
{
    QFETCH(QString, art);
    const QString pfad = AuswahlDatei();
    if (art == "pipe")
        QCOMPARE(mkfifo(pfad.toLocal8Bit().constData(), 0644), 0);
    else if (art == "folder")
        QVERIFY(QDir().mkdir(pfad));
    else
        QVERIFY(QFile::link("/dev/zero", pfad));
    frmSprachwahl* s = starten();  // returns: nothing waits on the pipe
    QVERIFY(s);
    QCOMPARE(s->cboKtName->Text(), s->cboKtName->List(0));
    QVERIFY(QFileInfo::exists(pfad));
    s->cmdSpracheOk->PerformClick();
    AuswahlSpeichern();  // returns as well
    if (art != "folder")
        QVERIFY(QFileInfo(pfad).isFile());
}

QTEST_MAIN(TestHandoff)
#include "test_handoff.moc"
