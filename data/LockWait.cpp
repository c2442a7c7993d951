#include "data/LockWait.h"
#include "data/Database.h"
#include <sqlite3.h>
#include <chrono>
#include <iterator>

namespace {

ActionWaitBudget::State s_budget;

LockWaitIndicator& indicator()
{
    static LockWaitIndicator i;
    return i;
}

// Closing or setting aside a budget whose action showed the indicator turns it off.
void endIndicator(ActionWaitBudget::State& b)
{
    if (b.shown) {
        b.shown = false;
        if (indicator())
            indicator()(false);
    }
}

// Short steps first, so that a lock held only a moment costs only a moment.
constexpr int Steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int StepCount = int(std::size(Steps));

int stepMs(int count) { return count < StepCount ? Steps[count] : Steps[StepCount - 1]; }

// SQLite calls this each time a statement finds the file locked; `count` is
// how often it did for this statement before. 0 gives up: the statement fails
// with SQLITE_BUSY.
int waitForLock(void*, int count)
{
    if (!s_budget.open) {
        // Outside any action: the statement's own time, counted from the steps slept before.
        qint64 prior = 0;
        for (int i = 0; i < count; ++i)
            prior += stepMs(i);
        const qint64 left = Database::busyTimeout() - prior;
        if (left <= 0)
            return 0;
        sqlite3_sleep(int(qMin<qint64>(stepMs(count), left)));
        return 1;
    }
    if (s_budget.leftUs <= 0)
        return 0;  // spent by an earlier wait of the same action
    if (!s_budget.shown && indicator()) {
        s_budget.shown = true;
        indicator()(true);
    }
    const qint64 ms = qMax<qint64>(1, qMin<qint64>(stepMs(count), (s_budget.leftUs + 999) / 1000));
    const auto start = std::chrono::steady_clock::now();
    sqlite3_sleep(int(ms));
    s_budget.leftUs -= std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return 1;
}

} // namespace

ActionWaitBudget::ActionWaitBudget() : m_saved(s_budget)
{
    s_budget = State{true, qint64(Database::busyTimeout()) * 1000, false};
}

ActionWaitBudget::~ActionWaitBudget()
{
    endIndicator(s_budget);
    s_budget = m_saved;
}

bool ActionWaitBudget::isOpen() { return s_budget.open; }

WaitBudgetSetAside::WaitBudgetSetAside() : m_saved(s_budget)
{
    endIndicator(m_saved);
    s_budget = ActionWaitBudget::State{};
}

WaitBudgetSetAside::~WaitBudgetSetAside()
{
    endIndicator(s_budget);
    s_budget = m_saved;
}

void setLockWaitIndicator(LockWaitIndicator i) { indicator() = std::move(i); }
LockWaitIndicator lockWaitIndicator() { return indicator(); }

void waitForLocksOn(sqlite3* db) { sqlite3_busy_handler(db, waitForLock, nullptr); }
