// The check and save of the sheet in its three situations (activation, lock
// button, leaving), what each writes to the survey row, the lock and unlock,
// a save the file refuses, the about box, and the toolbar's ways out.
#include "protocol/ErhebungPruefen.h"
#include "selection/frmEditErhebung.h"
#include "selection/frmInfo.h"
#include "tests/fixtures/FremdeSperre.h"
#include "tests/test_sheet_entry_helpers.h"
#include <QFile>
#include <sqlite3.h>

namespace {

QString Titel(const MsgBoxCall& b) { return b.title; }

} // namespace

class TestSheetSave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void activation_data();
    void activation();
    void newSurveySavedOnceSilently();
    void leaving_data();
    void leaving();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void lockIncomplete_data();
    void lockIncomplete();
    void copyOfALockedSurveyOpensLocked();
    void refusedSaveKeepsTheEntries_data();
    void refusedSaveKeepsTheEntries();
    void refusedLockChangesNothing();
    void aboutBoxKeepsUnsavedEntries();
    void longerStoredTextsKept_data();
    void longerStoredTextsKept();
    void quit_data();
    void quit();
    void backAndAbbrechenReturnWithoutCheck();
    void separatorsDoNothing();
    void help_data();
    void help();

private:
    std::unique_ptr<Fixture> fx;
    int id = 0;  // the survey of 15.06.2020 at site 1 of the Thur
};

// Runs before each test and each data row, so a survey that one row has locked, completed or saved
// is back in its sample state for the next. The id is looked up after the sample data exists.
void TestSheetSave::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
    id = erhebungId(*fx, "2020-06-15");
}

// Frees the fixture before init() makes the next one; otherwise the old one would live until the
// new one is complete.
void TestSheetSave::cleanup() { fx.reset(); }

void TestSheetSave::activation_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("titel");   // the box shown, empty for none
    QTest::addColumn<int>("status");      // stored afterwards

    // The stored status is deliberately the opposite of what the check finds: 2 (complete) on a
    // survey with missing values, 1 (incomplete) on a complete one. If the activation wrote its
    // result, the first would turn into 1 and the second into 2, so finding them unchanged proves
    // that it did not. Status 3 means locked.
    for (const bool de : {true, false}) {
        const char* s = de ? "German" : "French";
        QTest::addRow("%s: incomplete", s) << de << "ErhebungStatus = 2" << (de ? "Fehlende(r) Wert(e)" : "Valeur(s) manquante(s)") << 2;
        // Vollstaendig is a list of assignments for an UPDATE's SET clause, so further columns can
        // be appended to it after a comma.
        QTest::addRow("%s: complete", s) << de << Vollstaendig + ", ErhebungStatus = 1" << (de ? "Achtung" : "Attention") << 1;
        QTest::addRow("%s: locked", s) << de << "ErhebungStatus = 3" << "" << 3;
    }
}

// The activation tells about the survey and writes nothing.
void TestSheetSave::activation()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, gespeichert);
    QFETCH(QString, titel);
    QFETCH(int, status);
    fx->exec("UPDATE tblErhebung SET " + gespeichert + " WHERE ErhebungID = ?1", {id});
    // The whole row is kept, not just the status, so that a write to any of its columns during the
    // opening is noticed.
    const QVariantList vorher = zeile(*fx, id);
    frmProtokollblatt& b = blattOeffnen(deutsch);
    QCOMPARE(fx->boxes.size(), titel.isEmpty() ? 0 : 1);
    if (!titel.isEmpty()) {
        QCOMPARE(fx->boxes[0].title, titel);
        // The title tells the two messages apart: a complete survey is announced with the critical
        // icon, missing values with the information icon and the list of what is missing.
        if (titel == "Achtung" || titel == "Attention") {
            QVERIFY(fx->boxes[0].critical());
            QCOMPARE(fx->boxes[0].text, VollstaendigText("1 - Wil"));
        } else {
            QVERIFY(fx->boxes[0].information());
            QCOMPARE(fx->boxes[0].text, FehlendeWerteText(b.mParameter));
        }
    }
    QCOMPARE(zeile(*fx, id), vorher);
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), status);
    // A locked survey sets mGesperrt and disables both frames, the header included; in the other
    // rows both stay open for entries.
    QCOMPARE(b.mGesperrt, status == 3);
    QCOMPARE(b.fraErhebung->Enabled(), status != 3);
    QCOMPARE(b.fraErhebungHeader->Enabled(), status != 3);
    QCOMPARE(gNeueErhebungID, 0);

    // Suppressed: no message at all.
    neuerLauf(*fx);
    fx->clearBoxes();
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText("15.06.2020");
    // Set right before the click that opens the sheet. The flag holds back the message even for
    // the survey whose first opening showed one.
    gPruefungAussetzen = true;
    a.cmdOk_Click();
    QVERIFY(fx->boxes.isEmpty());
    QCOMPARE(zeile(*fx, id), vorher);
}

