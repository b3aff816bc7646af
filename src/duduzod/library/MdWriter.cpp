#include "duduzod/library/MdWriter.h"

#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

namespace DuDuzod {

namespace {
QString TrimEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}
} // namespace

QString MdWriter::PackageToMd(const QvPackage& package)
{
    return ToMdFragment(package);
}

QString MdWriter::LibraryToMd(const QvLibrary& library)
{
    QString md;
    for (const auto& package : library.Packages())
        md += ToMdFragment(*package);
    return WrapMd(md);
}

QString MdWriter::ToMdFragment(const QvPackage& package)
{
    QString md;
    if (!package.PackagePreComment().isEmpty())
        md += TrimEnd(MdEscape(package.PackagePreComment())) + u'\n';
    md += QStringLiteral("## ") + MdEscape(package.Name()) + u'\n';
    md += TrimEnd(MdEscape(package.Description())) + u'\n';
    for (const auto& program : package.Programs())
        md += ToMdFragment(*program);
    return md;
}

QString MdWriter::ToMdFragment(const QvProgram& program)
{
    QString md = QStringLiteral("### ") + MdEscape(program.Name()) + u'\n';
    md += TrimEnd(MdEscape(program.Description())) + u'\n';
    if (!program.KeyName().isEmpty())
        md += QStringLiteral("**Default Key**: ") + MdEscape(program.KeyName()) + u'\n';
    md += QStringLiteral("```BASIC\n");
    QString code;
    for (const QString& line : program.CodeAsLines())
        code += line + u'\n';
    md += TrimEnd(code) + QStringLiteral("\n```\n");
    if (!program.ProgramPostComment().isEmpty())
        md += TrimEnd(MdEscape(program.ProgramPostComment())) + u'\n';
    return md;
}

} // namespace DuDuzod
