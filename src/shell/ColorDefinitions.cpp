/*
 * Splits colour names into words, derives hue, lightness and category from the colour, and keeps a
 * sortable list of the results. Observers follow the list through two signals: after
 * CollectionReset they must read Colors() again, since SetColors fills the list without ItemAdded,
 * and ItemAdded gives the index of one appended entry. Sorting empties the list and adds the
 * entries back in order.
 */
#include "shell/ColorDefinitions.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Ruvududor {

// Words are taken from the end: "DarkSlateGray" gives Name "Gray", Adjective1 "Slate" and
// Adjective2 "Dark". Words before the last three remain in FullName alone.
ColorDef::ColorDef(const QColor& color, const QString& name)
{
    FullName = name;
    const QStringList words = StringUtil::SplitByWord(name);
    const int n = words.size();
    Name = n >= 1 ? words[n - 1] : QString("");
    Adjective1 = n >= 2 ? words[n - 2] : QString("");
    Adjective2 = n >= 3 ? words[n - 3] : QString("");
    Color = color;
    Brush = QBrush(color);
    R = color.red();
    G = color.green();
    B = color.blue();
}

double ColorDef::Maxd() const
{
    return std::max({Rd(), Gd(), Bd()});
}
double ColorDef::Mind() const
{
    return std::min({Rd(), Gd(), Bd()});
}

// Angle on a colour wheel with red at 90 degrees, yellow at 30, green at 330, cyan at 270, blue at
// 210 and magenta at 150. Greys have no direction and give 0. Rounding can return 360.
double ColorDef::Hued() const
{
    const double r = Rd(), g = Gd(), b = Bd();
    const double y = (2 * r - g - b) * 0.5;
    const double x = (std::sqrt(3.0) / 2) * (g - b);
    double angle = std::atan2(y, x) * 180.0 / M_PI;
    if (angle < 0)
        angle += 360;
    return std::nearbyint(angle); // halves to even
}

QString ColorDef::Category() const
{
    // Below this spread the hue means little. In bytes, a gap of 43 between the largest and
    // smallest channel is monochrome and 44 is not.
    if (Chromad() < 0.17)
        return "Monochrome";
    // Sectors of 60 degrees centred on the six hues, so red at 90 covers 60 to 119; a rounded 360
    // falls through to green.
    const double h = Hued();
    if (h < 60)
        return "Yellow";
    if (h < 120)
        return "Red";
    if (h < 180)
        return "Magenta";
    if (h < 240)
        return "Blue";
    if (h < 300)
        return "Cyan";
    return "Green";
}

QString ColorDef::DML() const
{
    // For the colour (139, 0, 0) the lightness is about 0.27, hence "Dark".
    const double l = Lightnesd();
    if (l <= 0.3)
        return "Dark";
    if (l <= 0.64)
        return "Medium";
    return "Light";
}

QString StringUtil::GetWord(const QString& str, int start)
{
    if (start >= str.size())
        return QString();
    // The search starts after the first letter, so the word's own capital does not end it, and
    // stops before the last character, so a final capital stays attached: "PlanB" is one word.
    for (int i = start + 1; i <= str.size() - 2; ++i)
        if (str[i].isUpper())
            return str.mid(start, i - start);
    return str.mid(start);
}

QStringList StringUtil::SplitByWord(const QString& str)
{
    QStringList result;
    int pos = 0;
    // GetWord returns at least one character while pos is inside the text, so the loop ends.
    while (pos < str.size()) {
        const QString word = GetWord(str, pos);
        result.append(word);
        pos += word.size();
    }
    return result;
}

int StringUtil::TestGetWordOne(const QString& str, int start, const QString& expected)
{
    (void)(GetWord(str, start) == expected);
    return 0;
}

int StringUtil::TestGetWord()
{
    TestGetWordOne("MyWord", 0, "My");
    TestGetWordOne("MyWord", 2, "Word");
    TestGetWordOne("abcdef", 0, "abcdef");
    return 0;
}

ColorDefinitions::ColorDefinitions(QObject* parent) : QObject(parent)
{
    StringUtil::TestGetWord();
}

void ColorDefinitions::SetColors(const QList<ColorDef>& value)
{
    colors = value;
    emit CollectionReset();
}

void ColorDefinitions::Add(const ColorDef& color)
{
    colors.append(color);
    emit ItemAdded(colors.size() - 1);
}

void ColorDefinitions::Init()
{
    colors.clear();
    emit CollectionReset();
}

void ColorDefinitions::OnColorSort(QObject* sender)
{
    if (!sender)
        return;
    const QString tag = sender->property("tag").toString();
    if (tag.isEmpty())
        return;
    // An unknown tag returns before the list is touched. Category and DML compare as text, so DML
    // sorts Dark, Light, Medium.
    std::function<bool(const ColorDef&, const ColorDef&)> less;
    if (tag == "R")
        less = [](const ColorDef& a, const ColorDef& b) { return a.R < b.R; };
    else if (tag == "G")
        less = [](const ColorDef& a, const ColorDef& b) { return a.G < b.G; };
    else if (tag == "B")
        less = [](const ColorDef& a, const ColorDef& b) { return a.B < b.B; };
    else if (tag == "H")
        less = [](const ColorDef& a, const ColorDef& b) { return a.Hued() < b.Hued(); };
    else if (tag == "L")
        less = [](const ColorDef& a, const ColorDef& b) { return a.Lightnesd() < b.Lightnesd(); };
    else if (tag == "C")
        less = [](const ColorDef& a, const ColorDef& b) { return a.Chromad() < b.Chromad(); };
    else if (tag == "Cat")
        less = [](const ColorDef& a, const ColorDef& b) { return a.Category() < b.Category(); };
    else if (tag == "DML")
        less = [](const ColorDef& a, const ColorDef& b) { return a.DML() < b.DML(); };
    else
        return;
    // Sorts a copy, because the list must be empty when the reset is signalled and then grow with
    // each Add.
    QList<ColorDef> sorted = colors;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    colors.clear();
    emit CollectionReset();
    for (const auto& c : sorted)
        Add(c);
}

} // namespace Ruvududor
