#pragma once
// Renders a widget into a PNG file.
#include <QString>

class QWidget;

namespace Ruvududor::Utilities {

class Screenshot {
public:
    // folder empty: the local folder; filename empty: "screenshot.png". An
    // existing file of that name is replaced. The resolution is the pixel
    // size over the size in inches; a size that is not a number takes the
    // other direction's resolution, and 96 when both are not numbers.
    // Returns the written file's path, or an empty text when writing failed.
    static QString TakeScreenshotAsync(QWidget* el, double widthInInches, double heightInInches,
                                       const QString& folder = {}, const QString& filename = {});
};

} // namespace Ruvududor::Utilities
