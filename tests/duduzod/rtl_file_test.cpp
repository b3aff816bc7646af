// The File object with a picker double and files in a temporary folder.
#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/library/RTLFile.h"
#include "duduzod/values/QvValueList.h"
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DuDuzod;
namespace platform = Ruvududor::platform;

namespace {

// Script arguments reach RunAsync as expressions, so plain text is wrapped in a constant.
IExpressionPtr S(const QString& s)
{
    return std::make_shared<StringConstant>(s);
}

// GoogleTest builds a new fixture for every test, so the folder, the picker's answers and the
// context start fresh each time. The tests call the pickers on none, which has no file, and work
// on the objects those calls return.
class FileObject : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Opens the file again on every call and so sees only what is on disk: a File object has to
    // have its bytes written out by the time its method returns. The marker tells a file that
    // isn't there from an empty one.
    QByteArray Contents(const QString& name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A wrong status is reported with EXPECT, so the value still comes back and the caller can
    // check its code and text as well. The result is new for each call, so nothing is left over
    // from an earlier one.
    QvValue Call(IObjectValue& object, const QString& method, const QvArgList& args = {},
                 RunStatus expected = RunStatus::OK)
    {
        QvValue result;
        EXPECT_EQ(object.RunAsync(context, method, args, result), expected) << method.toStdString();
        return result;
    }
    // A File object for a file the picker answers.
    std::shared_ptr<IObjectValue> Picked(const QString& picker, const QString& name)
    {
        // The answer has to be queued before the call, since the picker is asked inside it. The
        // double doesn't look whether the file exists, so a test can pick a missing one.
        picks.Answers.push_back(PathOf(name));
        // ReadPicker takes only the extension. The other two take a description, an extension and
        // a suggested name.
        const QvValue made = picker == QLatin1String("ReadPicker")
                                 ? Call(none, picker, {S(QStringLiteral(".txt"))})
                                 : Call(none, picker, {S(QStringLiteral("Text")), S(QStringLiteral(".txt")), S(name)});
        EXPECT_EQ(made.CurrentType(), QvValue::ValueType::IsObject);
        return made.ObjectValue;
    }

    QTemporaryDir dir;
    platform::RecordingFilePicker picks;
    QvRunContext context;
    RTLFile none;
};

} // namespace

TEST_F(FileObject, WriteLinesReplaceWhatWasThere)
{
    // The old text is longer than everything written below, so a write that did not truncate would
    // leave its tail behind.
    Put(QStringLiteral("out.txt"), "old content that is longer\n");
    auto out = Picked(QStringLiteral("WritePicker"), QStringLiteral("out.txt"));
    EXPECT_EQ(Call(*out, QStringLiteral("WriteLine"), {S("a")}).AsString(), "");
    // Only an object's first write replaces the content; later ones from the same object add to
    // it, or "a" would be lost here.
    Call(*out, QStringLiteral("WriteLine"), {S("b")});
    // WriteLine ends its line with CR LF on every platform. WriteText, used next, adds no line
    // break.
    EXPECT_EQ(Contents(QStringLiteral("out.txt")), "a\r\nb\r\n");
    Call(*out, QStringLiteral("WriteText"), {S("é")});
    EXPECT_EQ(Contents(QStringLiteral("out.txt")), "a\r\nb\r\n\xc3\xa9"); // UTF-8, no byte-order mark
    // Size counts bytes, not characters: 3 for "a" with its break, 3 for "b" and 2 for é in UTF-8
    // make 8.
    EXPECT_EQ(Call(*out, QStringLiteral("Size")).AsDouble(), 8);
    // A second write object replaces again at its first write.
    auto again = Picked(QStringLiteral("WritePicker"), QStringLiteral("out.txt"));
    Call(*again, QStringLiteral("WriteText"), {S("z")});
    EXPECT_EQ(Contents(QStringLiteral("out.txt")), "z");
}

