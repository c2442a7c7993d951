// The about box, the help button's opening of the guide, and the guides the
// build puts into the program folder.
#include "OrvelaConfig.h"
#include "common/Hilfe.h"
#include "common/modCommon.h"
#include "selection/frmInfo.h"
#include "selection/frmSprachwahl.h"
#include "tests/fixtures/TestFixture.h"
#include "tests/test_sheet_helpers.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Switches the program's language for a test and then rebuilds the title suffix. The suffix comes
// second because it carries the program name in the language just set, which infoVerweise checks.
// Callers build their Fixture first and open a form or the guide afterwards.
void Sprache(bool deutsch)
{
    gSprache = deutsch ? "de" : "fr";
    TitelZusatzSetzen();
}

} // namespace

// Checks the info box and the help button against what the Fixture records: shell calls land in
// shellCalls and message boxes in boxes, and the checks read both after the action.
// hilfeFehltWirklich and hilfeStarter take the recorder away and go through the real shell
// instead, and hilfeDokumente needs no Fixture because it only reads the PDFs in PROGRAM_DIR.
// QtTest pairs each _data slot with the slot of the same name, so the two must be renamed
// together.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void infoTexte_data();
    void infoTexte();
    void infoPlatz();
    void infoVerweise_data();
    void infoVerweise();
    void infoOk();
    void hilfe_data();
    void hilfe();
    void hilfeFehltWirklich();
    void hilfeStarter_data();
    void hilfeStarter();
    void hilfeDokumente_data();
    void hilfeDokumente();
};

void TestHelp::infoTexte_data()
{
    // Values streamed into a row must follow the order and types of these columns. A plain literal
    // arrives as a QString, so it fits a QString column.
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("titel");
    QTest::newRow("de") << true << "Kadri Orvela";
    QTest::newRow("fr") << false << "Kadru Orvele";
}

void TestHelp::infoTexte()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, titel);
    Fixture fx;
    Sprache(deutsch);

    // The box is read without ever being shown, so its texts and colours must be in place as soon
    // as instance() returns.
    frmInfo& info = frmInfo::instance();
    QCOMPARE(info.Caption(), QString("Info"));
    QCOMPARE(info.lblPrgTitle->Caption(), titel);
    QVERIFY(info.lblPrgTitle->font().bold());
    QCOMPARE(info.lblInternetTitle->Caption(), "Internet - " + titel);
    // Version, office, contact: the same in both languages.
    QCOMPARE(info.lblVersion->Caption(), QString("Version: %1.%2.%3")
                                             .arg(OrvelaConfig::Major)
                                             .arg(OrvelaConfig::Minor)
                                             .arg(OrvelaConfig::Revision));
    QCOMPARE(info.lblAuthor->Caption(), QString::fromUtf8(OrvelaConfig::Issuer));
    QCOMPARE(info.lblContactTitle->Caption(), QString("Contact:"));
    QCOMPARE(info.lblContact->Caption(), QString::fromUtf8(OrvelaConfig::ContactMail));
    QCOMPARE(info.cmdOk->Caption(), QString("&Ok"));
    // The two links look like links.
    for (Label* l : {info.lblContact, info.lblInternetTitle}) {
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(l->font().underline());
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    }
    QVERIFY(info.CloseBoxRemoved());
}

void TestHelp::infoPlatz()
{
    // Over the protocol sheet, wherever the user has put it.
    Fixture fx;
    fx.addSampleData();
    frmProtokollblatt& blatt = blattOeffnen();
    blatt.SetLeft(1200);
    blatt.SetTop(900);
    frmInfo& info = frmInfo::instance();
    // The box is centred across the sheet: with a sheet 8000 wide and a box 4000 wide, Left would
    // be 1200 + 4000 - 2000 = 3200. Top ignores both heights and lies 500 below the sheet's top
    // edge, here at 1400.
    QCOMPARE(info.Left(), 1200 + blatt.Width() / 2 - info.Width() / 2);
    QCOMPARE(info.Top(), 900 + 500);
    // Both forms have to go before the second half, or the box would still have the place it took
    // from the sheet.
    info.Unload();
    blatt.Unload();
    processEvents();

    // Without a sheet the box still opens on the screen.
    frmInfo& allein = frmInfo::instance();
    QVERIFY(allein.Left() >= 0 && allein.Top() >= 0);
}

void TestHelp::infoVerweise_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("de") << true;
    QTest::newRow("fr") << false;
}

