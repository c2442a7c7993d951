// Controls built from tables: each row's name, container, index, caption,
// place and flags reach the control, the window's members point at what was
// built, and a mistake in a table is reported when the window is built.
#include "tests/fixtures/TestFixture.h"
#include "toolkit/Builder.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineTextBox.h"
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds windows from control tables and reads the result back, through the toolkit's own getters
// and through Qt. Built runs one large table in its constructor, and four of the tests look at
// that window from different sides: single rows, members, flags of each kind, and tab order. Table
// starts without controls, so the tests for mistakes and for PlaceControls feed it rows of their
// own. The expected values are typed again in the tests, so a changed row in Built needs the
// matching change there.
class Built : public SingleForm<Built> {
public:
    Built() : SingleForm<Built>("frmBuilt")
    {
        // The order of the rows matters twice: tableOrderIsTabOrder expects the Tab key to follow
        // it, and fraKopf stands above the rows that name it as their container. An empty
        // container means the window itself, and index -1 a control outside any array. The last
        // two numbers are width and height, except for a Line, where they are the end point.
        BuildControls(*this, {
            // control               container   index caption        left  top   width height
            {CTL(fraKopf),           "",          -1, "Kopf",         120,  120, 5000, 2400,
             {.backColor = 0xFFFFC0u, .style = Style::Borderless}},
            {CTL(lblTitel),          "fraKopf",   -1, "Titel:",       120,  200, 1500,  255,
             {.font = {"Arial", 15.75, true}, .foreColor = 0xA8A800u, .alignment = Qt::AlignCenter}},
            {CTL(txtName),           "fraKopf",   -1, "Thur",        1700,  200, 2600,  315,
             {.tabStop = false, .maxLength = 50, .toolTip = "Name des Gewässers"}},
            {CTL(txtBem),            "fraKopf",   -1, "",            1700,  600, 2600, 1140, {.maxLength = 255}},
            {CTL(optStufe),          "fraKopf",    1, "wenig",        120,  600, 1500,  250, {.alignment = Qt::AlignRight}},
            {CTL(optStufe),          "fraKopf",    2, "mittel",       120,  850, 1500,  250, {.enabled = false}},
            {CTL(optStufe),          "fraKopf",    3, "viel",         120, 1100, 1500,  250, {.visible = false}},
            {Kind::Line, "linTrenner", "fraKopf", -1, "",             120, 1800, 4800, 1800, {.backColor = 0x8000000Au}},
            {CTL(chkKeine),          "",          -1, "keine Angaben", 120, 2700, 1750,  285, {.dataField = "Keine"}},
            {CTL(cboWahl),           "",          -1, "",            2000, 2700, 2295,  360},
            {CTL(cboListe),          "",          -1, "frei",        2000, 3200, 2295,  360,
             {.maxLength = 20, .style = Style::Editable}},
            {CTL(lstEintraege),      "",          -1, "",             120, 3200, 1750,  900, {.style = Style::CheckBoxes}},
            {CTL(vsbRollen),         "",          -1, "",            5300,  120,  220, 4000},
            {CTL(hsbRollen),         "",          -1, "",             120, 4300, 5000,  220,
             {.visible = false, .style = Style::Horizontal}},
            {CTL(cmdSperre),         "",          -1, "",            4400, 2700,  615,  600,
             {.backColor = 0x80FFFFu, .style = Style::Graphical, .picture = picture(Qt::red),
              .downPicture = picture(Qt::blue), .toolTip = "Sperren"}},
            {CTL(imgLogo),           "",          -1, "",            4400, 3400,  495,  615,
             {.style = Style::Stretch, .picture = picture(Qt::green)}},
            {CTL(cmdOk),             "",          -1, "&Ok",          120, 4600, 1200,  375},
        });
    }

