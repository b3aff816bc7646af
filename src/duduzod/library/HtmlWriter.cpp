/*
 * Builds an HTML page as one string from the inside out: program fragments are joined below their
 * package's heading, package fragments are joined for a library, and WrapHtml puts the fixed head
 * in front. Names, descriptions and code lines are escaped once, where they enter a fragment.
 * WrapHtml escapes nothing, so it must be given finished markup.
 */
#include "duduzod/library/HtmlWriter.h"

#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

namespace DuDuzod {

namespace {
const char16_t* const Head = u"\r\n"
                             u"<!DOCTYPE html>\r\n"
                             u"<html>\r\n"
                             u"<head>\r\n"
                             u"<meta charset='UTF-8'>\r\n"
                             u"<style type='text/css'>\r\n"
                             u".CODE {\r\n"
                             u"    background-color : #e0e0e0;\r\n"
                             u"    white-space: pre-wrap;\r\n"
                             u"    margin : 10px 50px;\r\n"
                             u"    padding : 5px 5px;\r\n"
                             u"    max-width : 100ch;\r\n"
                             u"\tfont-family: 'Lucida Sans Unicode',monoface;\r\n"
                             u"\tfont-size: 9.5pt;\r\n"
                             u"}\r\n"
                             u"</style>\r\n"
                             u"</head>\r\n"
                             u"<body>\r\n";
} // namespace

QString HtmlWriter::LibraryToHtml(const QvLibrary& library)
{
    QString html;
    for (const auto& package : library.Packages())
        html += ToHtmlFragment(*package);
    return WrapHtml(html);
}

QString HtmlWriter::PackageToHtml(const QvPackage& package)
{
    return WrapHtml(ToHtmlFragment(package));
}

QString HtmlWriter::ToHtmlFragment(const QvPackage& package)
{
    QString html = QStringLiteral("<h2 class='PACKAGE_HEADER'>") + HtmlEscape(package.Name()) +
                   QStringLiteral("</h2>\n\n<div class='PACKAGE_DESCRIPTION'>") + HtmlEscape(package.Description()) +
                   QStringLiteral("</div>\n\n");
    for (const auto& program : package.Programs())
        html += ToHtmlFragment(*program);
    return html + u'\n';
}

QString HtmlWriter::ToHtmlFragment(const QvProgram& program)
{
    // Leading empty lines are dropped; every later line break is kept.
    QString code;
    // The break goes in front of a line once code holds some text, so none trails the last line:
    // the lines "", "A", "", "B" give "A", an empty line and "B".
    for (const QString& line : program.CodeAsLines()) {
        if (!code.isEmpty())
            code += u'\n';
        code += HtmlEscape(line);
    }
    return QStringLiteral("<h3 class='PROGRAM_HEADER'>") + HtmlEscape(program.Name()) +
           QStringLiteral("</h3>\n<div class='PROGRAM_DESCRIPTION'>") + HtmlEscape(program.Description()) +
           QStringLiteral("</div><br />\n\n<pre><div class='CODE'>") + code + QStringLiteral("</div></pre>\n\n");
}

QString HtmlWriter::WrapHtml(const QString& contents)
{
    // Without a length, fromUtf16 reads up to the terminating zero, which the literal carries.
    return QString::fromUtf16(Head) + contents + QStringLiteral("</body>");
}

// Replaces in a single pass over the source, so the ampersand that begins an inserted entity is
// not escaped again. Quotes pass unchanged, which rules the result out for attribute values.
QString HtmlWriter::HtmlEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'&')
            escaped += QStringLiteral("&amp;");
        else if (ch == u'<')
            escaped += QStringLiteral("&lt;");
        else
            escaped += ch;
    }
    return escaped;
}

} // namespace DuDuzod
