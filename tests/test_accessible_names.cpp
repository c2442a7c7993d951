// What a screen reader reads of the windows, through Qt's accessibility
// interface: the protocol sheet's picture buttons named by their tooltips in
// the window's language and in step with the lock, its bare options named by
// the texts beside them, and every button, option and check box of every
// window named, without the accelerator's mark.
#include "reports/frmOutput.h"
#include "reports/frmOutputWordExcel.h"
#include "selection/frmEditBearbeiter.h"
#include "selection/frmEditErhebung.h"
#include "selection/frmEditGewaesser.h"
#include "selection/frmEditUs.h"
#include "selection/frmGewFreigabe.h"
#include "selection/frmGewNrList.h"
#include "selection/frmInfo.h"
#include "tests/test_sheet_helpers.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QtTest>

namespace {

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The window's buttons, options and check boxes (the toolbar's buttons
// among them) that have no name a screen reader can read, or one that still
// shows an accelerator's mark; each as "name: what it reads".
QStringList unnamedButtons(const Form& f)
{
    QList<QWidget*> buttons;
    for (Control* c : f.Controls()) {
        if (qobject_cast<QAbstractButton*>(c->widget()))
            buttons << c->widget();
        if (auto* t = dynamic_cast<Toolbar*>(c)) {
            for (int i = 1; i <= t->ButtonCount(); ++i)
                if (auto* b = qobject_cast<QAbstractButton*>(t->ButtonWidget(i)))
                    buttons << b;  // not the room between groups
        }
    }
    QStringList bad;
    for (QWidget* b : buttons) {
        const QString name = accessibleName(b);
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('&')))
            bad << b->objectName() + QStringLiteral("(") + b->property("index").toString() + QStringLiteral("): ") +
                       name;
    }
    return bad;
}

// The toolbar's buttons by index, as a screen reader names them.
QStringList toolbarNames(const frmProtokollblatt& b)
{
    QStringList l;
    for (int i : {1, 3, 4, 5, 7, 13, 14})
        l << accessibleName(b.Toolbar1->ButtonWidget(i));
    return l;
}

QStringList names(const ControlArray<OptionButton>& options)
{
    QStringList l;
    for (int i : options.indexes())
        l << accessibleName(&options(i));
    return l;
}

// The windows of the program, each loaded as its opener leaves the program:
// started in St. Gallen on Thur, site 1, 15.6.2020.
struct Fenster {
    const char* name;
    Form* (*laden)();
};
template <class T>
Form* geladen()
{
    return &T::instance();
}
const Fenster AlleFenster[] = {
    {"frmSprachwahl", [] { return static_cast<Form*>(&frmSprachwahl::instance()); }},
    {"frmAuswahl", geladen<frmAuswahl>},
    {"frmEditGewaesser", geladen<frmEditGewaesser>},
    {"frmGewFreigabe", geladen<frmGewFreigabe>},
    {"frmEditUs", geladen<frmEditUs>},
    {"frmEditErhebung", geladen<frmEditErhebung>},
    {"frmEditBearbeiter", geladen<frmEditBearbeiter>},
    {"frmGewNrList", geladen<frmGewNrList>},
    {"frmInfo", geladen<frmInfo>},
    {"frmProtokollblatt", geladen<frmProtokollblatt>},
    {"frmOutputWordExcel", geladen<frmOutputWordExcel>},
    {"frmOutput", geladen<frmOutput>},
};

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sheetNamesInItsLanguage_data();
    void sheetNamesInItsLanguage();
    void everyWindowNamesItsButtons_data();
    void everyWindowNamesItsButtons();
    void optionsReadAsOptions();

private:
    std::unique_ptr<Fixture> fx;
};

void TestAccessibleNames::init()
{
    fx = std::make_unique<Fixture>();
    fx->addSampleData();
}

void TestAccessibleNames::cleanup() { fx.reset(); }

void TestAccessibleNames::sheetNamesInItsLanguage_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QStringList>("werkzeuge");  // toolbar buttons 1, 3, 4, 5, 7, 13, 14
    QTest::addColumn<QString>("offen");          // the lock button, unlocked
    QTest::addColumn<QString>("zu");             // locked
    QTest::addColumn<QStringList>("moose");      // optPbMoose 1 to 3
    QTest::addColumn<QStringList>("stroemung");  // optStroemungRange 1 to 3
    QTest::newRow("German") << true
                            << QStringList{"Stammdaten eingeben und bearbeiten", "Liste der Stammdaten",
                                           "Ausgabe nach Word", "Ausgabe nach Excel", "Programm beenden", "Hilfe",
                                           "Info"}
                            << QString::fromUtf8("Erhebung für Eingaben sperren") << "Eingabesperre entfernen"
                            << QStringList{"Moose: kein", "Moose: mittel", "Moose: viel"}
                            << QStringList{"schwach", "mittel", "stark"};
    QTest::newRow("French") << false
                            << QStringList{QString::fromUtf8("Ajouter et éditer les données générales"),
                                           QString::fromUtf8("Liste des données générales"), "Exporter vers Word",
                                           "Exporter vers Excel", QString::fromUtf8("Términer l'application"), "Aide",
                                           "Info"}
                            << QString::fromUtf8("Protéger le relevé contre l'édition") << "Enlever la protection"
                            << QStringList{"mousses: absent", "mousses: moyen", "mousses: abondant"}
                            << QStringList{"faible", "moyen", "fort"};
}

