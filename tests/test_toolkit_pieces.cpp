// The toolkit pieces a large data-entry window needs, each with its cascade:
// pictures of buttons and images, stacking, visiting controls by kind, option
// groups under the arrow keys, the toolbar, the scroll bar, key handlers and
// combos that accept typed text. Driven by real key and mouse events.
#include "tests/fixtures/TestFixture.h"
#include "toolkit/Builder.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Twips.h"
#include <QAccessible>
#include <QImage>
#include <QtTest>

namespace {

QPixmap picture(Qt::GlobalColor c)
{
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}

QColor centre(const QIcon& icon) { return icon.pixmap(8, 8).toImage().pixelColor(4, 4); }

// What a screen reader reads for a widget.
QString accessible(QWidget* w, QAccessible::Text what = QAccessible::Name)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(what) : QStringLiteral("<no interface>");
}

class Pieces : public SingleForm<Pieces> {
public:
    Pieces() : SingleForm<Pieces>("frmPieces")
    {
        BuildControls(*this, {
            {CTL(tbrWerkzeug),  "",          -1, "",          0,    0,    0,  420, {.alignment = Qt::AlignTop}},
            {CTL(fraHinten),    "",          -1, "Hinten",  120,  600, 3000, 2000},
            {CTL(fraVorne),     "",          -1, "Vorne",  2000, 1500, 3000, 2000},
            {CTL(fraStufe),     "fraHinten", -1, "",        100,  300, 2100,  900, {.style = Style::Borderless}},
            {CTL(optStufe),     "fraStufe",   1, "kein",      0,    0, 2100,  250},
            {CTL(optStufe),     "fraStufe",   2, "wenig",     0,  250, 2100,  250},
            {CTL(optStufe),     "fraStufe",   3, "viel",      0,  500, 2100,  250},
            {CTL(optAndere),    "fraVorne",   4, "anders",  100,  300, 2100,  250},
            {CTL(chkBem),       "fraHinten", -1, "Bem",     100, 1300, 1500,  255},
            {CTL(chkTief),      "fraStufe",  -1, "tief",      0,  750, 1500,  150},
            {CTL(cmdSperre),    "",          -1, "",       6000,  600,  615,  600},
            {CTL(imgLogo),      "",          -1, "",       6000, 1500,  600,  400},
            {CTL(vsbRollen),    "",          -1, "",       7000,  600,  220, 3000},
            {CTL(cboListe),     "",          -1, "",        120, 4000, 2295,  360, {.style = Style::Editable}},
            {CTL(txtEingabe),   "",          -1, "",       2600, 4000, 2000,  315},
        });
        optStufe.SetClick([this](int i) { log << "opt:" + QString::number(i); });
        optAndere->Click = [this](int i) { log << "andere:" + QString::number(i); };
        for (int i = 1; i <= 3; ++i) {
            OptionButton* o = &optStufe(i);
            o->GotFocus = [this, i] { log << "got:" + QString::number(i); };
            o->LostFocus = [this, i] { log << "lost:" + QString::number(i); };
        }
        cmdSperre->Click = [this] { log << "sperre"; };
        vsbRollen->Change = [this] { log << "change:" + QString::number(vsbRollen->Value()); };
        vsbRollen->Scroll = [this] { log << "scroll"; };
        cboListe->Click = [this] { log << "click:" + cboListe->Text(); };
        cboListe->Change = [this] { log << "typed:" + cboListe->Text(); };
        cboListe->KeyDown = [this](int& key, int shift) { log << "key:" + QString::number(key) + "," + QString::number(shift); };
        txtEingabe->KeyDown = [](int& key, int) {
            if (key == 'X')
                key = 0;  // swallowed
        };
        for (const char* s : {"Algen", "Moos"})
            cboListe->AddItem(s);
        SetWidth(8000);
        SetHeight(5000);
    }

