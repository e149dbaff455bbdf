#pragma once
// Fixture base for tests that drive windows: the test driver's fresh state,
// and unscripted message boxes or dialogs failing the test.
#include <gtest/gtest.h>

#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"

// Registers a test window class once per program.
inline void TEST_EnsureClass(const char* name, WNDPROC proc, UINT style = 0, COLORREF background = 0xFFFFFFFF,
                             int extraBytes = 0)
{
    if (GetClassInfo(name, nullptr))
        return;
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.lpszClassName = name;
    wc.background = background;
    RegisterClass(wc);
}

class DrivenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TD_Begin();
        TS_SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override
    {
        TD_End();
        TS_SetFailureHandler(nullptr);
    }
};