    // A picture file of one colour, written once per test run.
    static QString picture(Qt::GlobalColor c)
    {
        // The static directory lasts until the program ends, so the paths stay valid for each
        // Built made during the run, and the files are removed with it.
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(int(c)));
        // The file name comes from the colour's enum number, so a second window asking for the
        // same colour gets the file already written.
        if (!QFile::exists(path)) {
            QImage img(8, 8, QImage::Format_RGB32);
            // A new QImage holds undefined pixels. The fill makes pixel (0, 0) a dependable sample
            // for flagsOfTheKinds.
            img.fill(c);
            img.save(path);
        }
        return path;
    }

    // These initialisers run before the constructor's body, so the pointers that BuildControls
    // stores there are not reset to null afterwards.
    Frame* fraKopf = nullptr;
    Label* lblTitel = nullptr;
    TextBox* txtName = nullptr;
    MultiLineTextBox* txtBem = nullptr;
    // One member serves three rows of the table. The row's index, 1 to 3, picks the element, so
    // optStufe(2) is the row "mittel".
    ControlArray<OptionButton> optStufe;
    CheckBox* chkKeine = nullptr;
    ComboBox* cboWahl = nullptr;
    ComboBox* cboListe = nullptr;
    ListBox* lstEintraege = nullptr;
    ScrollBar* vsbRollen = nullptr;
    ScrollBar* hsbRollen = nullptr;
    CommandButton* cmdSperre = nullptr;
    Image* imgLogo = nullptr;
    CommandButton* cmdOk = nullptr;
};

// A window whose table is given by the test.
class Table : public Form {
public:
    Table() : Form("frmTable") {}
    Frame* fra = nullptr;
    Label* lbl = nullptr;
    ControlArray<OptionButton> opt;
};

} // namespace

class TestToolkitBuilder : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void eachRowReachesItsControl_data();
    void eachRowReachesItsControl();
    void membersPointAtWhatWasBuilt();
    void flagsOfTheKinds();
    void tableOrderIsTabOrder();
    void mistakesInATable_data();
    void mistakesInATable();
    void placeTable();
};

// QtTest calls this after each test function and after each data row, so windows still loaded by
// one row are unloaded before the next one begins.
void TestToolkitBuilder::cleanup()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
}

// Each row repeats a row of Built's table as the getters should report it. An empty container
// there is expected as "frmBuilt", the window's own object name. linTrenner is left out because
// its last two numbers are an end point and not a size; flagsOfTheKinds checks its width.
void TestToolkitBuilder::eachRowReachesItsControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("place");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");

    using P = QList<int>;
    QTest::newRow("frame") << "fraKopf" << -1 << "frmBuilt" << "Kopf" << P{120, 120, 5000, 2400} << true << true;
    QTest::newRow("label in frame") << "lblTitel" << -1 << "fraKopf" << "Titel:" << P{120, 200, 1500, 255} << true << true;
    QTest::newRow("text box") << "txtName" << -1 << "fraKopf" << "Thur" << P{1700, 200, 2600, 315} << true << true;
    QTest::newRow("option 1") << "optStufe" << 1 << "fraKopf" << "wenig" << P{120, 600, 1500, 250} << true << true;
    QTest::newRow("option 2 disabled") << "optStufe" << 2 << "fraKopf" << "mittel" << P{120, 850, 1500, 250} << false << true;
    QTest::newRow("option 3 hidden") << "optStufe" << 3 << "fraKopf" << "viel" << P{120, 1100, 1500, 250} << true << false;
    QTest::newRow("check box") << "chkKeine" << -1 << "frmBuilt" << "keine Angaben" << P{120, 2700, 1750, 285} << true << true;
    QTest::newRow("horizontal bar hidden") << "hsbRollen" << -1 << "frmBuilt" << "" << P{120, 4300, 5000, 220} << true << false;
    QTest::newRow("button") << "cmdOk" << -1 << "frmBuilt" << "&Ok" << P{120, 4600, 1200, 375} << true << true;
}

