/*
 * Walks a fixed table of steps against the live main page: size the window, open a page, enter
 * sample input, take the picture. Window size, calculator input and page contents carry over
 * between steps, so the order of the table matters. A page that cannot be made skips its step,
 * while a picture that cannot be written ends the series. Either way the names gathered so far are
 * returned and the calculator page is selected again.
 */
#include "shell/TakeScreenshots.h"

#include "calculator/SimpleCalculator.h"
#include "platform/Cancellation.h"
#include "platform/Wait.h"
#include "shell/AllPagesControl.h"
#include "shell/MainPage.h"
#include "shell/Screenshot.h"
#include "utilities/CalculatorLog.h"

#include <QCoreApplication>
#include <cmath>

namespace Ruvududor {

namespace {

struct Step {
    int width = 0; // 0 keeps the size; height 0 keeps the height
    int height = 0;
    QString menu; // a sub-menu opened before the page, or ""
    QString page;
    QStringList keys;
    QString part; // handed the text below before the picture
    QString text;
    int pauseMs = 0;
    QString file;
    double inches = 2.1;
    // True takes the picture of allPages instead of mainpage.
    bool ofPageHost = false;
};

const QList<Step>& Series()
{
    // The rows fill the fields of Step by position, so a new field belongs at the end with a
    // default. The last row names no page and pictures the area page that the row before it
    // opened.
    static const QList<Step> steps = {
        {800, 815, "", "uiCalculatorAlign", {"n6.9551"}, "", "", 0, "uiCalculatorAlign.png"},
        {0, 0, "", "uiAdvancedWideAlign", {"adegrees", "n0.7071"}, "", "", 0, "uiAdvancedWideAlign.png"},
        {0, 0, "", "uiFormatAlign", {}, "", "", 0, "uiFormatAlign.png"},
        {0, 0, "", "uiFormatAlign", {}, "", "", 0, "uiFormatAlign.png"},
        {0, 0, "", "uiConstantsAlign", {}, "", "", 0, "uiConstantsAlign.png"},
        {0, 0, "", "uiMemoryAlign", {}, "", "", 0, "uiMemoryAlign.png"},
        {0, 0, "", "uiCalculatorProgrammerAlign", {}, "", "", 0, "uiCalculatorProgrammerAlign.png"},
        {0, 0, "", "uiColumnStatsAlign", {}, "", "", 0, "uiColumnStatsAlign.png"},
        {0, 0, "", "uiColumnStatsAlign", {}, "", "", 0, "WIDE_uiColumnStatsAlign.png", 12},
        {1000, 0, "", "uiConversionsAsciiTableAlign", {}, "", "", 0, "uiConversionsAsciiTableAlign.png"},
        {0, 0, "", "uiConversionsUnicodeDataAlign", {}, "search", "calcu", 0, "uiConversionsUnicodeDataAlign.png"},
        {0,
         0,
         "",
         "uiCalculatorQuickConnectionPopupAlign",
         {},
         "program",
         "x = 1/SIN(Calculator.Value)\nSTOP x\nREM CoSecant Calculation\nREM STOP x sets the calculator value.\n",
         2000,
         "uiCalculatorQuickConnectionPopupAlign.png"},
        {0,
         0,
         "",
         "uiCalculatorSigmaConnectionPopupAlign",
         {},
         "sigma",
         "=n*n\n",
         2000,
         "uiCalculatorSigmaConnectionPopupAlign.png"},
        {1200, 0, "uiConversionsSubMenu", "uiConversionsArea", {}, "", "", 0, "area.png", 3.5},
        {0, 0, "", "", {}, "", "", 0, "area_zoom.png", 3.5, true},
    };
    return steps;
}

void Settle()
{
    // Handling an event can post further ones, such as a layout request after a page change, so
    // one pass may leave the page half drawn.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

QStringList TakeScreenshots::TakeScreenshotsAsync(MainPage* mainpage, AllPagesControl* allPages, const QString& folder)
{
    QStringList written;
    if (!mainpage || !allPages)
        return written;
    CalculatorLog log;
    QWidget* window = mainpage->window();
    // Outlives the loop body because a step without a page depends on whether the last named page
    // was made.
    bool lastPageMade = true;
    int number = 0;
    for (const Step& step : Series()) {
        ++number;
        // A width of 1000 with height 0 widens the window and keeps its present height.
        if (step.width > 0)
            window->resize(step.width, step.height > 0 ? step.height : window->height());
        if (!step.page.isEmpty()) {
            // Asked for before any navigation, so a missing page leaves both the menu and the
            // current page as they were.
            lastPageMade = allPages->GetOrCreate(step.page) != nullptr;
            if (lastPageMade) {
                if (!step.menu.isEmpty())
                    mainpage->DoSelectMain(step.menu);
                mainpage->DoSelectMain(step.page);
            }
        }
        if (!lastPageMade) {
            log.WriteWithTime(QStringLiteral("TakeScreenshots: step %1 skipped, no page %2\r\n")
                                  .arg(number)
                                  .arg(step.page.isEmpty() ? QStringLiteral("(previous)") : step.page));
            continue;
        }
        for (const QString& keys : step.keys)
            mainpage->simpleCalculator()->DoButton(keys);
        if (!step.part.isEmpty())
            allPages->SetStringAsync(step.page, step.part, step.text);
        Settle();
        // The two steps that hand over a program or formula wait 2000 ms, which gives its result
        // time to appear before the picture.
        if (step.pauseMs > 0)
            platform::Wait(step.pauseMs, platform::CancellationToken());
        // The casts give both branches one type, as the two classes are unrelated pointer types to
        // the conditional operator.
        QWidget* subject = step.ofPageHost ? static_cast<QWidget*>(allPages) : static_cast<QWidget*>(mainpage);
        const QString path = Utilities::Screenshot::TakeScreenshotAsync(subject, step.inches, NAN, folder, step.file);
        if (path.isEmpty()) {
            log.WriteWithTime(QStringLiteral("TakeScreenshots: unable to write %1\r\n").arg(step.file));
            break;
        }
        written.append(path);
    }
    mainpage->DoSelectMain(QStringLiteral("uiCalculatorAlign"));
    return written;
}

} // namespace Ruvududor
