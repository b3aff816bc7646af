#pragma once
// Writing a whole file so that a failure never leaves less than there was:
// the bytes go to a new file, which is renamed over the old one only once
// all of them are written. The settings files are written through it.
#include <QByteArray>
#include <QString>

namespace Ruvududor::platform {

class IFileWriter {
public:
    virtual ~IFileWriter() = default;
    // True when the file at path now holds bytes. Else false, with the
    // reason in error, and the old file (if any) as it was.
    virtual bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) = 0;
};

class FileWriter {
public:
    // The installed writer, else the disk's.
    static IFileWriter& Current();
    static IFileWriter* SetInstance(IFileWriter* writer); // nullptr: the disk's; returns the replaced one
};

} // namespace Ruvududor::platform