void TestToolkitBuilder::eachRowReachesItsControl()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QList<int>, place);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);

    Built& f = Built::instance();
    Control* c = f.FindControl(name, index);
    // Stops the row here when the name or index finds nothing, since the checks below dereference
    // c.
    QVERIFY(c);
    QCOMPARE(c->Name(), name);
    QCOMPARE(c->widget()->objectName(), name);
    QCOMPARE(c->Index(), index);
    QCOMPARE(c->Container()->objectName(), container);
    QString shown;
    if (auto* x = dynamic_cast<Label*>(c))
        shown = x->Caption();
    else if (auto* x = dynamic_cast<CommandButton*>(c))
        shown = x->Caption();
    else if (auto* x = dynamic_cast<OptionButton*>(c))
        shown = x->Caption();
    else if (auto* x = dynamic_cast<CheckBox*>(c))
        shown = x->Caption();
    else if (auto* x = dynamic_cast<Frame*>(c))
        shown = x->Caption();
    else if (auto* x = dynamic_cast<TextBox*>(c))
        shown = x->Text();
    // The caption column ends up in Caption or, for a text box, in Text. A kind that none of the
    // casts matches, such as the scroll bar hsbRollen, leaves shown empty, which is what its row
    // expects.
    QCOMPARE(shown, caption);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{c->Left(), c->Top(), c->Width(), c->Height()}), place);
    QCOMPARE(c->Enabled(), enabled);
    // The test itself does not call Show, yet most rows expect true: Visible has to give the
    // control's own flag, not whether it can be seen on the screen.
    QCOMPARE(c->Visible(), visible);
}

void TestToolkitBuilder::membersPointAtWhatWasBuilt()
{
    Built& f = Built::instance();
    // QCOMPARE wants the same type on both sides. The cast turns the member into the Control
    // pointer that FindControl returns, so the two addresses can be compared.
    QCOMPARE(static_cast<Control*>(f.txtName), f.FindControl("txtName"));
    QCOMPARE(static_cast<Control*>(f.txtBem), f.FindControl("txtBem"));
    QCOMPARE(static_cast<Control*>(f.cmdSperre), f.FindControl("cmdSperre"));
    QCOMPARE(f.optStufe.Count(), 3);
    // The bounds come from the indices in the table and not from a count starting at 0: the rows
    // 1, 2 and 3 give 1 and 3.
    QCOMPARE(f.optStufe.LBound(), 1);
    QCOMPARE(f.optStufe.UBound(), 3);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(static_cast<Control*>(&f.optStufe(i)), f.FindControl("optStufe", i));
    // The member array's handler reaches the members built from the table.
    QList<int> clicked;
    f.optStufe.SetClick([&](int i) { clicked.append(i); });
    // Option 3 was built hidden. Setting its value from code still runs the array's handler, which
    // receives the element's index.
    f.optStufe(3).SetValue(true);
    QCOMPARE(clicked, QList<int>{3});
    // A control kept in no member is still the window's, by name.
    auto* lin = dynamic_cast<Line*>(f.FindControl("linTrenner"));
    QVERIFY(lin);
    QCOMPARE(lin->Container(), static_cast<QWidget*>(f.fraKopf));
    // One for each row of the table: the three options count singly, and the line counts although
    // no member holds it.
    QCOMPARE(f.Controls().size(), 17);
}

