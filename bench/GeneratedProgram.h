#pragma once
// A program of many small parts for the compile and memory benchmarks:
// assignments, block IFs, loops, subroutines, functions, DATA and PRINT lines.
#include <QString>
#include <QStringList>

inline QString GeneratedProgram(int lines)
{
    QStringList out;
    int n = 0;
    while (out.size() < lines) {
        ++n;
        out << QStringLiteral("FUNCTION f%1(a, b)").arg(n) << QStringLiteral("IF a > b THEN")
            << QStringLiteral("RETURN a * 2 + b") << QStringLiteral("END IF") << QStringLiteral("RETURN b - a / 3")
            << QStringLiteral("x%1 = f%1(%1, 7) + Math.Sqrt(%1)").arg(n) << QStringLiteral("FOR i = 1 TO 3 STEP 1")
            << QStringLiteral("IF i = 2 THEN NEXT i") << QStringLiteral("s$ = \"item \" + STR$(i) + \" of %1\"").arg(n)
            << QStringLiteral("NEXT i") << QStringLiteral("%1 DATA %1, 2.5, \"text\"").arg(1000 + n)
            << QStringLiteral("GOSUB %1").arg(1000 + n) << QStringLiteral("PRINT AT 1, 2 x%1; \" \", s$").arg(n)
            << QStringLiteral("REM part %1").arg(n);
    }
    while (out.size() > lines)
        out.removeLast();
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
