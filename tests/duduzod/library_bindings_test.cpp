// Program-key bindings: defaults, the binding file, old key names, and
// bindings that follow renames in the library.
#include "duduzod/library_fixtures.h"

#include "duduzod/library/ButtonToProgramList.h"

#include <QJsonDocument>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

class BindingsTest : public LibraryTest {
protected:
    // Joins package, program and label into one comparable text, so an empty part still shows as
    // two slashes or a trailing one. An unknown key, for which Get returns null, gives "none".
    QString Bound(const ButtonToProgramList& list, const QString& key) const
    {
        const ButtonToProgram* b = list.Get(key);
        return b ? b->Package() + "/" + b->Program() + "/" + b->KeyName() : QString("none");
    }
    // The binding file as it is on disk. The tests take an empty result to mean that nothing has
    // been written.
    QByteArray FileText() const { return ReadFile(UserFolder(), ButtonToProgramList::Filename); }
};

TEST_F(BindingsTest, DefaultsBindTheFiveSamples)
{
    ButtonToProgramList list;
    QStringList all;
    for (const auto* b : list.ButtonList())
        all.append(b->Button() + "=" + b->Package() + "/" + b->Program() + "/" + b->KeyName());
    // The comparison includes the order of the keys, which is also the order in which a saved file
    // lists them from P1 on.
    EXPECT_EQ(all, (QStringList{"P1=DU DUZOD Quick Samples/Welcome to DU DUZOD/Welcome",
                                "P2=DU DUZOD Quick Samples/Grams of Fat to Calories/Cal.",
                                "P3=DU DUZOD Quick Samples/Miles per Gallon/MPG",
                                "P4=DU DUZOD Quick Samples/Tip Calculator/Tip",
                                "P5=DU DUZOD Quick Samples/Colorful Countdown/Timer"}));
    // Keys are looked up with their case, so p1 is not P1.
    EXPECT_EQ(list.Get("p1"), nullptr);
    EXPECT_EQ(list.CurrentLibrary, nullptr);
}

TEST_F(BindingsTest, BindingFilesAndTheirDefaults)
{
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        const char* expected;
    };
    // A missing label and an empty one differ: without KeyName the label is the program's name,
    // while an empty KeyName gives the name of the key. A missing package stays empty, hence
    // "/Q/q". The old key C is stored as P3, but F keeps its name and is added as a new key.
    const Case cases[] = {
        {"old key name, no label", R"({"Buttons":[{"Button":"C","Package":"Pk","Program":"Prog"}]})", "P3",
         "Pk/Prog/Prog"},
        {"empty label", R"({"Buttons":[{"Button":"P2","Package":"Pk","Program":"Prog","KeyName":""}]})", "P2",
         "Pk/Prog/P2"},
        {"a key the calculator lacks", R"({"Buttons":[{"Button":"X","Package":"Pk","Program":"Prog"}]})", "X",
         "Pk/Prog/Prog"},
        {"a byte-order mark first",
         "\xEF\xBB\xBF{\"Buttons\":[{\"Button\":\"P1\",\"Program\":\"Q\",\"KeyName\":\"q\"}]}", "P1", "/Q/q"},
        {"other old names stay", R"({"Buttons":[{"Button":"F","Program":"Q"}]})", "F", "/Q/Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonToProgramList list;
        int updates = 0;
        QObject::connect(&list, &ButtonToProgramList::OnUpdate, [&](QObject* sender) {
            EXPECT_EQ(sender, &list);
            ++updates;
        });
        EXPECT_TRUE(list.Init(QString::fromUtf8(c.file)));
        EXPECT_EQ(Bound(list, c.key), c.expected);
        // Init signals once when it has finished, with the list itself as sender.
        EXPECT_EQ(updates, 1);
    }
    ButtonToProgramList list;
    EXPECT_TRUE(list.Init(R"({"Buttons":[{"Button":"X"}]})"));
    // The five defaults plus X: a file changes or adds the keys it names and leaves the others
    // alone.
    EXPECT_EQ(list.ButtonList().size(), 6);
    // A file without a Buttons array, or with an empty one, is valid and changes nothing, so the
    // count below is still 6.
    EXPECT_TRUE(list.Init(R"({"Other":1})"));
    EXPECT_TRUE(list.Init(R"({"Buttons":[]})"));
    EXPECT_EQ(list.ButtonList().size(), 6);
}