    Toolbar* tbrWerkzeug = nullptr;
    Frame* fraHinten = nullptr;
    Frame* fraVorne = nullptr;
    Frame* fraStufe = nullptr;
    ControlArray<OptionButton> optStufe;
    OptionButton* optAndere = nullptr;
    CheckBox* chkBem = nullptr;
    CheckBox* chkTief = nullptr;
    CommandButton* cmdSperre = nullptr;
    Image* imgLogo = nullptr;
    ScrollBar* vsbRollen = nullptr;
    ComboBox* cboListe = nullptr;
    TextBox* txtEingabe = nullptr;
    QStringList log;
};

Pieces& shown()
{
    Pieces& w = Pieces::instance();
    w.Show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
    w.log.clear();
    return w;
}

} // namespace

class TestToolkitPieces : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void buttonPictureAndPressedPicture();
    void imageStretchedToItsControl();
    void zOrderPutsAControlInFrontOrBehind();
    void visitingControlsByKind();
    void arrowKeysMoveThroughAnOptionGroup_data();
    void arrowKeysMoveThroughAnOptionGroup();
    void toolbarButtonsByIndex();
    void namesForAScreenReader();
    void scrollBarByMouseAndKeys();
    void keyDownSeesAndSwallowsKeys();
    void comboThatAcceptsTypedText();
};

void TestToolkitPieces::cleanup()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
}

void TestToolkitPieces::buttonPictureAndPressedPicture()
{
    Pieces& w = shown();
    w.cmdSperre->SetPicture(picture(Qt::red));
    w.cmdSperre->SetDownPicture(picture(Qt::blue));
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::red));
    // Pressed, it shows the pressed picture; released, the picture again, and it clicks.
    QTest::mousePress(w.cmdSperre, Qt::LeftButton);
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::blue));
    QTest::mouseRelease(w.cmdSperre, Qt::LeftButton);
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::red));
    QCOMPARE(w.log.filter("sperre"), QStringList{"sperre"});
    // The two pictures exchanged, as a lock button does.
    const QPixmap p = w.cmdSperre->Picture();
    w.cmdSperre->SetPicture(w.cmdSperre->DownPicture());
    w.cmdSperre->SetDownPicture(p);
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::blue));
    QTest::mousePress(w.cmdSperre, Qt::LeftButton);
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::red));
    QTest::mouseRelease(w.cmdSperre, Qt::LeftButton);
    // Without a pressed picture, the picture stays while pressed.
    w.cmdSperre->SetDownPicture(QPixmap());
    QTest::mousePress(w.cmdSperre, Qt::LeftButton);
    QCOMPARE(centre(w.cmdSperre->icon()), QColor(Qt::blue));
    QTest::mouseRelease(w.cmdSperre, Qt::LeftButton);
}

void TestToolkitPieces::imageStretchedToItsControl()
{
    Pieces& w = shown();
    w.imgLogo->SetPicture(picture(Qt::green));
    const auto corner = [&] {
        const QImage shot = w.imgLogo->grab().toImage();
        return shot.pixelColor(shot.width() - 2, shot.height() - 2);
    };
    QVERIFY(corner() != QColor(Qt::green));  // at its own size in the middle
    w.imgLogo->SetStretch(true);
    QCOMPARE(corner(), QColor(Qt::green));
    const QImage shot = w.imgLogo->grab().toImage();
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::green));
}

void TestToolkitPieces::zOrderPutsAControlInFrontOrBehind()
{
    Pieces& w = shown();
    // Where the two frames overlap, the one built last is in front.
    const QPoint overlap(Twips::toPx(2500), Twips::toPx(2000));
    const auto frameAt = [&] {
        QWidget* c = w.childAt(overlap);
        while (c && c != w.fraHinten && c != w.fraVorne)
            c = c->parentWidget();
        return c;
    };
    QCOMPARE(frameAt(), static_cast<QWidget*>(w.fraVorne));
    w.fraHinten->ZOrder(0);
    QCOMPARE(frameAt(), static_cast<QWidget*>(w.fraHinten));
    w.fraHinten->ZOrder(1);
    QCOMPARE(frameAt(), static_cast<QWidget*>(w.fraVorne));
    // What is painted agrees: the frame in front covers the other's caption area.
    w.fraVorne->SetBackColor(0x0000FF);
    processEvents();
    const QImage shot = w.grab().toImage();
    const QColor seen = shot.pixelColor(overlap + QPoint(3, 3));
    QVERIFY2(seen.red() > 200 && seen.green() < 60 && seen.blue() < 60, qPrintable(seen.name()));
}

