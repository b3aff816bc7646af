#pragma once
// Reading package files in their two forms: a JSON object (what a save
// writes) or a Markdown document (what people exchange).
#include <QString>
#include <QStringList>

namespace DuDuzod {

class QvPackage;

class QvPackageImport {
public:
    enum class MdState {
        ReadingPackagePreComment = 0,
        ReadingPackageComment = 1,
        ReadingProgramComment = 2,
        ReadingProgramCode = 3,
        ReadingProgramPostComment = 4,
    };

    // No package file comes near this; a bigger one is refused unread.
    static constexpr qint64 MaxPackageFileBytes = 16 * 1024 * 1024;

    // Reads the file into the package. failedEntry (when given) tells that the
    // file could not be read or parsed, so the package is the failed entry.
    static bool InitFromFile(const QString& path, QvPackage& newPackage, bool* failedEntry = nullptr);
    // True when every program was read in full.
    static bool InitFromJson(QvPackage& package, const QString& filename, const QString& contents,
                             bool* failedEntry = nullptr);
    static bool InitFromMd(QvPackage& package, const QString& filename, const QStringList& lines);
    // The "UNABLE TO LOAD" entry holding the reason in its description.
    static void InitFailedPackage(QvPackage& package, const QString& filename, const QString& message);
    // The same for a file that could not be read at all (missing, too large,
    // not a regular file): "UNABLE TO LOAD <file>: <reason>".
    static void InitUnreadablePackage(QvPackage& package, const QString& filename, const QString& reason);

    // Lines split at CR LF, LF or CR; a final line end gives no empty last line.
    static QStringList SplitLines(const QString& text);
};

} // namespace DuDuzod
