#pragma once
// The field dialogs' tests: the standard chart in its chart window, dialogs
// and message boxes answered by script (an unscripted one fails the test).
#include <string>
#include <vector>

#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "resources/editor.h"
#include "store/fields.h"
#include "tests/testchart/standardchart.h"

class FieldsTest : public StandardChartTest {
protected:
    void SetUp() override
    {
        RES_UseEditorResources();
        TD_Begin();
        TS_Reset();
        TS_SetFailureHandler([](const std::string& what) { ADD_FAILURE() << "script: " << what; });
        StandardChartTest::SetUp();
    }
    void TearDown() override
    {
        EXPECT_EQ(0, TS_PendingAnswers());
        StandardChartTest::TearDown();
        TD_End();
        TS_SetFailureHandler(nullptr);
    }
    std::vector<std::string> fieldNames() const
    {
        std::vector<std::string> names;
        for (int f = 1; f <= FLD_Count(tc.doc); ++f)
            names.push_back(FLD_Name(tc.doc, f));
        return names;
    }
    // Whether a dialog or box of that number was shown.
    static int shown(char kind, int number)
    {
        int n = 0;
        for (const TS_Entry& e : TS_Journal())
            n += e.kind == kind && e.number == number;
        return n;
    }
};