void TestToolkitBuilder::flagsOfTheKinds()
{
    Built& f = Built::instance();
    // Text boxes: maximum length, tab stop, tooltip.
    QCOMPARE(f.txtName->MaxLength(), 50);
    QVERIFY(!f.txtName->TabStop());
    QCOMPARE(f.txtName->focusPolicy(), Qt::ClickFocus);  // still takes the focus when clicked
    QVERIFY(f.cmdOk->TabStop());
    QCOMPARE(f.txtName->ToolTipText(), QString("Name des Gewässers"));
    QCOMPARE(f.txtBem->MaxLength(), 255);

    // Fonts and colours.
    QCOMPARE(f.lblTitel->font().pointSizeF(), 15.75);
    QVERIFY(f.lblTitel->font().bold());
    // The table writes colours with blue in the high byte and red in the low one: 0xA8A800 has
    // blue A8, green A8 and red 00, which is QColor(0x00, 0xA8, 0xA8).
    QCOMPARE(f.lblTitel->palette().color(QPalette::WindowText), QColor(0x00, 0xA8, 0xA8));
    QCOMPARE(f.lblTitel->alignment(), Qt::AlignCenter);
    // Without autoFillBackground a Qt child widget does not paint its Window colour, so the
    // palette entry checked next would have no visible effect.
    QVERIFY(f.fraKopf->autoFillBackground());
    QCOMPARE(f.fraKopf->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
    QVERIFY(f.fraKopf->Borderless());
    // A button takes backColor in its Button role, where the frame above takes it in Window.
    // 0x80FFFF is blue 80, green FF, red FF.
    QCOMPARE(f.cmdSperre->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0x80));
    auto* lin = dynamic_cast<Line*>(f.FindControl("linTrenner"));
    // A line has no surface to fill, so its backColor arrives in WindowText, the role a frame's
    // line is drawn with. The value is a system colour, which ColorFromBgr resolves.
    QCOMPARE(lin->palette().color(QPalette::WindowText), ColorFromBgr(0x8000000A));
    QCOMPARE(lin->Width(), 4680);  // from x1 120 to x2 4800

    // Styles.
    QVERIFY(f.optStufe(1).CaptionLeft());
    QVERIFY(!f.optStufe(2).CaptionLeft());
    QVERIFY(!f.cboWahl->Editable());
    QVERIFY(f.cboListe->Editable());
    // The caption column of an editable combo becomes its text. This row adds no entry to the
    // list.
    QCOMPARE(f.cboListe->Text(), QString("frei"));
    QCOMPARE(f.cboListe->MaxLength(), 20);
    QCOMPARE(f.vsbRollen->orientation(), Qt::Vertical);
    QCOMPARE(f.hsbRollen->orientation(), Qt::Horizontal);
    f.lstEintraege->AddItem("a");
    f.lstEintraege->SetSelected(0, true);
    // In the check box style SetSelected ticks the entry, so the state is read from the Qt item
    // itself.
    QCOMPARE(f.lstEintraege->item(0)->checkState(), Qt::Checked);
    QVERIFY(f.imgLogo->Stretch());
    QCOMPARE(f.imgLogo->Picture().toImage().pixelColor(0, 0), QColor(Qt::green));
    // Red and blue differ on purpose: a mix-up of picture and downPicture would show in these two
    // checks.
    QCOMPARE(f.cmdSperre->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(f.cmdSperre->DownPicture().toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(f.chkKeine->DataField(), QString("Keine"));
}

// Walks Qt's focus chain by hand from cboWahl instead of sending Tab keys. The walk skips widgets
// that Tab cannot reach, hidden or disabled ones, and unnamed widgets. vsbRollen and imgLogo are
// visible and enabled but missing from the expected list, so they must not accept Tab focus.
void TestToolkitBuilder::tableOrderIsTabOrder()
{
    Built& f = Built::instance();
    f.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The focusable controls the Tab key reaches follow the table's rows.
    QStringList order;
    QWidget* w = f.cboWahl;
    w->setFocus(Qt::TabFocusReason);
    // Five stops lead from cboWahl to cmdOk. The last pass steps on once more, but that widget is
    // not recorded.
    for (int i = 0; i < 5; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled() ||
               w->objectName().isEmpty())
            w = w->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"cboWahl", "cboListe", "lstEintraege", "cmdSperre", "cmdOk"}));
}

void TestToolkitBuilder::mistakesInATable_data()
{
    // The number selects the case in mistakesInATable's switch, so a new mistake needs a row here
    // and a case there.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("error");
    QTest::newRow("unknown container") << 0 << int(ToolkitError::NoSuchControl);
    QTest::newRow("name used twice") << 1 << int(ToolkitError::InvalidProperty);
    QTest::newRow("array member without index") << 2 << int(ToolkitError::InvalidProperty);
    QTest::newRow("index used twice") << 3 << int(ToolkitError::InvalidProperty);
    QTest::newRow("caption of a scroll bar") << 4 << int(ToolkitError::InvalidProperty);
    QTest::newRow("style of another kind") << 5 << int(ToolkitError::InvalidProperty);
    QTest::newRow("maximum length of a label") << 6 << int(ToolkitError::InvalidProperty);
    QTest::newRow("label bound to a column") << 7 << int(ToolkitError::InvalidProperty);
}

