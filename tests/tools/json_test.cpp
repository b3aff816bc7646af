/*
 * Pins how string lists and single JSON values are written as text and read back. One test sends
 * awkward strings through Serialize and then Deserialize, one compares exact output, and one feeds
 * text that must be refused. Deserialize reports failure as an empty optional, with the reason
 * left in LastError, which is shared between calls and emptied again by a later success.
 */
#include "tools/JSon.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using Vavidez::JSon;

TEST(JSon, StringListsRoundTrip)
{
    const QStringList strings = {
        "",
        "1",
        "2.5",
        "\"",
        "say \"hi\"",
        "\\",
        "C:\\path\\file",
        "a/b</script>",
        "line\nbreak",
        "cr\r\nlf",
        "tab\there",
        QString(QChar(0)) + "nul",
        QString::fromUtf8("\x01\x1f control"),
        QString::fromUtf8("Grüße, ½ €"),
        QString::fromUtf8("\xF0\x9F\x8E\xB5 note"),            // outside the BMP
        QString::fromUtf8("\xF0\x9D\x84\x9E\xF0\x9D\x85\x9D"), // two surrogate pairs
        QString(QChar(0xD800)),                                // a lone surrogate half
        "   ",
        "[1,2]",
        "{\"a\":1}",
    };
    const QString text = JSon::Serialize(strings);
    std::optional<QStringList> back = JSon::Deserialize<QStringList>(text);
    // This has to be an ASSERT: the lines below dereference the optional, and the size check after
    // it keeps at(i) within bounds.
    ASSERT_TRUE(back.has_value()) << text.toStdString();
    ASSERT_EQ(back->size(), strings.size());
    for (int i = 0; i < strings.size(); ++i) {
        // A lone surrogate cannot be written as UTF-8; it comes back as U+FFFD.
        if (strings[i] == QString(QChar(0xD800)))
            EXPECT_EQ(back->at(i).size(), 1);
        else
            EXPECT_EQ(back->at(i), strings[i]) << i;
    }
}

TEST(JSon, ShapesOfTheText)
{
    EXPECT_EQ(JSon::Serialize(QStringList{"1", "2.5", ""}), R"(["1","2.5",""])");
    EXPECT_EQ(JSon::Serialize(QStringList{}), "[]");
    EXPECT_EQ(JSon::Deserialize<QStringList>("[]"), QStringList{});
    EXPECT_EQ(JSon::Deserialize<QStringList>(R"( [ "a" , "b" ] )"), (QStringList{"a", "b"}));
    EXPECT_EQ(JSon::Serialize(QJsonValue("x")), R"("x")");
    EXPECT_EQ(JSon::Serialize(QJsonValue(QJsonObject{{"k", 1}})), R"({"k":1})");
    EXPECT_EQ(JSon::Deserialize<QJsonValue>("12"), QJsonValue(12));
}

TEST(JSon, MalformedTextFailsCleanly)
{
    // Broken syntax is mixed with valid JSON of the wrong shape: [1, 2] parses as an array, but a
    // number or null is not converted to a string.
    const char* bad[] = {"",
                         "   ",
                         "[",
                         "]",
                         "[\"a\"",
                         "[\"a\",]",
                         "not json",
                         "[\"a\"] [\"b\"]",
                         "\"a\"],[\"b\"",
                         "[1, 2]",
                         "[\"a\", null]",
                         "{\"a\": \"b\"}",
                         "\"text\"",
                         "[\"unterminated]"};
    for (const char* text : bad) {
        EXPECT_FALSE(JSon::Deserialize<QStringList>(QString::fromUtf8(text)).has_value()) << text;
        EXPECT_FALSE(JSon::LastError().isEmpty()) << text;
    }
    // Wrapped in brackets, "1, 2" would become a valid array, so this catches a parser that adds
    // brackets and forgets to count the elements.
    EXPECT_FALSE(JSon::Deserialize<QJsonValue>("1, 2").has_value());
    EXPECT_FALSE(JSon::Deserialize<QJsonValue>("").has_value());
    // The success has to come after the failures, or the empty LastError would prove nothing.
    EXPECT_TRUE(JSon::Deserialize<QStringList>("[\"ok\"]").has_value());
    EXPECT_TRUE(JSon::LastError().isEmpty());
}
