// One click that meets another program's lock: it waits once, at most the
// action's budget, under the hourglass, then says so in the program's words,
// never in the database's own text. A dialog keeps its entries and saves them
// with the next Ok once the lock is gone; a delete deletes nothing until then.
// The times measured count the waits (a click that waited twice takes twice
// the budget), with wide margins: they are no speed targets.
#include "common/Fenster.h"
#include "data/LockWait.h"
#include "protocol/frmProtokollblatt.h"
#include "tests/fixtures/FremdeSperre.h"
#include "tests/test_masterdata_helpers.h"
#include <QCursor>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace {

constexpr int Budget = 500;  // ms one action may wait in all
const QString CrLf = "\r\n";

// The click under the lock, and how long it took.
qint64 UnterSperre(Fixture& fx, const std::function<void()>& klick)
{
    FremdeSperre sperre(fx);
    if (!sperre.ok())
        qFatal("the other program could not lock the file");
    QElapsedTimer t;
    t.start();
    klick();
    return t.elapsed();
}

bool EinmalGewartet(qint64 ms) { return ms >= Budget && ms < 2 * Budget; }

QString Grund(bool de)
{
    return de ? QString::fromUtf8("Die Datenbank wird von einem anderen Programm benutzt.")
              : QString::fromUtf8("La base de données est utilisée par un autre programme.");
}

template <class T>
T* Steuerelement(Form& f, const QString& name)
{
    for (Control* c : f.Controls())
        if (c->Name() == name)
            return dynamic_cast<T*>(c);
    qFatal("no control %s", qPrintable(name));
}

frmAuswahl& beiWil(bool deutsch = true)
{
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewNrKt->SetText("SG-10");
    a.cboUsNr->SetText("1");
    return a;
}

} // namespace

class TestSelectionLocks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listClickWaitsOnce_data();
    void listClickWaitsOnce();
    void failedChoiceOffersNothingMixed_data();
    void failedChoiceOffersNothingMixed();
    void dialogKeepsItsEntries_data();
    void dialogKeepsItsEntries();
    void deleteRefused_data();
    void deleteRefused();

private:
    std::unique_ptr<Fixture> fx;
    LockWaitIndicator m_echt;
    QStringList m_zeiger;  // each turn of the wait indicator, with the pointer it left
};

void TestSelectionLocks::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
    Database::setBusyTimeout(Budget);
    m_zeiger.clear();
    m_echt = lockWaitIndicator();
    setLockWaitIndicator([this](bool an) {
        if (m_echt)
            m_echt(an);
        const QCursor* c = QApplication::overrideCursor();
        m_zeiger << QString(an ? "an " : "aus ") + (c ? QString::number(c->shape()) : QString("-"));
    });
}

void TestSelectionLocks::cleanup()
{
    fx.reset();
    setLockWaitIndicator(m_echt);
    Database::setBusyTimeout(5000);
}

// The hourglass while the click waited, the normal pointer at its message and after it.
static const QStringList SanduhrWaehrendDesWartens{"an " + QString::number(Qt::WaitCursor), "aus -"};

void TestSelectionLocks::listClickWaitsOnce_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("water body name") << "name" << true;
    QTest::newRow("water body name, French") << "name" << false;
    QTest::newRow("site number") << "site" << true;
    QTest::newRow("survey date") << "date" << true;
}

// The choice reads the file anew (the water body's sites, the site, the
// survey's field worker): a lock refuses it after one wait, with one message.
void TestSelectionLocks::listClickWaitsOnce()
{
    QFETCH(QString, liste);
    QFETCH(bool, deutsch);
    frmAuswahl& a = beiWil(deutsch);
    const auto waehlen = [&] {
        if (liste == "name")
            a.cboGewName->SetText("Sitter");
        else if (liste == "site")
            a.cboUsNr->SetText("2");
        else
            a.cboUsDatum->SetText("15.06.2020");
    };
    fx->clearBoxes();
    const qint64 gewartet = UnterSperre(*fx, waehlen);

    QVERIFY2(EinmalGewartet(gewartet), qPrintable(QString::number(gewartet)));
    QCOMPARE(fx->boxes.size(), 1);
    const MsgBoxCall& m = fx->boxes[0];
    QVERIFY(m.critical());
    QCOMPARE(m.title, QString("KadriOrvela"));
    QCOMPARE(m.text, Grund(deutsch) + CrLf + CrLf +
                         (deutsch ? QString::fromUtf8("Der Vorgang konnte nicht ausgeführt werden; bitte nochmals versuchen.")
                                  : QString::fromUtf8("L'opération n'a pas pu être effectuée ; veuillez réessayer.")));
    QCOMPARE(m_zeiger, SanduhrWaehrendDesWartens);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(gKlickAktiv);

    // Once the lock is gone the same choice works.
    fx->clearBoxes();
    waehlen();
    QVERIFY(fx->boxes.isEmpty());
    if (liste == "name")
        QCOMPARE(a.cboGewNrKt->Text(), QString("SG-20"));
    else if (liste == "site")
        QCOMPARE(a.cboUsName->Text(), QString("Bischofszell"));
    else
        QCOMPARE(a.lblBearbeiter->Caption(), QString("Anna Muster"));
}