void TestAccessibleNames::sheetNamesInItsLanguage()
{
    QFETCH(bool, deutsch);
    QFETCH(QStringList, werkzeuge);
    QFETCH(QString, offen);
    QFETCH(QString, zu);
    QFETCH(QStringList, moose);
    QFETCH(QStringList, stroemung);
    fx->exec("UPDATE tblErhebung SET " + Vollstaendig + ", ErhebungStatus = 2 WHERE ErhebungID = ?1", {erhebungId(*fx, "2020-06-15")});
    frmProtokollblatt& b = blattOeffnen(deutsch);

    QCOMPARE(toolbarNames(b), werkzeuge);
    QCOMPARE(accessibleName(b.cmdLock), offen);
    QCOMPARE(names(b.optPbMoose), moose);
    QCOMPARE(names(b.optStroemungRange), stroemung);
    QVERIFY2(unnamedButtons(b).isEmpty(), qPrintable(unnamedButtons(b).join(", ")));

    b.cmdLock->PerformClick();
    QVERIFY(b.mGesperrt);
    QCOMPARE(accessibleName(b.cmdLock), zu);
    QCOMPARE(toolbarNames(b), werkzeuge);
    QVERIFY2(unnamedButtons(b).isEmpty(), qPrintable(unnamedButtons(b).join(", ")));

    b.cmdLock->PerformClick();
    QVERIFY(!b.mGesperrt);
    QCOMPARE(accessibleName(b.cmdLock), offen);
}

void TestAccessibleNames::everyWindowNamesItsButtons_data()
{
    QTest::addColumn<int>("fenster");
    QTest::addColumn<bool>("deutsch");
    for (int i = 0; i < int(std::size(AlleFenster)); ++i) {
        QTest::addRow("%s, German", AlleFenster[i].name) << i << true;
        QTest::addRow("%s, French", AlleFenster[i].name) << i << false;
    }
}

void TestAccessibleNames::everyWindowNamesItsButtons()
{
    QFETCH(int, fenster);
    QFETCH(bool, deutsch);
    if (fenster > 0) {
        frmAuswahl& a = imKanton("St. Gallen", deutsch);
        a.cboGewName->SetText("Thur");
        a.cboUsNr->SetText("1");
        a.cboUsDatum->SetText("15.06.2020");
    }
    Form* f = AlleFenster[fenster].laden();
    QVERIFY(f);
    QCOMPARE(f->objectName(), QString(AlleFenster[fenster].name));
    QVERIFY2(unnamedButtons(*f).isEmpty(), qPrintable(unnamedButtons(*f).join(", ")));
}

// An option reads as one of a group, checked or not, in step with its
// value; pressing it through the interface selects it as a click does. A
// check box stays a check box.
void TestAccessibleNames::optionsReadAsOptions()
{
    frmProtokollblatt& b = blattOeffnen(true);
    QVERIFY(!b.mGesperrt);
    OptionButton& mittel = b.optStroemungRange(2);
    b.optStroemungRange(1).SetValue(true);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&mittel);
    QVERIFY(i);
    QCOMPARE(i->role(), QAccessible::RadioButton);
    QCOMPARE(i->text(QAccessible::Name), QStringLiteral("mittel"));
    QVERIFY(i->state().checkable);
    QVERIFY(!i->state().checked);

    QAccessibleActionInterface* aktion = i->actionInterface();
    QVERIFY(aktion);
    QVERIFY(aktion->actionNames().contains(QAccessibleActionInterface::pressAction()));
    aktion->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(mittel.Value());
    QVERIFY(!b.optStroemungRange(1).Value());
    QVERIFY(i->state().checked);
    QCOMPARE(b.mParameter(11, 1).toInt(), 2);  // its click ran

    QAccessibleInterface* kasten = QAccessible::queryAccessibleInterface(b.chkPbNoEntries);
    QVERIFY(kasten);
    QCOMPARE(kasten->role(), QAccessible::CheckBox);
}

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
