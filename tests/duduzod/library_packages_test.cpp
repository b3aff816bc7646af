// Programs, packages and the library: the must-save mark, lookups, new
// names and file names, copies, and loading the two folders.
#include "duduzod/library_fixtures.h"

#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvPackageImport.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

using PackagesTest = LibraryTest;

// A mark needs a real change: setting the name or code that is already stored leaves it clear, and
// so do the folder and the editable flag. Changes inside a program count for the package that
// holds it, so the rows reach through Programs() as well.
TEST_F(PackagesTest, MustSaveFollowsChangesOfThePackageAndItsPrograms)
{
    struct Case {
        const char* what;
        std::function<void(QvPackage&)> change;
        bool marks;
    };
    // The rows depend on what the loop builds: package "Sums" with the programs "Add" at index 0
    // and "Mean" at index 1. "STOP 1" is the code that program 0 starts with, which is why setting
    // it again expects no mark.
    const Case cases[] = {
        {"name", [](QvPackage& p) { p.SetName("Other"); }, true},
        {"same name", [](QvPackage& p) { p.SetName("Sums"); }, false},
        {"description", [](QvPackage& p) { p.SetDescription("d"); }, true},
        {"pre-comment", [](QvPackage& p) { p.SetPackagePreComment("c"); }, true},
        {"file name", [](QvPackage& p) { p.SetFilename("f.duduzod"); }, true},
        {"folder", [](QvPackage& p) { p.SetDirectory("/elsewhere"); }, false},
        {"editable", [](QvPackage& p) { p.SetIsEditable(true); }, false},
        {"program name", [](QvPackage& p) { p.Programs()[0]->SetName("Renamed"); }, true},
        {"program code", [](QvPackage& p) { p.Programs()[0]->SetCode("STOP 2"); }, true},
        {"program post-comment", [](QvPackage& p) { p.Programs()[1]->SetProgramPostComment("x"); }, true},
        {"program same code", [](QvPackage& p) { p.Programs()[0]->SetCode("STOP 1"); }, false},
        {"add", [](QvPackage& p) { p.AddProgram(std::make_shared<QvProgram>()); }, true},
        {"insert", [](QvPackage& p) { p.InsertProgram(0, std::make_shared<QvProgram>()); }, true},
        {"replace", [](QvPackage& p) { p.ReplaceProgram(1, std::make_shared<QvProgram>()); }, true},
        {"remove", [](QvPackage& p) { p.RemoveProgramAt(0); }, true},
        {"merge of equal metadata", [](QvPackage& p) { p.MergeMetadata(*MakePackage("Sums")); }, false},
        {"merge of another name", [](QvPackage& p) { p.MergeMetadata(*MakePackage("New")); }, true},
        // The readers fill the package and clear the mark at their end.
        {"JSON read", [](QvPackage& p) { QvPackageImport::InitFromJson(p, "f", R"({"Name":"J","Programs":[]})"); },
         false},
        {"failed JSON read", [](QvPackage& p) { QvPackageImport::InitFromJson(p, "f", "{x"); }, false},
        {"Markdown read",
         [](QvPackage& p) {
             // This reader takes its text as separate lines, while the JSON reader takes it in one
             // piece.
             QvPackageImport::InitFromMd(p, "f", {"## M", "### P", "```", "X", "```"});
         },
         false},
    };
    for (const Case& c : cases) {
        // All rows share the same checks below, so a failure needs the row's name to be traceable.
        SCOPED_TRACE(c.what);
        // A new package for each row, since a mark left by one row would spoil the next one that
        // expects none.
        const QvPackagePtr package = MakePackage("Sums", {"Add", "Mean"});
        // If the mark were set from the start, the rows that expect it would pass without their
        // change doing anything. ASSERT also ends the whole test here, not just this row.
        ASSERT_FALSE(package->MustSave());
        c.change(*package);
        EXPECT_EQ(package->MustSave(), c.marks);
    }
}

