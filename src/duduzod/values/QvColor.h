#pragma once

#include <QBrush>
#include <QColor>
#include <QString>
#include <optional>

namespace DuDuzod {

// A colour made from an ink number 0 to 7, a colour name or "#RRGGBB".
// Unset colours are transparent black.
class QvColor {
public:
    QvColor();
    explicit QvColor(const QColor& color);
    explicit QvColor(const QString& name);
    explicit QvColor(const char* name);
    explicit QvColor(int index);

    QColor Color() const { return _Color; }
    void SetColor(const QColor& color) { _Color = color; }
    // Made on first request and kept; a later colour change does not renew it.
    QBrush Brush() const;

    void InitCorvaneInkNumber(int number);

private:
    void InitFromName(const QString& name);
    void InitFromHex(const QString& text);

    QColor _Color;
    mutable std::optional<QBrush> _Brush;
};

} // namespace DuDuzod
