#pragma once
// The language's colours as the screens paint them.
#include "duduzod/values/QvColor.h"

#include <QBrush>
#include <QColor>

namespace DuDuzod {

inline QColor ToQColor(const QvColor& color)
{
    return QColor(color.Red(), color.Green(), color.Blue(), color.Alpha());
}

inline QBrush ToBrush(const QvColor& color)
{
    return QBrush(ToQColor(color));
}

// An invalid colour is an unset one.
inline QvColor FromQColor(const QColor& color)
{
    return color.isValid() ? QvColor(color.red(), color.green(), color.blue(), color.alpha()) : QvColor();
}

} // namespace DuDuzod
