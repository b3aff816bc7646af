// Key commands per second through SimpleCalculator::DoButton, with a mix of
// keys as a user presses them: digits, operators, "=", functions, constants,
// parentheses, clear and the memory keys; then the same in programmer mode.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

#include "calculator/SimpleCalculator.h"
#include "platform/NumberFormat.h"

using Ruvududor::SimpleCalculator;

namespace {

// Works through keys in a circle by taking i modulo the list's size, so the list must not be
// empty. The count of presses need not be a whole number of rounds: 20,000 presses over the 34
// standard keys are 588 rounds and 8 keys more, and the calculator is left in whatever state that
// last key gave. Reading the result text after each press is inside the timed stretch, so its cost
// is part of the figure.
double Run(SimpleCalculator& calc, const QStringList& keys, int presses, double& checksum)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < presses; ++i) {
        calc.DoButton(keys[i % keys.size()]);
        checksum += calc.ResultString().size();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the calculator and so destroyed after it: QTemporaryDir deletes its folder
    // in its destructor.
    QTemporaryDir root; // the log must never reach the user's data
    // Must come before the calculator is built, so that the variable is already there for whatever
    // is looked up at construction.
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    QCoreApplication app(argc, argv);
    Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());

    SimpleCalculator calc;
    const QStringList standard = {
        "#KEYnum|n1",   "#KEYnum|n2",    "#KEYnum|n.",      "#KEYnum|n5",        "#KEY4func|p+", "#KEYnum|n3",
        "#KEY4func|p*", "#KEYnum|n4",    "#KEY4func|f=",    "#KEYmathtrig|osin", "#KEY4func|p-", "#KEYaction|a(",
        "#KEYnum|n7",   "#KEY4func|p/",  "#KEYnum|n9",      "#KEYaction|a)",     "#KEY4func|f=", "#KEYmath|ox**2",
        "#KEYmath|o√",  "#KEYconst|cπ",  "#KEY4func|p*",    "#KEYnum|n2",        "#KEY4func|f=", "#KEY4func|f=",
        "#KEYmem|aM+",  "#KEYaction|a⌫", "#KEYmath|olog10", "#KEYmath|o±",       "#KEYnum|n8",   "#KEYnum|nE",
        "#KEY4func|p-", "#KEYnum|n3",    "#KEY4func|f=",    "#KEYaction|aC",
    };
    const QStringList programmer = {
        "#KEYnum|nF",    "#KEYnum|nF",        "#KEYprog|pand", "#KEYnum|nA",     "#KEYnum|n5",    "#KEY4func|f=",
        "#KEYprog|onot", "#KEYprog|protleft", "#KEYnum|n3",    "#KEY4func|f=",   "#KEYprog|ob#",  "#KEY4func|p+",
        "#KEYnum|n1",    "#KEYnum|n2",        "#KEY4func|f=",  "#KEYprog|oswab", "#KEYaction|aC",
    };

    const int presses = 1000000;
    // Carried through the warm-up and both timed runs and printed at the end, which keeps the
    // result texts in use.
    double checksum = 0;
    Run(calc, standard, 20000, checksum); // warm-up
    const double seconds = Run(calc, standard, presses, checksum);
    std::printf("calculator standard mix:   %d key commands in %.3f s = %.0f commands/s\n", presses, seconds,
                presses / seconds);

    // The same calculator goes on without a clear. One million presses are 29,411 standard rounds
    // and 26 keys more, so the switch to base 16 happens right after the "⌫" key, and the
    // programmer mix starts from that state.
    calc.SetDisplaySpecifier("base16");
    calc.SetDisplaySize("4");
    const double secondsBase = Run(calc, programmer, presses, checksum);
    std::printf("calculator programmer mix: %d key commands in %.3f s = %.0f commands/s\n", presses, secondsBase,
                presses / secondsBase);
    std::printf("(checksum %.0f)\n", checksum);
    return 0;
}
