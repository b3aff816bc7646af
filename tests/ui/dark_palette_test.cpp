// Under a dark desktop palette every text of the menu, the display and the
// pages stays readable: the application draws with its own light palette.
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <cmath>

#include "mainpage_fixture.h"
#include "shell/App.h"

namespace RuvududorTest {
namespace {

// A typical dark theme: near-white text of 240 on backgrounds between 20 and 64. If any of these
// text colours reached a light page, the contrast check would fail.
QPalette DarkDesktopPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    dark.setColor(QPalette::Highlight, QColor(60, 110, 200));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    dark.setColor(QPalette::ToolTipBase, QColor(20, 20, 20));
    dark.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return dark;
}

double Luminance(QRgb c)
{
    // Turns an 8-bit channel into linear light: 0 stays 0 and 255 becomes 1.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The strongest contrast between the most common colour of the picture (its
// background) and any other pixel (the strokes of its text).
double TextContrast(const QImage& picture)
{
    // RGB32 has no transparency, so equal colours give equal map keys when the pixels are counted.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const double lb = Luminance(background);
    // Starts at 1, the ratio of a colour with itself. A picture of one single colour, with its
    // text unseen, therefore returns 1 and fails the limit of 3.
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const double l = Luminance(it.key());
        best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
    }
    return best;
}

// Runs the main page tests' setup under a dark desktop palette, over which the application then
// puts its own. The test creates its page after that, so the page is built with the palette the
// application chose.
class DarkPaletteTest : public MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        saved = QApplication::palette();
        QApplication::setPalette(DarkDesktopPalette());
        Ruvududor::App::UseOwnPalette();
    }
    void TearDown() override
    {
        // The base class cleans up first, and the palette is put back last so that later tests in
        // the same process do not inherit it.
        MainPageTest::TearDown();
        QApplication::setPalette(saved);
    }

    // Every shown text of the page: its contrast with what is behind it.
    void ExpectEveryTextReadable(QWidget* top, const QString& shot)
    {
        // Lets pending layout and paint events run, so that sizes, visibility and the grabbed
        // pictures are up to date.
        QApplication::processEvents();
        // With this variable set to a folder, each checked screen is also saved there as a picture
        // to look at. Unset, nothing is written.
        const QString folder = qEnvironmentVariable("RVD_DARK_SHOTS");
        if (!folder.isEmpty())
            top->grab().save(QDir(folder).filePath(shot + ".png"));
        int looked = 0;
        auto* page = qobject_cast<MainPage*>(top);
        for (QWidget* w : top->findChildren<QWidget*>()) {
            // The faint formulas behind the keys are meant to be faint.
            if (page && page->uiBackground()->isAncestorOf(w))
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            // Widgets of screens left earlier can still be children of the page but hidden, and
            // parts under 4 pixels have no strokes to measure.
            if (text.trimmed().isEmpty() || !w->isVisible() || w->width() < 4 || w->height() < 4)
                continue;
            // Display parts the engine fades out entirely are meant to be unseen.
            if (w->palette().color(w->foregroundRole()).alpha() == 0)
                continue;
            ++looked;
            // Measures the drawn pixels and not the palette, so colours from style sheets and
            // custom painting count too.
            EXPECT_GE(TextContrast(w->grab().toImage()), 3.0)
                << shot.toStdString() << ": " << w->objectName().toStdString() << " \"" << text.toStdString() << "\"";
        }
        // Guards against an empty pass: if the screen did not open or its widgets were skipped,
        // too few texts would be looked at.
        EXPECT_GT(looked, 5) << shot.toStdString();
    }

    QPalette saved;
};

TEST_F(DarkPaletteTest, TheMenuTheDisplayAndThePagesStayReadable)
{
    MainPage* page = NewPage(1200, 800);
    // Lightness runs from 0 to 255. The desktop's text of 240 would fail here, so this shows that
    // the application's own palette is in force before any picture is measured.
    EXPECT_EQ(page->palette().color(QPalette::WindowText).lightness() < 128, true) << "dark text on the light design";
    page->OnOpenButtons();
    ExpectEveryTextReadable(page, "menu_and_keyboard");
    // The same page object moves through the screens one after another, and each is checked while
    // it is the one shown.
    page->DoSelectMain("uiConversionsSubMenu");
    page->SetSelectSub("uiConversionsWeight");
    ExpectEveryTextReadable(page, "tool_page");
    page->DoSelectMain("uiLogoAlign");
    ExpectEveryTextReadable(page, "about_page");
    page->DoSelectMain("uiMemoryAlign");
    ExpectEveryTextReadable(page, "memory_page");
    page->DoSelectMain("uiCalculatorLibraryConnectionPopupAlign");
    ExpectEveryTextReadable(page, "library_screen");
}

} // namespace
} // namespace RuvududorTest
