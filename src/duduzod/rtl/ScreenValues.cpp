/*
 * Checks a program's screen calls, turns its rows and columns, counted from 1, into the host's,
 * counted from 0, and passes them on. The host may be null; sizes then read as 0 and clearing does
 * nothing. Windows come from a maker shared by all instances. The full-screen window and the
 * display requests outlast the call that made them: TieToRun hooks their release to the end of the
 * run, and ReleaseRun gives both back.
 */
#include "duduzod/rtl/ScreenValues.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/IGraphics.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvObjectUtilities.h"

#include <cmath>

namespace DuDuzod {

namespace {
// A static inside the function is made on first use, so the maker can be installed at any point of
// start-up.
GraphicsWindowMaker& MakerSlot()
{
    static GraphicsWindowMaker maker;
    return maker;
}
} // namespace

void ScreenValues::SetGraphicsWindowMaker(GraphicsWindowMaker maker)
{
    // Replaces the earlier maker for all instances; an empty function makes the window methods
    // report that windows are not available.
    MakerSlot() = std::move(maker);
}
const GraphicsWindowMaker& ScreenValues::Maker()
{
    return MakerSlot();
}

// The handlers added below capture this, so the object must stay at one address for as long as
// they can be called.
ScreenValues::ScreenValues(IScreenHost* host)
    : RtlObject(QStringLiteral("Screen"),
                {QStringLiteral("H"), QStringLiteral("W"), QStringLiteral("GH"), QStringLiteral("GW")}),
      calculatorControl(host)
{
    AddProperty(QStringLiteral("H"), [this] { return Number(calculatorControl ? calculatorControl->NRows() : 0); });
    AddProperty(QStringLiteral("W"), [this] { return Number(calculatorControl ? calculatorControl->NCols() : 0); });
    AddProperty(QStringLiteral("GH"), [this] {
        if (!calculatorControl)
            return Number(0);
        // Worked out at each read: a background 600 high with a console of 200 gives 400 while the
        // console shows and 600 while it is hidden.
        double h = calculatorControl->BackgroundHeight();
        if (calculatorControl->ConsoleVisible())
            h -= calculatorControl->ConsoleHeight();
        return Number(h);
    });
    AddProperty(QStringLiteral("GW"),
                [this] { return Number(calculatorControl ? calculatorControl->BackgroundWidth() : 0); });

    // The limit is the fixed 25 rows of the buffer, not the NRows that the property H reports.
    auto rowChecked = [](QvRunContext& context, const QvArgList& args, int index, const QString& name,
                         QvValue& Retval) {
        return QvObjectUtilities::CheckArgValue(index, QStringLiteral("row"), 1, 25, context, name, args, Retval);
    };
    AddMethod(
        QStringLiteral("ClearLine"), [this, rowChecked](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
            const QString name = QStringLiteral("ClearLine");
            // The count is checked first, so the row check runs only when there is an argument to
            // look at.
            if (!QvObjectUtilities::CheckArgs(1, 1, name, args, Retval) || !rowChecked(context, args, 0, name, Retval))
                return RunStatus::ErrorStop;
            // A NaN row passes the range test but names no row: nothing is cleared.
            const double row = Arg(context, args, 0).AsDouble();
            if (calculatorControl && !std::isnan(row))
                calculatorControl->ClearLine(QvValue::ToInt32(row) - 1);
            return RunStatus::OK;
        });
    AddMethod(QStringLiteral("ClearLines"),
              [this, rowChecked](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
                  const QString name = QStringLiteral("ClearLines");
                  if (!QvObjectUtilities::CheckArgs(2, 2, name, args, Retval) ||
                      !rowChecked(context, args, 0, name, Retval) || !rowChecked(context, args, 1, name, Retval))
                      return RunStatus::ErrorStop;
                  const double first = Arg(context, args, 0).AsDouble();
                  const double last = Arg(context, args, 1).AsDouble();
                  // A reversed range is no error but clears nothing: rows 3 to 5 reach the host as
                  // 2 to 4, while 5 to 3 returns OK without a call.
                  if (calculatorControl && !std::isnan(first) && !std::isnan(last) &&
                      QvValue::ToInt32(first) <= QvValue::ToInt32(last))
                      calculatorControl->ClearLines(QvValue::ToInt32(first) - 1, QvValue::ToInt32(last) - 1);
                  return RunStatus::OK;
              });
    AddMethod(QStringLiteral("GetAt"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(2, 3, QStringLiteral("GetAt"), args, Retval))
            return RunStatus::ErrorStop;
        const qint64 row = Arg(context, args, 0).AsInt();
        const qint64 col = Arg(context, args, 1).AsInt();
        // Without a count the request is for more than the 25 * 80 = 2000 cells of the buffer, so
        // the length does not limit it.
        const qint64 count = args.size() > 2 ? Arg(context, args, 2).AsInt() : 99999;
        // Counted in 64 bits: row - 1 of the smallest integer must not wrap.
        QString text;
        // A position outside the buffer gives empty text instead of an error. Row 25, column 80
        // become 24 and 79, the last cell. The count is capped before it is narrowed, because a
        // value such as 5000000000 does not fit an int.
        if (calculatorControl && row - 1 >= 0 && row - 1 < 25 && col - 1 >= 0 && col - 1 < 80 && count >= 1)
            text = calculatorControl->GetAt(int(row - 1), int(col - 1), int(std::min<qint64>(count, 99999)));
        // A null text, from the host or because it was not asked, becomes an empty one, so the
        // program gets a text value either way.
        Retval = QvValue(text.isNull() ? QStringLiteral("") : text);
        return RunStatus::OK;
    });
    AddMethod(QStringLiteral("Update"), [this](QvRunContext&, const QvArgList&, QvValue&) {
        if (calculatorControl)
            calculatorControl->Update();
        return RunStatus::OK;
    });
    AddMethod(QStringLiteral("Graphics"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        return DoGraphics(context, args, Retval);
    });
    AddMethod(QStringLiteral("FullScreenGraphics"),
              [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
                  return DoFullScreen(context, args, Retval);
              });
    AddMethod(QStringLiteral("RequestActive"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("RequestActive"), args, Retval))
            return RunStatus::ErrorStop;
        if (!display)
            display = std::make_unique<Ruvududor::platform::DisplayRequest>();
        // The end of the run then gives back the requests the program has left open.
        TieToRun(context);
        display->RequestActive();
        return RunStatus::OK;
    });
    AddMethod(QStringLiteral("RequestRelease"), [this](QvRunContext&, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("RequestRelease"), args, Retval))
            return RunStatus::ErrorStop;
        // A missing display object means that RequestActive has not been called yet, which counts
        // as one release too many.
        if (!display || !display->RequestRelease()) {
            Retval.SetError(1, QStringLiteral("RequestRelease() is being called more than RequestActive()"));
            return RunStatus::ErrorContinue;
        }
        return RunStatus::OK;
    });
}

