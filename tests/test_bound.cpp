// Real text boxes bound to a data source's columns, as the sheet binds its
// remark boxes: a date box writes a date, a refused write is shown and drops
// nothing silently, a misspelt column is an error when it is bound.
#include "tests/test_data_helpers.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QLocale>

namespace {

class BoundForm : public SingleForm<BoundForm> {
public:
    BoundForm() : SingleForm<BoundForm>("frmGebunden")
    {
        txtDatum = new TextBox(this, this, "txtDatum");
        txtBem = new TextBox(this, this, "txtBem");
    }
    TextBox* txtDatum;
    TextBox* txtBem;
};

// Typed as the user types: the text is replaced through the keyboard's path.
void tippen(TextBox& box, const QString& text)
{
    box.selectAll();
    box.insert(text);
}

}  // namespace

class TestBound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland)); }
    void init()
    {
        boxes.clear();
        setMsgBoxResponder([this](const MsgBoxCall& c) {
            boxes.append(c);
            return int(vbOK);
        });
        db = std::make_unique<Db>();
        db->sample();
        ds = std::make_unique<DataSource>("datErhebung");
        openSource(*ds, db->path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum").arg(db->wil));
    }
    void cleanup()
    {
        if (BoundForm::isLoaded())
            BoundForm::instance().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ds.reset();
        db.reset();
        setMsgBoxResponder(nullptr);
    }

    void dateBoxWritesADate();
    void refusedWriteAtUnloadIsShown();
    void misspeltColumnIsAnError();

private:
    QList<MsgBoxCall> boxes;
    std::unique_ptr<Db> db;
    std::unique_ptr<DataSource> ds;
};

void TestBound::dateBoxWritesADate()
{
    BoundForm& f = BoundForm::instance();
    f.txtDatum->SetDataSource(ds.get());
    f.txtDatum->SetDataField("Datum");
    QCOMPARE(f.txtDatum->Text(), QString("15.03.2004"));
    tippen(*f.txtDatum, "16.06.20");
    ds->MoveNext();
    QCOMPARE(db->scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {db->e1}).toString(), QString("2020-06-16"));
    QCOMPARE(f.txtDatum->Text(), QString("01.07.2021"));
    // The date written is found as the windows look dates up.
    ds->Refresh();
    ds->FindFirst("Datum = " + dateLiteral(QDate(2020, 6, 16)));
    QVERIFY(!ds->NoMatch());
    QCOMPARE(ds->Value(0).toInt(), db->e1);
    QVERIFY(boxes.isEmpty());
}

// The unload goes on (a window half unloaded could be neither shown nor
// closed), the refusal is shown naming the column, and the data source is not
// left in edit mode for a later move to drop without a word.
void TestBound::refusedWriteAtUnloadIsShown()
{
    BoundForm& f = BoundForm::instance();
    f.txtDatum->SetDataSource(ds.get());
    f.txtDatum->SetDataField("Datum");
    f.txtBem->SetDataSource(ds.get());
    f.txtBem->SetDataField("Bem");
    tippen(*f.txtBem, "Bemerkung");
    tippen(*f.txtDatum, "kein Datum");
    f.Unload();
    QVERIFY(!BoundForm::isLoaded());
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].critical());
    QVERIFY2(boxes[0].text.contains("Datum") && boxes[0].text.contains("kein Datum"), qPrintable(boxes[0].text));
    QCOMPARE(ds->GetEditMode(), DataSource::EditMode::None);
    // Neither half of the record's edit reached the file.
    QCOMPARE(db->scalar("SELECT Datum || '/' || ifnull(Bem, '') FROM tblErhebung WHERE ErhebungID = ?1", {db->e1}).toString(),
             QString("2004-03-15/"));
    ds->MoveNext();
    QCOMPARE(ds->AbsolutePosition(), 1);
}

void TestBound::misspeltColumnIsAnError()
{
    BoundForm& f = BoundForm::instance();
    f.txtBem->SetDataSource(ds.get());
    try {
        f.txtBem->SetDataField("HetBewBemerkung");
        QFAIL("a misspelt column was bound");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::NoSuchField));
    }
    QVERIFY(!f.txtBem->IsBound());
    f.txtBem->SetDataField("HetBewBem");
    QVERIFY(f.txtBem->IsBound());
}

QTEST_MAIN(TestBound)
#include "test_bound.moc"