// A survey that was just created is saved at its first opening without any message, although
// values are missing. That exception holds once: the ID is set back to 0, and the next opening
// reports the missing values as usual.
void TestSheetSave::newSurveySavedOnceSilently()
{
    // Stored as 2 so that the silent save can be seen: the sheet is incomplete, so a save has to
    // turn this into 1, while a mere opening would leave the 2.
    fx->exec("UPDATE tblErhebung SET ErhebungStatus = 2 WHERE ErhebungID = ?1", {id});
    gNeueErhebungID = id;  // as the dialog that just created it leaves it
    frmAuswahl& a = imKanton("St. Gallen");
    // Set again after the selection form has been prepared, so the ID is in place at the click on
    // OK whatever happened to it in between.
    gNeueErhebungID = id;
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText("15.06.2020");
    a.cmdOk->PerformClick();
    QVERIFY(fx->boxes.isEmpty());
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 1);  // saved, incomplete
    QCOMPARE(gNeueErhebungID, 0);

    // Its next opening tells what is missing.
    neuerLauf(*fx);
    blattOeffnen();
    QCOMPARE(fx->boxes.size(), 1);
    QCOMPARE(fx->boxes[0].title, QString("Fehlende(r) Wert(e)"));
}

void TestSheetSave::leaving_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("eingaben");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<int>("status");    // stored afterwards, 0: the row unchanged
    QTest::addColumn<bool>("verlassen");

    QTest::newRow("incomplete, No: nothing written, the sheet stays") << "" << "L2:2 O2:1 WRegen" << int(vbNo) << true << 0 << false;
    QTest::newRow("incomplete, Yes: saved incomplete") << "" << "L2:2 O2:1 WRegen" << int(vbYes) << true << 1 << true;
    QTest::newRow("complete: saved complete, no question") << Vollstaendig << "L2:2 O2:1" << int(vbYes) << false << 2 << true;
    // Completes the sheet from nothing but entries. No origin (O) is among them: with range 1 in
    // rows 2 to 10 none is missing, whereas a range of 2 without an origin leaves the survey
    // incomplete, as lockIncomplete shows.
    QTest::newRow("made complete on the sheet")
        << "" << "WRegen S2 P1:1 P2:2 P3:3 L2:1 L3:1 L4:1 L5:1 L6:1 L7:1 L8:1 L9:1 L10:1" << int(vbYes) << false << 2 << true;
    QTest::newRow("locked: nothing asked, nothing written") << Vollstaendig + ", ErhebungStatus = 3" << "" << int(vbYes) << false << 0 << true;
}

