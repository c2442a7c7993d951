#pragma once
// The full check of a database file, `PRAGMA integrity_check`: it reads every
// page, so it grows with the office's data and cannot run before the first
// window. It runs on a read-only connection of its own in a worker thread
// while the windows come up; every write waits for its verdict
// (Database::awaitVerdict), reads do not.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

struct FileVerdict {
    enum Kind {
        Sound,
        Damaged,  // the check named a problem, or the file showed itself damaged while it read
        NotRun,   // the check could not say: the file gone, no memory, no connection, stopped
    };
    Kind kind = NotRun;
    int code = 0;      // SQLite's code when the check failed as a statement
    QString problem;   // the first problem the check named, or why it could not run
};

// The whole check of the file at `path`, here and now, on a read-only
// connection that is closed again before this returns. Another program's lock
// is waited for as long as it lasts; meanwhile `blocked` (when given) is true.
// `stop` ends the check early (NotRun).
FileVerdict checkWholeFile(const QString& path, const std::atomic<bool>* stop = nullptr,
                           std::atomic<bool>* blocked = nullptr);

// One check of a file in a worker thread; made, asked and destroyed by the
// main thread. The worker closes its connection before it hands the verdict
// over, so that no write of ours ever waits for a lock of the check's.
class FileCheck {
public:
    // Starts the check; `arrived` is called in the main thread (a queued
    // event) once the verdict is in, unless the check is destroyed first.
    FileCheck(const QString& path, std::function<void()> arrived);
    ~FileCheck();  // stops a check still running and waits for its thread
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    // The verdict once it is in.
    std::optional<FileVerdict> verdict();
    // Waits at most `ms` for the verdict; true once it is in.
    bool waitFor(int ms);
    // The check waits for another program's lock.
    bool blockedByLock() const { return m_blocked.load(); }

private:
    void run();

    QString m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_blocked{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::optional<FileVerdict> m_verdict;
    QObject* m_receiver = nullptr;  // lives in the main thread; takes the queued event
    std::function<void()> m_arrived;
    std::thread m_thread;
};

// Told true when a write begins to wait for the verdict, false when it goes on
// (the toolkit shows the hourglass meanwhile).
using VerdictWaitIndicator = std::function<void(bool waiting)>;
void setVerdictWaitIndicator(VerdictWaitIndicator indicator);
VerdictWaitIndicator verdictWaitIndicator();

// Tests: while held, every check waits before it opens its connection, so
// that a test decides when the verdict comes. Releasing lets them run.
void holdFileChecks(bool hold);
