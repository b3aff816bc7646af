#pragma once
// A fresh data root for each test, and helpers to read back what the main
// page wrote there.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"
#include "shell/AllPagesControl.h"
#include "shell/MainPage.h"
#include "utilities/CalculatorLog.h"

namespace RuvududorTest {

using Ruvududor::AllPagesControl;
using Ruvududor::MainPage;
using Ruvududor::SimpleCalculator;
namespace platform = Ruvududor::platform;

// Pages whose classes are not built get a plain stand-in, so that page
// switching can be exercised by name.
inline void StandInForMissingPages()
{
    for (const QString& name : AllPagesControl::PageNames()) {
        if (AllPagesControl::CanCreate(name) || AllPagesControl::IsConnectionPopupName(name))
            continue;
        AllPagesControl::RegisterFactory(name, [name] {
            auto* w = new QWidget();
            auto* layout = new QVBoxLayout(w);
            layout->addWidget(new QLabel(name, w));
            return w;
        });
    }
}

class MainPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
        platform::ApplicationData::ReloadFrom(root.path());
        Ruvududor::CalculatorLog::Restart();
        platform::Culture::SetCurrent(platform::Culture::EnUS());
    }
    void TearDown() override
    {
        pages.clear();
        Ruvududor::CalculatorLog::Restart();
        platform::Culture::ResetCurrent();
    }

    // A main page on the current data root, in a window of the given size.
    MainPage* NewPage(int width = 1200, int height = 800)
    {
        auto page = std::make_unique<MainPage>();
        page->resize(width, height);
        page->show();
        QApplication::processEvents();
        pages.push_back(std::move(page));
        return pages.back().get();
    }

    // The next start of the application on the same data root: the
    // settings are read again from the files.
    MainPage* Restart(int width = 1200, int height = 800)
    {
        pages.clear();
        platform::ApplicationData::ReloadFrom(root.path());
        Ruvududor::CalculatorLog::Restart();
        return NewPage(width, height);
    }

    QString LogText()
    {
        Ruvududor::CalculatorLog::FlushNow();
        QFile f(Ruvududor::CalculatorLog::LogFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    QString Roaming(const QString& key)
    {
        auto text = platform::ApplicationData::Current().RoamingSettings().Text(key);
        return text ? *text : QString();
    }
    void SetRoaming(const QString& key, const QString& value)
    {
        platform::ApplicationData::Current().RoamingSettings().SetText(key, value);
    }

    static QWidget* Shown(MainPage* page)
    {
        for (QWidget* w : page->uiAllPages()->Children())
            if (!w->isHidden() && w->property("tag").toString() != "ALL")
                return w;
        return nullptr;
    }
    static QString ShownName(MainPage* page)
    {
        QWidget* w = Shown(page);
        return w ? w->objectName() : QString();
    }

    QTemporaryDir root;
    std::vector<std::unique_ptr<MainPage>> pages;
};

} // namespace RuvududorTest

#include "calculator/ICalculatorConnection.h"

namespace RuvududorTest {

// Stands in for the language's connection control, which answers to all
// four popup names.
class FakeConnection : public QWidget, public DuDuzod::ICalculatorConnection {
public:
    void DoProgramButton() override { ++programButtonCalls; }
    void DoRunButtonProgramAsync(const QString& tag) override { runs.append(tag); }
    DuDuzod::ButtonToProgramList* GetButtonToProgramList() override { return nullptr; }
    void SetDoStopProgram(DuDuzod::IDoStopProgram*) override {}
    int programButtonCalls = 0;
    QStringList runs;
    static inline int created = 0;
};

// Page-host tests use the stand-in; the language host's own tests put the
// real control back in their own set-up.
inline void StandInForConnection()
{
    for (const QString& name : AllPagesControl::PageNames())
        if (AllPagesControl::IsConnectionPopupName(name))
            AllPagesControl::RegisterFactory(name, [] {
                ++FakeConnection::created;
                return new FakeConnection();
            });
}

} // namespace RuvududorTest
