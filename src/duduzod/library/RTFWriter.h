#pragma once
// Packages and programs as an RTF document (code page 1252, every other
// character as a Unicode escape), for word processors.
#include <QString>

namespace DuDuzod {

class QvLibrary;
class QvPackage;
class QvProgram;

class RTFWriter {
public:
    static QString LibraryToRtf(const QvLibrary& library);
    static QString PackageToRtf(const QvPackage& package);
    static QString ToRtfFragment(const QvPackage& package);
    static QString ToRtfFragment(const QvProgram& program);
    // The document's header and font table around the fragments.
    static QString WrapRtf(const QString& contents);
    // Backslashes doubled, braces escaped, UTF-16 units from 128 up as
    // "\u<unit>?" (so a character beyond the BMP gives two).
    static QString RtfEscape(const QString& text);
};

} // namespace DuDuzod
