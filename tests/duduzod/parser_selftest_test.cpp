// The parser self-test's package reader and its run over package files.
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParserTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace DuDuzod;

namespace {

const char* const twoPrograms = "## Package\n"
                                "\n"
                                "### First\n"
                                "**Default Key**: F\n"
                                "```BASIC\n"
                                "10 PRINT 1\n"
                                "GOTO 10\n"
                                "```\n"
                                "\n"
                                "### Second\n"
                                "```BASIC\n"
                                "STOP 2\n"
                                "```\n";

} // namespace

TEST(ParserSelfTest, MarkdownPackagesGiveTheirPrograms)
{
    const QList<UnparsedProgram> programs = MdPackageFile::ParseMdFile(QString::fromUtf8(twoPrograms));
    ASSERT_EQ(programs.size(), 2);
    EXPECT_EQ(programs[0].Name, QStringLiteral("First"));
    EXPECT_EQ(programs[0].Text, QStringLiteral("10 PRINT 1\nGOTO 10\n"));
    EXPECT_EQ(programs[1].Name, QStringLiteral("Second"));
    EXPECT_EQ(programs[1].Text, QStringLiteral("STOP 2\n"));

    // A heading on the very first line has no line feed before it and is skipped.
    const QList<UnparsedProgram> skipped =
        MdPackageFile::ParseMdFile(QStringLiteral("### A\n```BASIC\nX\n```\n\n### B\n```BASIC\nY\n```\n"));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0].Name, QStringLiteral("B"));
    EXPECT_TRUE(MdPackageFile::ParseMdFile(QStringLiteral("\n### A\n```BASIC\nX\n```\n")).isEmpty());
    EXPECT_TRUE(MdPackageFile::ParseMdFile(QString()).isEmpty());
    // A section without a fence ends the reading instead of running past the text.
    EXPECT_TRUE(MdPackageFile::ParseMdFile(QStringLiteral("x\n### A\nno code")).isEmpty());
}

TEST(ParserSelfTest, RunsOverAFolderOfPackages)
{
    const Lexer lexer;
    const StatementParser parser(lexer);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(QDir(folder.path()).filePath(QStringLiteral("sample.duduzod")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(twoPrograms);
    file.close();
    EXPECT_EQ(ParserTest::TestAllMdFilesIn(parser, folder.path()), 0);
    // A folder that is not there is a failure, not a pass.
    EXPECT_EQ(ParserTest::TestAllMdFilesIn(parser, QDir(folder.path()).filePath(QStringLiteral("none"))), 1);
}

TEST(ParserSelfTest, SpeedMeasurementParsesEveryLine)
{
    // Only the count of failed lines is checked here; the speed itself is
    // printed by the parser benchmark.
    const Lexer lexer;
    const StatementParser parser(lexer);
    int errors = -1;
    EXPECT_GT(ParserTest::MeasureCompileSpeed(parser, 200, errors), 0.0);
    EXPECT_EQ(errors, 0);
}