// Removal cuts the path by which a program's changes reach the package, but not the program's
// pointer back to it. Package() alone therefore doesn't tell whether a program is still in the
// list.
TEST_F(PackagesTest, ProgramsTakenOutNoLongerMarkThePackage)
{
    const QvPackagePtr package = MakePackage("Sums", {"Add"});
    // Holding the pointer keeps the program alive and reachable after the package has let go of
    // it.
    const QvProgramPtr add = package->Programs()[0];
    EXPECT_EQ(add->Package(), package.get());
    package->RemoveProgram(add);
    package->SetMustSave(false);
    // The removal itself marked the package, so the mark was cleared first; only this rename could
    // set it again.
    add->SetName("Elsewhere");
    EXPECT_FALSE(package->MustSave());
    EXPECT_EQ(add->Package(), package.get()); // it keeps its package

    // Adding sets the program's package without that change counting twice.
    const QvPackagePtr other = MakePackage("Other");
    other->AddProgram(add);
    // Adding moves the back pointer from the old package to the new one.
    EXPECT_EQ(add->Package(), other.get());
    // AddProgram has just marked the package. Clearing that shows that the key name change below
    // gets through by itself.
    other->SetMustSave(false);
    add->SetKeyName("K");
    EXPECT_TRUE(other->MustSave());
}

TEST_F(PackagesTest, NotificationsCarryThePropertyNameOnlyOnRealChanges)
{
    const QvPackagePtr package = MakePackage("Sums");
    QStringList seen;
    // Connected after the package is built, so that notices from filling it are not recorded.
    QObject::connect(package.get(), &QvPackage::PropertyChanged, [&](const QString& n) { seen.append(n); });
    package->SetIsEditable(true);
    package->SetIsEditable(true);
    package->SetName("Sums");
    package->SetName("Other");
    // The first SetIsEditable(true) sends two names, because EditableString depends on the flag.
    // Its repeat and the unchanged name send nothing. The new name sends "Name" and then
    // "MustSave", as the mark goes from clear to set. The list also fixes this order.
    EXPECT_EQ(seen, (QStringList{"IsEditable", "EditableString", "Name", "MustSave"}));
    EXPECT_EQ(package->EditableString(), "GEAR");
    EXPECT_TRUE(package->EditableVisible());
    EXPECT_FALSE(package->EditableCollapsed());
    package->SetIsEditable(false);
    EXPECT_EQ(package->EditableString(), "LOCKED");
}

TEST_F(PackagesTest, LookupsAreExactWhileFileNamesIgnoreCase)
{
    QvLibrary library;
    // Two programs are called "Add" and one differs only in case, so the checks below show both
    // that the first match wins and that case counts.
    const QvPackagePtr sums = MakePackage("Sums", {"Add", "add", "Add"});
    sums->SetFilename("Sums.duduzod");
    library.AddPackage(sums);
    EXPECT_EQ(library.GetPackage("Sums"), sums);
    EXPECT_EQ(library.GetPackage("sums"), nullptr);
    EXPECT_TRUE(library.PackageExists("Sums"));
    EXPECT_FALSE(library.PackageNameExists("SUMS"));
    EXPECT_TRUE(library.FilenameExists("sums.DUDUZOD"));
    // Only case is ignored: the extension is part of the compared name, so "Sums" doesn't match
    // "Sums.duduzod".
    EXPECT_FALSE(library.FilenameExists("Sums"));
    EXPECT_EQ(sums->GetProgram("Add"), sums->Programs()[0]);
    EXPECT_EQ(sums->GetProgram("add"), sums->Programs()[1]);
    EXPECT_EQ(sums->GetProgram("ADD"), nullptr);
}

TEST_F(PackagesTest, NewPackageNames)
{
    QvLibrary library;
    // The first argument is tried as it stands. The template is used only when that name is taken.
    EXPECT_EQ(library.NewPackageName("New Package", "New Package ({0})"), "New Package");
    library.AddPackage(MakePackage("New Package"));
    library.AddPackage(MakePackage("New Package (2)"));
    // The number put in for {0} starts at 2. The plain name and "New Package (2)" are both taken
    // here, so 3 is the first free one.
    EXPECT_EQ(library.NewPackageName("New Package", "New Package ({0})"), "New Package (3)");
    // Braces other than {0} are text.
    library.AddPackage(MakePackage("Old Sums {x}"));
    EXPECT_EQ(library.NewPackageName("Old Sums {x}", "Old ({0}) Sums {x}"), "Old (2) Sums {x}");
    // A template without {0} gives one candidate only; the last resort follows.
    library.AddPackage(MakePackage("Same"));
    EXPECT_EQ(library.NewPackageName("Same", "Same"), "New Package (dup)");
}

