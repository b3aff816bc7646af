// The Unicode page's dictionary: load time of the installed character files,
// then the time of one search for a few texts a user types, through the
// page itself (search box to shown rows). Prints milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

#include "pages/UnicodeTableControl.h"
#include "tools/UnicodeData.h"

using namespace Ruvududor;

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer t;
    t.start();
    UnicodeDictionary dictionary;
    if (!dictionary.Init()) {
        std::printf("unable to read %s\n", qPrintable(dictionary.FailedFile()));
        return 1;
    }
    std::printf("load: %lld entries in %.1f ms\n", static_cast<long long>(dictionary.Data.size()),
                t.nsecsElapsed() / 1e6);

    UnicodeTableControl page;
    page.Initialize(nullptr);
    page.resize(650, 900);
    page.show();
    auto* box = page.findChild<QLineEdit*>("uiSearchBox");
    for (const char* text : {"latin", "latin capital", "u+1f600", "a", "heart"}) {
        constexpr int rounds = 5;
        double best = 1e9;
        qsizetype found = 0;
        for (int i = 0; i < rounds; ++i) {
            box->clear();
            t.restart();
            box->setText(QString::fromUtf8(text));
            best = std::min(best, t.nsecsElapsed() / 1e6);
            found = page.Found().size();
        }
        std::printf("search %-16s %6lld found, best of %d: %.2f ms\n", text, static_cast<long long>(found), rounds,
                    best);
    }
    return 0;
}
