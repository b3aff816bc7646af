/*
 * Runs each keyboard test against its own temporary data folder, a restarted log and US number
 * formatting, so that results depend neither on the machine nor on the test before. The doubles
 * count or record calls instead of acting on them, and tests compare those records after pressing
 * keys. FreshRoot prepares the shared state before the test body and resets the log and culture
 * after it.
 */
#pragma once
// A fresh data root and log for each keyboard test, and small stand-ins for
// the page host and the language connection.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "calculator/ICalculatorConnection.h"
#include "calculator/SimpleCalculator.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "uicontrols/PageInterfaces.h"
#include "utilities/CalculatorLog.h"

namespace KeyboardTestSupport {

class CountingUpdate : public Ruvududor::IUpdateKeyboardDisplays {
public:
    int Count = 0;
    void UpdateKeyboardDisplays() override { ++Count; }
};

class RecordingConnection : public DuDuzod::ICalculatorConnection {
public:
    // Handed out by address, so the connection must live as long as the pages that keep the
    // pointer.
    DuDuzod::ButtonToProgramList List;
    QStringList Runs;
    void DoProgramButton() override {}
    void DoRunButtonProgramAsync(const QString& tag) override { Runs.append(tag); }
    DuDuzod::ButtonToProgramList* GetButtonToProgramList() override { return &List; }
    void SetDoStopProgram(DuDuzod::IDoStopProgram*) override {}
};

class FreshRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(root.isValid());
        qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
        Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
        Ruvududor::CalculatorLog::Restart();
        Ruvududor::platform::Culture::SetCurrent(Ruvududor::platform::Culture::EnUS());
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the temporary folder still exists
        // while the log restarts.
        Ruvududor::CalculatorLog::Restart();
        Ruvududor::platform::Culture::ResetCurrent();
    }

    // Everything the log holds so far.
    static QString LogText()
    {
        // Entries may still be waiting to be written, so they are flushed before the file is read.
        // A file that cannot be opened counts as an empty log.
        Ruvududor::CalculatorLog::FlushNow();
        QFile file(Ruvududor::CalculatorLog::LogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir root;
};

inline QString TagOf(const QObject* o)
{
    // A missing tag gives empty text, and a number is converted to text, which is looser than the
    // key handler: that one ignores a numeric tag.
    return o->property("tag").toString();
}

} // namespace KeyboardTestSupport
