#include "platform/FileWriter.h"

#include <QSaveFile>
#include <atomic>

namespace Ruvududor::platform {

namespace {

class DiskFileWriter : public IFileWriter {
public:
    bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) override
    {
        QSaveFile file(path);
        // A short write (the disk filled up) is never committed: the new
        // file is dropped and the old one kept.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
};

std::atomic<IFileWriter*> installed{nullptr};

} // namespace

IFileWriter& FileWriter::Current()
{
    // Never destroyed: the settings may still be written while static
    // objects are torn down at exit.
    static IFileWriter* disk = new DiskFileWriter;
    IFileWriter* writer = installed.load();
    return writer ? *writer : *disk;
}

IFileWriter* FileWriter::SetInstance(IFileWriter* writer)
{
    return installed.exchange(writer);
}

} // namespace Ruvududor::platform
