#pragma once
// The Markdown form of packages and programs: headings, descriptions, a
// default-key line and a "```BASIC" code block per program.
#include <QString>

namespace DuDuzod {

class QvLibrary;
class QvPackage;
class QvProgram;

class MdWriter {
public:
    static QString PackageToMd(const QvPackage& package);
    // Every package's Markdown, one after the other.
    static QString LibraryToMd(const QvLibrary& library);
    static QString ToMdFragment(const QvPackage& package);
    static QString ToMdFragment(const QvProgram& program);
    // Markdown needs no frame around the fragments.
    static QString WrapMd(const QString& contents) { return contents; }
    // Names are written as they are.
    static QString MdEscape(const QString& text) { return text; }
    // A line of a text that would read back as structure (a heading, a code
    // fence, the default-key line) gets a backslash in front, and so does one
    // that already has backslashes before such a start, so reading can take
    // exactly one away. In code only a fence is structure.
    static QString EscapeLines(const QString& text);
    static QString EscapeCodeLine(const QString& line);
    static QString UnescapeLine(const QString& line, bool code);
};

} // namespace DuDuzod
