#pragma once
// The one roller of dice, candies and coins. A roll button's tag names what
// to roll, "count|sides|type" with the type "dice", "candy" or "coin"; the
// labels to fill are found by their tags ("dice", "total", "totalTitle",
// "name") among the button's neighbours, so one routine serves every game
// page and the layouts decide how many dice a button rolls. It fills
// widgets, so it lives with the pages rather than with the tools.
#include <QColor>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QWidget;

namespace Ruvududor {

class ILog;

// Uniform random integers: Next(m) is one of 0 .. m - 1 (m >= 1).
class IRandomNext {
public:
    virtual ~IRandomNext() = default;
    virtual int Next(int m) = 0;
};

class RandomNext : public IRandomNext {
public:
    RandomNext() : generator(QRandomGenerator::global()->generate()) {}
    int Next(int m) override { return int(generator.bounded(quint32(m))); }

private:
    QRandomGenerator generator;
};

class Dice : public QObject {
    Q_OBJECT
public:
    // Without a generator the Dice makes its own, randomly seeded.
    explicit Dice(ILog* log = nullptr, std::unique_ptr<IRandomNext> generator = nullptr, QObject* parent = nullptr);

    static inline const QString diceChars = QString::fromUtf16(u"⚀⚁⚂⚃⚄⚅");
    static inline const QStringList clColorNames = {"Orange", "Yellow", "Green", "Blue", "Purple", "Red"};
    static inline const QList<QColor> clBrushes = {QColor(0xFF, 0xA5, 0x00), QColor(0xFF, 0xFF, 0x00),
                                                   QColor(0x00, 0x80, 0x00), QColor(0x00, 0x00, 0xFF),
                                                   QColor(0x80, 0x00, 0x80), QColor(0xFF, 0x00, 0x00)};
    static inline const QString clChars = QString::fromUtf16(u"▇");

    std::unique_ptr<IRandomNext> R;

    // One roll for the clicked button (sender).
    void onGamesDiceRoll(QObject* sender);
    // One roll over the children of a panel.
    void Roll(const QList<QWidget*>& siblings, int ndice, int nnum, const QString& type);
    // One label of that roll; returns the total so far.
    int SetItem(QWidget* sibling, QLabel* nameBlock, int& nRolls, int ndice, int nnum, const QString& type, int& total);
    // One die: shows it and returns its value, 1 .. nnum.
    int Roll(QLabel* ui, QLabel* nameBlock, int nnum, const QString& type);
    // One coin: shows one of the panel's faces.
    void Flip(const QList<QWidget*>& siblings, QLabel* nameBlock, int nnum, const QString& type);

    // The widget whose children a button's roll goes over.
    static QWidget* PanelOf(QWidget* button);
    // The tag of a widget when it is a text, else a null string.
    static QString TagOf(const QObject* o);

private:
    ILog* log;
};

} // namespace Ruvududor
