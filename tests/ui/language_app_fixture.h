#pragma once
// The whole application with the real language host behind the menu's
// language views, in place of the page-host tests' stand-in.
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "mainpage_fixture.h"

namespace RuvududorTest {

class LanguageAppTest : public MainPageTest {
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        for (const QString& name : AllPagesControl::PageNames())
            if (AllPagesControl::IsConnectionPopupName(name))
                AllPagesControl::RegisterFactory(name, [] { return new DuDuzod::CalculatorConnectionControl(); });
    }
};

} // namespace RuvududorTest
