/*
 * Builds the Markdown text of a library by joining its packages in list order, each package
 * writing its own heading and texts before those of its programs. Free text is escaped as a whole
 * and trimmed at its end, while code is escaped line by line and keeps its trailing spaces.
 * Writing and unescaping share one test for structure, so a new kind of marker must be added there
 * to hold in both directions.
 */
#include "duduzod/library/MdWriter.h"

#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

namespace DuDuzod {

namespace {
// Whether a line (after any backslashes it starts with) begins like structure.
bool LooksLikeStructure(QStringView line, bool code)
{
    qsizetype k = 0;
    // Skipping the backslashes lets "\## x" count too: it is written as "\\## x" and reads back as
    // "\## x".
    while (k < line.size() && line[k] == u'\\')
        ++k;
    const QStringView rest = line.mid(k);
    if (rest.startsWith(u"```"))
        return true;
    if (code)
        return false;
    return rest.startsWith(u"## ") || rest.startsWith(u"### ") || rest.startsWith(u"**Default Key**:");
}

// Line breaks count as space here, so trailing blank lines go as well and the caller's one line
// end closes the text; an empty text still gives a blank line.
QString TrimEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}
} // namespace

QString MdWriter::EscapeLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool atStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (atStart && LooksLikeStructure(QStringView(text).mid(i), false))
            out += u'\\';
        const QChar c = text.at(i);
        out += c;
        // "\r\n" ends a line once, at its "\n"; a lone "\r" ends one too.
        atStart = c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'));
    }
    return out;
}

QString MdWriter::EscapeCodeLine(const QString& line)
{
    return LooksLikeStructure(line, true) ? u'\\' + line : line;
}

QString MdWriter::UnescapeLine(const QString& line, bool code)
{
    // Other leading backslashes stay, so code must say which kind of line was written: "\## x"
    // loses its backslash as text but keeps it as code.
    if (line.startsWith(u'\\') && LooksLikeStructure(line, code))
        return line.mid(1);
    return line;
}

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
        md += TrimEnd(EscapeLines(package.PackagePreComment())) + u'\n';
    md += QStringLiteral("## ") + MdEscape(package.Name()) + u'\n';
    md += TrimEnd(EscapeLines(package.Description())) + u'\n';
    for (const auto& program : package.Programs())
        md += ToMdFragment(*program);
    return md;
}

QString MdWriter::ToMdFragment(const QvProgram& program)
{
    QString md = QStringLiteral("### ") + MdEscape(program.Name()) + u'\n';
    md += TrimEnd(EscapeLines(program.Description())) + u'\n';
    if (!program.KeyName().isEmpty())
        md += QStringLiteral("**Default Key**: ") + MdEscape(program.KeyName()) + u'\n';
    md += QStringLiteral("```BASIC\n");
    // The code as it stands, each line once: reading drops only the last line end.
    for (const QString& line : program.CodeAsLines())
        md += EscapeCodeLine(line) + u'\n';
    md += QStringLiteral("```\n");
    if (!program.ProgramPostComment().isEmpty())
        md += TrimEnd(EscapeLines(program.ProgramPostComment())) + u'\n';
    return md;
}

} // namespace DuDuzod