ScreenValues::~ScreenValues() = default;

// Makes a window, places it on the host's screen, then applies the optional position and size by
// calling the new object's own methods. The numbers are used in pairs: two or three arguments set
// only the position, four set both, and a single one sets nothing.
RunStatus ScreenValues::DoGraphics(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(0, 4, QStringLiteral("Graphics"), args, Retval))
        return RunStatus::ErrorStop;
    if (!Maker()) {
        Retval.SetError(1, QStringLiteral("Graphics windows are not available here"));
        return RunStatus::ErrorContinue;
    }
    std::optional<QvColor> background, foreground;
    if (context.ExternalConnections) {
        background = context.ExternalConnections->GetBackground();
        foreground = context.ExternalConnections->GetForeground();
    }
    GraphicsWindowParts parts = Maker()(background, foreground);
    // Without a host the window is still made and returned to the program, but not placed on a
    // screen.
    if (calculatorControl)
        calculatorControl->AddGraphics(parts.Graphics, parts.Widget);
    Retval = QvValue(parts.Object);
    // RunAsync takes expressions, so the numbers, already evaluated, are wrapped as constants. The
    // status and result are dropped: a failed SetPosition or SetSize does not fail the Graphics
    // call.
    auto call = [&](const char* method, double a, double b) {
        QvValue ignored;
        parts.Object->RunAsync(context, QString::fromLatin1(method),
                               {std::make_shared<NumericConstant>(a), std::make_shared<NumericConstant>(b)}, ignored);
    };
    if (args.size() >= 2) {
        const double x = ArgDouble(context, args, 0);
        const double y = ArgDouble(context, args, 1);
        call("SetPosition", x, y);
    }
    if (args.size() == 4) {
        // Height comes before width, unlike the x, y order of the first pair.
        const double h = ArgDouble(context, args, 2);
        const double w = ArgDouble(context, args, 3);
        call("SetSize", h, w);
    }
    return RunStatus::OK;
}

