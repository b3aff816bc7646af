#pragma once
// A list model of named colours with derived hue, lightness and category
// values, and the word splitter its names are cut with.
#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ruvududor {

class ColorDef {
public:
    ColorDef() = default;
    ColorDef(const QColor& color, const QString& Name);

    QString FullName;
    QString Name;
    QString Adjective1;
    QString Adjective2;
    int R = 0, G = 0, B = 0;
    QColor Color;
    QBrush Brush;

    double Rd() const { return R / 255.0; }
    double Gd() const { return G / 255.0; }
    double Bd() const { return B / 255.0; }
    double Maxd() const;
    double Mind() const;
    double Chromad() const { return Maxd() - Mind(); }
    double Lightnesd() const { return (Maxd() + Mind()) * 0.5; }
    double Hued() const;
    QString Category() const;
    QString DML() const;
};

class StringUtil {
public:
    // The word starting at start; a null text when start is past the end.
    static QString GetWord(const QString& str, int start);
    static QStringList SplitByWord(const QString& str);
    static int TestGetWordOne(const QString& str, int start, const QString& expected);
    static int TestGetWord();
};

class ColorDefinitions : public QObject {
    Q_OBJECT
public:
    explicit ColorDefinitions(QObject* parent = nullptr);

    const QList<ColorDef>& Colors() const { return colors; }
    void SetColors(const QList<ColorDef>& value);
    void Add(const ColorDef& color);

    void Init();
    // Sorts by the key the sender's tag names ("R", "G", "B", "H", "L", "C",
    // "Cat", "DML"); stable and ascending. Observers see one reset and then
    // one addition per entry.
    void OnColorSort(QObject* sender);

signals:
    void CollectionReset();
    void ItemAdded(int index);

private:
    QList<ColorDef> colors;
};

} // namespace Ruvududor
