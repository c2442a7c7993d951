// The full check of the file on a connection of its own, in a worker thread.
// The connection is opened, used and closed by that thread alone.
#include "data/FileCheck.h"
#include "data/DatabaseFile.h"
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <chrono>
#include <sqlite3.h>
#ifdef __linux__
#include <pthread.h>
#endif

namespace {

std::atomic<bool> s_held{false};

VerdictWaitIndicator& indicator()
{
    static VerdictWaitIndicator i;
    return i;
}

struct Watch {
    const std::atomic<bool>* stop;
    std::atomic<bool>* blocked;
    bool stopped() const { return stop && stop->load(); }
};

// Another program's lock is waited out, however long it lasts: the check has
// no one waiting for it but a write, which waits for that lock anyway.
int waitForLock(void* p, int count)
{
    auto* w = static_cast<Watch*>(p);
    if (w->stopped())
        return 0;
    if (w->blocked)
        w->blocked->store(true);
    sqlite3_sleep(count < 10 ? 5 : 50);
    return 1;
}

// Called while the check reads: it holds its lock now, and may be stopped.
int progress(void* p)
{
    auto* w = static_cast<Watch*>(p);
    if (w->blocked)
        w->blocked->store(false);
    return w->stopped() ? 1 : 0;
}

bool damageCode(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

FileVerdict checkWholeFile(const QString& path, const std::atomic<bool>* stop, std::atomic<bool>* blocked)
{
    Watch watch{stop, blocked};
    while (s_held.load() && !watch.stopped())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    FileVerdict v;
    if (watch.stopped()) {
        v.code = SQLITE_INTERRUPT;
        v.problem = QStringLiteral("the check was stopped");
        return v;
    }
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        v.code = db ? sqlite3_extended_errcode(db) : rc;
        v.problem = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
        sqlite3_close(db);
        return v;
    }
    sqlite3_extended_result_codes(db, 1);
    // The indexes are checked in the order the program's connection keeps them.
    registerCollations(db);
    sqlite3_busy_handler(db, waitForLock, &watch);
    sqlite3_progress_handler(db, 1000, progress, &watch);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    QString first;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (first.isEmpty() && line != QLatin1String("ok"))
                first = line;
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        v.code = sqlite3_extended_errcode(db);
        v.problem = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (blocked)
        blocked->store(false);
    if (rc == SQLITE_OK)
        v.kind = first.isEmpty() ? FileVerdict::Sound : FileVerdict::Damaged;
    else if (damageCode(v.code))
        v.kind = FileVerdict::Damaged;
    if (v.kind == FileVerdict::Damaged && v.problem.isEmpty())
        v.problem = first;
    if (watch.stopped() && v.kind != FileVerdict::Damaged)
        v.kind = FileVerdict::NotRun;
    return v;
}

FileCheck::FileCheck(const QString& path, std::function<void()> arrived) : m_path(path), m_arrived(std::move(arrived))
{
    m_receiver = new QObject;
    // A build of SQLite without threads: the verdict is made when a write first asks for it.
    if (sqlite3_threadsafe() != 0)
        m_thread = std::thread([this] { run(); });
}

FileCheck::~FileCheck()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Drops a verdict's event still queued for it.
    delete m_receiver;
}

void FileCheck::run()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "file check");  // named in ps and profilers
#endif
    const FileVerdict v = checkWholeFile(m_path, &m_stop, &m_blocked);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_verdict = v;
    }
    m_done.notify_all();
    // The receiver outlives this thread (the destructor joins it first).
    QMetaObject::invokeMethod(
        m_receiver,
        [this] {
            if (m_arrived)
                m_arrived();
        },
        Qt::QueuedConnection);
}

std::optional<FileVerdict> FileCheck::verdict()
{
    if (!m_thread.joinable()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_verdict)
            m_verdict = checkWholeFile(m_path, &m_stop, &m_blocked);
        return m_verdict;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_verdict;
}

bool FileCheck::waitFor(int ms)
{
    if (!m_thread.joinable())
        return verdict().has_value();
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_verdict.has_value(); });
}

void setVerdictWaitIndicator(VerdictWaitIndicator i) { indicator() = std::move(i); }
VerdictWaitIndicator verdictWaitIndicator() { return indicator(); }

void holdFileChecks(bool hold) { s_held = hold; }
