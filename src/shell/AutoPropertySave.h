#pragma once
// Keeps the preferences of the main page, the calculator engine and the
// background in the roaming settings: each value is written the moment its
// owner notifies a change, and read back once at start-up by assigning it
// to the owner's property of the same name.
#include <QColor>
#include <QObject>
#include <QString>

#include "calculator/DoSaveMemory.h"

namespace Ruvududor {

class Background;
class CalculatorLog;
class MainPage;
class SimpleCalculator;

class AutoPropertySave : public QObject, public DoSaveMemory {
    Q_OBJECT
public:
    AutoPropertySave();
    ~AutoPropertySave() override;

    void Init(MainPage* mainPage);
    void Init(SimpleCalculator* simpleCalculator);
    void Init(Background* background);

    // Restores one property from the key SaveName (PropertyName when null).
    void Set(QObject* obj, const QString& PropertyName, const QString& SaveName = QString());
    // Restores a number property whose key and property share a name.
    void SetDouble(QObject* obj, const QString& Name);

    // "#AARRGGBB"; an unreadable text gives an invalid colour.
    static QColor StringToColor(const QString& colorString);
    static QString ColorToString(const QColor& color);

    // The stored text of a key; a null text when absent or not text.
    QString GetSetting(const QString& SaveName) const;

    void SaveMemory() override;

    // Background numbers outside these ranges are brought inside them when
    // restored, so a damaged settings file cannot make the pattern huge.
    static constexpr double MinRows = 1, MaxRows = 10;
    static constexpr double MinMargin = 0, MaxMargin = 100;
    static constexpr int MinOpacity = 0, MaxOpacity = 255;
    // The display precisions the format keys offer.
    static constexpr int MinPrecision = 0, MaxPrecision = 9;

private:
    // false when the object has no property of that name.
    bool Assign(QObject* obj, const QString& name, const QString& value);
    QString Prefix() const;
    void Store(const QString& key, const QString& value);
    void OnMainPageChanged(const QString& name);
    void OnCalculatorChanged(const QString& name);
    void OnBackgroundChanged(const QString& name);

    MainPage* mainPage = nullptr;
    SimpleCalculator* simpleCalculator = nullptr;
    Background* background = nullptr;
    CalculatorLog* log;
};

} // namespace Ruvududor
