// Reads that meet another program's lock: one user action waits once, at most
// its budget, whatever it reads; outside any action each read waits on its own;
// a local event loop inside an action gives its own actions budgets of their
// own; the indicator is on while an action waits. The times measured count the
// waits (one, two, none), with wide margins: they are no speed targets.
#include "data/LockWait.h"
#include "tests/test_data_helpers.h"
#include <QElapsedTimer>
#include <thread>

namespace {

constexpr int Budget = 400;  // ms an action may wait in all

// Another program holding the file locked, from now until `ms` have passed
// (released by a thread of its own, as another program would) or until it
// goes away (ms < 0).
class OtherProgram {
public:
    OtherProgram(const QString& path, int ms) : m_raw(new Raw(path))
    {
        m_ok = m_raw->exec("BEGIN EXCLUSIVE") == SQLITE_OK;
        if (ms >= 0)
            m_releaser = std::thread([this, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                release();
            });
    }
    ~OtherProgram()
    {
        if (m_releaser.joinable())
            m_releaser.join();
        release();
    }
    bool ok() const { return m_ok; }

private:
    void release()
    {
        if (m_raw) {
            m_raw->exec("ROLLBACK");
            m_raw.reset();
        }
    }
    std::unique_ptr<Raw> m_raw;
    std::thread m_releaser;
    bool m_ok = false;
};

// Reads the workers through a data source, as a list refresh does; false when it was refused.
bool read(DataSource& ds, int* code = nullptr)
{
    try {
        ds.Refresh();
        return true;
    } catch (const DbError& e) {
        if (code)
            *code = e.number() & 0xFF;
        return false;
    }
}

}  // namespace

class TestLockWait : public QObject {
    Q_OBJECT

private slots:
    void init() { Database::setBusyTimeout(Budget); }
    void cleanup()
    {
        setLockWaitIndicator(nullptr);
        Database::closeAll();
        Database::setBusyTimeout(5000);
    }

    void readsWaitOncePerAction_data();
    void readsWaitOncePerAction();
    void localLoopHasBudgetsOfItsOwn();
    void indicatorIsOnWhileAnActionWaits();
};

void TestLockWait::readsWaitOncePerAction_data()
{
    QTest::addColumn<bool>("inAction");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("lockMs");     // how long the other program holds the lock; -1 all along
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("atLeast");    // ms the reads took at least, and less than
    QTest::addColumn<int>("lessThan");

    QTest::newRow("one action, two reads: one wait") << true << 2 << -1 << true << Budget << 2 * Budget;
    QTest::newRow("one action, three reads: one wait") << true << 3 << -1 << true << Budget << 2 * Budget;
    // A lock longer than the budget: the action is refused when its budget is
    // spent, not when the lock ends, and the read that waited is not repeated.
    QTest::newRow("lock outlasting the budget") << true << 2 << 3 * Budget << true << Budget << 2 * Budget;
    QTest::newRow("lock shorter than the budget: the read goes on") << true << 2 << Budget / 4 << false << Budget / 4 << 2 * Budget;
    // Outside any action each read may wait the whole time, but each waits once.
    QTest::newRow("outside any action: each read its own wait") << false << 2 << -1 << true << 2 * Budget << 3 * Budget;
}

void TestLockWait::readsWaitOncePerAction()
{
    QFETCH(bool, inAction);
    QFETCH(int, reads);
    QFETCH(int, lockMs);
    QFETCH(bool, refused);
    QFETCH(int, atLeast);
    QFETCH(int, lessThan);

    Db d;
    d.sample();
    QList<DataSource*> sources;
    for (int i = 0; i < reads; ++i) {
        auto* ds = new DataSource;
        openSource(*ds, d.path, i % 2 ? "tblErhebung" : "tblBearbeiter");  // read before the lock
        sources.append(ds);
    }
    const auto free = qScopeGuard([&] { qDeleteAll(sources); });

    OtherProgram other(d.path, lockMs);
    QVERIFY(other.ok());
    QElapsedTimer t;
    QList<int> codes;
    {
        std::optional<ActionWaitBudget> action;
        if (inAction)
            action.emplace();
        t.start();
        for (DataSource* ds : sources) {
            int code = 0;
            if (!read(*ds, &code))
                codes.append(code);
        }
    }
    const qint64 took = t.elapsed();
    QCOMPARE(codes, refused ? QList<int>(reads, SQLITE_BUSY) : QList<int>());
    QVERIFY2(took >= atLeast && took < lessThan,
             qPrintable(QStringLiteral("%1 ms, expected %2 to %3").arg(took).arg(atLeast).arg(lessThan)));
    // A refused read leaves no rows the file may no longer hold.
    for (DataSource* ds : sources)
        QCOMPARE(ds->IsOpen(), !refused);
    if (!refused)
        QCOMPARE(sources.first()->RecordCount(), 2);
}

// A modal window or a message box inside an action: what the user does there
// may wait again; once it closes the action's spent budget is spent still.
void TestLockWait::localLoopHasBudgetsOfItsOwn()
{
    Db d;
    d.sample();
    DataSource outer, inner;
    openSource(outer, d.path, "tblBearbeiter");
    openSource(inner, d.path, "tblErhebung");
    OtherProgram other(d.path, -1);
    QVERIFY(other.ok());

    ActionWaitBudget action;
    QVERIFY(!read(outer));  // spends the action's budget
    QElapsedTimer t;
    {
        WaitBudgetSetAside loop;
        QVERIFY(!ActionWaitBudget::isOpen());
        ActionWaitBudget click;
        t.start();
        QVERIFY(!read(inner));
        const qint64 took = t.elapsed();
        QVERIFY2(took >= Budget && took < 2 * Budget, qPrintable(QString::number(took)));
    }
    QVERIFY(ActionWaitBudget::isOpen());
    t.start();
    QVERIFY(!read(outer));
    QVERIFY2(t.elapsed() < Budget / 2, qPrintable(QString::number(t.elapsed())));  // no second wait
}

void TestLockWait::indicatorIsOnWhileAnActionWaits()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblBearbeiter");
    QList<bool> told;
    setLockWaitIndicator([&](bool on) { told.append(on); });

    {
        ActionWaitBudget action;
        QVERIFY(read(ds));  // no lock: nothing to show
    }
    QCOMPARE(told, QList<bool>());

    OtherProgram other(d.path, -1);
    {
        ActionWaitBudget action;
        QVERIFY(!read(ds));
        QCOMPARE(told, QList<bool>{true});  // on during the wait, and still after it
        QVERIFY(!read(ds));
        QCOMPARE(told, QList<bool>{true});  // once per action
        {
            WaitBudgetSetAside box;         // a message box: the normal pointer
            QCOMPARE(told, (QList<bool>{true, false}));
        }
    }
    QCOMPARE(told, (QList<bool>{true, false}));

    {
        ActionWaitBudget action;
        QVERIFY(!read(ds));
    }
    QCOMPARE(told, (QList<bool>{true, false, true, false}));  // off when the action ends

    told.clear();
    QVERIFY(!read(ds));  // outside any action: no window to show it on
    QCOMPARE(told, QList<bool>());
}

QTEST_GUILESS_MAIN(TestLockWait)
#include "test_lockwait.moc"
