/*
 * Turns a library, a package or a program into RTF by joining strings. LibraryToRtf and
 * PackageToRtf build the body from fragments and wrap it once, so a fragment by itself is not a
 * complete document. Names, descriptions and code all go through RtfEscape, which keeps their
 * braces and backslashes from being read as RTF.
 */
#include "duduzod/library/RTFWriter.h"

#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

namespace DuDuzod {

QString RTFWriter::LibraryToRtf(const QvLibrary& library)
{
    QString rtf;
    for (const auto& package : library.Packages())
        rtf += ToRtfFragment(*package);
    return WrapRtf(rtf);
}

QString RTFWriter::PackageToRtf(const QvPackage& package)
{
    return WrapRtf(ToRtfFragment(package));
}

QString RTFWriter::ToRtfFragment(const QvPackage& package)
{
    // RTF gives font sizes in half points, so \fs24 is 12 point for the name and \fs22 is 11 point
    // for the description.
    QString rtf = QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\b\\f0\\fs24\\lang9 ") + RtfEscape(package.Name()) +
                  QStringLiteral("\\b0\\fs22\\par\n") + RtfEscape(package.Description()) + QStringLiteral("\\par\n");
    for (const auto& program : package.Programs())
        rtf += ToRtfFragment(*program);
    return rtf + u'\n';
}

QString RTFWriter::ToRtfFragment(const QvProgram& program)
{
    // Leading empty lines are dropped; every later line break is kept.
    QString code;
    for (const QString& line : program.CodeAsLines()) {
        // Tests the text gathered so far, not the line's position: the lines "", "a", "", "b" give
        // "a\line \line b".
        if (!code.isEmpty())
            code += QStringLiteral("\\line ");
        code += RtfEscape(line);
    }
    return QStringLiteral("\\pard\\sa200\\sl276\\slmult1\\b\\fs22 ") + RtfEscape(program.Name()) +
           QStringLiteral("\\b0\\par\n") + RtfEscape(program.Description()) +
           QStringLiteral("\\par\n\n\\pard\\li360\\sa200\\sl276\\slmult1\\fs20 ") + code + QStringLiteral("\\par\n");
}

QString RTFWriter::WrapRtf(const QString& contents)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
                          "Calibri;}{\\f1\\fnil\\fcharset0 Lucida Console;}}\n"
                          "{\\*\\generator Riched20 10.0.14393}\\viewkind4\\uc1\n") +
           contents + QStringLiteral("\n}\n");
}

QString RTFWriter::RtfEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            escaped += u'\\';
            escaped += ch;
        } else if (unit >= 128) {
            // RTF's \u takes a signed 16-bit number: units above 32767 are written less 65536.
            escaped += QStringLiteral("\\u") + QString::number(int(qint16(unit))) + u'?';
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

} // namespace DuDuzod