// One click on the toolbar's first button both checks and saves. A complete sheet goes straight
// through, an incomplete one asks, and No must leave sheet and table as they were. Expected status
// 0 stands for an unchanged row.
void TestSheetSave::leaving()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, eingaben);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(int, status);
    QFETCH(bool, verlassen);
    if (!gespeichert.isEmpty())
        fx->exec("UPDATE tblErhebung SET " + gespeichert + " WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, eingaben);
    // A locked sheet takes no entries, so the remark and the flag are set just on an open one.
    const bool gesperrt = b.mGesperrt;
    if (!gesperrt) {
        b.txtBem->SetText("Bem 'mit' Zeichen; 100%");
        b.chkTrBem_Kw->SetValue(1);
    }
    // Taken after the entries were made and before the click: they are still on the sheet alone,
    // so this is the row that must be found again after No.
    const QVariantList vorher = zeile(*fx, id);
    // Read now because the sheet may be unloaded by the click; b may be used afterwards in just
    // the branch where it stayed open.
    const QString stand = matrix(b);
    fx->clearBoxes();
    fx->answer(antwort);
    b.Toolbar1->ClickButton(1);
    processEvents();

    QCOMPARE(fx->boxes.size(), frage ? 1 : 0);
    if (frage) {
        QCOMPARE(fx->boxes[0].title, QString("Fehlende(r) Wert(e)"));
        QVERIFY(fx->boxes[0].yesNo());
        QVERIFY(fx->boxes[0].text.endsWith("\r\n\r\nWeiterfahren?"));
    }
    QCOMPARE(!frmProtokollblatt::isLoaded(), verlassen);
    QCOMPARE(auswahl().Visible(), verlassen);
    if (!verlassen) {
        // Everything entered is still there to be saved later.
        QCOMPARE(matrix(b), stand);
        QCOMPARE(b.txtBem->Text(), QString("Bem 'mit' Zeichen; 100%"));
        QCOMPARE(b.chkTrBem_Kw->Value(), 1);
        QVERIFY(b.Visible());
    } else {
        // These three globals carry the survey back to the selection form: water body, site number
        // and date.
        QCOMPARE(gRueckUsNr, QString("1"));
        QCOMPARE(gRueckDatum, QString("15.06.2020"));
        QCOMPARE(gRueckGewID, fx->scalar("SELECT GewID FROM tblGewaesser WHERE GewName = 'Thur'").toInt());
    }
    // Nothing was written, either after No or because the survey is locked, so the checks of the
    // stored entries below don't apply.
    if (status == 0) {
        QCOMPARE(zeile(*fx, id), vorher);
        return;
    }
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), status);
    // The rows enter either range 2 or range 1 for this group, and the stored value has to follow
    // the entry.
    QCOMPARE(spalte(*fx, id, "HetBewRange").toInt(), eingaben.contains("L2:2") ? 2 : 1);
    QCOMPARE(spalte(*fx, id, "Bem").toString(), QString("Bem 'mit' Zeichen; 100%"));
    QCOMPARE(spalte(*fx, id, "TruebungKw").toInt(), 1);
}

void TestSheetSave::lockAndUnlock_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("German") << true;
    QTest::newRow("French") << false;
}

// Locking saves the entries, checks them and then disables the sheet; unlocking opens it again.
// The survey starts with status 1 although its values are complete, so the path through the table
// is 1, then 3 on locking, then 2 on unlocking.
void TestSheetSave::lockAndUnlock()
{
    QFETCH(bool, deutsch);
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + ", ErhebungStatus = 1 WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen(deutsch);
    const QString offen = deutsch ? QString::fromUtf8("Erhebung für Eingaben sperren")
                                  : QString::fromUtf8("Protéger le relevé contre l'édition");
    const QString zu = deutsch ? "Eingabesperre entfernen" : "Enlever la protection";
    QCOMPARE(b.cmdLock->ToolTipText(), offen);
    // The cache keys identify the two pictures of the button without comparing pixels. Locking
    // swaps them, so the button looks pressed while the survey is locked, and unlocking swaps them
    // back.
    const qint64 bild = b.cmdLock->Picture().cacheKey(), gedrueckt = b.cmdLock->DownPicture().cacheKey();
    b.txtBem->SetText("vor dem Sperren");
    fx->clearBoxes();

    b.cmdLock->PerformClick();
    QVERIFY(fx->boxes.isEmpty());
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 3);
    QCOMPARE(spalte(*fx, id, "Bem").toString(), QString("vor dem Sperren"));  // the lock saved first
    QVERIFY(b.mGesperrt);
    QVERIFY(!b.fraErhebung->Enabled() && !b.fraErhebungHeader->Enabled());
    // The button and the toolbar must stay usable outside the disabled frames, or the user could
    // neither unlock the survey nor leave the sheet.
    QVERIFY(b.cmdLock->Enabled() && b.Toolbar1->isEnabled());
    QCOMPARE(b.cmdLock->ToolTipText(), zu);
    QCOMPARE(b.cmdLock->Picture().cacheKey(), gedrueckt);
    QCOMPARE(b.cmdLock->DownPicture().cacheKey(), bild);

    b.cmdLock->PerformClick();
    QVERIFY(fx->boxes.isEmpty());
    // The unlocked survey counts as complete (2) and does not return to the 1 it had before it was
    // locked.
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 2);
    QVERIFY(!b.mGesperrt);
    QVERIFY(b.fraErhebung->Enabled() && b.fraErhebungHeader->Enabled());
    QCOMPARE(b.cmdLock->ToolTipText(), offen);
    QCOMPARE(b.cmdLock->Picture().cacheKey(), bild);
}

