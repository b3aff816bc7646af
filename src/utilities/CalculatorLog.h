#pragma once
// The application's diagnostic log, "appCalculator.log" in the local folder,
// created anew at the first line of each run. All CalculatorLog objects
// share one file and one queue; writing never waits for the disk: the lines
// are written out by a background thread, in order.
#include "utilities/ILog.h"
#include <QDateTime>

namespace Ruvududor {

// Mirrors each log line to the "ruvududor.log" logging category (event 1);
// enable it with QT_LOGGING_RULES="ruvududor.log.debug=true".
class LogEventSource {
public:
    void Write(const QString& str);
};

class CalculatorLog : public ILog {
public:
    CalculatorLog() = default;

    void Write(const QString& format, const QVariantList& args = {}) override;
    void WriteWithTime(const QString& str, const QVariantList& args = {}) override;

    // Sets up the file when it is not yet set up (done by every Write).
    static void Init();
    // Writes every queued line and waits until it is on the disk (at exit
    // this runs by itself).
    static void FlushNow();
    // Ends this log and begins a new one, as the next run would (for a data
    // root that changed): writes out what can be written, closes the file,
    // and lets go of the lines that could not be written and of the counts.
    // The next line creates the file anew in the local folder of the data
    // root of that time.
    static void Restart();

    // The file the log writes ("" before the first line).
    static QString LogFilePath();
    // Lines held in memory and not yet handed to the file.
    static int QueuedLineCount();
    // Lines dropped because the queue was full while the file could not be written.
    static qint64 DroppedLineCount();
    static constexpr int MaxQueuedLines = 10000;

    // Local time in round-trip form: 2026-12-27T16:41:41.1234567+01:00.
    static QString FormatRoundTripTime(const QDateTime& time);
};

} // namespace Ruvududor
