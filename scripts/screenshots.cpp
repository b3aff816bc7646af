// Takes the pictures of docs/screenshots: the main page in a window of a
// given size, drawn offscreen on a fresh, empty data folder; then every
// page at phone size (360 by 640, full size) and on a desktop (1400 by
// 900, at half size); then the library with the character screen docked
// beside it, after P1 ran its sample, at both sizes.
//   rvd_screenshots [folder]     (default: docs/screenshots of the source tree)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "duduzod/ui/CalculatorConnectionControl.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "platform/Wait.h"
#include "shell/AllPagesControl.h"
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
    const auto save = [&](const QImage& picture, const QString& file) {
        // The strongest compression keeps the set small in the tree.
        if (picture.save(file, "PNG", 0)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "rvd_screenshots: cannot write %s\n", qPrintable(file));
            ++failed;
        }
    };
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
        save(page->grab().toImage().scaled(shot.width / 2, shot.height / 2, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation),
             file);
    }

    struct Size {
        int width, height, shrink;
    };
    // A picture of the page, shrunk for the large sizes so the files stay small.
    const auto grabAt = [](QWidget& page, const Size& size) {
        const QImage picture = page.grab().toImage();
        if (size.shrink <= 1)
            return picture;
        return picture.scaled(size.width / size.shrink, size.height / size.shrink, Qt::KeepAspectRatio,
                              Qt::SmoothTransformation);
    };
    for (const Size size : {Size{360, 640, 1}, Size{1400, 900, 2}}) {
        auto page = std::make_unique<Ruvududor::MainPage>();
        page->resize(size.width, size.height);
        page->show();
        QApplication::processEvents();
        for (const QString& name : Ruvududor::AllPagesControl::PageNames()) {
            if (!Ruvududor::AllPagesControl::CanCreate(name) || Ruvududor::AllPagesControl::IsConnectionPopupName(name))
                continue;
            page->DoSelectMain(name);
            for (int pass = 0; pass < 3; ++pass)
                QApplication::processEvents();
            save(grabAt(*page, size), QStringLiteral("%1/page_%2_%3x%4.png").arg(out, name).arg(size.width).arg(size.height));
        }
    }
    for (const Size size : {Size{360, 640, 1}, Size{1400, 900, 2}}) {
        auto page = std::make_unique<Ruvududor::MainPage>();
        page->resize(size.width, size.height);
        page->show();
        QApplication::processEvents();
        // A second selection of the view would close it again: the earlier
        // picture left it as the page to come back to.
        auto* control = page->findChild<DuDuzod::CalculatorConnectionControl*>();
        if (!control || control->isHidden() || control->uiLibraryPopup()->isHidden())
            page->DoSelectMain(QStringLiteral("uiCalculatorLibraryConnectionPopupAlign"));
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        control = page->findChild<DuDuzod::CalculatorConnectionControl*>();
        if (!control || !Ruvududor::platform::WaitUntil([control] { return control->IsSetUp(); }, {}, 5000, 5)) {
            std::fprintf(stderr, "rvd_screenshots: the library did not open\n");
            ++failed;
            continue;
        }
        control->DoRunButtonProgramAsync(QStringLiteral("P1"));
        Ruvududor::platform::WaitUntil([control] { return !control->IsRunning(QStringLiteral("P1")); }, {}, 5000, 5);
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        save(grabAt(*page, size), QStringLiteral("%1/library_screen_%2x%3.png").arg(out).arg(size.width).arg(size.height));
    }
    return failed == 0 ? 0 : 1;
}