void TestSheetSave::lockIncomplete_data()
{
    QTest::addColumn<bool>("neu");
    QTest::newRow("tells what is missing") << false;
    QTest::newRow("just created: silent") << true;
}

// An incomplete survey is saved as such and never locked.
void TestSheetSave::lockIncomplete()
{
    QFETCH(bool, neu);
    // Starts with 2, so that the 1 expected at the end shows that the click did save the survey as
    // incomplete.
    fx->exec("UPDATE tblErhebung SET ErhebungStatus = 2 WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen();
    // A range of 2 without an origin: the value itself must be saved, while the missing origin is
    // stored as -1.
    schritte(b, "L3:2");
    fx->clearBoxes();
    // Has to be set after the sheet is open, because an opening sets the ID back to 0 and the
    // click would then report the missing values.
    if (neu)
        gNeueErhebungID = id;
    b.cmdLock->PerformClick();
    QCOMPARE(fx->boxes.size(), neu ? 0 : 1);
    if (!neu) {
        QCOMPARE(fx->boxes[0].title, QString("Fehlende(r) Wert(e)"));
        QVERIFY(fx->boxes[0].information());
    }
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 1);
    QCOMPARE(spalte(*fx, id, "EisensulfidRange").toInt(), 2);
    QCOMPARE(spalte(*fx, id, "EisensulfidOrigin").toInt(), -1);
    // The refused lock leaves the sheet open for entries, so the user can add what is missing and
    // press the button again.
    QVERIFY(!b.mGesperrt && b.fraErhebung->Enabled());
    QCOMPARE(gNeueErhebungID, 0);
}

// The copy takes over the entries of its source and also the lock. It is a new survey, so its
// first opening is silent as well; that silent save must not turn status 3 into 1 or 2.
void TestSheetSave::copyOfALockedSurveyOpensLocked()
{
    const int quelle = erhebungId(*fx, "2019-05-03");  // site 2, locked
    // Range 2 and origin 3 serve as a recognisable pair to look for in the copy. They come after
    // Vollstaendig because SQLite uses the last assignment when a column is named more than once.
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + ", HetBewRange = 2, HetBewOrigin = 3 WHERE ErhebungID = ?1", {quelle});
    frmAuswahl& a = imKanton("St. Gallen");
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("2");
    // Has to be registered before the button is clicked: the click opens a modal dialog and does
    // not return until it is closed, so this function fills it in as the user would.
    fx->onModal([](Form& f) {
        auto& d = dynamic_cast<frmEditErhebung&>(f);
        // The first date picks the survey to copy, the second is the date of the new one. The copy
        // is looked up by the second date below.
        d.cboDate->SetText("03.05.2019");
        d.txtDatum->SetText("04.05.2019");
        d.cmdOk->PerformClick();
    });
    a.cmdErhebungAdd->PerformClick();
    const int kopie = erhebungId(*fx, "2019-05-04");
    // The dialog leaves the ID of the new survey behind, which makes the coming opening a first
    // one.
    QVERIFY(kopie > 0 && gNeueErhebungID == kopie);
    fx->clearBoxes();
    a.cmdOk->PerformClick();
    frmProtokollblatt& b = *frmProtokollblatt::loadedInstance();
    QVERIFY(fx->boxes.isEmpty());
    QVERIFY(b.mGesperrt && !b.fraErhebung->Enabled());
    QVERIFY(b.optHetBewRange(2).Value() && b.optHetBewOrigin(3).Value());
    QCOMPARE(spalte(*fx, kopie, "ErhebungStatus").toInt(), 3);
    QCOMPARE(gNeueErhebungID, 0);
}

void TestSheetSave::refusedSaveKeepsTheEntries_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("German") << true;
    QTest::newRow("French") << false;
}

