/*
 * Ties the four graph types to their display texts through a specialized name table, derives a
 * converter for the same enum and makes the type usable in QVariant.
 */
#pragma once
// The statistics page's graph types and the converter its pick list uses.
#include "uicontrols/EnumValueConverter.h"
#include <array>

namespace Ruvududor {

enum class GraphType {
    None = 0,
    BoxplotsCompare = 1,
    BoxplotsIndependant = 2,
    XYGraph = 3,
};

namespace enumUtilities {

template <>
struct EnumDisplayNames<GraphType> {
    static std::span<const EnumMember<GraphType>> Members()
    {
        // Static because the returned span refers to it after the call. A new enum value needs a
        // row here and a larger size.
        static const std::array<EnumMember<GraphType>, 4> members = {{
            {GraphType::None, "None", DisplayAttribute("No charts")},
            {GraphType::BoxplotsCompare, "BoxplotsCompare", DisplayAttribute("Boxplots (compare)")},
            {GraphType::BoxplotsIndependant, "BoxplotsIndependant", DisplayAttribute("Boxplots (independant)")},
            {GraphType::XYGraph, "XYGraph", DisplayAttribute("Linear Regression")},
        }};
        return members;
    }
};

} // namespace enumUtilities

class GraphTypeConverter : public enumUtilities::EnumValueConverter<GraphType> {};

} // namespace Ruvududor

Q_DECLARE_METATYPE(Ruvududor::GraphType)
