// The HTML, RTF and Markdown documents of packages, and writing them to a
// picked file.
#include "duduzod/library_fixtures.h"

#include "duduzod/library/HtmlWriter.h"
#include "duduzod/library/LibraryExport.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/RTFWriter.h"
#include "support/TestDoubles.h"

using namespace DuDuzod;
using namespace DuDuzod::Testing;
using Ruvududor::platform::RecordingFilePicker;
using Ruvududor::platform::RecordingMessageDialog;

namespace {

// The exact start of an HTML document, with \r\n breaks where the fragments after it use \n. Whole
// documents are compared with it, so a change to the writer's style block must be repeated here.
const QString HtmlHead = "\r\n<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset='UTF-8'>\r\n"
                         "<style type='text/css'>\r\n.CODE {\r\n    background-color : #e0e0e0;\r\n"
                         "    white-space: pre-wrap;\r\n    margin : 10px 50px;\r\n    padding : 5px 5px;\r\n"
                         "    max-width : 100ch;\r\n\tfont-family: 'Lucida Sans Unicode',monoface;\r\n"
                         "\tfont-size: 9.5pt;\r\n}\r\n</style>\r\n</head>\r\n<body>\r\n";
// The start of an RTF document. Its first brace opens the group that the closing "\n}\n" of each
// expected document ends.
const QString RtfHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
                        "Calibri;}{\\f1\\fnil\\fcharset0 Lucida Console;}}\n"
                        "{\\*\\generator Riched20 10.0.14393}\\viewkind4\\uc1\n";

// A package with no programs and no file name. It is returned as a shared pointer because
// AddPackage takes one.
QvPackagePtr Package(const QString& name, const QString& description)
{
    auto package = std::make_shared<QvPackage>();
    package->SetName(name);
    package->SetDescription(description);
    return package;
}

using WritersTest = LibraryTest;

TEST_F(WritersTest, EmptyLibraryIsTheFrameAlone)
{
    QvLibrary library;
    EXPECT_EQ(HtmlWriter::LibraryToHtml(library), HtmlHead + "</body>");
    EXPECT_EQ(RTFWriter::LibraryToRtf(library), RtfHead + "\n}\n");
    // Markdown has no frame, so an empty library gives an empty text.
    EXPECT_EQ(MdWriter::LibraryToMd(library), "");
}

TEST_F(WritersTest, PackageWithoutProgramsIsHeadingDescriptionAndOneLineFeed)
{
    // In HTML the description ends with two line feeds and the package itself with one more.
    // Programs would stand between them, which is why three appear in a row here.
    const auto package = Package("Tools", "Small ones.");
    EXPECT_EQ(HtmlWriter::PackageToHtml(*package),
              HtmlHead +
                  "<h2 class='PACKAGE_HEADER'>Tools</h2>\n\n<div class='PACKAGE_DESCRIPTION'>Small ones.</div>\n\n\n"
                  "</body>");
    EXPECT_EQ(RTFWriter::PackageToRtf(*package), RtfHead + "\\pard\\sa200\\sl276\\slmult1\\b\\f0\\fs24\\lang9 Tools"
                                                           "\\b0\\fs22\\par\nSmall ones.\\par\n\n"
                                                           "\n}\n");
}

TEST_F(WritersTest, ProgramCodeDropsLeadingEmptyLinesAndKeepsTheFinalBreak)
{
    // Every line-break form, an empty line inside and a break at the end.
    const QvProgram program("Sum <of> & more", "Adds \"a\" & 'b' > c.", "", "\r\n\n\rA = 1\n\rB = 2\r\n\r\nSTOP A+B\n");
    EXPECT_EQ(HtmlWriter::ToHtmlFragment(program),
              "<h3 class='PROGRAM_HEADER'>Sum &lt;of> &amp; more</h3>\n"
              "<div class='PROGRAM_DESCRIPTION'>Adds \"a\" &amp; 'b' > c.</div><br />\n\n"
              "<pre><div class='CODE'>A = 1\nB = 2\n\nSTOP A+B\n</div></pre>\n\n");
    // The same lines in RTF: each break is a \line command, so the empty line shows as two in a
    // row. The signs that HTML escapes have no meaning in RTF and stay as they are.
    EXPECT_EQ(RTFWriter::ToRtfFragment(program), "\\pard\\sa200\\sl276\\slmult1\\b\\fs22 Sum <of> & more\\b0\\par\n"
                                                 "Adds \"a\" & 'b' > c.\\par\n\n"
                                                 "\\pard\\li360\\sa200\\sl276\\slmult1\\fs20 "
                                                 "A = 1\\line B = 2\\line \\line STOP A+B\\line \\par\n");
    // No code at all: an empty block; code of empty lines only: empty too.
    for (const QString& code : {QString(), QString("\r\n\r\n")}) {
        const QvProgram empty("E", "", "", code);
        EXPECT_TRUE(HtmlWriter::ToHtmlFragment(empty).endsWith("<div class='CODE'></div></pre>\n\n"));
        EXPECT_TRUE(RTFWriter::ToRtfFragment(empty).endsWith("\\fs20 \\par\n"));
    }
}

TEST_F(WritersTest, PackagesAndProgramsInLibraryOrder)
{
    QvLibrary library;
    // The package names are out of alphabetical order on purpose: B stays before A, so the order
    // is that of adding and not a sorted one.
    auto first = Package("B first", "one");
    first->AddProgram(std::make_shared<QvProgram>("P1", "d1", "Key", "STOP 1"));
    first->AddProgram(std::make_shared<QvProgram>("P2", "d2", "", "STOP 2"));
    library.AddPackage(first);
    library.AddPackage(Package("A second", "two"));
    EXPECT_EQ(HtmlWriter::LibraryToHtml(library),
              HtmlHead + "<h2 class='PACKAGE_HEADER'>B first</h2>\n\n<div class='PACKAGE_DESCRIPTION'>one</div>\n\n"
                         "<h3 class='PROGRAM_HEADER'>P1</h3>\n<div class='PROGRAM_DESCRIPTION'>d1</div><br />\n\n"
                         "<pre><div class='CODE'>STOP 1</div></pre>\n\n"
                         "<h3 class='PROGRAM_HEADER'>P2</h3>\n<div class='PROGRAM_DESCRIPTION'>d2</div><br />\n\n"
                         "<pre><div class='CODE'>STOP 2</div></pre>\n\n\n"
                         "<h2 class='PACKAGE_HEADER'>A second</h2>\n\n<div class='PACKAGE_DESCRIPTION'>two</div>\n\n\n"
                         "</body>");
    // The RTF of a library is the fragments of its packages in one frame. The fragment text itself
    // is checked in the tests above, so it is not spelled out again.
    EXPECT_EQ(RTFWriter::LibraryToRtf(library),
              RTFWriter::WrapRtf(RTFWriter::ToRtfFragment(*first) + RTFWriter::ToRtfFragment(*library.Packages()[1])));
    // The default key line appears only for P1, which has a key; for P2 it is left out altogether.
    // The HTML above shows no key for either program.
    EXPECT_EQ(MdWriter::LibraryToMd(library),
              "## B first\none\n### P1\nd1\n**Default Key**: Key\n```BASIC\nSTOP 1\n```\n"
              "### P2\nd2\n```BASIC\nSTOP 2\n```\n## A second\ntwo\n");
    EXPECT_EQ(MdWriter::WrapMd("as it is\n"), "as it is\n");
}

TEST(WriterEscapes, HtmlAndRtf)
{
    struct Case {
        QString text, html, rtf;
    };
    const Case cases[] = {
        {"plain text", "plain text", "plain text"},
        {"a<b && c>d \"q\" 'r'", "a&lt;b &amp;&amp; c>d \"q\" 'r'", "a<b && c>d \"q\" 'r'"},
        {"&lt;", "&amp;lt;", "&lt;"},
        {"\\{\u00e9", "\\{\u00e9", "\\\\\\{\\u233?"},
        {"}\\\\", "}\\\\", "\\}\\\\\\\\"},
        // \u values are signed 16-bit numbers: from 32768 on, less 65536.
        {"\u007f\u0080\u00ff\u20ac\u7fff\u8000\uffff", "\u007f\u0080\u00ff\u20ac\u7fff\u8000\uffff",
         "\u007f\\u128?\\u255?\\u8364?\\u32767?\\u-32768?\\u-1?"},
        {"\ud55c\u4e2d", "\ud55c\u4e2d", "\\u-10916?\\u20013?"}, // Hangul, CJK
        // Beyond the BMP: one group per surrogate.
        {QString::fromUcs4(U"x\U0001F600"), QString::fromUcs4(U"x\U0001F600"), "x\\u-10179?\\u-8704?"},
        {"tab\tand\r\nbreak", "tab\tand\r\nbreak", "tab\tand\r\nbreak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlWriter::HtmlEscape(c.text), c.html) << c.text.toStdString();
        EXPECT_EQ(RTFWriter::RtfEscape(c.text), c.rtf) << c.text.toStdString();
    }
}

} // namespace

namespace {

// Exports a library of one package into a temporary folder. A test queues the answers of the file
// picker and the message dialog, calls the export and then reads the recorded requests, the
// dialogs and the files on disk.
class ExportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // A failed ASSERT in SetUp makes gtest skip the test itself, so no test runs without its
        // folder.
        ASSERT_TRUE(out.isValid());
        // The accented letter shows whether files are written as UTF-8, and the description's
        // signs whether the HTML is escaped.
        auto package = Package("Tip \u00e9 Calculator", "Tips & <more>.");
        package->AddProgram(std::make_shared<QvProgram>("Tip", "15 %", "TIP", "STOP VALUE * 0.15"));
        package->SetFilename("Tips.duduzod");
        library.AddPackage(package);
    }
    QString Out(const QString& name) const { return QDir(out.path()).filePath(name); }
    QByteArray Written(const QString& name) const { return ReadFile(out.path(), name); }
    // Folders are left out, and Qt sorts the names by default, so a test can rely on their order.
    QStringList Files() const { return QDir(out.path()).entryList(QDir::Files); }