TEST_F(PackagesTest, NewFileNames)
{
    // Names are checked against the files on disk, with no library object involved, so the content
    // "x" is enough to occupy a name.
    const QString folder = UserFolder();
    WriteFile(folder, "GramsofFattoCalories.duduzod", "x");
    WriteFile(folder, "abc.duduzod", "x");
    WriteFile(folder, "Package.duduzod", "x");
    struct Case {
        const char* name;
        const char* expected;
    };
    // Letters, digits, "-" and "_" stay, while spaces, "!" and letters outside ASCII are dropped:
    // "Größe" loses two letters and becomes "Gre". The taken check comes after this, so "Grams of
    // Fat to Calories" collides only in its shortened form.
    const Case cases[] = {
        {"Tip Calculator", "TipCalculator.duduzod"},
        {"Grams of Fat to Calories", "GramsofFattoCalories (2).duduzod"},
        {"Größe", "Gre.duduzod"},
        {"ABC", "ABC (2).duduzod"},          // abc.duduzod takes ABC.duduzod
        {"Ελληνικά", "Package (2).duduzod"}, // no allowed character: never the hidden ".duduzod"
        {"a-b_c 1!", "a-b_c1.duduzod"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QvLibrary::NewPackageFilenameAsync(folder, QString::fromUtf8(c.name)), c.expected) << c.name;
    // Nothing was written to this folder, so the fallback name is free and gets no number.
    EXPECT_EQ(QvLibrary::NewPackageFilenameAsync(InstalledFolder(), QString::fromUtf8("Ελληνικά")), "Package.duduzod");
}

TEST_F(PackagesTest, CodeAsLinesAndFlags)
{
    // "\r\n" and "\n\r" each count as one break, and a lone "\r", "\n" or "\v" is a break too. Six
    // letters with five breaks between them give six lines.
    EXPECT_EQ(QvProgram::CodeAsLines("A\r\nB\n\rC\nD\vE\rF"), (QStringList{"A", "B", "C", "D", "E", "F"}));
    // A break at the end starts one more, empty line, so the result has one entry more than there
    // are breaks. By the same count, empty code gives one empty line and not an empty list.
    EXPECT_EQ(QvProgram::CodeAsLines("A\n"), (QStringList{"A", ""}));
    EXPECT_EQ(QvProgram::CodeAsLines(""), (QStringList{""}));
    // Two equal characters in a row are two breaks, which keeps blank lines.
    EXPECT_EQ(QvProgram::CodeAsLines("A\n\nB"), (QStringList{"A", "", "B"}));

    EXPECT_TRUE(QvProgram::ContainsFlag(QString::fromUtf8("🚩")));
    EXPECT_TRUE(QvProgram::ContainsFlag(QString::fromUtf8("REM ⚑ here")));
    EXPECT_TRUE(QvProgram::ContainsFlag(QString::fromUtf8("🏁")));
    // Country flags are pairs of regional indicator letters in Unicode, not flag symbols, so they
    // don't count.
    EXPECT_FALSE(QvProgram::ContainsFlag(QString::fromUtf8("🇩🇪 🇫🇷")));
    EXPECT_FALSE(QvProgram::ContainsFlag("PRINT 1"));
}

TEST_F(PackagesTest, DuplicatesDropKeyLabelsAndAreMarked)
{
    const QvPackagePtr package = MakePackage("Sums", {"Add", "Mean"});
    package->SetFilename("Sums.duduzod");
    package->SetDirectory(UserFolder());
    package->SetIsEditable(true);
    package->SetPackagePreComment("pre");
    package->Programs()[1]->SetProgramPostComment("post");
    // The copy takes over the editable flag but no file name or folder, so it doesn't point at the
    // original's file. It starts out marked.
    const QvPackagePtr copy = package->Duplicate();
    EXPECT_EQ(copy->Name(), "Sums");
    EXPECT_EQ(copy->Description(), package->Description());
    EXPECT_TRUE(copy->IsEditable());
    EXPECT_TRUE(copy->MustSave());
    EXPECT_TRUE(copy->Filename().isEmpty());
    EXPECT_TRUE(copy->Directory().isEmpty());
    // The package's own pre-comment is left behind, while the programs' comments are copied, as
    // the last check shows.
    EXPECT_TRUE(copy->PackagePreComment().isEmpty());
    ASSERT_EQ(copy->Programs().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& p = copy->Programs()[i];
        // The programs must be new objects. If they were shared, editing the copy would change the
        // original too.
        EXPECT_NE(p, package->Programs()[i]);
        EXPECT_EQ(p->Name(), package->Programs()[i]->Name());
        EXPECT_EQ(p->Code(), package->Programs()[i]->Code());
        EXPECT_TRUE(p->KeyName().isEmpty());
        // The copied programs must point to the copy and not to the package they were taken from.
        EXPECT_EQ(p->Package(), copy.get());
    }
    EXPECT_EQ(copy->Programs()[1]->ProgramPostComment(), "post");
}

// ---- loading

const char* JsonPackage(const char* name)
{
    // Static, so that the returned pointer stays valid after the return. The next call overwrites
    // the same buffer, so a result must be used before JsonPackage is called again.
    static QByteArray text;
    // The name goes in without escaping; a quote or backslash in it would break the JSON.
    text = QByteArray(R"({"Name":")") + name +
           R"(","Description":"d","Programs":[{"Name":"P","Description":"p","CodeLines":["STOP 1"]}]})";
    return text.constData();
}