void TestToolkitBuilder::mistakesInATable()
{
    QFETCH(int, row);
    QFETCH(int, error);
    auto* t = new Table;
    // A correct start for the mistakes: the names "fra" and "opt" and the array index 1 are now
    // taken, which cases 1 to 3 build on.
    BuildControls(*t, {
        {t->fra, "fra", "", -1, "Rahmen", 0, 0, 3000, 2000},
        {t->opt, "opt", "fra", 1, "eins", 100, 100, 1000, 250},
    });
    const int before = t->Controls().size();
    // Stays 0 when BuildControl accepts the row, so a mistake that goes unreported is caught by
    // the comparison below.
    int thrown = 0;
    try {
        switch (row) {
        case 0: BuildControl(*t, {t->lbl, "lbl", "fraFehlt", -1, "x", 0, 0, 100, 100}); break;
        case 1: BuildControl(*t, {Kind::Label, "fra", "", -1, "x", 0, 0, 100, 100}); break;
        case 2: BuildControl(*t, {t->opt, "opt", "fra", -1, "x", 0, 0, 100, 100}); break;
        case 3: BuildControl(*t, {t->opt, "opt", "fra", 1, "x", 0, 0, 100, 100}); break;
        case 4: BuildControl(*t, {Kind::ScrollBar, "vsbX", "", -1, "x", 0, 0, 100, 100}); break;
        case 5: BuildControl(*t, {t->lbl, "lbl", "", -1, "x", 0, 0, 100, 100, {.style = Style::Horizontal}}); break;
        case 6: BuildControl(*t, {t->lbl, "lbl", "", -1, "x", 0, 0, 100, 100, {.maxLength = 5}}); break;
        case 7: BuildControl(*t, {t->lbl, "lbl", "", -1, "x", 0, 0, 100, 100, {.dataField = "Name"}}); break;
        }
    } catch (const ToolkitError& e) {
        thrown = e.number();
    }
    QCOMPARE(thrown, error);
    // A row in error leaves nothing behind, and its member is not set.
    QCOMPARE(t->Controls().size(), before);
    QVERIFY(!t->lbl);
    // Cases 2 and 3 hand over the array itself, so its count shows whether a refused row got in:
    // only element 1 from the start may be there.
    QCOMPARE(t->opt.Count(), 1);
    delete t;
}

void TestToolkitBuilder::placeTable()
{
    auto* t = new Table;
    BuildControls(*t, {
        {t->fra, "fra", "", -1, "Rahmen", 0, 0, 0, 0},
        {t->opt, "opt", "fra", 1, "eins", 0, 0, 0, 0},
        {t->opt, "opt", "fra", 2, "zwei", 0, 0, 0, 0},
        {Kind::Line, "linX", "", -1, "", 0, 0, 0, 0},
    });
    // Rows are matched by name and index, so they need not cover each control. Places are relative
    // to the container: opt(2) is expected at 0, 250 although its frame moves to 360, 405.
    PlaceControls(*t, {
        {"fra", -1, 360, 405, 4455, 2950},
        {"opt", 2, 0, 250, 2100, 250},
        {"linX", -1, 2350, 750, 2350, 1500},
    });
    QCOMPARE((QList<int>{t->fra->Left(), t->fra->Top(), t->fra->Width(), t->fra->Height()}),
             (QList<int>{360, 405, 4455, 2950}));
    QCOMPARE((QList<int>{t->opt(2).Left(), t->opt(2).Top(), t->opt(2).Width(), t->opt(2).Height()}),
             (QList<int>{0, 250, 2100, 250}));
    QCOMPARE(t->opt(1).Width(), 0);  // not in the place table: as built
    auto* lin = dynamic_cast<Line*>(t->FindControl("linX"));
    // Both ends have x 2350, so the line built as a single point has to become vertical, with its
    // top at the smaller y, 750.
    QCOMPARE(lin->frameShape(), QFrame::VLine);
    QCOMPARE(lin->Top(), 750);
    // Keep leaves a value as it is.
    PlaceControls(*t, {{"fra", -1, Keep, 1000, Keep, Keep}});
    // Only top changes, from 405 to 1000; left and width keep the values of the first
    // PlaceControls call.
    QCOMPARE((QList<int>{t->fra->Left(), t->fra->Top(), t->fra->Width()}), (QList<int>{360, 1000, 4455}));
    bool thrown = false;
    try {
        PlaceControls(*t, {{"fraFehlt", -1, 0, 0, 0, 0}});
    } catch (const ToolkitError& e) {
        thrown = e.number() == ToolkitError::NoSuchControl;
    }
    QVERIFY(thrown);
    delete t;
}

// Supplies main with the QApplication that widgets need. The .moc file must be included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestToolkitBuilder)
#include "test_toolkit_builder.moc"