// A save that meets another program's lock: a message in the working
// language, the stored row as it was, the entries still on the sheet; once
// the lock is gone the same click saves them.
void TestSheetSave::refusedSaveKeepsTheEntries()
{
    QFETCH(bool, deutsch);
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + " WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen(deutsch);
    // "W#1" chooses the weather by its place in the list and not by its text, so the same steps
    // work in German and in French.
    schritte(b, "L6:3 O6:2 W#1");  // Regen, pluie
    b.txtBem->SetText("nach dem Gewitter");
    b.chkTrBem_Uf->SetValue(1);
    const QVariantList vorher = zeile(*fx, id);
    const QString stand = matrix(b);
    fx->clearBoxes();
    {
        FremdeSperre sperre(*fx, 50);
        QVERIFY(sperre.ok());
        b.Toolbar1->ClickButton(1);
        processEvents();
        QCOMPARE(fx->boxes.size(), 1);
        // This reference must not outlive the block, since the recorded boxes are cleared right
        // after it.
        const MsgBoxCall& m = fx->boxes[0];
        QVERIFY(m.critical());
        QCOMPARE(m.title, deutsch ? QString("Speichern nicht möglich") : QString("Enregistrement impossible"));
        QVERIFY(m.text.contains(deutsch ? QString("von einem anderen Programm benutzt")
                                        : QString::fromUtf8("utilisée par un autre programme")));
        // The sheet must not have made way for the selection form: had it been unloaded before the
        // save succeeded, the entries would be lost.
        QVERIFY(frmProtokollblatt::isLoaded() && b.Visible() && !auswahl().Visible());
        QCOMPARE(matrix(b), stand);
        QCOMPARE(b.txtBem->Text(), QString("nach dem Gewitter"));
        QCOMPARE(b.chkTrBem_Uf->Value(), 1);
    }
    // Compared with the whole row from before the click, so a save that wrote some of the columns
    // before it failed would be found.
    QCOMPARE(zeile(*fx, id), vorher);

    fx->clearBoxes();
    // The same button again, with nothing re-entered: the values stored now can come just from
    // what the sheet kept through the refused save.
    b.Toolbar1->ClickButton(1);
    processEvents();
    QVERIFY(fx->boxes.isEmpty());
    QVERIFY(!frmProtokollblatt::isLoaded());
    QCOMPARE(spalte(*fx, id, "TruebungRange").toInt(), 3);
    QCOMPARE(spalte(*fx, id, "TruebungOrigin").toInt(), 2);
    QCOMPARE(spalte(*fx, id, "WitterungID").toInt(), 2);
    QCOMPARE(spalte(*fx, id, "Bem").toString(), QString("nach dem Gewitter"));
    QCOMPARE(spalte(*fx, id, "TruebungUf").toInt(), 1);
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 2);
}

// The lock button has to save before it locks. When that save is refused, neither the status in
// the table nor the state of the sheet may change, or the sheet would show a lock that the file
// does not hold.
void TestSheetSave::refusedLockChangesNothing()
{
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + " WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen();
    const QVariantList vorher = zeile(*fx, id);
    fx->clearBoxes();
    {
        FremdeSperre sperre(*fx, 50);
        b.cmdLock->PerformClick();
    }
    QCOMPARE(fx->boxes.size(), 1);
    QCOMPARE(fx->boxes[0].title, QString("Speichern nicht möglich"));
    QVERIFY(!b.mGesperrt && b.fraErhebung->Enabled());
    QCOMPARE(zeile(*fx, id), vorher);
    fx->clearBoxes();
    // The button must still mean "lock" after the failure, so one more click is enough to save and
    // lock.
    b.cmdLock->PerformClick();
    QVERIFY(b.mGesperrt);
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 3);
}

// Closing the about box leaves the sheet as it was: no check, no reload.
void TestSheetSave::aboutBoxKeepsUnsavedEntries()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "L2:2 O2:3 N5+ WSchnee");
    b.txtBem->SetText("noch nicht gespeichert");
    b.txtPbBem->SetText("Pb");
    // Taken before the box opens, together with the stored row: the first shows that the sheet was
    // not reloaded, the second that it was not saved.
    const QString stand = zustand(b);
    const QVariantList vorher = zeile(*fx, id);
    fx->clearBoxes();
    bool gezeigt = false;
    // Registered before the toolbar click, which returns when the box is closed. Capturing by
    // reference is fine because the function runs within that click, while gezeigt is still alive.
    fx->onModal([&](Form& f) {
        gezeigt = dynamic_cast<frmInfo*>(&f) != nullptr;
        dynamic_cast<frmInfo&>(f).cmdOk->PerformClick();
    });
    b.Toolbar1->ClickButton(14);
    processEvents();
    QVERIFY(gezeigt);
    QVERIFY(fx->boxes.isEmpty());
    // The flag is set on the way back from the box, so the sheet becoming active again does not
    // start the check that belongs to an opening.
    QVERIFY(gPruefungAussetzen);
    QCOMPARE(zustand(b), stand);
    QCOMPARE(b.txtBem->Text(), QString("noch nicht gespeichert"));
    QCOMPARE(b.txtPbBem->Text(), QString("Pb"));
    QCOMPARE(zeile(*fx, id), vorher);
    QCOMPARE(Form::activeForm(), &b);

    // A locked sheet stays locked.
    b.cmdLock->PerformClick();  // incomplete: not locked
    // The first sheet is done with here; the rest of the test works on zu, opened from a survey
    // stored as locked.
    neuerLauf(*fx);
    fx->exec("UPDATE tblErhebung SET ErhebungStatus = 3 WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& zu = blattOeffnen();
    fx->onModal([](Form& f) { dynamic_cast<frmInfo&>(f).cmdOk->PerformClick(); });
    zu.Toolbar1->ClickButton(14);
    QVERIFY(zu.mGesperrt && !zu.fraErhebung->Enabled());
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 3);
}

