/*
 * Runs the settings store against a temporary directory: values go in through the containers,
 * Restart loads the same directory again, and the assertions read the reloaded containers or the
 * raw JSON on disk. The current ApplicationData is shared by the whole process, so the fixture
 * points it at its own root before a test and calls Reload afterwards. Container references taken
 * from Data() are fetched again after a Restart. Later tests damage the files, make writing fail
 * or run an event loop, to pin down what is kept, what is moved aside and when a write happens.
 */
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <cmath>
#include <limits>
#include <sys/resource.h>

using namespace Ruvududor::platform;

namespace {

class ApplicationDataTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationData::ReloadFrom(root.path()); }
    // Runs before the fixture's members are destroyed, so the store has left the temporary
    // directory by the time QTemporaryDir deletes it.
    void TearDown() override { ApplicationData::Reload(); }
    ApplicationData& Data() { return ApplicationData::Current(); }
    // What is read after this call has come from the files, not from memory. The last test also
    // relies on it to write out a change that is still pending.
    void Restart() { ApplicationData::ReloadFrom(root.path()); }
    // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
    // Tests that compare before and after therefore assert first that the earlier bytes are not
    // empty.
    QByteArray FileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file is closed by the destructor of f, so the bytes are on disk before the caller's
    // Restart. A failed ASSERT_TRUE returns from this helper but does not stop the calling test.
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(ApplicationDataTest, LaysOutTheDataRoot)
{
    EXPECT_EQ(Data().RootFolder(), root.path());
    // The folders must exist right after loading, before a setting has been written.
    for (const char* sub : {"settings", "roaming", "local", "temp"})
        EXPECT_TRUE(QFileInfo(root.path() + "/" + sub).isDir()) << sub;
    EXPECT_EQ(Data().RoamingSettingsFile(), root.path() + "/settings/roaming.json");
    EXPECT_EQ(Data().LocalSettingsFile(), root.path() + "/settings/local.json");
    EXPECT_EQ(Data().LocalFolder(), root.path() + "/local");
    EXPECT_TRUE(QFileInfo(ApplicationData::InstalledFolder()).isDir());
}

TEST_F(ApplicationDataTest, DefaultRootFollowsTheEnvironment)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the isNull test at the end depends on that difference.
    const QByteArray home = qgetenv("RUVUDUDOR_HOME");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // Both variables are set first to show the precedence: RUVUDUDOR_HOME wins and is taken as it
    // stands, XDG_DATA_HOME gets "ruvududor" appended, and the home directory is the last resort.
    qputenv("RUVUDUDOR_HOME", "/tmp/rvd-a");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    // The checks here are EXPECT, not ASSERT, because a fatal failure would return before the
    // environment is put back.
    EXPECT_EQ(ApplicationData::DefaultRoot(), "/tmp/rvd-a");
    qunsetenv("RUVUDUDOR_HOME");
    EXPECT_EQ(ApplicationData::DefaultRoot(), "/tmp/xdg/ruvududor");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ApplicationData::DefaultRoot(), QDir::homePath() + "/.local/share/ruvududor");
    qputenv("RUVUDUDOR_HOME", home);
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
}

