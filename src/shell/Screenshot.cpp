/*
 * Grabs a widget as an image, works out its resolution from the wanted size in inches and writes
 * it as a PNG. The size changes only the stored resolution, not the pixels.
 */
#include "shell/Screenshot.h"
#include "platform/ApplicationData.h"
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>
#include <cmath>

namespace Ruvududor::Utilities {

QString Screenshot::TakeScreenshotAsync(QWidget* el, double widthInInches, double heightInInches, const QString& folder,
                                        const QString& filename)
{
    // A missing widget gives the same empty path as a failed write.
    if (!el)
        return {};
    const QString dir = folder.isEmpty() ? platform::ApplicationData::Current().LocalFolder() : folder;
    const QString name = filename.isEmpty() ? QStringLiteral("screenshot.png") : filename;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);

    QImage image = el->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A zero size would give an infinite resolution; treat it like a missing one.
    auto dpiOf = [](int pixels, double inches) { return (std::isnan(inches) || inches <= 0) ? NAN : pixels / inches; };
    // 960 pixels over 10 inches give 96; if the height is then missing, it takes 96 as well.
    double dpiX = dpiOf(image.width(), widthInInches);
    double dpiY = dpiOf(image.height(), heightInInches);
    if (std::isnan(dpiX) && std::isnan(dpiY))
        dpiX = dpiY = 96.0;
    else if (std::isnan(dpiX))
        dpiX = dpiY;
    else if (std::isnan(dpiY))
        dpiY = dpiX;
    constexpr double inchesPerMetre = 39.37007874015748;
    // QImage keeps dots per metre as whole numbers, so 96 per inch becomes 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX * inchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY * inchesPerMetre)));

    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.commit())
        return {};
    return path;
}

} // namespace Ruvududor::Utilities
