/*
 * Turns a Sigma text into a program, reads the bounds and adds up one run per n. The functions
 * share no state, and running the program is left to the callback given to Sum.
 */
#include "duduzod/ui/SigmaSum.h"

#include "duduzod/parser/ProgramParser.h"
#include "duduzod/values/QvValue.h"
#include "platform/NumberFormat.h"

#include <limits>

namespace DuDuzod {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

QString SigmaSum::FormulaProgram(const QString& text)
{
    // An unchanged length means no equals sign was removed, so the text stands as a program.
    // "=2*n" gets shorter and becomes "SigmaValue = 2*n".
    const QString expression = ProgramParser::RemoveFirstEquals(text);
    if (expression.size() == text.size())
        return text;
    // A bare leading number would read as a line label: the assignment keeps
    // the whole text an expression, and the last assigned value is the result.
    return QStringLiteral("SigmaValue = ") + expression;
}

bool SigmaSum::ReadBounds(const QString& startText, const QString& endText, int& start, int& end, QString& error)
{
    const Culture culture = Culture::Current();
    const std::optional<int> first = NumberFormat::TryParseInt32(startText, NumberStyles::Integer, culture);
    if (!first) {
        error = QStringLiteral("Start must be a number");
        return false;
    }
    const std::optional<int> last = NumberFormat::TryParseInt32(endText, NumberStyles::Integer, culture);
    if (!last) {
        error = QStringLiteral("End must be a number");
        return false;
    }
    // Written only once both texts have parsed, so a failure leaves the caller's bounds untouched.
    start = *first;
    end = *last;
    return true;
}

RunResult SigmaSum::Sum(int start, int end, const Ruvududor::platform::CancellationToken& token,
                        const std::function<std::optional<RunResult>(int n)>& runOnce)
{
    double total = 0.0;
    QString message;
    for (qint64 n = start; n <= end; ++n) {
        // Cancelling keeps the partial total, and the status is still OK.
        if (token.IsCancellationRequested())
            break;
        const std::optional<RunResult> r = runOnce(int(n));
        if (!r)
            continue;
        // One run without a value makes the total NaN, and later runs cannot bring it back.
        total += r->Result ? r->Result->AsDouble() : std::numeric_limits<double>::quiet_NaN();
        // The message so far is the fallback, so a run without one keeps it.
        message = r->GetMessage(message);
    }
    RunResult retval;
    retval.Status = RunStatus::OK;
    retval.Result = std::make_shared<QvValue>(total);
    retval.Message = message;
    return retval;
}

} // namespace DuDuzod
