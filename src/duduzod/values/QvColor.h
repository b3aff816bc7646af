#pragma once

#include <QString>

namespace DuDuzod {

// A colour made from an ink number 0 to 7, a colour name or "#RRGGBB".
// Unset colours are transparent black. Kept as four channels so that the
// language needs no graphics library; the screens make their QColor of it
// (duduzod/graphics/ScreenColors.h).
class QvColor {
public:
    QvColor() = default;
    QvColor(int red, int green, int blue, int alpha = 255);
    explicit QvColor(const QString& name);
    explicit QvColor(const char* name);
    explicit QvColor(int index);

    int Red() const { return red; }
    int Green() const { return green; }
    int Blue() const { return blue; }
    int Alpha() const { return alpha; }
    // "#aarrggbb" in lower case.
    QString HexArgb() const;
    bool operator==(const QvColor&) const = default;

    void InitCorvaneInkNumber(int number);

private:
    void InitFromName(const QString& name);
    void InitFromHex(const QString& text);

    unsigned char red = 0, green = 0, blue = 0, alpha = 0;
};

} // namespace DuDuzod
