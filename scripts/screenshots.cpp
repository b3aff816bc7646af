// Takes the pictures of docs/screenshots: the main page in a window of a
// given size, drawn offscreen on a fresh, empty data folder.
//   rvd_screenshots [folder]     (default: docs/screenshots of the source tree)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "shell/MainPage.h"

namespace {

struct Shot {
    const char* file;
    const char* page;
    const char* scheme;
    int width;
    int height;
    enum class How { Select, Navigate, Appearance } how;
};

constexpr int PortraitW = 600, PortraitH = 1000, LandscapeW = 1400, LandscapeH = 800;

const Shot Shots[] = {
    {"kb_Calculator_Colorful_portrait.png", "uiCalculatorAlign", "Colorful", PortraitW, PortraitH, Shot::How::Select},
    {"kb_CalculatorProgrammer_Colorful_portrait.png", "uiCalculatorProgrammerAlign", "Colorful", PortraitW, PortraitH,
     Shot::How::Select},
    {"kb_AdvancedNarrow_Colorful_portrait.png", "uiAdvancedNarrowAlign", "Colorful", PortraitW, PortraitH,
     Shot::How::Select},
    {"kb_AdvancedWide_Colorful_landscape.png", "uiAdvancedWideAlign", "Colorful", LandscapeW, LandscapeH,
     Shot::How::Select},
    {"kb_Constants_Plain_landscape.png", "uiConstantsAlign", "Plain", LandscapeW, LandscapeH, Shot::How::Select},
    {"kb_Format_Plain_portrait.png", "uiFormatAlign", "Plain", PortraitW, PortraitH, Shot::How::Select},
    {"page_MemoryAlign_portrait.png", "uiMemoryAlign", "Colorful", PortraitW, PortraitH, Shot::How::Navigate},
    {"appearance_portrait.png", "uiCalculatorAlign", nullptr, PortraitW, PortraitH, Shot::How::Appearance},
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never the user's own settings: a data folder of its own, gone afterwards.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "rvd_screenshots: no temporary folder\n");
        return 1;
    }
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    QApplication app(argc, argv);
    app.setApplicationName("ruvududor-screenshots");
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RVD_SOURCE_DIR "/docs/screenshots");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "rvd_screenshots: cannot make %s\n", qPrintable(out));
        return 1;
    }
    Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());

    int failed = 0;
    for (const Shot& shot : Shots) {
        auto page = std::make_unique<Ruvududor::MainPage>();
        page->resize(shot.width, shot.height);
        page->show();
        QApplication::processEvents();
        if (shot.scheme)
            page->SetColorScheme(QString::fromLatin1(shot.scheme));
        if (shot.how == Shot::How::Navigate) {
            page->DoSelectMain(QString::fromLatin1(shot.page));
        } else {
            // Straight to the page: the wide keyboard is asked for by its own name.
            page->SetSelectMain(QString::fromLatin1(shot.page));
            if (shot.how == Shot::How::Appearance)
                page->OnAppearance();
        }
        // Layouts settle over a few passes of the event loop.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        const QString file = out + QLatin1Char('/') + QString::fromLatin1(shot.file);
        // Half size keeps the pictures small in the tree.
        const QImage picture = page->grab().toImage().scaled(shot.width / 2, shot.height / 2, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
        if (picture.save(file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "rvd_screenshots: cannot write %s\n", qPrintable(file));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