TEST_F(PackagesTest, LoadOrdersUserPackagesFirstByCulture)
{
    WriteFile(UserFolder(), "b.duduzod", JsonPackage("beta"));
    WriteFile(UserFolder(), "A.duduzod", JsonPackage("Alpha"));
    WriteFile(UserFolder(), "a2.duduzod", JsonPackage("alpha"));
    WriteFile(UserFolder(), "notes.txt", "ignored");
    WriteFile(InstalledFolder(), "x.duduzod", JsonPackage("Alpha"));
    WriteFile(InstalledFolder(), "0.duduzod", JsonPackage("aardvark"));
    QvLibrary library;
    // To be set before InitAsync, which reads the folder.
    library.InstalledDirectory = InstalledFolder();
    library.InitAsync(nullptr);
    QStringList names;
    for (const auto& p : library.Packages())
        names.append(p->Name() + (p->IsEditable() ? "+" : "-") + (p->MustSave() ? "!" : ""));
    // User packages come first even though "aardvark" would sort before them all. Within a group
    // the order follows the culture: "alpha" before "Alpha", where a comparison by character code
    // would reverse them. No entry has "!", so loading leaves no mark.
    EXPECT_EQ(names, (QStringList{"alpha+", "Alpha+", "beta+", "aardvark-", "Alpha-"}));
    const QvPackagePtr beta = library.Packages()[2];
    EXPECT_EQ(beta->Filename(), "b.duduzod");
    // Compared as QDir, so that a different spelling of the same path doesn't matter.
    EXPECT_EQ(QDir(beta->Directory()), QDir(UserFolder()));
}

TEST_F(PackagesTest, LoadKeepsOddFilesVisibleAndUnreadableOnesUntouched)
{
    WriteFile(UserFolder(), "plain.duduzod", "just some text\nand more\n");
    WriteFile(UserFolder(), ".duduzod", JsonPackage("Hidden one"));
    // Valid JSON with a number where the name should be text, so it is the content that fails and
    // not the syntax.
    const QByteArray broken = R"({"Name": 5, "Programs": []})";
    WriteFile(UserFolder(), "broken.duduzod", broken);
    WriteFile(UserFolder(), "empty.duduzod", "{}");
    WriteFile(UserFolder(), "upper.DUDUZOD", JsonPackage("Not a package file"));
    QvLibrary library;
    library.InstalledDirectory = InstalledFolder();
    library.InitAsync(nullptr);
    // Five files give four packages: the extension must match in case, so "upper.DUDUZOD" is
    // passed over, while the file with nothing before its extension is loaded.
    ASSERT_EQ(library.Packages().size(), 4);

    const QvPackagePtr plain = library.Packages()[0]; // the empty name sorts first
    EXPECT_EQ(plain->Name(), "");
    // The file has "\n" breaks, but the comment holds the text with "\r\n".
    EXPECT_EQ(plain->PackagePreComment(), "just some text\r\nand more\r\n");
    EXPECT_TRUE(library.GetPackage("Hidden one"));
    // "{}" brings no name, so the file name stands in for it.
    const QvPackagePtr empty = library.GetPackage("empty.duduzod");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Description(), "The package did not contain any programs");
    EXPECT_TRUE(empty->IsEditable());

    const QvPackagePtr failed = library.GetPackage("UNABLE TO LOAD");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->Description().startsWith("ERROR: unable to parse input file broken.duduzod.  Error "));
    EXPECT_FALSE(failed->IsEditable());
    EXPECT_FALSE(failed->MustSave());
    // Read-only: even a change and a save leave the user's file as it was.
    failed->SetDescription("changed");
    // The empty result goes with nothing being written, and the mark stays set afterwards.
    EXPECT_EQ(failed->SaveAsync(&library), "");
    EXPECT_EQ(ReadFile(UserFolder(), "broken.duduzod"), broken);
    EXPECT_TRUE(failed->MustSave());
}