void TestSheetSave::longerStoredTextsKept_data()
{
    QTest::addColumn<QString>("feld");   // the box the user types in, empty for none
    QTest::addColumn<QString>("taste");  // "x" typed at its end, or "\b" (Backspace)

    QTest::newRow("nothing touched") << "" << "";
    QTest::newRow("colour: typing refused") << "txtVfBemFarbe" << "x";
    QTest::newRow("colour: one character deleted") << "txtVfBemFarbe" << "\b";
    QTest::newRow("\"Andere\": typing refused") << "txtHbBem" << "x";
    QTest::newRow("\"Andere\": one character deleted") << "txtHbBem" << "\b";
    QTest::newRow("plant remark: one character deleted") << "txtPbBem" << "\b";
    QTest::newRow("general remark: typing refused") << "txtBem" << "x";
}

// Texts longer than their boxes allow (another program or an older file wrote
// them) are shown whole and stored unchanged by a save; the user may shorten
// them but not lengthen them.
void TestSheetSave::longerStoredTextsKept()
{
    QFETCH(QString, feld);
    QFETCH(QString, taste);
    // Repeats the sample text one time more than the division gives and cuts it to length. For 150
    // characters from a piece of 26 that is 150 / 26 + 1 = 6 repeats, or 156 characters, cut to
    // 150.
    const auto lang = [](const QString& teil, int n) { return teil.repeated(n / teil.size() + 1).left(n); };
    const QMap<QString, QString> spalten{{"txtVfBemFarbe", "VerfaerbungFarbe"}, {"txtHbBem", "HetBewBem"},
                                        {"txtPbBem", "PbBem"}, {"txtBem", "Bem"}};
    // Each text is longer than its box lets the user type: 80 against 50 for the colour and the
    // "Andere" text, 150 against 120 for the plant remark, 300 against 255 for the general one.
    const QMap<QString, QString> texte{{"txtVfBemFarbe", lang(QString::fromUtf8("dunkelbraun-rötlich "), 80)},
                                       {"txtHbBem", lang(QString::fromUtf8("Pilzrasen, flächig; "), 80)},
                                       {"txtPbBem", lang("Fadenalgen;  beschattet;  ", 150)},
                                       {"txtBem", lang("Restwasserstrecke 'unterhalb' der Fassung, ", 300)}};
    // Written straight to the table, past the limits of the boxes. The other values make the
    // survey complete, so the save at the end asks nothing, and they set the flags that belong to
    // the texts.
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig +
                 ", PbAlgen = 2, HetBewRange = 2, HetBewOrigin = 1, HetBewAn = 1, VerfaerbungRange = 2, "
                 "VerfaerbungOrigin = 1, VerfaerbungArt = 1, ErhebungStatus = 2, "
                 "VerfaerbungFarbe = ?2, HetBewBem = ?3, PbBem = ?4, Bem = ?5 WHERE ErhebungID = ?1",
             {id, texte["txtVfBemFarbe"], texte["txtHbBem"], texte["txtPbBem"], texte["txtBem"]});
    frmProtokollblatt& b = blattOeffnen();
    QCOMPARE(b.txtVfBemFarbe->Text(), texte["txtVfBemFarbe"]);
    QCOMPARE(b.txtHbBem->Text(), texte["txtHbBem"]);
    QCOMPARE(b.txtPbBem->Text(), texte["txtPbBem"]);
    QCOMPARE(b.txtBem->Text(), texte["txtBem"]);

    if (!feld.isEmpty()) {
        QWidget* w = steuerelement(b, feld)->widget();
        if (feld == "txtPbBem")  // a right click edits the remark itself
            QTest::mouseClick(b.txtPbBem->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        else
            w->setFocus();
        processEvents();
        QCOMPARE(QApplication::focusWidget(), w);
        // The caret goes to the end, so that Backspace removes the last character and a typed one
        // would be added there. The boxes are of two kinds, and each has its own call for this.
        if (auto* zeile = qobject_cast<QLineEdit*>(w))
            zeile->end(false);
        else
            qobject_cast<QPlainTextEdit*>(w)->moveCursor(QTextCursor::End);
        // "\b" is a marker of the test data and is turned into a real press of Backspace instead
        // of being typed as a character.
        if (taste == "\b")
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            QTest::keyClicks(w, taste);
    }
    fx->clearBoxes();
    b.Toolbar1->ClickButton(1);  // complete: saved without a question
    processEvents();
    QVERIFY(!frmProtokollblatt::isLoaded());
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), 2);
    for (auto it = spalten.cbegin(); it != spalten.cend(); ++it) {
        // The conditional applies to both comparisons together: just the edited column loses a
        // character, and just after Backspace. A colour of 80 characters is then stored with 79,
        // still over the 50 but not cut down to them.
        const QString soll = it.key() == feld && taste == "\b" ? texte[it.key()].chopped(1) : texte[it.key()];
        QCOMPARE(spalte(*fx, id, it.value()).toString(), soll);
    }
}