void TestSelectionLocks::failedChoiceOffersNothingMixed_data()
{
    QTest::addColumn<QString>("wahl");
    QTest::addColumn<QStringList>("aus");  // not offered after the failure
    QTest::addColumn<QStringList>("an");   // still offered: the lists of the failed choice and above
    const QStringList erhebung{"cmdOk", "cmdErhebungEdit", "cmdErhebungDelete"};
    const QStringList stelle = erhebung + QStringList{"cboUsDatum", "cmdErhebungAdd", "cmdUsEdit", "cmdUsDelete"};
    const QStringList gewaesser = stelle + QStringList{"cboUsNr", "cboUsName", "cmdUsAdd", "cmdGewaesserEdit",
                                                       "cmdGewaesserDelete"};
    const QStringList listen{"cboGewName", "cboGewNrKt", "cboGewNrVELMAR", "cmdGewaesserAdd"};
    QTest::newRow("water body name") << "name" << gewaesser << listen;
    QTest::newRow("cantonal number") << "number" << gewaesser << listen;
    QTest::newRow("site number") << "site" << stelle << listen + QStringList{"cboUsNr", "cboUsName", "cmdUsAdd"};
    QTest::newRow("survey date") << "date" << erhebung << listen + QStringList{"cboUsNr", "cboUsDatum", "cmdUsEdit"};
    QTest::newRow("Ok") << "ok" << erhebung << listen + QStringList{"cboUsNr", "cboUsDatum", "cmdUsEdit"};
}

// A choice that the lock refused leaves the lists below it showing another
// water body, site or survey than the window stands on: nothing that acts on
// them is offered, and Ok opens no sheet, also when another window comes back
// through it. A choice made again once the lock is gone offers everything again.
void TestSelectionLocks::failedChoiceOffersNothingMixed()
{
    QFETCH(QString, wahl);
    QFETCH(QStringList, aus);
    QFETCH(QStringList, an);
    frmAuswahl& a = beiWil();
    const auto waehlen = [&] {
        if (wahl == "name")
            a.cboGewName->SetText("Sitter");
        else if (wahl == "number")
            a.cboGewNrKt->SetText("SG-20");
        else if (wahl == "site")
            a.cboUsNr->SetText("2");
        else if (wahl == "date")
            a.cboUsDatum->SetText("15.06.2020");
        else
            a.cmdOk->PerformClick();
    };
    fx->clearBoxes();
    UnterSperre(*fx, waehlen);
    QCOMPARE(fx->boxes.size(), 1);
    QVERIFY(fx->boxes[0].text.startsWith(Grund(true)));
    for (const QString& name : aus)
        QVERIFY2(!Steuerelement<Control>(a, name)->Enabled(), qPrintable(name + " is offered"));
    for (const QString& name : an)
        QVERIFY2(Steuerelement<Control>(a, name)->Enabled(), qPrintable(name + " is not offered"));
    QVERIFY(a.lblBearbeiter->Caption().isEmpty());
    a.cmdOk->PerformClick();
    Fenster::Auswahl().cmdOk_Click();  // as the query window comes back
    QVERIFY(!frmProtokollblatt::isLoaded());
    QVERIFY(a.Visible());

    // The lock is gone: the same choice works, and the survey then chosen opens with its own header.
    fx->clearBoxes();
    waehlen();
    QVERIFY(fx->boxes.isEmpty());
    QVERIFY(!frmProtokollblatt::isLoaded());
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText("15.06.2020");
    for (const QString& name : aus + an)
        QVERIFY2(Steuerelement<Control>(a, name)->Enabled(), qPrintable(name + " is not offered"));
    a.cmdOk->PerformClick();
    QVERIFY(frmProtokollblatt::isLoaded());
    const frmProtokollblatt& b = *frmProtokollblatt::loadedInstance();
    QCOMPARE(b.lblGewName->Caption(), QString("1200 - SG-10 - Thur"));
    QCOMPARE(b.lblUsName->Caption(), QString("1 - Wil"));
    QCOMPARE(b.lblDatum->Caption(), QString("15.06.2020"));
    QCOMPARE(b.lblBearbeiter->Caption(), QString("Anna Muster"));
    QCOMPARE(b.datErhebung.Value("Datum").toDate(), QDate(2020, 6, 15));
}