    QvLibrary library;
    QTemporaryDir out;
    RecordingFilePicker picker;
    RecordingMessageDialog dialogs;
};

TEST_F(ExportTest, LibraryFormFollowsTheChosenTypeAndGetsItsExtension)
{
    struct Case {
        const char* picked;
        int type; // as the dialog tells it; -1: not told
        const char* written;
        bool html;
    };
    // The type is a position in the list of file types offered: 0 is HTML, 1 is WORD. It matters
    // only when the picked name has no known extension: e becomes e.rtf, but f.html stays HTML
    // despite type 1. An extension counts in any case, as in c.RTF, while .txt is not known and
    // gets .html added. With no type told, the form is HTML.
    const Case cases[] = {
        {"a.html", -1, "a.html", true},
        {"b.rtf", -1, "b.rtf", false},
        {"c.RTF", -1, "c.RTF", false},
        {"d", -1, "d.html", true},
        {"e", 1, "e.rtf", false},
        {"f.html", 1, "f.html", true},
        {"g.txt", 0, "g.txt.html", true},
        // A typed extension decides the form; the chosen type only adds a missing one.
        {"h.rtf", 0, "h.rtf", false},
    };
    for (const Case& c : cases) {
        picker.Answers.push_back(Out(c.picked));
        picker.AnswerFileTypes.push_back(c.type);
        // Cleared for each case so that the count below means one message for this export alone.
        dialogs.Dialogs.clear();
        EXPECT_TRUE(LibraryExport::ExportLibrary(library)) << c.picked;
        const QByteArray bytes = Written(c.written);
        const QString expected = c.html ? HtmlWriter::LibraryToHtml(library) : RTFWriter::LibraryToRtf(library);
        EXPECT_EQ(bytes, expected.toUtf8()) << c.picked;
        ASSERT_EQ(dialogs.Dialogs.size(), 1);
        EXPECT_EQ(dialogs.Dialogs[0].Title, "Saved files");
        EXPECT_EQ(dialogs.Dialogs[0].Text, "Saved DUDUZOD package files as documentation");
    }
    // One file for each case shows that no export left a second file behind, such as one under the
    // name without its extension.
    EXPECT_EQ(Files().size(), std::size(cases));

    const auto& request = picker.Requests.first();
    EXPECT_EQ(request.PickMode, Ruvududor::platform::FilePickerRequest::Mode::Save);
    EXPECT_EQ(request.SuggestedFileName, "Library.html");
    ASSERT_EQ(request.FileTypes.size(), 2);
    EXPECT_EQ(request.FileTypes[0].Description, "HTML");
    EXPECT_EQ(request.FileTypes[0].Extensions, QStringList{".html"});
    EXPECT_EQ(request.FileTypes[1].Description, "WORD");
    EXPECT_EQ(request.FileTypes[1].Extensions, QStringList{".rtf"});
}