void TestHelp::infoVerweise()
{
    QFETCH(bool, deutsch);
    Fixture fx;
    Sprache(deutsch);
    frmInfo& info = frmInfo::instance();

    QTest::mouseClick(info.lblContact, Qt::LeftButton);
    QCOMPARE(fx.shellCalls.size(), 1);
    const QString link = fx.shellCalls[0].target;
    const QString adresse = QString::fromUtf8(OrvelaConfig::ContactMail);
    QVERIFY2(link.startsWith("mailto:" + adresse + "?subject=Feedback"), qPrintable(link));
    // query() returns the part after the question mark, and QUrlQuery splits it into items.
    // FullyDecoded turns escapes such as %20 back into characters, so the subject can be compared
    // as plain text.
    const QUrlQuery abfrage(QUrl(link).query());
    QCOMPARE(abfrage.queryItemValue("subject", QUrl::FullyDecoded), "Feedback" + gTitelZusatz);
    // The line above compares the subject with the global itself and would pass with an empty
    // suffix too; this check ties the suffix to the language.
    QVERIFY(gTitelZusatz.startsWith(deutsch ? " - Kadri Orvela v" : " - Kadru Orvele v"));
    // queryItemValue() is empty for a missing item as well, so the presence of the body is checked
    // on its own.
    QVERIFY(abfrage.hasQueryItem("body"));
    QVERIFY(abfrage.queryItemValue("body").isEmpty());

    QTest::mouseClick(info.lblInternetTitle, Qt::LeftButton);
    QCOMPARE(fx.shellCalls.size(), 2);
    QCOMPARE(fx.shellCalls[1].target, QString::fromUtf8(OrvelaConfig::WebPage));
    // Following a link leaves the box open.
    QVERIFY(frmInfo::isLoaded());
    QVERIFY(!gPruefungAussetzen);
}

void TestHelp::infoOk()
{
    Fixture fx;
    Sprache(true);
    bool warModal = false;
    // The action is queued before Show(true), because a modal Show does not return until the box
    // has closed.
    fx.onModal([&](Form& f) {
        warModal = f.IsModal();
        QVERIFY(!gPruefungAussetzen);
        QTest::keyClick(&f, Qt::Key_Return);  // Enter is Ok
    });
    frmInfo::instance().Show(true);
    processEvents();
    QVERIFY(warModal);
    // An empty queue proves that the action ran; without this check, a box that never opened would
    // leave the checks inside the lambda unexecuted.
    QVERIFY(fx.modalActions.isEmpty());
    QVERIFY(gPruefungAussetzen);
    QVERIFY(!frmInfo::isLoaded());
    QVERIFY(fx.shellCalls.isEmpty());
}

void TestHelp::hilfe_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QString>("meldung");  // empty: opened, no box

    // Results above 32 count as opened. 33 here and 32 in the "de dll" row are the two sides of
    // that limit.
    QTest::newRow("de opened") << true << 42 << "";
    QTest::newRow("fr opened") << false << 33 << "";
    QTest::newRow("de missing") << true << 2 << "Hilfe-Datei ist nicht vorhanden";
    QTest::newRow("fr missing") << false << 2 << "Le fichier d'aide n'est pas disponible";
    QTest::newRow("de no viewer") << true << 31
                                  << QString::fromUtf8("Um Hilfe zu öffnen, muss Acrobat Reader installiert sein.");
    QTest::newRow("fr no viewer") << false << 31
                                  << QString::fromUtf8("Pour utiliser l'aide, Acrobat Reader doit être installé.");
    // The other codes speak English in both languages.
    QTest::newRow("fr path") << false << 3 << "Path not found";
    QTest::newRow("de access") << true << 5 << "Access denied";
    QTest::newRow("fr association") << false << 27 << "Incomplete or invalid file association";
    QTest::newRow("de dll") << true << 32 << "DLL not found";
    // 0, 4 and -1 have no text of their own and share the fallback message.
    QTest::newRow("de zero") << true << 0 << "Unknown error";
    QTest::newRow("fr four") << false << 4 << "Unknown error";
    QTest::newRow("de negative") << true << -1 << "Unknown error";
}

void TestHelp::hilfe()
{
    QFETCH(bool, deutsch);
    QFETCH(int, ergebnis);
    QFETCH(QString, meldung);
    Fixture fx;
    Sprache(deutsch);
    fx.shellResult = ergebnis;

    HilfeOeffnen();
    QCOMPARE(fx.shellCalls.size(), 1);
    QCOMPARE(fx.shellCalls[0].target,
             fx.folder() + (deutsch ? "/OrvelaOrvele10_de.pdf" : "/OrvelaOrvele10_fr.pdf"));
    QVERIFY(fx.shellCalls[0].parameters.isEmpty());
    if (meldung.isEmpty()) {
        QVERIFY(fx.boxes.isEmpty());
        return;
    }
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
    QCOMPARE(fx.boxes[0].style, int(vbOKOnly));  // no icon
    QCOMPARE(fx.boxes[0].title, QString::fromLatin1(ProgramTitle));
}