TEST_F(FileObject, AppendOnlyAdds)
{
    Put(QStringLiteral("log.txt"), "first\r\n");
    auto log = Picked(QStringLiteral("AppendPicker"), QStringLiteral("log.txt"));
    Call(*log, QStringLiteral("AppendLine"), {S("second")});
    // AppendText adds no break, so "third" ends the file, while the line before it got its CR LF
    // from AppendLine.
    Call(*log, QStringLiteral("AppendText"), {S("third")});
    EXPECT_EQ(Contents(QStringLiteral("log.txt")), "first\r\nsecond\r\nthird");
    EXPECT_EQ(picks.Requests.last().CommitButtonText, "Append");
    // An append leaves the old content in place, so the dialog must not ask whether to overwrite
    // it.
    EXPECT_FALSE(picks.Requests.last().ConfirmOverwrite);
    // A new file is made by the first append.
    auto fresh = Picked(QStringLiteral("AppendPicker"), QStringLiteral("new.txt"));
    Call(*fresh, QStringLiteral("AppendLine"), {S("x")});
    EXPECT_EQ(Contents(QStringLiteral("new.txt")), "x\r\n");
}

TEST_F(FileObject, CallsInTheWrongOpenTypeTouchNothing)
{
    Put(QStringLiteral("in.txt"), "keep");
    auto in = Picked(QStringLiteral("ReadPicker"), QStringLiteral("in.txt"));
    Put(QStringLiteral("out.txt"), "keep too");
    auto out = Picked(QStringLiteral("WritePicker"), QStringLiteral("out.txt"));
    struct Case {
        std::shared_ptr<IObjectValue> object;
        const char* method;
        QvArgList args;
        double code;
        const char* text;
    };
    // ReadAll and ReadLines have codes of their own, 803 and 804, with the same text, while both
    // append methods share 801. Scripts can test these numbers, so a change to one breaks them.
    const QList<Case> cases = {
        {in, "AppendLine", {S("x")}, 801, "File was not opened for appending"},
        {in, "AppendText", {S("x")}, 801, "File was not opened for appending"},
        {in, "WriteLine", {S("x")}, 806, "File was not opened for writing"},
        {out, "ReadAll", {}, 803, "File was not opened for reading"},
        {out, "ReadLines", {}, 804, "File was not opened for reading"},
        {out, "AppendText", {S("x")}, 801, "File was not opened for appending"},
    };
    for (const Case& c : cases) {
        // Call expects OK by default, so this also checks that a method of the wrong open type
        // gives an error value and lets the run go on.
        const QvValue result = Call(*c.object, QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(result.CurrentType(), QvValue::ValueType::IsError) << c.method;
        EXPECT_EQ(result.DoubleValue, c.code) << c.method;
        EXPECT_EQ(result.StringValue, c.text) << c.method;
    }
    EXPECT_EQ(Contents(QStringLiteral("in.txt")), "keep");
    // The file was picked for writing and is still whole, so picking alone does not empty it; that
    // waits for the first write.
    EXPECT_EQ(Contents(QStringLiteral("out.txt")), "keep too");
    // A wrong count stops the run.
    EXPECT_EQ(Call(*in, QStringLiteral("ReadAll"), {S("x")}, RunStatus::ErrorStop).StringValue,
              "ReadAll requires 0 args, not 1.");
    EXPECT_EQ(Call(none, QStringLiteral("WritePicker"), {S("x")}, RunStatus::ErrorStop).StringValue,
              "WritePicker requires 3 args, not 1.");
}

TEST_F(FileObject, ReadingHonoursByteOrderMarksAndLineBreaks)
{
    // all is the decoded text with its line breaks unchanged, and lines is the same text split at
    // them.
    struct Case {
        const char* what;
        QByteArray bytes;
        QString all;
        QStringList lines;
    };
    // CR LF, LF and CR each count as one break, and a break at the very end adds no empty line.
    // The UTF-16 cases give their length, 2 bytes of mark and 4 times 2 of text, because a zero
    // byte would otherwise end the string. Some literals are split after the mark, since a
    // following "c" would be read as part of the hex escape.
    const QList<Case> cases = {
        {"UTF-8", "a\r\nb\nc\rd", QStringLiteral("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {"final break", "a\nb\r\n", QStringLiteral("a\nb\r\n"), {"a", "b"}},
        {"empty lines kept", "a\n\n\r\nb\n", QStringLiteral("a\n\n\r\nb\n"), {"a", "", "", "b"}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         QStringLiteral("café"),
         {"café"}},
        {"UTF-16LE mark",
         QByteArray("\xFF\xFE"
                    "c\0a\0f\0\xE9\0",
                    10),
         QStringLiteral("café"),
         {"café"}},
        {"UTF-16BE mark", QByteArray("\xFE\xFF\0c\0a\0f\0\xE9", 10), QStringLiteral("café"), {"café"}},
        {"empty", "", QString(), {}},
    };
    for (const Case& c : cases) {
        Put(QStringLiteral("in.txt"), c.bytes);
        // The object is picked again for each case, after the new bytes are in place, so nothing
        // read for one case can show up in the next.
        auto in = Picked(QStringLiteral("ReadPicker"), QStringLiteral("in.txt"));
        EXPECT_EQ(Call(*in, QStringLiteral("ReadAll")).AsString(), c.all) << c.what;
        // ReadLines follows ReadAll on the same object, so each read has to begin at the start of
        // the file. An empty file gives an array with no entries, not an error.
        const QvValue lines = Call(*in, QStringLiteral("ReadLines"));
        ASSERT_TRUE(lines.AsArray()) << c.what;
        QStringList got;
        for (const QvValuePtr& entry : lines.AsArray()->data())
            got.append(entry->AsString());
        EXPECT_EQ(got, c.lines) << c.what;
        // The byte-order mark is missing from the text but counts in the size: the UTF-8 "café"
        // has 3 bytes of mark and 5 of text, so 8.
        EXPECT_EQ(Call(*in, QStringLiteral("Size")).AsDouble(), c.bytes.size()) << c.what;
    }
}

TEST_F(FileObject, SizeAndMethods)
{
    EXPECT_EQ(none.GetValue(QStringLiteral("Methods"))->AsString(), "AppendPicker,ReadPicker,WritePicker,ToString");
    EXPECT_EQ(none.GetNames(), QStringList{"Methods"});
    EXPECT_EQ(none.PreferredName(), "File");
    // Size is not in the list of an object without a file, yet calling it gives error 806 and not
    // NO_SUCH_METHOD.
    const QvValue noFile = Call(none, QStringLiteral("Size"));
    EXPECT_EQ(noFile.DoubleValue, 806);
    EXPECT_EQ(noFile.StringValue, "File was not opened");
    EXPECT_EQ(Call(none, QStringLiteral("ToString"), {S("x")}).AsString(), "Object File");

    Put(QStringLiteral("f.txt"), "12345");
    struct Case {
        const char* picker;
        const char* methods;
    };
    // The methods an object lists depend on the picker that made it; Size and ToString are common
    // to all three.
    for (const Case& c : {Case{"AppendPicker", "AppendLine,AppendText,Size,ToString"},
                          Case{"ReadPicker", "ReadAll,ReadLines,Size,ToString"},
                          Case{"WritePicker", "WriteLine,WriteText,Size,ToString"}}) {
        auto f = Picked(QString::fromLatin1(c.picker), QStringLiteral("f.txt"));
        EXPECT_EQ(f->GetValue(QStringLiteral("Methods"))->AsString(), c.methods);
        // The size is 5 even after WritePicker, because nothing has been written through that
        // object yet.
        EXPECT_EQ(Call(*f, QStringLiteral("Size")).AsDouble(), 5) << c.picker;
    }
    // Stands for a file that is gone between the pick and the call. Its code is 810, while an
    // object that never had a file answers 806.
    auto gone = Picked(QStringLiteral("ReadPicker"), QStringLiteral("gone.txt"));
    const QvValue missing = Call(*gone, QStringLiteral("Size"));
    EXPECT_EQ(missing.DoubleValue, 810);
    EXPECT_EQ(missing.StringValue, "Unable to get size");
}

TEST_F(FileObject, CancelledPickersAndWhatThePickerIsAsked)
{
    struct Case {
        const char* picker;
        QvArgList args;
        double code;
        const char* text;
    };
    // No answer is queued in this test, so the double replies as if the user had cancelled. Each
    // picker reports that with its own code.
    const QList<Case> cases = {
        {"AppendPicker", {S("Text"), S(".txt"), S("a.txt")}, 802, "No file was selected for append"},
        {"ReadPicker", {S(".txt")}, 805, "No file was selected for read"},
        {"WritePicker", {S("Text"), S(".txt"), S("a.txt")}, 807, "No file was selected for write"},
    };
    for (const Case& c : cases) {
        const QvValue result = Call(none, QString::fromLatin1(c.picker), c.args);
        EXPECT_EQ(result.DoubleValue, c.code) << c.picker;
        EXPECT_EQ(result.StringValue, c.text) << c.picker;
    }
    // The pickers start in the program's own folder, made on first use.
    const QString folder = RTLFile::DataFolder(QString(), QString());
    // Both names are empty here, and SafeSegment turns each into "_", which gives the two "_"
    // levels of the path.
    EXPECT_EQ(folder, platform::ApplicationData::Current().RoamingFolder() + QStringLiteral("/files/_/_/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const platform::FilePickerRequest& request : picks.Requests)
        EXPECT_EQ(request.StartFolder, folder);
    // The requests are in the order of the cases, so 0 is AppendPicker. It asks for a save dialog,
    // since the file to append to may not exist yet.
    EXPECT_EQ(picks.Requests[0].PickMode, platform::FilePickerRequest::Mode::Save);
    EXPECT_EQ(picks.Requests[0].FileTypes.value(0).Description, "Text");
    EXPECT_EQ(picks.Requests[0].FileTypes.value(0).Extensions, QStringList{".txt"});
    EXPECT_EQ(picks.Requests[1].PickMode, platform::FilePickerRequest::Mode::Open);

    // A list of extensions offers each.
    auto list = std::make_shared<QvValueList>();
    list->Append(std::make_shared<QvValue>(".txt"));
    list->Append(std::make_shared<QvValue>(".csv"));
    // A plain string gives one file type; an array gives one for each entry, in the same order.
    Call(none, QStringLiteral("ReadPicker"), {std::make_shared<ObjectConstant>(IObjectValuePtr(list))});
    ASSERT_EQ(picks.Requests.last().FileTypes.size(), 2);
    EXPECT_EQ(picks.Requests.last().FileTypes[0].Extensions, QStringList{".txt"});
    EXPECT_EQ(picks.Requests.last().FileTypes[1].Extensions, QStringList{".csv"});
}

TEST_F(FileObject, SuggestedNamesAreCutToTheirLastSegment)
{
    // Both kinds of slash separate segments, and only the part after the last one is offered. A
    // name of ".." leaves nothing to offer, and a NUL character is taken out, so "n", NUL, "ul"
    // becomes "nul".
    const QList<std::pair<QString, QString>> cases = {
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"a/b", "b"},
        {"a\\b.txt", "b.txt"},
        {"..", ""},
        {"plain.txt", "plain.txt"},
        {QStringLiteral("n") + QChar(0) + "ul", "nul"},
    };
    for (const auto& [suggested, offered] : cases) {
        // No answer is queued, so each save is cancelled, but the double has recorded the request
        // by then and the offered name can be checked.
        Call(none, QStringLiteral("WritePicker"), {S("Text"), S(".txt"), S(suggested)});
        EXPECT_EQ(picks.Requests.last().SuggestedFileName, offered) << suggested.toStdString();
    }
    // Nothing is written when the save was cancelled.
    EXPECT_TRUE(QDir(RTLFile::DataFolder(QString(), QString())).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(FileFolders, SegmentsAreSafe)
{
    // Unlike a suggested name, a segment is not cut: separators and control characters become "_",
    // so "a/b" gives "a_b". Dots stay inside a longer name, because without a slash ".._.._etc" is
    // just one folder. Only an empty name, "." or ".." is replaced as a whole.
    const QList<std::pair<QString, QString>> cases = {
        {"", "_"},
        {"..", "_"},
        {".", "_"},
        {"a/b", "a_b"},
        {"../../etc", ".._.._etc"},
        {"Quick Samples", "Quick Samples"},
        {QStringLiteral("tab\there"), "tab_here"},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(RTLFile::SafeSegment(name), safe) << name.toStdString();
    // Each name is changed on its own before the path is built, so a slash in the package name
    // adds no folder level and ".." can't climb out of one.
    EXPECT_EQ(RTLFile::DataFolder(QStringLiteral("My/Package"), QStringLiteral("..")),
              platform::ApplicationData::Current().RoamingFolder() + QStringLiteral("/files/My_Package/_/"));
}
