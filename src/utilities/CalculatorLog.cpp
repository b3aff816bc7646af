#include "utilities/CalculatorLog.h"

#include "platform/ApplicationData.h"
#include "platform/EventSource.h"
#include "platform/NumberFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace Ruvududor {

namespace {

const QLatin1String kLogFileName("appCalculator.log");

// Everything every CalculatorLog shares. Never destroyed: lines may still be
// written while static objects are torn down at exit.
struct LogState {
    std::mutex lock;              // guards everything below
    std::condition_variable wake; // the writer has work
    std::condition_variable idle; // the writer finished a write-out
    std::deque<QString> logStrings;
    int logInitialCount = 0;
    bool InFlush = false;
    bool initRequested = false;
    bool fileReady = false;
    bool setupFailed = false; // the last set-up failed; the next Write retries
    bool reopen = false;      // a write-out failed: the set-up appends to the file
    bool stopWriter = false;
    bool shutDown = false; // the process is ending: write synchronously
    bool exitHookInstalled = false;
    qint64 dropped = 0;
    QString path;
    std::unique_ptr<QFile> logFile; // used by the writer thread only
    std::thread writer;
};

LogState& State()
{
    static LogState* state = new LogState;
    return *state;
}

// Where the log goes when the data root cannot take it: a folder of this
// user's own in the system's temporary folder (empty when there is none to
// trust, so that no other user's file or link is written through).
QString TemporaryLogPath()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/ruvududor-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    const QString path = folder + QLatin1Char('/') + kLogFileName;
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    return path;
}

// Appends under the lock, dropping the oldest line when the queue is full.
void Enqueue(LogState& s, QString line)
{
    if (int(s.logStrings.size()) >= CalculatorLog::MaxQueuedLines) {
        s.logStrings.pop_front();
        ++s.dropped;
    }
    s.logStrings.push_back(std::move(line));
}

bool WriteLines(QFile& file, const std::deque<QString>& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

void WriterLoop()
{
    LogState& s = State();
    std::unique_lock lock(s.lock);
    for (;;) {
        s.wake.wait(lock, [&] {
            return s.stopWriter || (s.initRequested && !s.fileReady) || (s.fileReady && !s.logStrings.empty());
        });
        if (s.initRequested && !s.fileReady) {
            // Set-up: create the file anew, replacing the previous run's
            // (after a failed write-out: open it again and append).
            QString path = s.path;
            QIODevice::OpenMode mode = QIODevice::WriteOnly | (s.reopen ? QIODevice::Append : QIODevice::Truncate);
            lock.unlock();
            auto file = std::make_unique<QFile>(path);
            QDir().mkpath(QFileInfo(path).path());
            bool ok = file->open(mode);
            lock.lock();
            s.initRequested = false;
            if (ok) {
                s.logFile = std::move(file);
                s.fileReady = true;
                s.setupFailed = false;
                s.reopen = false;
            } else {
                // The lines stay queued; the next line tries again.
                s.logInitialCount = 0;
                s.setupFailed = true;
                s.idle.notify_all();
            }
            continue;
        }
        if (s.fileReady && !s.logStrings.empty()) {
            std::deque<QString> lines;
            lines.swap(s.logStrings);
            s.InFlush = true;
            lock.unlock();
            bool ok = WriteLines(*s.logFile, lines);
            lock.lock();
            if (!ok) {
                // Put them back in front, in order; the next line opens the
                // file again and brings them along.
                s.logFile.reset();
                s.fileReady = false;
                s.reopen = true;
                s.logInitialCount = 0;
                while (!lines.empty()) {
                    s.logStrings.push_front(std::move(lines.back()));
                    lines.pop_back();
                }
                while (int(s.logStrings.size()) > CalculatorLog::MaxQueuedLines) {
                    s.logStrings.pop_front();
                    ++s.dropped;
                }
            }
            // Cleared on every path, so that a failure never stops later lines.
            s.InFlush = false;
            s.idle.notify_all();
            continue;
        }
        if (s.stopWriter)
            break;
    }
}

bool IdleLocked(const LogState& s)
{
    return !s.InFlush && !s.initRequested && (s.logStrings.empty() || s.setupFailed || !s.fileReady);
}

void StopWriter(std::unique_lock<std::mutex>& lock)
{
    LogState& s = State();
    if (!s.writer.joinable())
        return;
    s.idle.wait_for(lock, std::chrono::seconds(5), [&] { return IdleLocked(s); });
    s.stopWriter = true;
    s.wake.notify_all();
    lock.unlock();
    s.writer.join();
    lock.lock();
    s.stopWriter = false;
}

// Runs once at exit: write what is queued, then write synchronously.
void ShutDown()
{
    LogState& s = State();
    std::unique_lock lock(s.lock);
    if (s.shutDown)
        return;
    StopWriter(lock);
    if (!s.fileReady && !s.logStrings.empty() && !s.path.isEmpty()) {
        // Lines a failed write-out kept: one last try, appending to what
        // the file already holds.
        auto file = std::make_unique<QFile>(s.path);
        if (file->open(QIODevice::WriteOnly | (s.reopen ? QIODevice::Append : QIODevice::Truncate))) {
            s.logFile = std::move(file);
            s.fileReady = true;
        }
    }
    if (s.fileReady && !s.logStrings.empty() && WriteLines(*s.logFile, s.logStrings))
        s.logStrings.clear();
    s.shutDown = true;
}

void InstallExitHook(LogState& s)
{
    if (s.exitHookInstalled)
        return;
    s.exitHookInstalled = true;
    std::atexit(ShutDown);
    if (QCoreApplication::instance())
        qAddPostRoutine(ShutDown);
}

} // namespace

