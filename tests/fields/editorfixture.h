/*
 * Starts a whole editor for each test and leaves it with a small laid-out chart and handles to its
 * windows, document and boxes. Tests then act on that shared state: objects are picked through the
 * selection store, commands go through the main window and are followed by a message pump, and the
 * Undo item's text is read back from the menu. Teardown expects the answer script to be used up.
 */
#pragma once
// The editor running headless with its new chart: the top box Ann (Boss)
// with two subordinates, Bo (Dev) and Cy (Ops), laid out; dialogs and
// message boxes answered by script.
#include <string>
#include <vector>

#include "doc/document.h"
#include "layout/updatepass.h"
#include "platform/menu.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/platform/scriptguard.h"
#include "tests/testchart/editor.h"
#include "tests/testchart/testchart.h"

class EditorTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TS_Reset();
        main = TC_StartEditor(tc);
        ASSERT_NE(main, 0);
        chart = CHART_ChartWindow();
        doc = CHART_Current();
        top = DOC_Ref(doc, DF_topBox);
        FLD_SetValue(top, 1, "Ann");
        FLD_SetValue(top, 2, "Boss");
        a = tc.sub(top, TC_Box("Bo", "Dev"));
        b = tc.sub(top, TC_Box("Cy", "Ops"));
        ASSERT_EQ(0, LAY_AutomaticRedraw(doc));
    }
    void TearDown() override
    {
        EXPECT_EQ(0, TS_PendingAnswers());
        // A test may close the editor itself, so the window is destroyed only if it still exists.
        if (IsWindow(main))
            DestroyWindow(main);
        TD_Pump();
        DrivenTest::TearDown();
    }
    void select(const std::vector<ObjRef>& objects)
    {
        SEL_Clear(chart, true);
        // A failed ASSERT leaves this helper, not the calling test.
        for (ObjRef o : objects)
            ASSERT_TRUE(SEL_Add(chart, o, SEL_ADD));
    }
    bool command(int id)
    {
        BOOL chosen = TD_Command(main, (UINT)id);
        TD_Pump();
        return chosen != FALSE;
    }
    std::string undoText() const
    {
        std::string text;
        GetMenuString(GetMenu(main), IDM_UNDO, &text, MF_BYCOMMAND);
        return text;
    }
    HWND main = 0, chart = 0;
    ObjRef doc = NULL_REF, top = NULL_REF, a = NULL_REF, b = NULL_REF;
    TestChart tc;
};