void TestHelp::hilfeFehltWirklich()
{
    // Through the real shell: the test's program folder holds no guide.
    Fixture fx;
    Sprache(false);
    setShellRecorder(nullptr);
    HilfeOeffnen();
    QCOMPARE(fx.boxes.size(), 1);
    // The same text as for result 2 in hilfe_data, this time caused by a file that really is
    // absent.
    QCOMPARE(fx.boxes[0].text, QString("Le fichier d'aide n'est pas disponible"));
}

void TestHelp::hilfeStarter_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<int>("ende");         // how the desktop's launcher ends
    QTest::addColumn<QString>("meldung");  // empty: opened, no box
    QTest::newRow("de opened") << true << 0 << "";
    // Exit codes 3 and 4 of the launcher both end in the message that hilfe_data expects for
    // result 31.
    QTest::newRow("fr no application") << false << 3
                                       << QString::fromUtf8("Pour utiliser l'aide, Acrobat Reader doit être installé.");
    QTest::newRow("de action failed") << true << 4
                                      << QString::fromUtf8("Um Hilfe zu öffnen, muss Acrobat Reader installiert sein.");
}

void TestHelp::hilfeStarter()
{
    // Through the real shell, with a launcher of our own in front of the
    // desktop's: it notes what it was asked to open and ends as told.
    QFETCH(bool, deutsch);
    QFETCH(int, ende);
    QFETCH(QString, meldung);
    Fixture fx;
    Sprache(deutsch);
    setShellRecorder(nullptr);
    // The guide has to exist, or the test would end in the "missing" message of
    // hilfeFehltWirklich. A header line is enough, as the launcher below never reads the file.
    QFile pdf(HilfeDatei());
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();

    QTemporaryDir bin;
    const QString notiz = bin.path() + "/geoeffnet";
    QFile starter(bin.path() + "/xdg-open");
    QVERIFY(starter.open(QIODevice::WriteOnly));
    // For the second row the script ends with "exit 3". arg() replaces %1 and %2 and leaves %s to
    // the shell, and printf adds no newline, so the note can be compared with the path exactly.
    starter.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(notiz).arg(ende).toUtf8());
    starter.close();
    // Without the execute permission the search along PATH would pass over the script and go on to
    // the desktop's launcher.
    starter.setPermissions(starter.permissions() | QFileDevice::ExeOwner);
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + pfad);
    HilfeOeffnen();
    // PATH is restored before the first check, since a failing check returns from the function and
    // would leave the changed value to the following rows.
    qputenv("PATH", pfad);

    QFile geoeffnet(notiz);
    // The note is read straight away, so HilfeOeffnen must have waited for the launcher to end. If
    // the launcher was never called, there is no note and this open fails.
    QVERIFY(geoeffnet.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(geoeffnet.readAll()), HilfeDatei());
    if (meldung.isEmpty()) {
        QVERIFY(fx.boxes.isEmpty());
        return;
    }
    QCOMPARE(fx.boxes.size(), 1);
    QCOMPARE(fx.boxes[0].text, meldung);
}

void TestHelp::hilfeDokumente_data()
{
    QTest::addColumn<QString>("datei");
    QTest::newRow("de") << "OrvelaOrvele10_de.pdf";
    QTest::newRow("fr") << "OrvelaOrvele10_fr.pdf";
}

void TestHelp::hilfeDokumente()
{
    // The guides the build wrote beside the program: real PDFs with pictures in them.
    QFETCH(QString, datei);
    QFile f(QStringLiteral(PROGRAM_DIR) + "/" + datei);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.startsWith("%PDF-"));
    // trimmed() allows for a line break after the end marker.
    QVERIFY(inhalt.trimmed().endsWith("%%EOF"));
    QVERIFY(inhalt.contains("/Subtype /Image"));
    int seiten = 0;
    // Each line that is exactly "/Type /Page" once trimmed adds 1. "/Type /Pages", the node of the
    // page tree, does not match, so a guide with one tree node and twelve pages gives 12. The
    // count relies on the entry having a line to itself.
    for (const QByteArray& zeile : inhalt.split('\n'))
        seiten += zeile.trimmed() == "/Type /Page";
    QVERIFY(seiten > 1);
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
