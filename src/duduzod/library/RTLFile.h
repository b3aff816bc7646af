#pragma once
// The File object: a file the user picks, read whole or by lines, written
// or appended to; one object per picked file. Its own files are kept per
// package and program, so it lives with the program library.
#include "duduzod/rtl/RtlObject.h"

namespace DuDuzod {

class RTLFile : public RtlObject {
public:
    enum class OpenType { None = 0, Append = 1, Read = 2, Write = 3 };

    RTLFile();
    RTLFile(QString path, OpenType openType);

    QString CurrFile; // empty for an object no picker made
    OpenType CurrFileOpenType = OpenType::None;
    int ActionCount = 0;

    // Where the pickers start: <data root>/roaming/files/<package>/<program>/.
    static QString DataFolder(const QString& package, const QString& program);
    // A name made into one harmless path segment ("_" when nothing is left).
    static QString SafeSegment(const QString& name);
    // A suggested file name cut to its last path segment ("" when none).
    static QString SuggestedName(const QString& name);
    // Text of a file's bytes: a UTF-8 or UTF-16 byte-order mark decides, else UTF-8.
    static QString DecodeFileText(const QByteArray& bytes);
    // Lines split at CRLF, LF and a lone CR; no empty line after a final break.
    static QStringList SplitLines(const QString& text);

private:
    void AddMethods();
    QString FolderFor(QvRunContext& context) const;
    QString ReadText() const;
    void WriteOut(const QString& text, bool replace);
};

} // namespace DuDuzod