void TestToolkitPieces::visitingControlsByKind()
{
    Pieces& w = Pieces::instance();
    const auto names = [](const auto& list) {
        QStringList n;
        for (const auto* c : list)
            n << c->Name() + (c->Index() >= 0 ? QString::number(c->Index()) : QString());
        return n;
    };
    // Directly in a frame, in control order; or at any depth.
    QCOMPARE(names(w.ControlsOf<Control>(w.fraHinten)), (QStringList{"fraStufe", "chkBem"}));
    QCOMPARE(names(w.ControlsOf<CheckBox>(w.fraHinten)), QStringList{"chkBem"});
    QCOMPARE(names(w.ControlsOf<CheckBox>(w.fraHinten, true)), (QStringList{"chkBem", "chkTief"}));
    QCOMPARE(names(w.ControlsOf<OptionButton>(w.fraHinten, true)),
             (QStringList{"optStufe1", "optStufe2", "optStufe3"}));
    QCOMPARE(names(w.ControlsOf<OptionButton>()), (QStringList{"optStufe1", "optStufe2", "optStufe3", "optAndere4"}));
    QCOMPARE(w.ControlsOf<Control>().size(), w.Controls().size());
    // Disabling every control of a frame leaves the others as they are.
    for (Control* c : w.ControlsOf<Control>(w.fraHinten, true))
        c->SetEnabled(false);
    QVERIFY(!w.optStufe(2).Enabled() && !w.chkTief->Enabled());
    QVERIFY(w.optAndere->Enabled() && w.fraHinten->Enabled());
}

void TestToolkitPieces::arrowKeysMoveThroughAnOptionGroup_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("thirdEnabled");
    QTest::addColumn<QStringList>("log");
    using K = QList<int>;
    QTest::newRow("down") << 1 << K{Qt::Key_Down} << true << QStringList{"lost:1", "got:2", "opt:2"};
    QTest::newRow("right twice") << 1 << K{Qt::Key_Right, Qt::Key_Right} << true
                                 << QStringList{"lost:1", "got:2", "opt:2", "lost:2", "got:3", "opt:3"};
    QTest::newRow("down from the last goes round") << 3 << K{Qt::Key_Down} << true
                                                   << QStringList{"lost:3", "got:1", "opt:1"};
    QTest::newRow("up from the first goes round") << 1 << K{Qt::Key_Up} << true
                                                  << QStringList{"lost:1", "got:3", "opt:3"};
    QTest::newRow("a disabled button is passed over") << 2 << K{Qt::Key_Down} << false
                                                      << QStringList{"lost:2", "got:1", "opt:1"};
    QTest::newRow("left") << 2 << K{Qt::Key_Left} << true << QStringList{"lost:2", "got:1", "opt:1"};
}

void TestToolkitPieces::arrowKeysMoveThroughAnOptionGroup()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(bool, thirdEnabled);
    QFETCH(QStringList, log);
    Pieces& w = shown();
    w.optStufe(3).SetEnabled(thirdEnabled);
    w.optStufe(start).SetValue(true);
    w.optStufe(start).SetFocus();
    processEvents();
    w.log.clear();
    for (int k : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    processEvents();
    QCOMPARE(w.log, log);
    // One button of the group is selected, the one that has the focus; the
    // button of the same array in another frame is no member of the group.
    int selected = 0;
    for (int i = 1; i <= 3; ++i) {
        if (w.optStufe(i).Value()) {
            QVERIFY(!selected);
            selected = i;
        }
    }
    QCOMPARE(static_cast<QWidget*>(&w.optStufe(selected)), QApplication::focusWidget());
    QVERIFY(!w.optAndere->Value());
    QCOMPARE(w.optStufe(1).Group().size(), 3);
}

