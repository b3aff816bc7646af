/*
 * Runs the console statements: each RunAsync evaluates its expressions against the run context and
 * hands the result to the external connections, or to the context itself for CONSOLE lines and
 * INPUT variables. Without connections the drawing calls are skipped, yet the expressions are
 * still evaluated. State shared across statements sits in the program run context: the spacing one
 * PRINT leaves for the next, the tracing counters and the callback queue that PAUSE drains while
 * it waits.
 */
#include "duduzod/statements/ConsoleStatements.h"

#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/statements/Callbacks.h"
#include "platform/Wait.h"

#include <QElapsedTimer>

#include <cfenv>
#include <cmath>

namespace DuDuzod {

// PAPER and CLS both convert run-time colours here. The value's current type decides, not its
// content: the text "2" is looked up as a colour name, the number 2 as an ink.
QvColor ColorFromValue(const QvValue& value)
{
    if (value.CurrentType() == QvValue::ValueType::IsString)
        return QvColor(value.AsString());
    return QvColor(static_cast<int>(value.AsInt()));
}

// ---- PRINT ----

void PrintAt::RunAsync(QvRunContext& context)
{
    auto& shared = *context.ProgramRunContext;
    PrintSpaceType potentialNewDefault = PrintSpaceType::Newline;
    for (const auto& item : Expressions) {
        // Reset for each item, so only the last one decides the spacing left for the next PRINT: a
        // value leaves Newline, a bare separator leaves its own type.
        potentialNewDefault = PrintSpaceType::Newline;
        double row = item.Row ? item.Row->EvalAsync(context).AsDouble() : -1;
        double col = item.Col ? item.Col->EvalAsync(context).AsDouble() : -1;
        // Positions count from 1 in the program and from 0 in the connections, so AT 1,1 is sent
        // as 0,0. Without AT both stay -1.
        if (row != -1 && col != -1) {
            row -= 1;
            col -= 1;
        }
        if (!item.Value) {
            potentialNewDefault = item.CurrSpaceType;
            continue;
        }
        const QString text = item.Value->EvalAsync(context).AsString();
        // The shared default changes only after the loop, so every Default item here uses what the
        // previous PRINT left.
        const PrintSpaceType spaceType =
            item.CurrSpaceType == PrintSpaceType::Default ? shared.CurrPrintSpaceType : item.CurrSpaceType;
        if (context.ExternalConnections)
            context.ExternalConnections->PrintAt(spaceType, text, QvValue::ToInt32(row), QvValue::ToInt32(col));
    }
    // A closing Default separator keeps the earlier setting.
    if (potentialNewDefault != PrintSpaceType::Default)
        shared.CurrPrintSpaceType = potentialNewDefault;
}

// ---- PAPER, CLS ----

void Paper::RunAsync(QvRunContext& context)
{
    QvColor background;
    if (Color)
        background = *Color;
    else if (Expression)
        background = ColorFromValue(Expression->EvalAsync(context));
    else
        return;
    if (context.ExternalConnections)
        context.ExternalConnections->ClsAsync(background, QvColor(), ClearType::Paper);
}

void Cls::RunAsync(QvRunContext& context)
{
    // The result overwrites the stored colour, so an expression is evaluated afresh on each run
    // while a fixed colour simply stays.
    if (BackgroundExpression)
        BackgroundColor = ColorFromValue(BackgroundExpression->EvalAsync(context));
    if (ForegroundExpression)
        ForegroundColor = ColorFromValue(ForegroundExpression->EvalAsync(context));
    if (context.ExternalConnections)
        context.ExternalConnections->ClsAsync(BackgroundColor.value_or(QvColor()), ForegroundColor.value_or(QvColor()),
                                              ClearType::Cls);
}

// ---- CONSOLE, INPUT ----

void Console::RunAsync(QvRunContext& context)
{
    for (const auto& expression : Expressions) {
        if (!expression)
            continue;
        const QString text = expression->EvalAsync(context).AsString();
        context.WriteLine(text);
    }
}

void Input::RunAsync(QvRunContext& context)
{
    auto& counts = context.ProgramRunContext->Tracing->CurrCount;
    for (const auto& name : Variables) {
        // The counter brackets only the wait for the answer, not the conversion or the store.
        counts.NInput.DoStart();
        QString answer;
        if (context.ExternalConnections && context.ExternalConnections->DoConsole)
            answer = context.ExternalConnections->DoConsole->GetInputAsync(context.ct(), name, QString());
        counts.NInput.DoEnd();
        // The name's suffix picks the type: "$" stores the answer as typed, with a null answer
        // turned into an empty text; other names store a number read from the trimmed answer.
        QvValuePtr value;
        if (name.endsWith(QLatin1Char('$')))
            value = std::make_shared<QvValue>(answer.isNull() ? QStringLiteral("") : answer);
        else
            value = std::make_shared<QvValue>(QvValue::TextToDouble(answer.trimmed()));
        context.Set(name, value);
    }
}

// ---- PAUSE ----

double Pause::TotalMilliseconds(double nframe)
{
    // nearbyint follows the thread's current rounding mode, so that is set for the call and put
    // back afterwards. 0.75 frames give 12.5 and thus 12 ms; 2.25 give 37.5 and thus 38 ms.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double ms = std::nearbyint(nframe * 1000.0 / 60.0);
    std::fesetround(mode);
    return ms;
}

void Pause::RunAsync(QvRunContext& context)
{
    // Evaluated outside the try, so a failing frame expression is passed on, unlike a failure
    // during the wait.
    const double n = NFrame ? NFrame->EvalAsync(context).AsDouble() : 0;
    const double totalms = TotalMilliseconds(n);
    QElapsedTimer startTime;
    startTime.start();
    auto& shared = *context.ProgramRunContext;
    auto& counts = shared.Tracing->CurrCount;
    counts.NPause.DoStart();
    try {
        for (;;) {
            // Recomputed from the clock on each pass, so time spent in updates and callbacks
            // counts towards the pause.
            const double left = totalms - static_cast<double>(startTime.elapsed());
            // A remainder of 10 ms or less is not waited for: 3 frames are 50 ms, waited as about
            // 20 and 20. The negated test also ends the loop for NaN.
            if (!(left > 10)) {
                counts.NPause.DoEnd();
                return;
            }
            // Short slices keep updates and callbacks running during a long pause.
            const int slice = static_cast<int>(std::min(left, 20.0));
            if (!Ruvududor::platform::Wait(slice, context.ct()))
                return; // cancelled: the run loop stops the run
            if (context.ExternalConnections)
                context.ExternalConnections->RunOnAll(context, QStringLiteral("Update"));
            if (shared.HaveCallbackToCall())
                Callbacks::CallAllCallbacksAsync(shared);
        }
    } catch (...) {
        // A failure inside the wait ends the PAUSE quietly.
    }
}

} // namespace DuDuzod
