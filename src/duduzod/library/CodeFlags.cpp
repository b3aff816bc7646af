/*
 * Scans program code for lines holding a flag character and turns the finds into tab-separated
 * text rows. FlaggedLines does the scan for every row builder; they differ in whose code they hand
 * it and in whether the program's name leads the row.
 */
#include "duduzod/library/CodeFlags.h"

#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

namespace DuDuzod {

QList<FlaggedLine> CodeFlags::FlaggedLines(const QString& code)
{
    QList<FlaggedLine> found;
    const QStringList lines = QvProgram::CodeAsLines(code);
    for (int i = 0; i < lines.size(); ++i)
        if (QvProgram::ContainsFlag(lines.at(i)))
            found.append({i + 1, lines.at(i)});
    return found;
}

QStringList CodeFlags::CodeRows(const QString& code)
{
    QStringList rows;
    // Both values go into one arg call, so a "%1" inside the program's line is not taken for a
    // place marker.
    for (const FlaggedLine& flagged : FlaggedLines(code))
        rows.append(QStringLiteral("%1\t%2").arg(QString::number(flagged.Number), flagged.Line));
    return rows;
}

QStringList CodeFlags::ProgramRows(const QvProgram& program)
{
    return CodeRows(program.Code());
}

QStringList CodeFlags::PackageRows(const QvPackage& package)
{
    QStringList rows;
    for (const auto& program : package.Programs())
        for (const FlaggedLine& flagged : FlaggedLines(program->Code()))
            rows.append(
                QStringLiteral("%1\t%2\t%3").arg(program->Name(), QString::number(flagged.Number), flagged.Line));
    return rows;
}

} // namespace DuDuzod
