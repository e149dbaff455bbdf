#pragma once
// The running editor's chart at Actual Size with its rulers shown, whatever
// the settings file says.
#include "doc/viewmode.h"
#include "platform/testdriver.h"
#include "shell/viewsettings.h"
#include "tests/edit/editfixture.h"

class ChartViewTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        APP_ApplyRulers(main, true);
        VIEW_SetViewMode(chart, VIEW_ACTUAL, true);
        TD_Pump();
    }
};
