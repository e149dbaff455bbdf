#pragma once
// Fixture base for tests that drive windows: the test driver's fresh state,
// and unscripted message boxes or dialogs failing the test.
#include <gtest/gtest.h>

#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "platform/window.h"
#include "tests/testmain/testclass.h"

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