void TestSelectionLocks::dialogKeepsItsEntries_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("deutsch");
    QTest::newRow("water body") << "water body" << true;
    QTest::newRow("site") << "site" << true;
    QTest::newRow("survey") << "survey" << true;
    QTest::newRow("survey, French") << "survey" << false;
    QTest::newRow("field worker") << "field worker" << true;
}

// Ok under the lock: one wait, "Speichern nicht möglich" with the cause in the
// program's words, the dialog open with every entry; the next Ok saves them.
void TestSelectionLocks::dialogKeepsItsEntries()
{
    QFETCH(QString, dialog);
    QFETCH(bool, deutsch);
    frmAuswahl& a = beiWil(deutsch);

    // The entries typed, the Ok button, and what the file holds once they are saved.
    QList<QPair<QString, QString>> eingaben;
    QString okKnopf, gespeichert;
    CommandButton* oeffnen = a.cmdErhebungAdd;
    if (dialog == "water body") {
        eingaben = {{"txtGewNrKt", "SG-99"}, {"txtGewName", "Neubach"}};
        okKnopf = "cmdGewEditOk";
        gespeichert = "SELECT count(*) FROM tblGewaesser g JOIN tblGewKt k ON k.GewID = g.GewID "
                      "WHERE GewName = 'Neubach' AND GewNrKt = 'SG-99'";
        oeffnen = a.cmdGewaesserAdd;
    } else if (dialog == "site") {
        eingaben = {{"txtUsNr", "C"}, {"txtUsName", "Rorschach"}, {"txtXKoordAdd", "700000"},
                    {"txtYKoordAdd", "250000"}, {"txtDatumAdd", heute()}};
        okKnopf = "cmdChangeUsOk";
        gespeichert = "SELECT count(*) FROM tblUntersuchungsstelle s JOIN tblErhebung e ON e.UsID = s.UsID "
                      "WHERE UsNr = 'C' AND UsName = 'Rorschach'";
        oeffnen = a.cmdUsAdd;
    } else if (dialog == "survey") {
        eingaben = {{"txtDatum", "10.10.2005"}};
        okKnopf = "cmdOk";
        gespeichert = "SELECT count(*) FROM tblErhebung WHERE Datum = '2005-10-10'";
    } else {
        eingaben = {{"txtVorname", "Carla"}, {"txtName", "Berger"}};
        okKnopf = "cmdBearbeiterEditOk";
        gespeichert = "SELECT count(*) FROM tblBearbeiter WHERE BearbeiterVorname = 'Carla' AND BearbeiterName = 'Berger'";
        // The worker dialog opens from the survey dialog, which then closes unsaved.
        fx->onModal([](Form& f) {
            auto& d = als<frmEditErhebung>(f);
            d.cmdBearbeiterAdd->PerformClick();
            d.cmdCancel->PerformClick();
        });
    }

    qint64 gewartet = -1;
    QList<MsgBoxCall> boxen;
    bool blieb = false, zuNachOk = false;
    QStringList danach;
    fx->onModal([&](Form& d) {
        for (const auto& [feld, wert] : eingaben)
            Steuerelement<TextBox>(d, feld)->SetText(wert);
        CommandButton* ok = Steuerelement<CommandButton>(d, okKnopf);
        fx->clearBoxes();
        gewartet = UnterSperre(*fx, [&] { ok->PerformClick(); });
        boxen = fx->boxes;
        blieb = !d.IsUnloading() && d.Visible();
        for (const auto& [feld, wert] : eingaben)
            danach << Steuerelement<TextBox>(d, feld)->Text();
        fx->clearBoxes();
        ok->PerformClick();  // the lock is gone
        zuNachOk = d.IsUnloading();
    });
    oeffnen->PerformClick();

    QVERIFY2(EinmalGewartet(gewartet), qPrintable(QString::number(gewartet)));
    QCOMPARE(boxen.size(), 1);
    QVERIFY(boxen[0].critical());
    QCOMPARE(boxen[0].title, deutsch ? QString::fromUtf8("Speichern nicht möglich") : QString("Enregistrement impossible"));
    QCOMPARE(boxen[0].text,
             deutsch ? QString::fromUtf8("Die Eingaben konnten nicht gespeichert werden.") + CrLf + CrLf + Grund(true) + CrLf +
                           CrLf + QString::fromUtf8("Sie bleiben im Fenster erhalten; bitte nochmals versuchen.")
                     : QString::fromUtf8("Les entrées n'ont pas pu être enregistrées.") + CrLf + CrLf + Grund(false) +
                           CrLf + CrLf + QString::fromUtf8("Elles restent dans la fenêtre ; veuillez réessayer."));
    QCOMPARE(m_zeiger, SanduhrWaehrendDesWartens);
    QVERIFY(blieb);
    QStringList getippt;
    for (const auto& [feld, wert] : eingaben)
        getippt << wert;
    QCOMPARE(danach, getippt);

    QVERIFY(fx->boxes.isEmpty());
    QVERIFY(zuNachOk);
    QCOMPARE(anzahl(*fx, gespeichert), 1);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSelectionLocks::deleteRefused_data()
{
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("bleibt");  // 1 while the row is there
    QTest::addColumn<int>("fragen");      // the confirmation comes before what meets the lock
    QTest::newRow("water body") << "water body" << "SELECT count(*) FROM tblGewaesser WHERE GewName = 'Sitter'" << 0;
    QTest::newRow("site") << "site" << "SELECT count(*) FROM tblUntersuchungsstelle WHERE UsName = 'Bischofszell'" << 1;
    QTest::newRow("survey") << "survey" << "SELECT count(*) FROM tblErhebung WHERE Datum = '2020-06-15'" << 1;
    QTest::newRow("field worker") << "field worker" << "SELECT count(*) FROM tblBearbeiter WHERE BearbeiterName = 'Berger'" << 0;
}

// A delete under the lock: one wait, "Löschen nicht möglich" with the cause in
// the program's words, nothing deleted; once the lock is gone it deletes.
void TestSelectionLocks::deleteRefused()
{
    QFETCH(QString, was);
    QFETCH(QString, bleibt);
    QFETCH(int, fragen);
    fx->addWorker("Carla", "Berger");  // named by no survey
    frmAuswahl& a = beiWil();

    qint64 gewartet = -1;
    QList<MsgBoxCall> boxen;
    int vorDerFreigabe = -1;
    const auto loeschen = [&](CommandButton* knopf) {
        fx->clearBoxes();
        gewartet = UnterSperre(*fx, [&] { knopf->PerformClick(); });
        boxen = fx->boxes;
        vorDerFreigabe = anzahl(*fx, bleibt);
        fx->clearBoxes();
        knopf->PerformClick();  // the lock is gone
    };
    if (was == "water body") {
        a.cboGewName->SetText("Sitter");
        loeschen(a.cmdGewaesserDelete);
    } else if (was == "site") {
        a.cboUsNr->SetText("2");
        loeschen(a.cmdUsDelete);
    } else if (was == "survey") {
        a.cboUsDatum->SetText("15.06.2020");
        loeschen(a.cmdErhebungDelete);
    } else {
        fx->onModal([&](Form& f) {
            auto& d = als<frmEditErhebung>(f);
            d.cboBearbeiter->SetText("Carla Berger");
            loeschen(d.cmdBearbeiterDelete);
            d.cmdCancel->PerformClick();
        });
        a.cmdErhebungAdd->PerformClick();
    }

    QVERIFY2(EinmalGewartet(gewartet), qPrintable(QString::number(gewartet)));
    QCOMPARE(boxen.size(), fragen + 1);
    const MsgBoxCall& m = boxen.last();
    QVERIFY(m.critical());
    QCOMPARE(m.title, QString::fromUtf8("Löschen nicht möglich"));
    QCOMPARE(m.text, QString::fromUtf8("Es wurde nichts gelöscht.") + CrLf + CrLf + Grund(true));
    QCOMPARE(m_zeiger, SanduhrWaehrendDesWartens);
    QCOMPARE(vorDerFreigabe, 1);
    QCOMPARE(anzahl(*fx, bleibt), 0);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestSelectionLocks)
#include "test_selection_locks.moc"
