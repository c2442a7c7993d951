// Key handlers: a combo's KeyDown runs with the desktop's key code and shift
// state before the key takes its own effect, also while its text is typed.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

namespace {

class Fenster : public SingleForm<Fenster> {
public:
    Fenster() : SingleForm<Fenster>("frmFenster")
    {
        cbo = new ComboBox(this, this, "cboListe");
        cbo->Move(0, 0, 3000, 360);
        cbo->SetEditable(true);
        cbo->AddItem("Algen");
        cbo->AddItem("Moos");
        liste = new ComboBox(this, this, "cboFest");
        liste->Move(0, 600, 3000, 360);
        liste->AddItem("eins");
    }
    ComboBox* cbo;
    ComboBox* liste;
};

} // namespace

class TestToolkitKeys : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (Form* f : Form::loadedForms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void keyCodes_data();
    void keyCodes();
    void beforeItsOwnEffect();
    void dropDownList();
    void typedTextIsNoChoice();
};

void TestToolkitKeys::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13 << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 46 << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8 << 0;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 27 << 0;
    QTest::newRow("arrow down") << int(Qt::Key_Down) << 0 << 40 << 0;
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << 65 << 1;
    QTest::newRow("Ctrl+Alt+7") << int(Qt::Key_7) << int(Qt::ControlModifier | Qt::AltModifier) << 55 << 6;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0;
}

void TestToolkitKeys::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    Fenster& f = Fenster::instance();
    f.Show();
    QList<std::pair<int, int>> gesehen;
    f.cbo->KeyDown = [&](int k, int s) { gesehen.append({k, s}); };
    f.cbo->setFocus();
    QTest::keyClick(f.cbo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Shift, Ctrl and Alt are keys of their own, pressed before the key.
    QList<int> vorher;
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        if (modifiers & m)
            vorher << (m == Qt::ShiftModifier ? 16 : m == Qt::ControlModifier ? 17 : 18);
    QCOMPARE(gesehen.size(), vorher.size() + 1);
    for (int i = 0; i < vorher.size(); ++i)
        QCOMPARE(gesehen[i].first, vorher[i]);
    QCOMPARE(gesehen.last().first, code);
    QCOMPARE(gesehen.last().second, shift);
}

void TestToolkitKeys::beforeItsOwnEffect()
{
    Fenster& f = Fenster::instance();
    f.Show();
    f.cbo->setFocus();
    QTest::keyClicks(f.cbo, "Schaum");
    QCOMPARE(f.cbo->Text(), QString("Schaum"));
    QStringList textBeimDruecken;
    f.cbo->KeyDown = [&](int k, int) {
        if (k == 13 || k == 46)
            textBeimDruecken << f.cbo->Text();
    };
    f.cbo->lineEdit()->setCursorPosition(0);
    QTest::keyClick(f.cbo, Qt::Key_Delete);
    QCOMPARE(textBeimDruecken, QStringList{"Schaum"});  // the handler sees the text before the key's effect
    QCOMPARE(f.cbo->Text(), QString("chaum"));           // which it still takes
    QTest::keyClick(f.cbo, Qt::Key_Return);
    QCOMPARE(textBeimDruecken, (QStringList{"Schaum", "chaum"}));
    QCOMPARE(f.cbo->ListCount(), 2);  // Enter adds no entry of its own

    // A handler that changes the list: the key still takes its effect afterwards.
    f.cbo->KeyDown = [&](int k, int) {
        if (k == 46) {
            f.cbo->Clear();
            f.cbo->AddItem("neu");
        }
    };
    QTest::keyClick(f.cbo, Qt::Key_Delete);
    QCOMPARE(f.cbo->ListCount(), 1);
    QCOMPARE(f.cbo->List(0), QString("neu"));
}

void TestToolkitKeys::dropDownList()
{
    Fenster& f = Fenster::instance();
    f.Show();
    QList<int> codes;
    f.liste->KeyDown = [&](int k, int) { codes << k; };
    f.liste->setFocus();
    QTest::keyClick(f.liste, Qt::Key_Delete);
    QTest::keyClick(f.liste, Qt::Key_Down);
    QCOMPARE(codes, (QList<int>{46, 40}));
}

// An editable combo's Click is a choice from its list; typing an entry's text
// and leaving the box chooses nothing.
void TestToolkitKeys::typedTextIsNoChoice()
{
    Fenster& f = Fenster::instance();
    f.Show();
    int klicks = 0;
    f.cbo->Click = [&] { ++klicks; };
    f.cbo->setFocus();
    QTest::keyClicks(f.cbo, "Moos");
    f.liste->setFocus();
    QTest::keyClick(f.cbo, Qt::Key_Return);
    QCOMPARE(klicks, 0);

    // Chosen in the list by mouse: Click runs once.
    f.cbo->setFocus();
    f.cbo->showPopup();
    QAbstractItemView* v = f.cbo->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
    QTRY_COMPARE(klicks, 1);
    QCOMPARE(f.cbo->Text(), QString("Algen"));
    // Closed without a choice, then typed: still nothing.
    f.cbo->showPopup();
    f.cbo->hidePopup();
    QCoreApplication::processEvents();
    f.cbo->SetText("");
    QTest::keyClicks(f.cbo, "Moos");
    f.liste->setFocus();
    QCOMPARE(klicks, 1);
}

QTEST_MAIN(TestToolkitKeys)
#include "test_toolkit_keys.moc"