TEST_F(PackagesTest, LoadAppliesBindingFilesAndLogsBadOnes)
{
    WriteFile(UserFolder(), "buttonlist.duduzod_buttondefinitions",
              R"({"Buttons":[{"Button":"P1","Package":"Mine","Program":"Hello","KeyName":"Hi"}]})");
    // A bad binding file must not stop the packages in the same folder from loading.
    WriteFile(InstalledFolder(), "other.duduzod_buttondefinitions", "not json");
    WriteFile(InstalledFolder(), "s.duduzod", JsonPackage("Still loaded"));
    ButtonToProgramList bindings;
    QvLibrary library;
    library.InstalledDirectory = InstalledFolder();
    library.InitAsync(&bindings);
    // P1 has a default binding, which the entry in the file replaces.
    EXPECT_EQ(bindings.Get("P1")->Program(), "Hello");
    EXPECT_EQ(bindings.Get("P1")->KeyName(), "Hi");
    EXPECT_TRUE(library.GetPackage("Still loaded"));
    EXPECT_TRUE(LogText().contains("Key bindings: unable to read " +
                                   QDir(InstalledFolder()).filePath("other.duduzod_buttondefinitions")));
    // Loading writes nothing.
    EXPECT_EQ(bindings.nok + bindings.nfail, 0);
}

TEST_F(PackagesTest, LoadReadsOnlyRegularFilesOfBoundedSize)
{
    // Each of these once hung or aborted the start: none may block or be read whole.
    const QString user = UserFolder();
    const auto at = [&](const char* name) { return QDir(user).filePath(name); };
    // Opening a pipe for reading normally waits for a writer, and here none ever comes.
    ASSERT_EQ(::mkfifo(at("pipe.duduzod").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(at("pipe.duduzod_buttondefinitions").toLocal8Bit().constData(), 0600), 0);
    // /dev/zero never ends, yet its reported size is 0, so a size check alone would let it
    // through.
    ASSERT_TRUE(QFile::link("/dev/zero", at("zero.duduzod")));
    ASSERT_TRUE(QFile::link("/dev/zero", at("zero.duduzod_buttondefinitions")));
    // One byte over the limit, the smallest size that must be refused.
    WriteFile(user, "big.duduzod", QByteArray(QvPackageImport::MaxPackageFileBytes + 1, ' '));
    WriteFile(user, "big.duduzod_buttondefinitions", QByteArray(QvLibrary::MaxBindingsFileBytes + 1, ' '));
    WriteFile(InstalledFolder(), "real.duduzod", JsonPackage("Linked"));
    ASSERT_TRUE(QFile::link(QDir(InstalledFolder()).filePath("real.duduzod"), at("link.duduzod")));
    ASSERT_TRUE(QFile::link(at("gone"), at("dangling.duduzod")));

    ButtonToProgramList bindings;
    QvLibrary library;
    // The folder holding "real.duduzod" is deliberately not the installed one here, so "Linked"
    // can only arrive through the link.
    library.InstalledDirectory = QDir(root.path()).filePath("none");
    library.InitAsync(&bindings);

    // A link to a regular file is read like the file.
    const QvPackagePtr linked = library.GetPackage("Linked");
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->IsEditable());
    QStringList entries;
    for (const auto& p : library.Packages())
        if (p->Name() == "UNABLE TO LOAD") {
            entries.append(p->Description());
            EXPECT_FALSE(p->IsEditable());
        }
    entries.sort();
    // The big file, the pipe, the device and the dangling link. Binding files that can't be read
    // get no package entry, only a log line, which gives the full path.
    EXPECT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries.contains("UNABLE TO LOAD big.duduzod: the file is larger than 16 MB"))
        << entries.join("|").toStdString();
    EXPECT_TRUE(entries.contains("UNABLE TO LOAD pipe.duduzod: it is not a regular file"));
    EXPECT_TRUE(entries.contains("UNABLE TO LOAD zero.duduzod: it is not a regular file"));
    // Only the start is checked, as the reason after the colon isn't fixed here.
    EXPECT_TRUE(std::any_of(entries.cbegin(), entries.cend(),
                            [](const QString& e) { return e.startsWith("UNABLE TO LOAD dangling.duduzod: "); }));
    const QString log = LogText();
    EXPECT_TRUE(log.contains("UNABLE TO LOAD " + at("pipe.duduzod_buttondefinitions") + ": it is not a regular file"));
    EXPECT_TRUE(log.contains("UNABLE TO LOAD " + at("zero.duduzod_buttondefinitions") + ": it is not a regular file"));
    EXPECT_TRUE(
        log.contains("UNABLE TO LOAD " + at("big.duduzod_buttondefinitions") + ": the file is larger than 4 MB"));
    EXPECT_EQ(bindings.Get("P1")->Package(), "DU DUZOD Quick Samples"); // the defaults stand
    // Nothing skipped was changed on disk.
    EXPECT_EQ(QFileInfo(at("big.duduzod")).size(), QvPackageImport::MaxPackageFileBytes + 1);
}