TEST_F(BindingsTest, ABadElementEndsTheFileButKeepsWhatCameBefore)
{
    // In the first file the number 3 stands between two good elements, so the second one is never
    // reached. In the second file the P2 element itself is bad, because its program is a number,
    // and nothing of it may be applied.
    const char* const files[] = {
        R"({"Buttons":[{"Button":"P1","Program":"New"},3,{"Button":"P2","Program":"Never"}]})",
        R"({"Buttons":[{"Button":"P1","Program":"New"},{"Button":"P2","Program":7}]})",
    };
    for (const char* file : files) {
        ButtonToProgramList list;
        QString error;
        EXPECT_FALSE(list.Init(file, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(list.Get("P1")->Program(), "New");
        // P2 still has its default program in both cases, while P1 already has the new one:
        // reading stops at the bad element but does not roll back.
        EXPECT_EQ(list.Get("P2")->Program(), "Grams of Fat to Calories");
    }
    ButtonToProgramList list;
    // Each of these has the wrong overall shape: an array at the top, an object in place of the
    // array, and no JSON at all. The error text is optional, so it is left out here.
    EXPECT_FALSE(list.Init("[1]"));
    EXPECT_FALSE(list.Init(R"({"Buttons":{}})"));
    EXPECT_FALSE(list.Init("nonsense"));
}

TEST_F(BindingsTest, SetGivesAKeyItsOwnNameForAnEmptyLabel)
{
    ButtonToProgramList list;
    list.Set("P4", "Pk", "Prog", "");
    EXPECT_EQ(Bound(list, "P4"), "Pk/Prog/P4");
    // A new key keeps what it was given.
    list.Set("P9", "Pk", "Prog", "");
    EXPECT_EQ(Bound(list, "P9"), "Pk/Prog/");
}

TEST_F(BindingsTest, WatchedBindingsFollowRenamesAndRewriteTheFile)
{
    QvLibrary library;
    // Two of the default bindings, P1 and P4, name programs of this package, so attaching the
    // library gives them something to follow.
    const QvPackagePtr samples = MakePackage("DU DUZOD Quick Samples", {"Welcome to DU DUZOD", "Tip Calculator"});
    library.AddPackage(samples);
    ButtonToProgramList list;
    list.Attach(&library);
    EXPECT_EQ(list.CurrentLibrary, &library);

    // A default binding follows, but is not watched: nothing is written.
    samples->Programs()[1]->SetName("Tips");
    EXPECT_EQ(list.Get("P4")->Program(), "Tips");
    EXPECT_TRUE(FileText().isEmpty());

    // Once set (by a file or the panel), a change rewrites the file.
    ASSERT_TRUE(list.Init(R"({"Buttons":[{"Button":"P1","Package":"DU DUZOD Quick Samples",)"
                          R"("Program":"Welcome to DU DUZOD","KeyName":"Hi"}]})"));
    // Reading bindings does not write them back; only a later change does.
    EXPECT_TRUE(FileText().isEmpty());
    samples->SetName("Samples");
    EXPECT_EQ(list.Get("P1")->Package(), "Samples");
    // nok counts the successful writes, and this rename caused the first.
    EXPECT_EQ(list.nok, 1);
    const QJsonDocument written = QJsonDocument::fromJson(FileText());
    ASSERT_TRUE(written.isObject());
    EXPECT_EQ(written["Buttons"][0]["Package"].toString(), "Samples");
    EXPECT_EQ(written["Buttons"][0]["KeyName"].toString(), "Hi");
    // The file holds the complete list, defaults included, and not just the binding that changed.
    EXPECT_EQ(written["Buttons"].toArray().size(), 5);

    // Bound to another program, P1 no longer follows the old one.
    samples->AddProgram(std::make_shared<QvProgram>("Other", "", "", ""));
    list.Set("P1", "Samples", "Other", "O");
    EXPECT_EQ(list.nok, 2); // one write for the whole update
    // Nothing bound to P1 has this name any more, so no write may follow. The count of 3 below
    // comes from the rename to "Other two" alone; if the old program were still watched it would
    // be 4.
    samples->Programs()[0]->SetName("Renamed welcome");
    EXPECT_EQ(Bound(list, "P1"), "Samples/Other/O");
    samples->Programs()[2]->SetName("Other two");
    EXPECT_EQ(Bound(list, "P1"), "Samples/Other two/O");
    EXPECT_EQ(list.nok, 3);

    // The file reads back into the same bindings.
    ButtonToProgramList back;
    // Reading the file into a fresh list proves that renames reached it as well as the list in
    // memory.
    ASSERT_TRUE(back.Init(QString::fromUtf8(FileText())));
    for (const auto* b : list.ButtonList())
        EXPECT_EQ(Bound(back, b->Button()), Bound(list, b->Button()));
}

TEST_F(BindingsTest, SavingNeedsALibrary)
{
    ButtonToProgramList list;
    // With neither an attached library nor one passed in, saving returns false before any attempt,
    // so neither counter moves.
    EXPECT_FALSE(list.SaveAsync());
    EXPECT_TRUE(FileText().isEmpty());
    EXPECT_EQ(list.nok + list.nfail, 0);
    QvLibrary library;
    EXPECT_TRUE(list.SaveAsync(&library));
    EXPECT_EQ(list.nok, 1);
    EXPECT_TRUE(FileText().startsWith(R"({"Buttons":[{"Button":"P1")"));

    // A folder in the file's place: counted, nothing else.
    QFile::remove(QDir(UserFolder()).filePath(ButtonToProgramList::Filename));
    // A folder cannot be opened as a file for writing, which makes the save fail without changing
    // any permissions.
    QDir(UserFolder()).mkdir(ButtonToProgramList::Filename);
    EXPECT_FALSE(list.SaveAsync(&library));
    EXPECT_EQ(list.nfail, 1);
}

} // namespace