TEST_F(ExportTest, PackageAsMarkdownHtmlOrRtfInUtf8WithoutMark)
{
    const QvPackage& package = *library.Packages().first();
    struct Case {
        const char* picked;
        int type;
        QString text;
    };
    // A package offers Markdown as well, so the positions differ from those of a library: 1 is
    // Markdown here and WORD is 2.
    const Case cases[] = {
        {"p.md", -1, MdWriter::PackageToMd(package)},
        {"q", 1, MdWriter::PackageToMd(package)},
        {"r", -1, HtmlWriter::PackageToHtml(package)},
        {"s", 2, RTFWriter::PackageToRtf(package)},
    };
    for (const Case& c : cases) {
        picker.Answers.push_back(Out(c.picked));
        picker.AnswerFileTypes.push_back(c.type);
        EXPECT_TRUE(LibraryExport::ExportPackage(package)) << c.picked;
    }
    // The picked names are in alphabetical order so that each file stands at the same position as
    // its case, which the loop below depends on.
    EXPECT_EQ(Files(), (QStringList{"p.md", "q.md", "r.html", "s.rtf"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Written(Files()[i]), cases[i].text.toUtf8()) << i;
    // The é of the name as two UTF-8 bytes, and no byte-order mark.
    EXPECT_TRUE(Written("p.md").startsWith("## Tip \xc3\xa9 Calculator\n"));
    EXPECT_TRUE(Written("r.html").startsWith("\r\n<!DOCTYPE html>"));
    EXPECT_TRUE(Written("r.html").contains("Tips &amp; &lt;more>."));
    // The dialogs are not cleared in this test, so the four exports add up and the last message
    // has position 3.
    ASSERT_EQ(dialogs.Dialogs.size(), 4);
    EXPECT_EQ(dialogs.Dialogs[3].Title, "Saved files");
    EXPECT_EQ(dialogs.Dialogs[3].Text, "Saved 1 DUDUZOD package files as documentation");

    const auto& request = picker.Requests.first();
    // The suggestion comes from the package's file name, Tips.duduzod, and not from its longer
    // title.
    EXPECT_EQ(request.SuggestedFileName, "Tips.html");
    ASSERT_EQ(request.FileTypes.size(), 3);
    EXPECT_EQ(request.FileTypes[1].Description, "Markdown");
    EXPECT_EQ(request.FileTypes[1].Extensions, QStringList{".md"});
    EXPECT_EQ(request.FileTypes[2].Description, "WORD");
}

TEST_F(ExportTest, CancelledPickWritesAndSaysNothing)
{
    // An empty answer is how the recording picker plays a user who cancels.
    picker.Answers.push_back(std::nullopt);
    EXPECT_FALSE(LibraryExport::ExportLibrary(library));
    EXPECT_FALSE(LibraryExport::ExportPackage(*library.Packages().first())); // no answer left: cancels too
    // Both exports did ask for a file, so what stopped them was the cancelled pick and nothing
    // earlier.
    EXPECT_EQ(picker.Requests.size(), 2);
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ExportTest, FailedWriteIsShownAndKeepsTheOldFile)
{
    // A folder where the file should go, then a file in a missing folder.
    QDir(out.path()).mkdir("taken.html");
    picker.Answers.push_back(Out("taken.html"));
    picker.Answers.push_back(Out("missing/x.html"));
    for (int i = 0; i < 2; ++i) {
        dialogs.Dialogs.clear();
        EXPECT_FALSE(LibraryExport::ExportLibrary(library));
        // A single message means that the failure is reported once and that no "Saved files"
        // message follows it.
        ASSERT_EQ(dialogs.Dialogs.size(), 1);
        EXPECT_EQ(dialogs.Dialogs[0].Title, "Unable to save");
        const QString path = i == 0 ? Out("taken.html") : Out("missing/x.html");
        // Only the start is compared: the path and a colon. The reason after it is left open.
        EXPECT_TRUE(dialogs.Dialogs[0].Text.startsWith("Unable to save " + path + ": "))
            << dialogs.Dialogs[0].Text.toStdString();
    }
    // The failed export has neither removed nor replaced the folder.
    EXPECT_TRUE(QFileInfo(Out("taken.html")).isDir());
}

TEST_F(ExportTest, AddedExtensionAsksBeforeReplacingAFile)
{
    WriteFile(out.path(), "old.html", "keep me");
    // The picked name has no extension, so the file really written is old.html, a name the user
    // never picked. That is why the export itself has to ask before it replaces the file.
    picker.Answers = {Out("old"), Out("old")};
    // The answers are positions in the button list checked below: 1 is Cancel, 0 is Replace.
    dialogs.Answers = {1, 0}; // Cancel, then Replace
    EXPECT_FALSE(LibraryExport::ExportLibrary(library));
    EXPECT_EQ(Written("old.html"), "keep me");
    ASSERT_EQ(dialogs.Dialogs.size(), 1);
    EXPECT_EQ(dialogs.Dialogs[0].Buttons, (QStringList{"Replace", "Cancel"}));
    EXPECT_EQ(dialogs.Dialogs[0].CancelIndex, 1);

    EXPECT_TRUE(LibraryExport::ExportLibrary(library));
    EXPECT_EQ(Written("old.html"), HtmlWriter::LibraryToHtml(library).toUtf8());
    // Three in all, since nothing is cleared here: the question of the cancelled export, then the
    // question and the success message of the second one.
    EXPECT_EQ(dialogs.Dialogs.size(), 3); // the question and "Saved files"
}

TEST_F(ExportTest, SuggestedNameIsTheFileStemElseOneMadeOfTheName)
{
    struct Case {
        const char* filename;
        QString name;
        const char* suggested;
    };
    // A file name wins over the package name and loses only its last extension, so the dot in
    // "My.Own Tips" survives. Without one the package name is used, minus blanks, brackets and
    // other signs: "My Tips (2)!" gives MyTips2. If nothing is left, as with two euro signs, the
    // stem is Package.
    const Case cases[] = {
        {"Tips.duduzod", "Tips", "Tips.html"},
        {"My.Own Tips.duduzod", "x", "My.Own Tips.html"},
        {"", "My Tips (2)!", "MyTips2.html"},
        {"", "\u20ac\u20ac", "Package.html"},
        {"", "", "Package.html"},
    };
    for (const Case& c : cases) {
        QvPackage package;
        package.SetName(c.name);
        package.SetFilename(c.filename);
        EXPECT_EQ(LibraryExport::SuggestedFileName(package), c.suggested) << c.filename;
    }
}

} // namespace
