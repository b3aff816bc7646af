#include "duduzod/values/QvColor.h"

#include "platform/NumberFormat.h"

#include <QLocale>

#include <cctype>

namespace DuDuzod {

QvColor::QvColor() : _Color(0, 0, 0, 0) {}

QvColor::QvColor(const QColor& color) : _Color(color) {}

QvColor::QvColor(const QString& name) : QvColor()
{
    InitFromName(name);
}

QvColor::QvColor(const char* name) : QvColor(QString::fromUtf8(name)) {}

QvColor::QvColor(int index) : QvColor()
{
    InitCorvaneInkNumber(index);
}

QBrush QvColor::Brush() const
{
    if (!_Brush)
        _Brush = QBrush(_Color);
    return *_Brush;
}

void QvColor::InitCorvaneInkNumber(int number)
{
    static const char* const names[8] = {"BLACK", "BLUE", "RED", "MAGENTA", "GREEN", "CYAN", "YELLOW", "WHITE"};
    const int remainder = number % 8; // keeps the sign of number
    if (remainder < 0)
        return;
    InitFromName(QString::fromLatin1(names[remainder]));
}

void QvColor::InitFromName(const QString& name)
{
    if (name.isEmpty())
        return;
    if (name.startsWith(u'#')) {
        InitFromHex(name);
        return;
    }
    // Lower case in the user's culture, as the names are looked up.
    const QString culture = Ruvududor::platform::Culture::Current().Name;
    const QLocale locale = culture.isEmpty() ? QLocale::c() : QLocale(culture);
    const QString lower = locale.toLower(name);
    if (lower == u"black")
        _Color = QColor(0, 0, 0, 255);
    else if (lower == u"blue")
        _Color = QColor(0, 0, 255, 255);
    else if (lower == u"cyan")
        _Color = QColor(0, 139, 139, 255); // dark cyan
    else if (lower == u"green")
        _Color = QColor(0, 128, 0, 255);
    else if (lower == u"magenta")
        _Color = QColor(255, 0, 255, 255);
    else if (lower == u"red")
        _Color = QColor(255, 0, 0, 255);
    else if (lower == u"white")
        _Color = QColor(255, 255, 255, 255);
    else if (lower == u"yellow")
        _Color = QColor(184, 134, 11, 255); // dark goldenrod
    else if (lower == u"none")
        _Color = QColor(255, 255, 255, 0);
}

void QvColor::InitFromHex(const QString& text)
{
    if (text.size() != 7) {
        _Color = QColor(238, 130, 238, 255); // violet
        return;
    }
    auto channel = [&](int start) {
        bool ok = false;
        const QString pair = text.mid(start, 2);
        for (QChar c : pair)
            if (!std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0))
                return 0;
        const int v = pair.toInt(&ok, 16);
        return ok ? v : 0;
    };
    _Color = QColor(channel(1), channel(3), channel(5), 255);
}

} // namespace DuDuzod
