// Message boxes through the responder and on screen, the handler edge that
// shows a failure once, the hourglass and the desktop shell.
#include "tests/test_toolkit_helpers.h"
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

// Each test sets up the process-wide hooks it depends on (message box responder, language query,
// shell recorder) and reads results back through locals that the hooks capture by reference.
// QtTest runs the private slots in the order declared here.
class TestToolkitDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkitTestStart(); }
    // QtTest calls this after each test function, also after a failed one, so a window shown by
    // handlerEdge does not stay open into the next test.
    void cleanup() { unloadEveryWindow(); }
    void messageBoxResponder();
    void messageBoxOnScreen();
    void handlerEdge();
    void hourglass();
    void shellWithoutRecorder();
};

void TestToolkitDialogs::messageBoxResponder()
{
    QList<MsgBoxCall> calls;
    // Used up from the front: the first box gets vbNo, the second vbYes, and the third finds the
    // list empty and gets vbOK.
    QList<int> answers{vbNo, vbYes};
    setMsgBoxResponder([&](const MsgBoxCall& c) {
        calls.append(c);
        return answers.isEmpty() ? int(vbOK) : answers.takeFirst();
    });
    QCOMPARE(MsgBox("Weiter?", vbYesNo, "Warnung"), int(vbNo));
    // Button set and icon are added into one number, so yesNo() and critical() both hold for this
    // call.
    QCOMPARE(MsgBox("Weiter?", vbYesNo + vbCritical), int(vbYes));
    QCOMPARE(MsgBox("Fertig", vbInformation), int(vbOK));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].title, QString("Warnung"));
    QVERIFY(calls[0].yesNo() && !calls[0].critical() && !calls[0].information());
    QCOMPARE(calls[1].title, QString("KadriOrvela"));  // no title: the program's
    QVERIFY(calls[1].yesNo() && calls[1].critical());
    QVERIFY(!calls[2].yesNo() && calls[2].information());
    QCOMPARE(calls[2].text, QString("Fertig"));
}

void TestToolkitDialogs::messageBoxOnScreen()
{
    // Without a responder the box is a real modal box; answer it as a user would.
    setMsgBoxResponder(nullptr);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // Queued before MsgBox is called, because that call blocks until the box is answered; the
    // timer fires inside the box's own event loop. A QVERIFY failing in here leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Nein")
                b->click();
    });
    QCOMPARE(MsgBox("Datensatz löschen?", vbYesNo + vbCritical), int(vbNo));
    QCOMPARE(title, QString("KadriOrvela"));
    QCOMPARE(text, QString("Datensatz löschen?"));
    QCOMPARE(icon, QMessageBox::Critical);
    // Sorted so that the comparison does not depend on the order in which the box lists its
    // buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Ja", "&Nein"}));

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(MsgBox("Gespeichert", vbInformation, "Info"), int(vbOK));
}

void TestToolkitDialogs::handlerEdge()
{
    QList<MsgBoxCall> calls;
    setMsgBoxResponder([&](const MsgBoxCall& c) {
        calls.append(c);
        return int(vbOK);
    });
    // Outermost: shown, the program goes on.
    bool after = false;
    runHandler([] { throw DbError(19, "constraint failed"); });
    after = true;
    QVERIFY(after);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 19: constraint failed"));
    QCOMPARE(calls[0].title, QString("KadriOrvela"));
    QVERIFY(calls[0].critical());
    // The depth must fall back to 0 although the handler threw; a handler nested in another passes
    // its failure on instead of showing it.
    QCOMPARE(handlerDepth(), 0);

    // Nested: the inner failure ends the outer handler as a failing statement
    // would, and is shown once, at the edge.
    calls.clear();
    bool innerCaught = false, outerGoesOn = false;
    // Error 383 is caught between the two levels and never shown. Error 1 leaves the inner
    // handler, skips the assignment after it and reaches the outer edge, which makes exactly one
    // call.
    runHandler([&] {
        try {
            runHandler([] { throw ToolkitError(383, "'Text' property is read-only"); });
        } catch (const ToolkitError&) {
            innerCaught = true;
        }
        runHandler([] { throw DbError(1, "no such table: tblX"); });
        outerGoesOn = true;
    });
    QVERIFY(innerCaught);
    QVERIFY(!outerGoesOn);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 1: no such table: tblX"));

    // A combo's click cascade inside a handler: the failing click reaches the caller.
    calls.clear();
    Probe& p = probe();
    p.cbo->Click = [] { throw DbError(3021, "No current record"); };
    QStringList seen;
    // SetText runs Click before it returns, so the exception passes out through SetText and the
    // line after it is skipped; the button's click is the edge that shows it.
    p.onCmd = [&] {
        p.cbo->SetText("Thur");
        seen << "not reached";
    };
    p.Show();
    p.cmd->PerformClick();
    QVERIFY(seen.isEmpty());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 3021: No current record"));

    // In French when the program says so.
    calls.clear();
    // A false answer selects the French prefix. A std::runtime_error carries no number, so 0 is
    // shown: "Erreur 0: kaputt".
    setGermanQuery([] { return false; });
    runHandler([] { throw std::runtime_error("kaputt"); });
    // Reset ahead of the checks, since a failing QCOMPARE returns at once and would leave French
    // set for later tests.
    setGermanQuery(nullptr);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Erreur 0: kaputt"));
}

void TestToolkitDialogs::hourglass()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        // Scopes nest: the wait cursor goes only when the outermost one ends.
        HourglassScope outer;
        {
            HourglassScope inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QApplication::overrideCursor());  // the outer operation still runs
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
    setHourglass(false);  // one too many changes nothing
    QVERIFY(!QApplication::overrideCursor());
}

void TestToolkitDialogs::shellWithoutRecorder()
{
    setShellRecorder(nullptr);
    // With no recorder the call really tries to open its target, so both paths are ones that do
    // not exist: first the file, then the working directory. Each gives 2.
    QCOMPARE(ShellOpen("/nonexistent/folder/Protokoll.pdf"), 2);
    QCOMPARE(ShellOpen("Protokoll.pdf", QString(), "/nonexistent/folder"), 2);
    ShellCall seen;
    // The recorder's return value becomes ShellOpen's result, here 42.
    setShellRecorder([&](const ShellCall& c) {
        seen = c;
        return 42;
    });
    QCOMPARE(ShellOpen("https://example.ch", "", "/tmp"), 42);
    QCOMPARE(seen.target, QString("https://example.ch"));
    QCOMPARE(seen.directory, QString("/tmp"));
    // The recorder refers to the local seen, so it must be removed before the function ends.
    setShellRecorder(nullptr);
}

QTEST_MAIN(TestToolkitDialogs)
#include "test_toolkit_dialogs.moc"
