// The text-block console: what each operation leaves in the block, and
// that a missing or destroyed block takes nothing.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/library/ConsoleAsTextblock.h"
#include "duduzod/values/QvColor.h"
#include "platform/Cancellation.h"

#include <QTimer>

using namespace DuDuzod;

namespace {

// Drives ConsoleAsTextblock against a bare QObject and reads the outcome back through its "text"
// property, so no widget is needed. The first test takes one block through appending, input
// queries and clearing, and its later checks rely on the text that earlier steps left there. The
// second makes similar calls on a console with no block and on one whose block is gone. The third
// hands a console to the compiler and looks for the error report in the text.
QString TextOf(const QObject& block)
{
    return block.property("text").toString();
}

TEST(ConsoleAsTextblock, LinesAndPrintSeparatorsAppendToTheBlock)
{
    QObject block;
    block.setProperty("text", QString());
    ConsoleAsTextblock console(&block);
    console.Console("a");
    console.Console("b");
    EXPECT_EQ(TextOf(block), "a\nb\n");

    struct Case {
        PrintSpaceType pst;
        const char* expected;
    };
    // The block restarts from "a" for each case, so the expected text shows the separator alone.
    // The 3 and 4 leave no trace: At adds one space, and Default drops the "x" altogether.
    for (const Case& c :
         {Case{PrintSpaceType::Default, "a"}, Case{PrintSpaceType::At, "a x"}, Case{PrintSpaceType::Newline, "a\nx"},
          Case{PrintSpaceType::NoSpace, "ax"}, Case{PrintSpaceType::Tab, "a    x"}}) {
        block.setProperty("text", QStringLiteral("a"));
        console.PrintAt(c.pst, "x", 3, 4);
        EXPECT_EQ(TextOf(block), c.expected) << int(c.pst);
    }

    // The token is cancelled beforehand, so the default answer must come back. The Tab case's text
    // has to survive all the queries below.
    Ruvududor::platform::CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_EQ(console.GetInputAsync(cancelled.Token(), "Name?", "dflt"), "dflt");
    EXPECT_EQ(console.GetAt(1, 1, 5), "");
    EXPECT_EQ(console.Inkeys(), "");
    EXPECT_EQ(console.GetBackground(), QvColor());
    EXPECT_EQ(TextOf(block), "a    x");

    // CLS lets queued work run first, then empties the block.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    console.ClsAsync(QvColor(1), QvColor(2), ClearType::Cls);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TextOf(block), "");
}

TEST(ConsoleAsTextblock, WithoutABlockEveryOperationDoesNothing)
{
    ConsoleAsTextblock none;
    // The console must be built while the block is alive; the reset then leaves it holding a
    // destroyed target.
    auto block = std::make_unique<QObject>();
    ConsoleAsTextblock gone(block.get());
    block.reset();
    for (ConsoleAsTextblock* console : {&none, &gone}) {
        console->Console("a");
        console->PrintAt(PrintSpaceType::Newline, "x", 0, 0);
        console->ClsAsync(QvColor(), QvColor(), ClearType::Paper);
        EXPECT_EQ(console->GetInputAsync({}, "?", "7"), "7");
        EXPECT_EQ(console->Text(), "");
    }
}

TEST(ConsoleAsTextblock, TheCompilersReportLandsInTheBlock)
{
    QObject label;
    ConsoleAsTextblock console(&label);
    const CompileResult result = DuDuzodCompiler::CompileAsync(nullptr, &console, nullptr, "x = 1\nFOR\n");
    ASSERT_FALSE(result.Errors.isEmpty());
    EXPECT_TRUE(console.Text().contains("ERROR: line 2")) << console.Text().toStdString();
}

} // namespace
