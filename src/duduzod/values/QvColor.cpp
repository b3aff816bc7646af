/*
 * Turns an ink number, a colour name or a hex text into four channels. An ink number is first
 * mapped to a name, so numbers and names share one colour table, while a text starting with # goes
 * to the hex reader. An unknown name or a negative remainder leaves the colour as it was, which is
 * transparent black in a new one.
 */
#include "duduzod/values/QvColor.h"

#include "platform/NumberFormat.h"

#include <QLocale>

#include <cctype>

namespace DuDuzod {

// Clamps before the narrowing cast, which would otherwise wrap: 300 is stored as 255, not 44.
QvColor::QvColor(int red, int green, int blue, int alpha)
    : red(static_cast<unsigned char>(qBound(0, red, 255))), green(static_cast<unsigned char>(qBound(0, green, 255))),
      blue(static_cast<unsigned char>(qBound(0, blue, 255))), alpha(static_cast<unsigned char>(qBound(0, alpha, 255)))
{}

QvColor::QvColor(const QString& name) : QvColor()
{
    InitFromName(name);
}

QvColor::QvColor(const char* name) : QvColor(QString::fromUtf8(name)) {}

QvColor::QvColor(int index) : QvColor()
{
    InitCorvaneInkNumber(index);
}

QString QvColor::HexArgb() const
{
    // Two zero-padded digits per channel keep the length at nine: opaque 0, 128, 0 gives
    // #ff008000.
    return QStringLiteral("#%1%2%3%4")
        .arg(int(alpha), 2, 16, QLatin1Char('0'))
        .arg(int(red), 2, 16, QLatin1Char('0'))
        .arg(int(green), 2, 16, QLatin1Char('0'))
        .arg(int(blue), 2, 16, QLatin1Char('0'));
}

void QvColor::InitCorvaneInkNumber(int number)
{
    static const char* const names[8] = {"BLACK", "BLUE", "RED", "MAGENTA", "GREEN", "CYAN", "YELLOW", "WHITE"};
    // 10 gives 2, RED; -3 stays -3 and changes nothing; -8 gives 0, BLACK.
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
        *this = QvColor(0, 0, 0, 255);
    else if (lower == u"blue")
        *this = QvColor(0, 0, 255, 255);
    else if (lower == u"cyan")
        *this = QvColor(0, 139, 139, 255); // dark cyan
    else if (lower == u"green")
        *this = QvColor(0, 128, 0, 255);
    else if (lower == u"magenta")
        *this = QvColor(255, 0, 255, 255);
    else if (lower == u"red")
        *this = QvColor(255, 0, 0, 255);
    else if (lower == u"white")
        *this = QvColor(255, 255, 255, 255);
    else if (lower == u"yellow")
        *this = QvColor(184, 134, 11, 255); // dark goldenrod
    else if (lower == u"none")
        *this = QvColor(255, 255, 255, 0);
}

void QvColor::InitFromHex(const QString& text)
{
    // Only # and six digits are read, so #FFF ends up violet.
    if (text.size() != 7) {
        *this = QvColor(238, 130, 238, 255); // violet
        return;
    }
    auto channel = [&](int start) {
        bool ok = false;
        const QString pair = text.mid(start, 2);
        // Tested by character because toInt also takes a sign, as in "+5". A bad pair zeroes its
        // own channel only: #GG8000 gives 0, 128, 0.
        for (QChar c : pair)
            if (!std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0))
                return 0;
        const int v = pair.toInt(&ok, 16);
        return ok ? v : 0;
    };
    *this = QvColor(channel(1), channel(3), channel(5), 255);
}

} // namespace DuDuzod
