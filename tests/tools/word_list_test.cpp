/*
 * Checks how a word list is read from JSON and what is added to it. Create ends the list with a
 * sample entry whose definition is the JSON text of the entries before it, and unreadable JSON
 * becomes an entry of its own instead of a failure.
 */
#include "tools/WordList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;

namespace {
// The file is closed when f goes out of scope, so its text is complete before the caller opens the
// path.
QString WriteFile(QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("words.json");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
} // namespace

TEST(WordList, EmptyArrayGivesOnlyTheSample)
{
    QTemporaryDir dir;
    auto list = WordList::Create(WriteFile(dir, "[]"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0).Word, "JSON Sample");
    EXPECT_EQ(list->at(0).Definition, "[]");
}

TEST(WordList, InvalidJsonGivesTheExceptionThenTheSample)
{
    QTemporaryDir dir;
    // A syntax error, an object where an array is needed, and an array element that is not an
    // object.
    for (const QByteArray& bad : {QByteArray("[{\"Word\": }"), QByteArray("{\"Word\":\"x\"}"), QByteArray("[3]")}) {
        auto list = WordList::Create(WriteFile(dir, bad));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2) << bad.constData();
        EXPECT_EQ(list->at(0).Word, "Exception");
        EXPECT_FALSE(list->at(0).Definition.isEmpty());
        EXPECT_EQ(list->at(1).Word, "JSON Sample");
        EXPECT_TRUE(list->at(1).Definition.contains("\"Word\":\"Exception\"")) << list->at(1).Definition.toStdString();
    }
    auto parse = WordList::Create(WriteFile(dir, "[{\"Word\": }"));
    EXPECT_TRUE(parse->at(0).Definition.contains("offset")) << parse->at(0).Definition.toStdString();
}

TEST(WordList, TheInstalledListReadsAndRoundTrips)
{
    auto list = WordList::Create();
    ASSERT_TRUE(list);
    ASSERT_GE(list->size(), 2);
    EXPECT_EQ(list->at(0).Word, "Acre");
    EXPECT_EQ(list->at(0).Formulas.size(), 2);
    EXPECT_EQ(list->at(0).Link.host(), "en.wikipedia.org");
    QString error;
    auto back = WordList::FromJson(list->last().Definition.toUtf8(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    // The sample entry is not part of its own JSON, hence one fewer.
    EXPECT_EQ(back->size(), list->size() - 1);
    EXPECT_EQ(back->at(0).Formulas[1].Conversion, list->at(0).Formulas[1].Conversion);

    QString missing;
    // Unlike bad JSON, a file that cannot be opened gives no list, just the error text.
    EXPECT_FALSE(WordList::Create("/nonexistent/words.json", &missing));
    EXPECT_FALSE(missing.isEmpty());
}
