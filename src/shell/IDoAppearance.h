#pragma once
// How the appearance popup and its colour picker change the look of the
// application; the main page implements it.
#include <QColor>
#include <QString>

namespace Ruvududor {

class IDoAppearance {
public:
    virtual ~IDoAppearance() = default;
    virtual void DismissAppearancePopup() = 0;
    // "Colorful" or "Plain"; any other text selects Colorful.
    virtual QString ColorScheme() const = 0;
    virtual void SetColorScheme(const QString& value) = 0;
    // Tags: "Background" (the page colour) and "BackgroundSymbol" (the
    // background pattern's text colour); other tags are ignored on set and
    // answer the page colour on get.
    virtual void SetColor(const QString& tag, const QColor& color) = 0;
    virtual QColor GetColor(const QString& tag) = 0;
    // "Segoe", "7seg", "Dots" or "Monogram"; any other name changes nothing.
    virtual void SetFont(const QString& value) = 0;
    virtual QString GetFont() = 0;
};

} // namespace Ruvududor
