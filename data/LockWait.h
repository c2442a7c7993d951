#pragma once
// Waiting for another program's lock. One user action waits once: the edge
// that starts the action opens an ActionWaitBudget, and every statement inside
// it that meets a lock draws on that one budget (Database::busyTimeout()), so
// the whole action waits that long at most; once it is spent, each further
// statement of the action fails at once with SQLITE_BUSY. Outside any action
// (the start, tools, tests) each statement may wait the whole time on its own.
#include <QtGlobal>
#include <functional>

struct sqlite3;

class ActionWaitBudget {
public:
    // A new budget; one open already (an outer action) is set aside until this closes.
    ActionWaitBudget();
    ~ActionWaitBudget();
    ActionWaitBudget(const ActionWaitBudget&) = delete;
    ActionWaitBudget& operator=(const ActionWaitBudget&) = delete;

    static bool isOpen();

    struct State {
        bool open = false;
        qint64 leftUs = 0;     // what the action may still wait
        bool shown = false;    // the wait indicator is on for it
    };

private:
    State m_saved;
};

// A local event loop inside an action (a modal window, a message box): what
// runs in it starts actions of its own. The running action's budget is set
// aside, with its indicator turned off, and comes back when the loop ends.
class WaitBudgetSetAside {
public:
    WaitBudgetSetAside();
    ~WaitBudgetSetAside();
    WaitBudgetSetAside(const WaitBudgetSetAside&) = delete;
    WaitBudgetSetAside& operator=(const WaitBudgetSetAside&) = delete;

private:
    ActionWaitBudget::State m_saved;
};

// Told true when an action begins to wait for a lock, false when that action's
// budget closes or is set aside (the toolkit shows the hourglass meanwhile).
using LockWaitIndicator = std::function<void(bool waiting)>;
void setLockWaitIndicator(LockWaitIndicator indicator);
LockWaitIndicator lockWaitIndicator();

// Makes the connection's waits for locks follow the rules above.
void waitForLocksOn(sqlite3* db);