TEST_F(ApplicationDataTest, TypedValuesSurviveARestart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ApplicationDataContainer& s = Data().RoamingSettings();
    // Quotes and a backslash need escaping in JSON, and the last character takes four bytes in
    // UTF-8 and two units in a QString, so a cut or a wrong conversion would show.
    s.SetText("text", QString::fromUtf8("a \"quoted\" \\ text \xF0\x9F\x8E\xB5"));
    s.SetText("empty", "");
    s.SetNumber("fraction", 0.1);
    s.SetNumber("whole", 2.0); // still a number, not an integer, after reading
    // JSON has no literal for NaN or the infinities, so these values need another stored form than
    // a plain JSON number.
    s.SetNumber("nan", nan);
    s.SetNumber("inf", -std::numeric_limits<double>::infinity());
    // -0.0 == 0.0 holds, so an equality check would miss a lost sign; the read side uses signbit
    // instead.
    s.SetNumber("negzero", -0.0);
    s.SetNumber("max", std::numeric_limits<double>::max());
    // 9223372036854775807 needs 63 bits and a double holds 53, so a detour through double would
    // round it to 2^63 and the check after the restart would fail.
    s.SetInteger("int", std::numeric_limits<qint64>::max());
    s.SetInteger("negint", -5);
    s.SetBoolean("flag", true);
    s.SetBoolean("off", false);
    Data().LocalSettings().SetValue("localKey", 7); // an int is kept as an integer
    // A type the store does not support is refused with false, and the key is not created, as the
    // Contains check below confirms.
    EXPECT_FALSE(s.SetValue("list", QStringList{"a"}));

    Restart();
    ApplicationDataContainer& r = Data().RoamingSettings();
    EXPECT_EQ(r.Text("text"), QString::fromUtf8("a \"quoted\" \\ text \xF0\x9F\x8E\xB5"));
    EXPECT_EQ(r.Text("empty"), "");
    // Exact equality is intended: the stored digits must give back the very same double, not a
    // nearby one.
    EXPECT_EQ(r.Number("fraction"), 0.1);
    EXPECT_EQ(r.Kind("whole"), ApplicationDataContainer::ValueKind::Number);
    EXPECT_EQ(r.Number("whole"), 2.0);
    EXPECT_TRUE(std::isnan(r.Number("nan").value()));
    EXPECT_EQ(r.Number("inf"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(r.Number("negzero").value()));
    EXPECT_EQ(r.Number("max"), std::numeric_limits<double>::max());
    EXPECT_EQ(r.Integer("int"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(r.Integer("negint"), -5);
    EXPECT_EQ(r.Number("negint"), -5.0); // an integer reads as a number too
    EXPECT_EQ(r.Boolean("flag"), true);
    EXPECT_EQ(r.Boolean("off"), false);
    EXPECT_FALSE(r.Contains("list"));
    EXPECT_EQ(Data().LocalSettings().Integer("localKey"), 7);
    EXPECT_FALSE(r.Contains("localKey"));
    // A read of the wrong kind gives nothing rather than a converted value.
    EXPECT_FALSE(r.Integer("text").has_value());
    EXPECT_FALSE(r.Boolean("int").has_value());
    EXPECT_FALSE(r.Text("missing").has_value());
    // The untyped read reports a missing key with an invalid value, where the typed reads return
    // an empty optional.
    EXPECT_FALSE(r.Value("missing").isValid());

    EXPECT_TRUE(r.Remove("flag"));
    EXPECT_FALSE(r.Remove("flag"));
    Restart();
    EXPECT_FALSE(Data().RoamingSettings().Contains("flag"));
}

TEST_F(ApplicationDataTest, ContainersHoldTheirOwnValues)
{
    ApplicationDataContainer& s = Data().RoamingSettings();
    s.SetText("Name", "top");
    ApplicationDataContainer* c = s.CreateContainer("Memory");
    ASSERT_NE(c, nullptr);
    // Comparing pointers shows that a second call neither replaces nor copies the container.
    EXPECT_EQ(s.CreateContainer("Memory"), c); // the existing one
    c->SetText("Name", "inner");
    c->CreateContainer("Deep")->SetNumber("x", 1.5);
    // Left without values on purpose: an empty container must survive the restart too.
    s.CreateContainer("Other");

    Restart();
    ApplicationDataContainer& r = Data().RoamingSettings();
    EXPECT_EQ(r.Text("Name"), "top");
    EXPECT_EQ(r.ContainerNames(), (QStringList{"Memory", "Other"}));
    ASSERT_NE(r.Container("Memory"), nullptr);
    EXPECT_EQ(r.Container("Memory")->Text("Name"), "inner");
    ASSERT_NE(r.Container("Memory")->Container("Deep"), nullptr);
    EXPECT_EQ(r.Container("Memory")->Container("Deep")->Number("x"), 1.5);
    EXPECT_EQ(r.Container("Missing"), nullptr);

    // Deleting takes the nested "Deep" along, so pointers into that subtree must not be used
    // afterwards. The result tells whether the name existed.
    EXPECT_TRUE(r.DeleteContainer("Memory"));
    EXPECT_FALSE(r.DeleteContainer("Memory"));
    Restart();
    EXPECT_EQ(Data().RoamingSettings().ContainerNames(), (QStringList{"Other"}));

    // The file has the documented shape.
    QJsonObject o = QJsonDocument::fromJson(FileBytes(Data().RoamingSettingsFile())).object();
    EXPECT_EQ(o.value("values").toObject().value("Name").toString(), "top");
    EXPECT_TRUE(o.value("containers").toObject().value("Other").isObject());
}

TEST_F(ApplicationDataTest, AFailedWriteKeepsTheOldFile)
{
    ApplicationDataContainer& s = Data().RoamingSettings();
    s.SetText("key", "old");
    // No event loop is running, so the change has already reached the file here; within a running
    // loop the write waits for the end of the turn.
    const QByteArray before = FileBytes(Data().RoamingSettingsFile());
    ASSERT_FALSE(before.isEmpty());

    {
        // Writes fail for as long as this object lives; the closing brace ends that, and the next
        // change can be saved.
        FailingFileWriter fullDisk;
        s.SetText("key", "new");
        EXPECT_TRUE(Data().LastSaveFailed());
        EXPECT_EQ(s.Text("key"), "new"); // the running app keeps the new value
        EXPECT_EQ(FileBytes(Data().RoamingSettingsFile()), before);
        // No half-written file is left beside it.
        EXPECT_EQ(QDir(Data().SettingsFolder()).entryList(QDir::Files), (QStringList{"roaming.json"}));
    }
    s.SetText("other", "x"); // the next change writes everything
    EXPECT_FALSE(Data().LastSaveFailed());
    Restart();
    // "key" was set during the failed save and not touched again, so finding "new" shows that a
    // later save writes the full state, not just the latest change.
    EXPECT_EQ(Data().RoamingSettings().Text("key"), "new");
}

// The disk itself refuses the bytes: a file-size limit (with its signal
// ignored) makes a write fail as a full disk does.
TEST_F(ApplicationDataTest, AWriteTheDiskRefusesKeepsTheOldFile)
{
    ApplicationDataContainer& s = Data().RoamingSettings();
    s.SetText("key", "old");
    const QByteArray before = FileBytes(Data().RoamingSettingsFile());
    ASSERT_FALSE(before.isEmpty());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. It is ignored before the limit is set, so
    // the oversized write returns an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone allows it to be raised again without privileges. The text
    // below needs 100000 bytes, far beyond 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    s.SetText("key", QString(100000, QLatin1Char('x')));
    // The limit holds for the whole process, so the result is kept in a variable and checked after
    // the limit and signal are restored; an ASSERT in between could leave both changed.
    const bool failed = Data().LastSaveFailed();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_TRUE(failed);
    EXPECT_EQ(FileBytes(Data().RoamingSettingsFile()), before);
    EXPECT_EQ(QDir(Data().SettingsFolder()).entryList(QDir::Files), (QStringList{"roaming.json"}));
    s.SetText("other", "x");
    EXPECT_FALSE(Data().LastSaveFailed());
}

TEST_F(ApplicationDataTest, UnreadableFilesAreMovedAside)
{
    const QString roaming = root.path() + "/settings/roaming.json";
    const QString local = root.path() + "/settings/local.json";
    // SetUp has already loaded an empty store. It has no pending change, so the Restart below does
    // not write over these bytes.
    WriteFile(roaming, "{\"values\": {\"a\": 1"); // cut off
    WriteFile(local, "[1, 2]");                   // JSON, but not an object
    Restart();

    EXPECT_TRUE(Data().RoamingSettings().Keys().isEmpty());
    EXPECT_TRUE(Data().LocalSettings().Keys().isEmpty());
    EXPECT_FALSE(QFile::exists(roaming));
    EXPECT_EQ(FileBytes(roaming + ".bad"), "{\"values\": {\"a\": 1");
    EXPECT_EQ(FileBytes(local + ".bad"), "[1, 2]");

    // The app goes on and writes a sound file again.
    Data().RoamingSettings().SetInteger("a", 2);
    Restart();
    EXPECT_EQ(Data().RoamingSettings().Integer("a"), 2);
}

TEST_F(ApplicationDataTest, OddEntriesInAReadableFileAreSkipped)
{
    WriteFile(root.path() + "/settings/roaming.json",
              R"({"values": {"good": "yes", "list": [1], "nothing": null, "tagged": {"number": "2"}},
                  "containers": {"bad": 5, "ok": {"values": {"x": true}}}})");
    Restart();
    ApplicationDataContainer& r = Data().RoamingSettings();
    // An unusable entry costs just itself: the array and the null are left out while their
    // neighbours load. An object holding "number" with a text is the tagged form of a number and
    // counts as readable.
    EXPECT_EQ(r.Keys(), (QStringList{"good", "tagged"}));
    EXPECT_EQ(r.Kind("tagged"), ApplicationDataContainer::ValueKind::Number);
    EXPECT_EQ(r.ContainerNames(), (QStringList{"ok"}));
    EXPECT_EQ(r.Container("ok")->Boolean("x"), true);
}

TEST_F(ApplicationDataTest, FilesOfTheWrongShapeOrSizeAreKeptAsBad)
{
    const QString roaming = root.path() + "/settings/roaming.json";
    // Valid JSON whose text alone has the permitted length; the 24 bytes around it push the file
    // over the limit.
    const QByteArray big =
        "{\"values\": {\"huge\": \"" + QByteArray(ApplicationData::MaxSettingsFileBytes, 'x') + "\"}}";
    // One wrong part condemns the whole file: in the third case "values" is fine, yet "a" must not
    // be loaded.
    const QByteArray cases[] = {
        R"({"containers": 5, "values": "x"})",
        R"({"values": [1, 2]})",
        R"({"values": {"a": "1"}, "containers": []})",
        R"({"values": {"a": "1"}, "other": {}})",
        big,
    };
    for (const QByteArray& bytes : cases) {
        // Clears the file kept by the previous pass, so the comparison below sees the bytes of
        // this case.
        QFile::remove(roaming + ".bad");
        WriteFile(roaming, bytes);
        Restart();
        // The label is cut to 60 bytes because the oversized case would flood the output.
        const std::string what = bytes.left(60).toStdString();
        EXPECT_TRUE(Data().RoamingSettings().Keys().isEmpty()) << what;
        EXPECT_FALSE(QFile::exists(roaming)) << what;
        EXPECT_EQ(FileBytes(roaming + ".bad"), bytes) << what;
        // The first change writes a fresh file; the kept one stays as it was.
        Data().RoamingSettings().SetText("key", "v");
        EXPECT_EQ(FileBytes(roaming + ".bad"), bytes) << what;
        Restart();
        EXPECT_EQ(Data().RoamingSettings().Text("key"), "v") << what;
    }
    // Only the two parts, or fewer, make a settings file.
    WriteFile(roaming, R"({"values": {"a": "1"}})");
    Restart();
    EXPECT_EQ(Data().RoamingSettings().Text("a"), "1");
}

TEST_F(ApplicationDataTest, EntriesThisBuildCannotReadAreWrittenBack)
{
    const QString roaming = root.path() + "/settings/roaming.json";
    WriteFile(roaming, R"({"values": {"good": "yes", "list": [1, {"a": 2}]}, "containers": {"bad": 5}})");
    Restart();
    // A change makes the store rewrite the file, and that rewrite must carry along the entries it
    // could not interpret.
    Data().RoamingSettings().SetText("new", "1");
    Restart();
    QJsonObject o = QJsonDocument::fromJson(FileBytes(roaming)).object();
    EXPECT_EQ(o.value("values").toObject().value("list").toArray().size(), 2);
    EXPECT_EQ(o.value("values").toObject().value("good").toString(), "yes");
    EXPECT_EQ(o.value("values").toObject().value("new").toString(), "1");
    EXPECT_EQ(o.value("containers").toObject().value("bad").toInt(), 5);
    // Setting or removing such a key replaces it like any other.
    EXPECT_TRUE(Data().RoamingSettings().Remove("list"));
    Restart();
    o = QJsonDocument::fromJson(FileBytes(roaming)).object();
    EXPECT_FALSE(o.value("values").toObject().contains("list"));
}

TEST_F(ApplicationDataTest, ChangesOfOneEventLoopTurnAreWrittenOnce)
{
    ApplicationDataContainer& s = Data().RoamingSettings();
    const QString roaming = Data().RoamingSettingsFile();
    const qint64 before = Data().WriteCount();
    QEventLoop loop;
    // -1 tells a callback that never ran apart from one that saw no writes.
    qint64 writesDuringTurn = -1;
    QTimer::singleShot(0, &loop, [&] {
        // One key press may change many values: one write follows the turn.
        for (int i = 0; i < 50; ++i)
            s.SetInteger("k", i);
        s.SetText("t", "x");
        writesDuringTurn = Data().WriteCount() - before;
        // Quitting from a second timer gives the loop another turn, in which the deferred write
        // can take place before exec returns.
        QTimer::singleShot(0, &loop, [&] { loop.quit(); });
    });
    loop.exec();
    EXPECT_EQ(writesDuringTurn, 0);
    EXPECT_EQ(Data().WriteCount() - before, 1);
    QJsonObject o = QJsonDocument::fromJson(FileBytes(roaming)).object();
    // The last of the 50 values, 0 to 49, is the one written.
    EXPECT_EQ(o.value("values").toObject().value("k").toInt(), 49);

    // A change still waiting when the data root goes away (at quit) is written.
    QEventLoop second;
    QTimer::singleShot(0, &second, [&] {
        s.SetText("last", "kept");
        // Quits in the same turn as the change, leaving no later turn for the write; the Restart
        // has to do it.
        second.quit();
    });
    second.exec();
    Restart();
    EXPECT_EQ(Data().RoamingSettings().Text("last"), "kept");
}