void TestToolkitPieces::toolbarButtonsByIndex()
{
    Pieces& w = shown();
    Toolbar& t = *w.tbrWerkzeug;
    QCOMPARE(t.AddButton(QString(), "Stammdaten"), 1);
    QCOMPARE(t.AddSeparator(), 2);
    QCOMPARE(t.AddButton(QString(), "Liste"), 3);
    t.SetButtonPicture(3, picture(Qt::red));
    QCOMPARE(t.ButtonPicture(3).toImage().pixelColor(1, 1), QColor(Qt::red));
    QList<int> clicked;
    t.ButtonClick = [&](int i) { clicked.append(i); };
    // A user's click on a button reports its index; a separator has no button.
    QVERIFY(t.ButtonWidget(3));
    QVERIFY(!t.ButtonWidget(2));
    QTest::mouseClick(t.ButtonWidget(3), Qt::LeftButton);
    QTest::mouseClick(t.ButtonWidget(1), Qt::LeftButton);
    QCOMPARE(clicked, (QList<int>{3, 1}));
    QCOMPARE(t.ButtonWidget(1)->toolTip(), QString("Stammdaten"));
    // Across the window's top, also after the window was widened.
    QCOMPARE(t.geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(t.width(), w.width());
    QCOMPARE(t.Height(), 420);
    w.SetWidth(9000);
    QCOMPARE(t.width(), w.width());
}

// A control whose caption is empty or a picture is named by its tooltip, in
// step with it; a caption names it instead, without its accelerator's mark.
void TestToolkitPieces::namesForAScreenReader()
{
    Pieces& w = shown();
    CommandButton* b = w.cmdSperre;
    b->SetPicture(picture(Qt::red));
    b->SetToolTip("Sperren");
    QCOMPARE(accessible(b), QString("Sperren"));
    QCOMPARE(accessible(b, QAccessible::Description), QString("Sperren"));
    b->SetToolTip("Entsperren");
    QCOMPARE(accessible(b), QString("Entsperren"));
    b->SetCaption("&Zu");
    QCOMPARE(accessible(b), QString("Zu"));
    b->SetToolTip("Wieder offen");
    QCOMPARE(accessible(b), QString("Zu"));
    b->SetCaption("");
    QCOMPARE(accessible(b), QString("Wieder offen"));
    // A name the window gives itself stays.
    b->setAccessibleName("Schloss");
    b->SetToolTip("Sperren");
    QCOMPARE(accessible(b), QString("Schloss"));

    // Bare options and boxes likewise; a caption set later names them.
    OptionButton& o = w.optStufe(2);
    o.SetCaption("");
    o.SetToolTip("wenig Bewuchs");
    QCOMPARE(accessible(&o), QString("wenig Bewuchs"));
    o.SetCaption("wenig");
    QCOMPARE(accessible(&o), QString("wenig"));
    w.chkBem->SetToolTip("Bemerkung");
    QCOMPARE(accessible(w.chkBem), QString("Bem"));
    w.imgLogo->SetToolTip("Logo des Amts");
    QCOMPARE(accessible(w.imgLogo), QString("Logo des Amts"));

    // A toolbar button is named by its tooltip, also when it changes.
    Toolbar& t = *w.tbrWerkzeug;
    QCOMPARE(t.AddButton(picture(Qt::blue)), 1);
    QCOMPARE(t.AddButton(picture(Qt::green), "Hilfe"), 2);
    QCOMPARE(accessible(t.ButtonWidget(2)), QString("Hilfe"));
    t.SetButtonToolTip(1, "Drucken");
    QCOMPARE(accessible(t.ButtonWidget(1)), QString("Drucken"));
    t.SetButtonToolTip(1, "Imprimer");
    QCOMPARE(accessible(t.ButtonWidget(1)), QString("Imprimer"));
    QCOMPARE(t.ButtonWidget(1)->toolTip(), QString("Imprimer"));
}

void TestToolkitPieces::scrollBarByMouseAndKeys()
{
    Pieces& w = shown();
    ScrollBar& s = *w.vsbRollen;
    s.SetMax(1000);
    s.SetLargeChange(200);
    s.SetSmallChange(20);
    w.log.clear();
    // A click below the thumb pages down by LargeChange.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, s.height() - s.width() - 3));
    QCOMPARE(w.log, QStringList{"change:200"});
    // The arrow keys step by SmallChange.
    s.setFocus();
    QTest::keyClick(&s, Qt::Key_Down);
    QCOMPARE(w.log.last(), QString("change:220"));
    // Dragging the thumb scrolls; the change comes when it is let go.
    w.log.clear();
    s.setSliderDown(true);
    s.setSliderPosition(500);
    s.setSliderDown(false);
    QCOMPARE(w.log, (QStringList{"scroll", "change:500"}));
    // Min: a value below it follows it and runs Change.
    s.SetValue(100);
    w.log.clear();
    s.SetMin(300);
    QCOMPARE(s.Min(), 300);
    QCOMPARE(w.log, QStringList{"change:300"});
    QVERIFY_THROWS_EXCEPTION(ToolkitError, s.SetMin(-40000));
}

void TestToolkitPieces::keyDownSeesAndSwallowsKeys()
{
    Pieces& w = shown();
    w.cboListe->setFocus();
    QTest::keyClicks(w.cboListe, "Gr");
    QTest::keyClick(w.cboListe, Qt::Key_Return);
    QTest::keyClick(w.cboListe, Qt::Key_Delete, Qt::ShiftModifier);
    // Shift is a key of its own before the Delete it shifts.
    QCOMPARE(w.log.filter(QRegularExpression("^(key|typed)")),
             (QStringList{"key:71,0", "typed:G", "key:82,0", "typed:Gr", "key:13,0", "key:16,1", "key:46,1"}));
    // The key still takes its effect unless the handler set its code to 0.
    w.txtEingabe->setFocus();
    QTest::keyClicks(w.txtEingabe, "aXb");
    QCOMPARE(w.txtEingabe->Text(), QString("ab"));
}

void TestToolkitPieces::comboThatAcceptsTypedText()
{
    Pieces& w = shown();
    ComboBox& c = *w.cboListe;
    // Any text may be set in code; an entry's text makes it the current one. Nothing runs.
    c.SetText("frei erfunden");
    QCOMPARE(c.Text(), QString("frei erfunden"));
    QCOMPARE(c.ListIndex(), -1);
    c.SetText("Moos");
    QCOMPARE(c.ListIndex(), 1);
    QVERIFY(w.log.isEmpty());
    // Typing runs Change, never Click; typed text is no new entry.
    c.setFocus();
    c.lineEdit()->selectAll();
    QTest::keyClicks(&c, "Seg");
    QTest::keyClick(&c, Qt::Key_Return);
    QCOMPARE(c.Text(), QString("Seg"));
    QCOMPARE(c.ListCount(), 2);
    QVERIFY(!w.log.join(' ').contains("click"));
    QCOMPARE(w.log.filter("typed").last(), QString("typed:Seg"));
    // Choosing an entry from its list runs Click.
    w.log.clear();
    c.showPopup();
    QAbstractItemView* view = c.view();
    QTRY_VERIFY(view->isVisible());
    const QRect r = view->visualRect(view->model()->index(0, 0));
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseMove(view->viewport(), r.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w.log.filter("click"), QStringList{"click:Algen"});
    QCOMPARE(c.Text(), QString("Algen"));
}

QTEST_MAIN(TestToolkitPieces)
#include "test_toolkit_pieces.moc"