void LogEventSource::Write(const QString& str)
{
    // Never destroyed: lines may come from other objects' destructors at exit.
    static platform::EventSource* source = new platform::EventSource("ruvududor.log");
    source->Write(1, str);
}

void CalculatorLog::Init()
{
    LogState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (s.logInitialCount++ > 0 || s.shutDown)
            return;
    }
    // Outside the lock: reading the data root may itself log a warning.
    const platform::ApplicationData& data = platform::ApplicationData::Current();
    QString path = QDir(data.LocalFolder()).filePath(kLogFileName);
    if (!data.SettingsWritable()) {
        // A data root nothing can be written to: the log would be lost.
        const QString temporary = TemporaryLogPath();
        if (!temporary.isEmpty()) {
            qWarning("The data folder %s cannot be written; the log goes to %s", qUtf8Printable(data.RootFolder()),
                     qUtf8Printable(temporary));
            path = temporary;
        }
    }
    std::lock_guard guard(s.lock);
    s.path = path;
    s.initRequested = true;
    if (!s.writer.joinable())
        s.writer = std::thread(WriterLoop);
    InstallExitHook(s);
    s.wake.notify_all();
}

void CalculatorLog::Write(const QString& format, const QVariantList& args)
{
    Init();
    const QString line = platform::NumberFormat::FormatComposite(format, args);
    LogEventSource().Write(line);
    LogState& s = State();
    std::lock_guard guard(s.lock);
    Enqueue(s, line);
    if (s.shutDown) {
        // After exit began there is no writer: write at once.
        if (s.fileReady && WriteLines(*s.logFile, s.logStrings))
            s.logStrings.clear();
        return;
    }
    s.wake.notify_all();
}

void CalculatorLog::WriteWithTime(const QString& str, const QVariantList& args)
{
    Write(FormatRoundTripTime(QDateTime::currentDateTime()) + QStringLiteral(": ") + str, args);
}

void CalculatorLog::FlushNow()
{
    LogState& s = State();
    std::unique_lock lock(s.lock);
    if (!s.writer.joinable())
        return;
    s.wake.notify_all();
    s.idle.wait_for(lock, std::chrono::seconds(10), [&] { return IdleLocked(s); });
}

void CalculatorLog::Restart()
{
    LogState& s = State();
    std::unique_lock lock(s.lock);
    StopWriter(lock);
    if (s.logFile)
        s.logFile->close();
    s.logFile.reset();
    s.logStrings.clear();
    s.logInitialCount = 0;
    s.InFlush = false;
    s.initRequested = false;
    s.fileReady = false;
    s.setupFailed = false;
    s.reopen = false;
    s.shutDown = false;
    s.dropped = 0;
    s.path.clear();
}

QString CalculatorLog::LogFilePath()
{
    LogState& s = State();
    std::lock_guard guard(s.lock);
    return s.path;
}

int CalculatorLog::QueuedLineCount()
{
    LogState& s = State();
    std::lock_guard guard(s.lock);
    return int(s.logStrings.size());
}

qint64 CalculatorLog::DroppedLineCount()
{
    LogState& s = State();
    std::lock_guard guard(s.lock);
    return s.dropped;
}

QString CalculatorLog::FormatRoundTripTime(const QDateTime& time)
{
    QDateTime local = time.toLocalTime();
    // Seven fractional digits; the clock gives milliseconds.
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("0000");
    int offset = local.offsetFromUtc();
    QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    offset = std::abs(offset);
    text += sign + QStringLiteral("%1:%2")
                       .arg(offset / 3600, 2, 10, QLatin1Char('0'))
                       .arg((offset % 3600) / 60, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace Ruvududor