void TestSheetSave::quit_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<int>("status");  // 0: nothing written
    QTest::addColumn<bool>("beendet");

    QTest::newRow("incomplete, No: keeps running") << "" << int(vbNo) << 0 << false;
    QTest::newRow("incomplete, Yes") << "" << int(vbYes) << 1 << true;
    QTest::newRow("complete") << Vollstaendig << int(vbYes) << 2 << true;
}

// Quitting goes through the same check and save as leaving. When it succeeds, all forms are
// unloaded and the selection is written to its file; after No the program runs on with the sheet
// open and neither the file nor the row written.
void TestSheetSave::quit()
{
    QFETCH(QString, gespeichert);
    QFETCH(int, antwort);
    QFETCH(int, status);
    QFETCH(bool, beendet);
    if (!gespeichert.isEmpty())
        fx->exec("UPDATE tblErhebung SET " + gespeichert + " WHERE ErhebungID = ?1", {id});
    bool ende = false;
    // The callback refers to a local variable, so it is taken off again below, before the checks
    // that could end the test early.
    Form::setOnLastUnloaded([&] { ende = true; });
    frmProtokollblatt& b = blattOeffnen();
    // Removed once the sheet is open, so that a file found after the click must have been written
    // by quitting.
    QFile::remove(AuswahlDatei());
    const QVariantList vorher = zeile(*fx, id);
    fx->answer(antwort);
    b.Toolbar1->ClickButton(7);
    processEvents();
    Form::setOnLastUnloaded(nullptr);

    QCOMPARE(ende, beendet);
    QCOMPARE(Form::loadedForms().isEmpty(), beendet);
    QCOMPARE(QFile::exists(AuswahlDatei()), beendet);
    if (status == 0) {
        QCOMPARE(zeile(*fx, id), vorher);
        QVERIFY(b.Visible());
        return;
    }
    QCOMPARE(spalte(*fx, id, "ErhebungStatus").toInt(), status);
    // Compares the first six lines of the file, which hold language, canton, two entries for the
    // water body, site number and date. What follows them is not looked at.
    QCOMPARE(QString::fromLatin1(leseAuswahlDatei()).split("\r\n").mid(0, 6),
             (QStringList{"de", "St. Gallen", "1200", "SG-10", "1", "15.06.2020"}));
}