TEST_F(PackagesTest, TwoPackagesOfOneNameLoadInFileNameOrder)
{
    // Whatever order the folder lists them in, the user's first file name wins.
    WriteFile(UserFolder(), "b.duduzod", R"({"Name":"Same","Description":"from b","Programs":[]})");
    // Written after "b.duduzod", so the order of creation would give the wrong result.
    WriteFile(UserFolder(), "a.duduzod", R"({"Name":"Same","Description":"from a","Programs":[]})");
    WriteFile(InstalledFolder(), "0.duduzod", R"({"Name":"Same","Description":"installed","Programs":[]})");
    QvLibrary library;
    library.InstalledDirectory = InstalledFolder();
    library.InitAsync(nullptr);
    QStringList order;
    for (const auto& p : library.Packages())
        order.append(p->Description());
    EXPECT_EQ(order, (QStringList{"from a", "from b", "installed"}));
    // A lookup returns the first match, so the user's package hides an installed one of the same
    // name.
    EXPECT_EQ(library.GetPackage("Same")->Filename(), "a.duduzod");
}

TEST_F(PackagesTest, ABindingFileOfManyEntriesKeepsTheLastOfEachKey)
{
    QByteArray json = R"({"Buttons":[)";
    const int n = 100000;
    // Each key appears twice, 50000 entries apart: K7 comes from i = 7 and again from i = 50007,
    // so its program must end up as R50007. The QByteArray around the comma makes "+" join text
    // instead of adding to a pointer.
    for (int i = 0; i < n; ++i)
        json += QByteArray(i ? "," : "") + R"({"Button":"K)" + QByteArray::number(i % 50000) +
                R"(","Package":"P","Program":"R)" + QByteArray::number(i) + R"(","KeyName":"L"})";
    json += "]}";
    ButtonToProgramList bindings;
    int changes = 0;
    QObject::connect(&bindings, &ButtonToProgramList::ButtonListChanged, [&] { ++changes; });
    ASSERT_TRUE(bindings.Init(QString::fromUtf8(json)));
    // The five default bindings stay beside the 50000 different keys from the file.
    EXPECT_EQ(bindings.ButtonList().size(), 5 + 50000);
    EXPECT_EQ(bindings.Get("K7")->Program(), "R50007");
    EXPECT_EQ(bindings.Get("K49999")->Program(), "R99999");
    EXPECT_EQ(changes, 1);                       // one notice for the whole file
    EXPECT_EQ(bindings.nok + bindings.nfail, 0); // no library: nothing written
}

TEST_F(PackagesTest, AFreshDataRootLoadsTheSamples)
{
    ButtonToProgramList bindings;
    QvLibrary library;
    // InstalledDirectory keeps its default here, unlike in the other loading tests, so the samples
    // must be found without any setup.
    library.InitAsync(&bindings);
    const QvPackagePtr samples = library.GetPackage("DU DUZOD Quick Samples");
    ASSERT_TRUE(samples);
    EXPECT_FALSE(samples->IsEditable());
    EXPECT_FALSE(samples->MustSave());
    QStringList programs;
    for (const auto& p : samples->Programs())
        programs.append(p->Name() + "=" + p->KeyName());
    EXPECT_EQ(programs, (QStringList{"Welcome to DU DUZOD=Welcome", "Grams of Fat to Calories=Cal.",
                                     "Miles per Gallon=MPG", "Tip Calculator=Tip", "Colorful Countdown=Timer"}));
    // Every default binding names one of them.
    for (const auto* b : bindings.ButtonList()) {
        EXPECT_EQ(b->Package(), samples->Name());
        // ASSERT, because the next line dereferences the result. That line then requires the
        // binding and the program to agree on the key label.
        ASSERT_TRUE(samples->GetProgram(b->Program())) << b->Program().toStdString();
        EXPECT_EQ(samples->GetProgram(b->Program())->KeyName(), b->KeyName());
    }
}

} // namespace
