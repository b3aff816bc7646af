/*
 * Checks the converters that turn enum values into display text and list the values a user can
 * pick. For the small test enum, EnumDisplayNames supplies the members with their optional texts,
 * and EnumValueConverter reads them from there. The metatype declaration lets those values travel
 * inside a QVariant. GraphTypeConverter is checked the same way on its four entries.
 */
#include "uicontrols/GraphTypeConverter.h"
#include <gtest/gtest.h>

namespace {
enum class Shade { Dark = 2, Hidden = 0, Plain = 1, Light = 5 };
}
Q_DECLARE_METATYPE(Shade)

namespace Ruvududor::enumUtilities {
template <>
struct EnumDisplayNames<Shade> {
    static std::span<const EnumMember<Shade>> Members()
    {
        // Declared out of value order on purpose: the list is offered by value.
        static const std::array<EnumMember<Shade>, 4> members = {{
            {Shade::Dark, "Dark", DisplayAttribute("Very dark")},
            {Shade::Hidden, "Hidden", DisplayAttribute("")},
            {Shade::Plain, "Plain", std::nullopt},
            {Shade::Light, "Light", DisplayAttribute("Light shade")},
        }};
        return members;
    }
};
} // namespace Ruvududor::enumUtilities

using namespace Ruvududor;
using namespace Ruvududor::enumUtilities;

TEST(EnumsConverter, OffersMembersByValueHidingEmptyDisplayNames)
{
    EnumValueConverter<Shade> converter;
    // By value the order is Plain 1, Dark 2, Light 5; Hidden has value 0 but an empty display
    // text, so it is left out.
    EXPECT_EQ(converter.EnumValues(), (QList<Shade>{Shade::Plain, Shade::Dark, Shade::Light}));
}

TEST(EnumsConverter, ConvertsMembersAndForeignValues)
{
    EnumValueConverter<Shade> converter;
    struct Case {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariant::fromValue(Shade::Dark), "Very dark"},
        {QVariant::fromValue(Shade::Plain), "Plain"},   // no attribute: member name
        {QVariant::fromValue(Shade::Hidden), "Hidden"}, // empty attribute: member name
        {QVariant(42), "42"},                           // not a Shade
        {QVariant(QString("text")), "text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converter.Convert(c.value).toString(), c.text) << c.text.toStdString();
    // Conversion runs one way; asking for the way back throws.
    EXPECT_THROW(converter.ConvertBack(QVariant("Very dark")), std::logic_error);
}

TEST(EnumsConverter, GraphTypesShowTheirNames)
{
    GraphTypeConverter converter;
    // Stops here on a wrong count, because the loop indexes four entries.
    ASSERT_EQ(converter.EnumValues().size(), 4);
    const QStringList shown = {"No charts", "Boxplots (compare)", "Boxplots (independant)", "Linear Regression"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(converter.Convert(converter.EnumValues()[i]), shown[i]);
}
