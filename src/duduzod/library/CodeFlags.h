#pragma once
// Flagged lines: a program line holding one of the flag characters marks a
// place the author wants to come back to. The rows are plain text.
#include <QList>
#include <QString>
#include <QStringList>

namespace DuDuzod {

class QvPackage;
class QvProgram;

struct FlaggedLine {
    int Number = 0; // from 1, empty lines counted
    QString Line;
};

class CodeFlags {
public:
    static QList<FlaggedLine> FlaggedLines(const QString& code);
    // "number<TAB>line" per flagged line of the code, or of the program.
    static QStringList CodeRows(const QString& code);
    static QStringList ProgramRows(const QvProgram& program);
    // "program<TAB>number<TAB>line" per flagged line, programs in list order.
    static QStringList PackageRows(const QvPackage& package);
};

} // namespace DuDuzod
