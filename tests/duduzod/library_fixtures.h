/*
 * Gives each test two temporary folders, one behind the application data and one for installed
 * packages, and resets the log and the number culture around it. Tests put files on disk with the
 * write helper, let the library work on them and compare what the read helper returns. The folders
 * vanish with the fixture object, so no files carry over from test to test.
 */
#pragma once
// A fresh data root and a pinned culture for the program library's tests,
// with small helpers to write files and make packages.
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "utilities/CalculatorLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "duduzod/interpreter_fixtures.h" // PrintTo for texts, the recording console

namespace DuDuzod::Testing {

class LibraryTest : public ::testing::Test {
protected:
    // The data root must be switched before a test asks for UserFolder, which is looked up anew on
    // each call.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(installed.isValid());
        Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
        Ruvududor::CalculatorLog::Restart();
        Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    }
    void TearDown() override
    {
        Ruvududor::CalculatorLog::Restart();
        Ruvududor::platform::Culture::ResetCurrent();
    }

    QString UserFolder() const { return QvLibrary::PreferredDataStorageDirectory(); }
    QString InstalledFolder() const { return installed.path(); }

    // A failed ASSERT leaves just this helper; the test itself runs on.
    static void WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray ReadFile(const QString& folder, const QString& name)
    {
        QFile file(QDir(folder).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString LogText()
    {
        // Entries still waiting to be written would otherwise be missing from the text.
        Ruvududor::CalculatorLog::FlushNow();
        QFile file(Ruvududor::CalculatorLog::LogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A package holding programs of those names, not marked.
    static QvPackagePtr MakePackage(const QString& name, const QStringList& programs = {})
    {
        auto package = std::make_shared<QvPackage>();
        package->SetName(name);
        for (const QString& p : programs)
            package->AddProgram(std::make_shared<QvProgram>(p, p + " does it", p.left(3), "STOP 1"));
        package->SetMustSave(false);
        return package;
    }

    QTemporaryDir root;
    QTemporaryDir installed;
};

} // namespace DuDuzod::Testing
