// The two package file forms: the JSON reader's defaults and errors, the
// Markdown reader and writer, and saving.
#include "duduzod/library_fixtures.h"

#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvPackageImport.h"

#include <QJsonDocument>

#include <functional>

using namespace DuDuzod;
using namespace DuDuzod::Testing;

namespace {

using FilesTest = LibraryTest;

// Folds the programs into one string, with "|" between fields and " ; " between programs, so a
// single comparison checks their order, the four fields and the exact line ends. Comments that
// follow a program are left out; tests that care about them read ProgramPostComment themselves.
QString Programs(const QvPackage& p)
{
    QStringList all;
    // Takes its text by value because replace changes the string in place. CR and LF are replaced
    // separately, so a CRLF shows as \r\n and a lone CR as \r, and a failure message tells them
    // apart.
    const auto shown = [](QString s) { return s.replace('\r', "\\r").replace('\n', "\\n"); };
    for (const auto& program : p.Programs())
        all.append(
            shown(program->Name() + "|" + program->Description() + "|" + program->KeyName() + "|" + program->Code()));
    return all.join(" ; ");
}

// Runs each text through InitFromJson and checks the return value, name, description and programs.
// A false result does not mean an empty package: where a program lacks a member, the row still
// expects that program, filled with placeholder text, and an error entry in the package
// description.
TEST_F(FilesTest, JsonReader)
{
    // Longer than the 40 characters an error entry quotes, so the cut at the end of this test is
    // visible.
    const QString longCode = QString(60, 'x');
    struct Case {
        const char* what;
        QString json;
        bool result;
        QString name;
        QString description; // a prefix
        QString programs;
    };
    // Where name, description and code are all present, an absent key label falls back to the
    // name; rows lacking one of the three leave the label empty unless it is written. "Program 0"
    // is numbered by its place in the file, and sorting then puts it after "B". In the
    // missing-code row the quote stops at 40 characters: 29 up to and including "JSON is ", then
    // 11 of the JSON. The last row moves "a" ahead of "b" and leaves the two "B" programs in file
    // order.
    const Case cases[] = {
        {"no programs member", R"({"Name":"N","Description":"D"})", false, "N",
         "The package did not contain any programs", ""},
        {"empty program list", R"({"Programs":[]})", true, "pkg.duduzod", "", ""},
        {"defaults: key label from the name, no description",
         R"({"Name":"N","Programs":[{"Name":"A","Description":"a","Code":"STOP 1"}]})", true, "N", "", "A|a|A|STOP 1"},
        {"a number among the code lines is skipped",
         R"({"Programs":[{"Name":"A","Description":"a","KeyName":"K","CodeLines":["10 PRINT 1",5,"20 END"]}]})", true,
         "pkg.duduzod", "", "A|a|K|10 PRINT 1\\r20 END"},
        {"code lines keep their indentation and blank lines",
         R"({"Programs":[{"Name":"A","Description":"a","CodeLines":["","  10 PRINT 1","","20 END",""]}]})", true,
         "pkg.duduzod", "", "A|a|A|\\r  10 PRINT 1\\r\\r20 END\\r"},
        {"CodeLines win over Code", R"({"Programs":[{"Name":"A","Description":"a","Code":"old","CodeLines":["new"]}]})",
         true, "pkg.duduzod", "", "A|a|A|new"},
        {"Code alone is taken unchanged", R"({"Programs":[{"Name":"A","Description":"a","Code":"  STOP 1\n"}]})", true,
         "pkg.duduzod", "", "A|a|A|  STOP 1\\n"},
        {"empty strings are kept",
         R"({"Name":"","Description":"","Programs":[{"Name":"","Description":"","KeyName":"","CodeLines":[]}]})", true,
         "", "", "|||"},
        {"missing description: placeholder, key label kept when written",
         R"({"Programs":[{"Name":"A","KeyName":"K","CodeLines":["STOP 1"]}]})", false, "pkg.duduzod",
         "Error reading program 0.  Name=A Description=Unable to read description Code=STOP 1\n\n",
         "A|Unable to read description|K|STOP 1"},
        {"missing name and key label",
         R"({"Programs":[{"Description":"a","Code":"X"},{"Name":"B","Description":"b","Code":"Y"}]})", false,
         "pkg.duduzod", "Error reading program 0.  Name=Program 0 Description=a Code=X\n\n",
         "B|b|B|Y ; Program 0|a||X"},
        {"missing code: at most 40 characters of the placeholder in the error",
         R"({"Programs":[{"Name":"A","Description":"a"}]})", false, "pkg.duduzod",
         "Error reading program 0.  Name=A Description=a Code=Unable to read code; JSON is {\"Descripti\n\n",
         R"(A|a||Unable to read code; JSON is {"Description":"a","Name":"A"})"},
        {"programs are ordered by name",
         R"({"Programs":[{"Name":"b","Description":"","Code":""},{"Name":"B","Description":"1","Code":""},)"
         R"({"Name":"a","Description":"","Code":""},{"Name":"B","Description":"2","Code":""}]})",
         true, "pkg.duduzod", "", "a||a| ; b||b| ; B|1|B| ; B|2|B|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvPackage package;
        EXPECT_EQ(QvPackageImport::InitFromJson(package, "pkg.duduzod", c.json), c.result);
        EXPECT_EQ(package.Name(), c.name);
        // An empty expectation needs its own check, because startsWith with an empty string is
        // true for every description and would let an unexpected error entry pass.
        if (c.description.isEmpty())
            EXPECT_TRUE(package.Description().isEmpty()) << package.Description().toStdString();
        else
            EXPECT_TRUE(package.Description().startsWith(c.description)) << package.Description().toStdString();
        EXPECT_EQ(Programs(package), c.programs);
        // Filling a package from a file must leave it unmarked, whether or not the reader reported
        // an error; otherwise merely loading it would count as a change to save.
        EXPECT_FALSE(package.MustSave());
    }

    // The 40 characters of a long code.
    QvPackage package;
    // The program has no description, which is what produces the error entry. The entry closes
    // with "Code=", the first 40 of the 60 characters and two line feeds.
    QvPackageImport::InitFromJson(package, "f", QString(R"({"Programs":[{"Name":"A","Code":"%1"}]})").arg(longCode));
    EXPECT_TRUE(package.Description().endsWith("Code=" + longCode.left(40) + "\n\n"));
}

// A member of the wrong type fails the whole text, unlike an absent one, which JsonReader expects
// to be replaced by a placeholder. Broken syntax and text after the closing brace fail in the same
// way, and all of them give one recognisable entry instead of a half-filled package.
TEST_F(FilesTest, JsonOfTheWrongShapeIsTheUnableToLoadEntry)
{
    const char* const texts[] = {
        "{oops",
        R"({"Name":5})",
        R"({"Description":null,"Programs":[]})",
        R"({"Programs":{}})",
        R"({"Programs":[3]})",
        R"({"Programs":[{"Name":"A","Description":"a","CodeLines":"STOP 1"}]})",
        R"({"Programs":[{"Name":"A","Description":"a","Code":7}]})",
        R"({"Programs":[{"Name":"A","Description":"a","KeyName":[],"Code":""}]})",
        R"({"Name":"N","Programs":[]} trailing)",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The package starts out with a program, so the later check for an empty list proves that
        // a failed read removes what was there before.
        QvPackage package;
        package.AddProgram(std::make_shared<QvProgram>());
        // Starts as false so that the call itself has to report the failure through its optional
        // last argument.
        bool failed = false;
        EXPECT_FALSE(QvPackageImport::InitFromJson(package, "bad.duduzod", QString::fromUtf8(text), &failed));
        EXPECT_TRUE(failed);
        EXPECT_EQ(package.Name(), "UNABLE TO LOAD");
        EXPECT_TRUE(package.Description().startsWith("ERROR: unable to parse input file bad.duduzod.  Error "));
        // The fixed text alone is not enough: something naming the actual error has to follow
        // "Error ".
        EXPECT_GT(package.Description().size(),
                  QString("ERROR: unable to parse input file bad.duduzod.  Error ").size());
        EXPECT_TRUE(package.Programs().isEmpty());
        EXPECT_FALSE(package.MustSave());
    }
}

// The two comment members are more lenient than the others. A number or an array in their place
// reads as an empty comment and the load still succeeds, while a wrongly typed Name or Code fails
// the whole text.
TEST_F(FilesTest, CommentsInJsonAreOptionalStrings)
{
    QvPackage package;
    EXPECT_TRUE(QvPackageImport::InitFromJson(package, "f",
                                              R"({"Name":"N","PackagePreComment":"pre","Programs":[)"
                                              R"({"Name":"A","Description":"a","Code":"","ProgramPostComment":"post"},)"
                                              R"({"Name":"B","Description":"b","Code":"","ProgramPostComment":5}]})"));
    EXPECT_EQ(package.PackagePreComment(), "pre");
    EXPECT_EQ(package.Programs()[0]->ProgramPostComment(), "post");
    EXPECT_EQ(package.Programs()[1]->ProgramPostComment(), "");

    QvPackage other;
    EXPECT_TRUE(QvPackageImport::InitFromJson(other, "f", R"({"PackagePreComment":[],"Programs":[]})"));
    EXPECT_EQ(other.PackagePreComment(), "");
}

// The choice between JSON and Markdown rests on the first character, not on the file extension. An
// opening brace, with or without a byte order mark ahead of it, means JSON; a single space before
// the brace is enough to make the same text Markdown.
TEST_F(FilesTest, FilesAreToldApartByTheirFirstCharacterAfterAByteOrderMark)
{
    const QByteArray json = R"({"Name":"J","Programs":[]})";
    WriteFile(UserFolder(), "bom.duduzod", "\xEF\xBB\xBF" + json);
    WriteFile(UserFolder(), "space.duduzod", " " + json);
    QvPackage bom, space;
    EXPECT_TRUE(QvPackageImport::InitFromFile(QDir(UserFolder()).filePath("bom.duduzod"), bom));
    EXPECT_EQ(bom.Name(), "J");
    // Succeeds even though the JSON is not parsed: as Markdown without a heading, the whole line
    // becomes the pre-comment, gains a CRLF and leaves the name empty.
    EXPECT_TRUE(QvPackageImport::InitFromFile(QDir(UserFolder()).filePath("space.duduzod"), space));
    EXPECT_EQ(space.Name(), "");
    EXPECT_EQ(space.PackagePreComment(), " " + json + "\r\n");

    // A file that cannot be opened ends in the same entry as one that cannot be parsed, so callers
    // handle both alike.
    QvPackage missing;
    bool failed = false;
    EXPECT_FALSE(QvPackageImport::InitFromFile(QDir(UserFolder()).filePath("none.duduzod"), missing, &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(missing.Name(), "UNABLE TO LOAD");
}

// Feeds text through SplitLines and InitFromMd, without a file. The sample mixes structure with
// lines that only resemble it, to fix where the package description, a program description, the
// code and the closing comment begin and end.
TEST_F(FilesTest, MarkdownReader)
{
    const auto read = [](const QString& text) {
        auto package = std::make_shared<QvPackage>();
        QvPackageImport::InitFromMd(*package, "m.duduzod", QvPackageImport::SplitLines(text));
        return package;
    };
    // A "### " line in the package description starts a program; in a program
    // description it stays text, and a fence there opens the code.
    const QvPackagePtr p = read("\n\nabout\n## Pkg  \n\nline\n### One\nsays ### no\n**Default Key**:  K1 \n```BASIC\n"
                                "STOP 1\n\n```\nafter\n**Default Key**: late\n### Two\n```\nSTOP 2\n```");
    // Blank lines ahead of the first text are dropped, and the kept line ends in CRLF. The
    // description below follows the same rule after its heading.
    EXPECT_EQ(p->PackagePreComment(), "about\r\n");
    EXPECT_EQ(p->Name(), "Pkg");
    EXPECT_EQ(p->Filename(), "m.duduzod");
    EXPECT_EQ(p->Description(), "line\r\n");
    // The code lines are joined with CRLF and get none after the last one: "STOP 1" and a blank
    // line give "STOP 1\r\n", while the single line of "Two" has no line end. Spaces around K1 are
    // trimmed, and "Two" keeps an empty label, as this reader does not fall back to the name.
    EXPECT_EQ(Programs(*p), "One|says ### no\\r\\n|K1|STOP 1\\r\\n ; Two|||STOP 2");
    // Once the fence has closed, text up to the next program belongs to the comment. A key line
    // found there is plain text and leaves the label K1 as it was.
    EXPECT_EQ(p->Programs()[0]->ProgramPostComment(), "after\r\n**Default Key**: late\r\n");
    EXPECT_FALSE(p->MustSave());

    // Programs keep their file order; an unclosed last block is lost.
    EXPECT_EQ(Programs(*read("## P\n### b\n```\nB\n```\n### a\n```\nA\n```\n### c\n```\nC\n")), "b|||B ; a|||A");
    // A program comes into being through its fenced code; a heading and description without a
    // fence add nothing to the list.
    EXPECT_TRUE(read("## P\n### only\nno fence at all\n")->Programs().isEmpty());
    // No heading: all of it is the pre-comment, and the file name is not taken.
    const QvPackagePtr plain = read("just text\r\n\r\nmore");
    EXPECT_EQ(plain->PackagePreComment(), "just text\r\n\r\nmore\r\n");
    EXPECT_EQ(plain->Name(), "");
    EXPECT_EQ(plain->Filename(), "");
}

// The writer ends its lines with LF alone and trims the end of a description, but not of code: the
// two line ends after "STOP 1" stay and one more is added before the fence, which gives three. An
// empty label writes no key line, while an empty description or empty code still leaves a blank
// line.
TEST_F(FilesTest, MarkdownWriter)
{
    QvPackage package;
    package.SetName("Pkg");
    package.SetDescription("About it.\r\n\r\n");
    package.AddProgram(std::make_shared<QvProgram>("One", "Does one.  ", "K", "STOP 1\r\n\r\n"));
    package.AddProgram(std::make_shared<QvProgram>("Two", "", "", ""));
    package.Programs()[1]->SetProgramPostComment("Later.\n");
    EXPECT_EQ(MdWriter::PackageToMd(package), "## Pkg\nAbout it.\n"
                                              "### One\nDoes one.\n**Default Key**: K\n```BASIC\nSTOP 1\n\n\n```\n"
                                              "### Two\n\n```BASIC\n\n```\nLater.\n");
    package.SetPackagePreComment("Before.\r\n");
    EXPECT_TRUE(MdWriter::PackageToMd(package).startsWith("Before.\n## Pkg\n"));
}

// Writes Markdown to disk and reads it back through InitFromFile. What changes on the way is fixed
// here too: descriptions and comments gain a final CRLF, line feeds in code become CRLF, and the
// trailing spaces of the key label are lost.
TEST_F(FilesTest, MarkdownRoundTripKeepsCommentsAndLabels)
{
    QvPackage package;
    package.SetPackagePreComment("Read me first.");
    package.SetName("Pkg");
    package.SetDescription("All of it.");
    package.AddProgram(std::make_shared<QvProgram>("Tip", "Tips.", "Tip  ", "a = 1\nSTOP a"));
    package.Programs()[0]->SetProgramPostComment("Try 15 percent.");
    // The text starts with the pre-comment's "R", so the reader takes it as Markdown. A
    // pre-comment starting with an opening brace would be taken for JSON.
    WriteFile(UserFolder(), "md.duduzod", MdWriter::PackageToMd(package).toUtf8());

    QvPackage back;
    EXPECT_TRUE(QvPackageImport::InitFromFile(QDir(UserFolder()).filePath("md.duduzod"), back));
    EXPECT_EQ(back.PackagePreComment(), "Read me first.\r\n");
    EXPECT_EQ(back.Name(), "Pkg");
    EXPECT_EQ(back.Description(), "All of it.\r\n");
    EXPECT_EQ(Programs(back), "Tip|Tips.\\r\\n|Tip|a = 1\\r\\nSTOP a");
    EXPECT_EQ(back.Programs()[0]->ProgramPostComment(), "Try 15 percent.\r\n");
}

// The writer has to escape lines that the reader would take for headings, fences or key lines, and
// the reader has to undo exactly that. The rows with leading backslashes check that text which
// already looks escaped is not shortened.
TEST_F(FilesTest, EveryTextRoundTripsThroughMarkdown)
{
    // Lines that look like structure, and code with its indentation and blank lines.
    const struct {
        // Used as package description, program description and closing comment alike. Each
        // non-empty text ends in CRLF because the reader ends its lines that way; without it the
        // comparison could not be exact.
        const char* description;
        const char* code;
    } rows[] = {
        {"Shows it.\r\n### Usage\r\nType a number.\r\n", "  10 PRINT 1\r\n20 END"},
        {"## not a package\r\n```\r\n**Default Key**: no\r\n", "\r\n\r\n  STOP 1"},
        {"\\### kept with its backslash\r\n\\\\``` two\r\n\\plain\r\n", "```\r\n\\```\r\n\\x"},
        {"", "PRINT \"### \"\r\n   \r\n"},
    };
    for (const auto& r : rows) {
        QvPackage package;
        package.SetName("Pkg");
        package.SetDescription(r.description);
        package.AddProgram(std::make_shared<QvProgram>("One", r.description, "", r.code));
        package.AddProgram(std::make_shared<QvProgram>("Two", "", "", "STOP 2"));
        package.Programs()[0]->SetProgramPostComment(r.description);
        QvPackage back;
        QvPackageImport::InitFromMd(back, "m.duduzod", QvPackageImport::SplitLines(MdWriter::PackageToMd(package)));
        // Stops here on a wrong count, since the checks below index both programs. The second
        // program also shows that nothing in the first one swallowed its heading or split off
        // another program.
        ASSERT_EQ(back.Programs().size(), 2) << r.description;
        EXPECT_EQ(back.Description(), package.Description()) << r.description;
        EXPECT_EQ(back.Programs()[0]->Description(), package.Description()) << r.description;
        EXPECT_EQ(back.Programs()[0]->ProgramPostComment(), package.Description()) << r.description;
        EXPECT_EQ(back.Programs()[0]->Code(), r.code) << r.code;
        EXPECT_EQ(back.Programs()[1]->Code(), "STOP 2");
    }
}

// Follows one package through its first save, a read of the written file and a second save. An
// empty string from SaveAsync stands for no error, so the cleared mark and the bytes on disk are
// checked as well.
TEST_F(FilesTest, SaveWritesJsonThatReadsBack)
{
    QvLibrary library;
    auto package = std::make_shared<QvPackage>();
    package->SetIsEditable(true);
    package->SetName("Tip Calculator");
    package->SetDescription("");
    package->SetPackagePreComment("pre");
    package->AddProgram(std::make_shared<QvProgram>("A", "", "", "  x = 1\r\n\r\nSTOP x\r\n"));
    package->Programs()[0]->SetProgramPostComment("post");
    package->AddProgram(std::make_shared<QvProgram>("B", "b", "Bee", QString("PRINT \"") + QChar(0xD800) + "\""));
    ASSERT_TRUE(package->MustSave());
    EXPECT_EQ(package->SaveAsync(&library), "");
    EXPECT_FALSE(package->MustSave());
    // The file name comes from the package name with the space left out.
    EXPECT_EQ(package->Filename(), "TipCalculator.duduzod");
    EXPECT_EQ(QDir(package->Directory()), QDir(UserFolder()));
    const QByteArray bytes = ReadFile(UserFolder(), "TipCalculator.duduzod");
    // The opening brace has to be the very first byte, because that is how InitFromFile recognises
    // JSON.
    ASSERT_TRUE(bytes.startsWith("{"));
    EXPECT_TRUE(QJsonDocument::fromJson(bytes).isObject());

    // The code of "B" holds half of a surrogate pair, which has no valid UTF-8 form; it is
    // expected back as "*" while the rest of the line survives. The empty label of "A" must stay
    // empty and not turn into the name.
    QvPackage back;
    EXPECT_TRUE(QvPackageImport::InitFromFile(QDir(UserFolder()).filePath(package->Filename()), back));
    EXPECT_EQ(back.Name(), "Tip Calculator");
    EXPECT_EQ(back.PackagePreComment(), "pre");
    // Empty fields stay empty; code comes back with CR line ends, indentation and blank lines kept.
    EXPECT_EQ(Programs(back), "A|||  x = 1\\r\\rSTOP x\\r ; B|b|Bee|PRINT \"*\"");
    EXPECT_EQ(back.Programs()[0]->ProgramPostComment(), "post");

    // A second save writes the same file again.
    package->SetDescription("now described");
    EXPECT_EQ(package->SaveAsync(&library), "");
    EXPECT_EQ(package->Filename(), "TipCalculator.duduzod");
    // The package keeps the name it got from the first save, so its own file does not count as
    // taken and no "(2)" file appears.
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), QStringList{"TipCalculator.duduzod"});
}

// Takes one package through three states: installed and read-only, made editable, and given file
// names that would lead out of the folder. After each the test looks at the disk as well as at the
// returned text.
TEST_F(FilesTest, SaveStaysInTheUserFolder)
{
    QvLibrary library;
    // An installed package is never written.
    WriteFile(InstalledFolder(), "Sample.duduzod", "## Sample\n### P\n```\nSTOP 1\n```\n");
    auto installed = std::make_shared<QvPackage>();
    installed->SetDirectory(InstalledFolder());
    installed->SetFilename("Sample.duduzod");
    QvPackageImport::InitFromFile(QDir(InstalledFolder()).filePath("Sample.duduzod"), *installed);
    installed->SetDescription("changed");
    // Skipping a package that is not editable is not an error, so the result is empty although
    // nothing was written. The mark that stays set is what tells the two apart.
    EXPECT_EQ(installed->SaveAsync(&library), "");
    EXPECT_TRUE(installed->MustSave());

    // Made editable, it gets a file of its own in the user folder.
    WriteFile(UserFolder(), "sample.duduzod", "someone else's");
    installed->SetIsEditable(true);
    EXPECT_EQ(installed->SaveAsync(&library), "");
    // "sample.duduzod" differs from the wanted name only in case and still counts as taken, so the
    // package moves on to number 2.
    EXPECT_EQ(installed->Filename(), "Sample (2).duduzod");
    EXPECT_EQ(QDir(installed->Directory()), QDir(UserFolder()));
    EXPECT_EQ(ReadFile(InstalledFolder(), "Sample.duduzod"), "## Sample\n### P\n```\nSTOP 1\n```\n");
    EXPECT_EQ(ReadFile(UserFolder(), "sample.duduzod"), "someone else's");
    EXPECT_TRUE(ReadFile(UserFolder(), "Sample (2).duduzod").contains("\"changed\""));

    // Only bare file names are written.
    for (const char* bad : {"../escape.duduzod", "sub/x.duduzod", ".."}) {
        // A refused name must leave the package marked, as its changes have not reached the disk.
        // The check after the loop makes sure the first name did not create a file one level up.
        installed->SetFilename(bad);
        const QString error = installed->SaveAsync(&library);
        EXPECT_TRUE(error.contains("is not a plain file name")) << bad;
        EXPECT_TRUE(installed->MustSave());
    }
    EXPECT_FALSE(QFile::exists(QDir(UserFolder()).filePath("../escape.duduzod")));
}

TEST_F(FilesTest, AFailedSaveKeepsTheMarkAndTellsWhy)
{
    QvLibrary library;
    // A folder under the target name makes the write fail while the file name itself is perfectly
    // valid.
    QDir(UserFolder()).mkdir("Busy.duduzod");
    auto package = MakePackage("Busy", {"P"});
    package->SetIsEditable(true);
    package->SetDirectory(UserFolder());
    package->SetFilename("Busy.duduzod"); // a folder holds the name
    // The message names the package and then the place, and the mark stays so that the changes
    // still count as unsaved.
    const QString error = package->SaveAsync(&library);
    EXPECT_TRUE(error.startsWith("ERROR: unable to save package Busy to ")) << error.toStdString();
    EXPECT_TRUE(package->MustSave());
}

TEST_F(FilesTest, WithEveryFileNameTakenTheSaveFails)
{
    const QString folder = UserFolder();
    // Fills the plain name and the numbers 2 to 99998; there is no "(1)" because the plain name
    // stands for it. The numbered files are spelled in lower case, so the search must ignore case
    // to find them taken.
    for (int n = 1; n <= 99998; ++n) {
        QFile file(QDir(folder).filePath(n == 1 ? QString("Full.duduzod") : QString("full (%1).duduzod").arg(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An empty result means that no name is free; SaveAsync has to turn it into an error and must
    // not use it as a file name.
    EXPECT_EQ(QvLibrary::NewPackageFilenameAsync(folder, "Full"), "");
    QvLibrary library;
    auto package = MakePackage("Full", {"P"});
    package->SetIsEditable(true);
    package->SetDescription("x");
    EXPECT_EQ(package->SaveAsync(&library), "ERROR: unable to save package Full: every file name for it is taken");
    EXPECT_TRUE(package->MustSave());
    // The package had no file name before the save, and the failed search must not leave one
    // behind.
    EXPECT_TRUE(package->Filename().isEmpty());
}

} // namespace
