#pragma once
// Packages and programs as an HTML page for reading outside the app: a
// heading and description per package and program, each program's code in
// a shaded block.
#include <QString>

namespace DuDuzod {

class QvLibrary;
class QvPackage;
class QvProgram;

class HtmlWriter {
public:
    static QString LibraryToHtml(const QvLibrary& library);
    static QString PackageToHtml(const QvPackage& package);
    static QString ToHtmlFragment(const QvPackage& package);
    static QString ToHtmlFragment(const QvProgram& program);
    // The page's head and style around the fragments.
    static QString WrapHtml(const QString& contents);
    // Only element content is built from user text, so & and < suffice.
    static QString HtmlEscape(const QString& text);
};

} // namespace DuDuzod
