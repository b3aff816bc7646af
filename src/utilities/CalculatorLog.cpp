// Provisional: the file writer follows.
#include "utilities/CalculatorLog.h"
#include "platform/NumberFormat.h"

namespace Ruvududor {

void LogEventSource::Write(const QString&) {}
void CalculatorLog::Write(const QString& format, const QVariantList& args)
{
    Q_UNUSED(platform::NumberFormat::FormatComposite(format, args));
}
void CalculatorLog::WriteWithTime(const QString& str, const QVariantList& args)
{
    Write(FormatRoundTripTime(QDateTime::currentDateTime()) + QStringLiteral(": ") + str, args);
}
void CalculatorLog::Init() {}
void CalculatorLog::Flush() {}
void CalculatorLog::FlushNow() {}
void CalculatorLog::ResetForTests() {}
QString CalculatorLog::LogFilePath() { return {}; }
int CalculatorLog::QueuedLineCount() { return 0; }
qint64 CalculatorLog::DroppedLineCount() { return 0; }
QString CalculatorLog::FormatRoundTripTime(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

} // namespace Ruvududor
