#pragma once
// Writing the library or one package as a document the user picks: the
// file type chosen in the picker decides the form, and the user hears of
// a written file or of a failed write (a cancelled pick says nothing).
#include <QString>

namespace DuDuzod {

class QvLibrary;
class QvPackage;

class LibraryExport {
public:
    // The whole library as HTML or RTF. True when a file was written.
    static bool ExportLibrary(const QvLibrary& library);
    // One package as HTML, Markdown or RTF. True when a file was written.
    static bool ExportPackage(const QvPackage& package);

    // The package file's stem (else one made of its name) with ".html".
    static QString SuggestedFileName(const QvPackage& package);
    // UTF-8 without a byte-order mark, as one atomic write; "" when
    // written, else the reason.
    static QString WriteUtf8(const QString& path, const QString& text);
};

} // namespace DuDuzod