// Leaving the sheet and pressing Abbrechen on the selection form brings the same survey back. It
// is complete, so an ordinary opening would announce that; the missing message shows that the
// check was skipped.
void TestSheetSave::backAndAbbrechenReturnWithoutCheck()
{
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + " WHERE ErhebungID = ?1", {id});
    frmProtokollblatt& b = blattOeffnen(true, "15.06.2020");
    schritte(b, "L8:3 O8:1");
    b.Toolbar1->ClickButton(1);
    processEvents();
    frmAuswahl& a = auswahl();
    QVERIFY(a.Visible() && !frmProtokollblatt::isLoaded());
    // Not yet suppressed after leaving, so the silence of the return below comes from Abbrechen
    // and not from a flag left over.
    QVERIFY(!gPruefungAussetzen);
    // A changed choice on the form must not count: the sheet has to return to the survey it was
    // left with.
    a.cboGewName->SetText("Sitter");  // the user looks elsewhere, then cancels
    fx->clearBoxes();
    a.cmdAbbrechen->PerformClick();
    frmProtokollblatt& wieder = *frmProtokollblatt::loadedInstance();
    QVERIFY(fx->boxes.isEmpty());  // no check on the way back
    QCOMPARE(wieder.datErhebung.Value("ErhebungID").toInt(), id);
    // The old sheet was unloaded, so these entries come from what the first button saved.
    QVERIFY(wieder.optGeruchRange(3).Value() && wieder.optGeruchOrigin(1).Value());
    QCOMPARE(wieder.lblUsName->Caption(), QString("1 - Wil"));
}

void TestSheetSave::separatorsDoNothing()
{
    frmProtokollblatt& b = blattOeffnen();
    schritte(b, "L2:2");
    const QVariantList vorher = zeile(*fx, id);
    fx->clearBoxes();
    // These numbers belong to the gaps between the buttons. The handler is also called directly,
    // so it has to ignore them by itself, whatever ClickButton does with a separator.
    for (int knopf : {2, 6, 8, 9, 10, 11, 12}) {
        b.Toolbar1->ClickButton(knopf);
        b.Toolbar1_ButtonClick(knopf);
    }
    processEvents();
    QVERIFY(fx->boxes.isEmpty() && fx->shellCalls.isEmpty());
    QVERIFY(frmProtokollblatt::isLoaded() && b.Visible());
    // The range chosen before the clicks is still on the sheet and, as the next line shows, still
    // not in the table.
    QCOMPARE(zelle(b, 2, 1), QString("2"));
    QCOMPARE(zeile(*fx, id), vorher);
}

void TestSheetSave::help_data()
{
    QTest::addColumn<bool>("deutsch");
    // What the simulated call to open the help file returns: 42 for a file that was opened, 2 for
    // a missing file, 31 when there is no program to show it.
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("opened") << true << 42 << "";
    QTest::newRow("missing, French") << false << 2 << "Le fichier d'aide n'est pas disponible";
    QTest::newRow("no viewer, German") << true << 31 << QString::fromUtf8("Um Hilfe zu öffnen, muss Acrobat Reader installiert sein.");
    QTest::newRow("no viewer, French") << false << 31 << QString::fromUtf8("Pour utiliser l'aide, Acrobat Reader doit être installé.");
}

// Help leaves the sheet as it is and saves nothing.
void TestSheetSave::help()
{
    QFETCH(bool, deutsch);
    QFETCH(int, ergebnis);
    QFETCH(QString, meldung);
    frmProtokollblatt& b = blattOeffnen(deutsch);
    schritte(b, "L2:2");
    const QVariantList vorher = zeile(*fx, id);
    fx->clearBoxes();
    // Set before the click, because the button starts the help and evaluates the result in one go.
    fx->shellResult = ergebnis;
    b.Toolbar1->ClickButton(13);
    // One attempt, also when it fails: the error leads to a message and not to a second try.
    QCOMPARE(fx->shellCalls.size(), 1);
    // The working language chooses the file, which is looked for in the program's folder as the
    // fixture gives it.
    QCOMPARE(fx->shellCalls[0].target, fx->folder() + (deutsch ? "/OrvelaOrvele10_de.pdf" : "/OrvelaOrvele10_fr.pdf"));
    QCOMPARE(fx->boxes.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty()) {
        QCOMPARE(fx->boxes[0].text, meldung);
        QCOMPARE(Titel(fx->boxes[0]), QString("KadriOrvela"));
    }
    QVERIFY(b.Visible());
    // The range is still on the sheet but not in the table, so help neither saves nor reloads,
    // even when it could not be shown.
    QCOMPARE(zelle(b, 2, 1), QString("2"));
    QCOMPARE(zeile(*fx, id), vorher);
}

QTEST_MAIN(TestSheetSave)
#include "test_sheet_save.moc"