RunStatus ScreenValues::DoFullScreen(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(0, 0, QStringLiteral("FullScreenGraphics"), args, Retval))
        return RunStatus::ErrorStop;
    // The window counts as present only while the host still shows the one made here. A repeated
    // call then returns the same object, and a window closed in the meantime is made anew.
    const bool present = calculatorControl && calculatorControl->FullScreenWindow() && fullScreenObject &&
                         calculatorControl->FullScreenWindow() == fullScreenGraphics;
    if (!present) {
        if (!Maker() || !calculatorControl) {
            Retval.SetError(1, QStringLiteral("Graphics windows are not available here"));
            return RunStatus::ErrorContinue;
        }
        GraphicsWindowParts parts = Maker()(std::nullopt, std::nullopt);
        calculatorControl->AddFullScreenWindow(parts.Graphics, parts.Widget);
        // The host keeps a window it already has, so the new one is remembered only if it was
        // really taken. ReleaseRun relies on this to leave a window from elsewhere alone.
        if (calculatorControl->FullScreenWindow() == parts.Graphics) {
            fullScreenObject = parts.Object;
            fullScreenGraphics = parts.Graphics;
        }
        TieToRun(context);
    }
    Retval = QvValue(fullScreenObject);
    return RunStatus::OK;
}

void ScreenValues::TieToRun(QvRunContext& context)
{
    if (!context.ProgramRunContext)
        return; // no run to follow: the next RunComplete cleans up
    const Ruvududor::platform::CancellationToken token = context.ProgramRunContext->RunEndToken();
    // A call from a nested run leaves the outer run's tie as it is. Once the held token is
    // cancelled, the next call ties to its own run instead.
    if (tied && !runToken.IsCancellationRequested())
        return; // an outer run already holds them
    // Both fields are set before the registration is made, so a release that ran during it would
    // not have its cleared flag overwritten.
    tied = true;
    runToken = token;
    runEnd = std::make_unique<Ruvududor::platform::CancellationRegistration>(token, [this] { ReleaseRun(); });
}

// Can be called with nothing held, since each step checks first. The flag is cleared at the start,
// so a later request can tie itself to a new run.
void ScreenValues::ReleaseRun()
{
    tied = false;
    if (calculatorControl && fullScreenGraphics && calculatorControl->FullScreenWindow() == fullScreenGraphics)
        calculatorControl->RemoveFullScreenWindow();
    fullScreenObject.reset();
    fullScreenGraphics = nullptr;
    // Requests are counted, so each open one needs its own release: after three RequestActive
    // calls the loop releases three times and stops at the fourth, refused one.
    if (display)
        while (display->RequestRelease()) {}
}

void ScreenValues::RunComplete()
{
    // With a run to follow, its end token does the clean-up (see TieToRun).
    if (!tied)
        ReleaseRun();
}

} // namespace DuDuzod
