/*
 * Checks the order in which the message queue hands out posted messages, paints, timers and quit,
 * and how clicks and keys are turned into further messages. A logging window procedure adds a
 * short text for each message of interest to a shared list, and the tests compare that list after
 * pumping. Time comes from a test clock that the tests move forward themselves, so timer and
 * double click cases need no real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paint.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

std::vector<std::string> seen;

LRESULT loggingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        RECT r;
        // The update rectangle has to be read before ValidateRect, which empties it. Validating
        // also marks the paint as done, so it is not asked for again.
        GetUpdateRect(w, &r, FALSE);
        seen.push_back("paint " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom));
        ValidateRect(w, nullptr);
        return 0;
    }
    case WM_TIMER: seen.push_back("timer " + std::to_string(wp)); return 0;
    case WM_USER: seen.push_back("user " + std::to_string(wp)); return 0;
    case WM_LBUTTONDOWN: seen.push_back("down"); return 0;
    case WM_LBUTTONDBLCLK: seen.push_back("dblclk"); return 0;
    case WM_CHAR: seen.push_back(std::string("char ") + (char)wp); return 0;
    default: return DefWindowProc(w, msg, wp, lp);
    }
}

class QueueTest : public DrivenTest {
protected:
    void SetUp() override
    {
        DrivenTest::SetUp();
        TEST_EnsureClass("LogClass", loggingProc);
        // The same procedure under a class with CS_DBLCLKS, so the double click test differs in
        // the class style alone.
        TEST_EnsureClass("LogDblClass", loggingProc, CS_DBLCLKS);
        w = CreateWindow("LogClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, 0, 0);
        TD_Pump();
        seen.clear();
    }
    HWND w = 0;
};

TEST_F(QueueTest, PaintsAndTimersWaitForAnEmptyQueueAndAreCoalesced)
{
    SetTimer(w, 7, 100);
    // The two areas join into one rectangle around both: left 10, top 5, right 40, bottom 20. They
    // are invalidated before the messages are posted, yet the paint comes after them.
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    PostMessage(w, WM_USER, 1, 0);
    PostMessage(w, WM_USER, 2, 0);
    PLT_AdvanceClock(350);   // three intervals: still one tick
    TD_Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"user 1", "user 2", "paint 10,5,40,20", "timer 7"}));
}

TEST_F(QueueTest, SameTimerIdReplacesAndKillStops)
{
    SetTimer(w, 3, 100);
    // Setting id 3 again replaces the interval of 100 with 500. Nothing comes at 100, and the
    // single tick comes at 100 + 400 = 500.
    SetTimer(w, 3, 500);
    TD_Wait(100);
    EXPECT_TRUE(seen.empty());
    TD_Wait(400);
    EXPECT_EQ(seen, (std::vector<std::string>{"timer 3"}));
    EXPECT_TRUE(KillTimer(w, 3));
    // The timer is already gone, so a second kill reports FALSE.
    EXPECT_FALSE(KillTimer(w, 3));
    TD_Wait(1000);
    EXPECT_EQ(seen.size(), 1u);
}

std::vector<std::string> procTicks;

// Logs "window:id", which shows that a timer without a window reports window 0 and keeps the id it
// was set with.
void tickProc(HWND w, UINT msg, UINT id, DWORD)
{
    procTicks.push_back(std::to_string(w) + ":" + std::to_string(id));
}

TEST_F(QueueTest, TimerProceduresRunWithOrWithoutAWindow)
{
    procTicks.clear();
    SetTimer(0, 5, 100, tickProc);
    SetTimer(w, 6, 100, tickProc);
    TD_Wait(100);
    EXPECT_EQ(procTicks, (std::vector<std::string>{"0:5", std::to_string(w) + ":6"}));
    EXPECT_TRUE(seen.empty());   // the procedure, not the window, gets the tick
    EXPECT_TRUE(KillTimer(0, 5));
    TD_Wait(100);
    // Two ticks from the first wait and one from the second, as only the window's timer is still
    // running.
    EXPECT_EQ(procTicks.size(), 3u);
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndStopsThePump)
{
    PostMessage(w, WM_USER, 1, 0);
    PostQuitMessage(4);
    // A paint is pending too, but GetMessage must answer with the quit, giving FALSE and the exit
    // code 4 in wParam.
    InvalidateRect(w, nullptr, FALSE);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_USER);
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.wParam, 4);
}

TEST_F(QueueTest, DoubleClicksOnlyForClassesThatAskAndWithinTime)
{
    HWND dbl = CreateWindow("LogDblClass", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, 0, 0);
    TD_Pump();
    seen.clear();
    struct Case { HWND target; DWORD gap; int dx; const char* second; };
    // The four cases are a class without the style, a proper double click, a second click that
    // comes too late (800) and one that is too far away (9 pixels).
    for (Case c : {Case{w, 10, 0, "down"}, Case{dbl, 10, 0, "dblclk"}, Case{dbl, 800, 0, "down"},
                   Case{dbl, 10, 9, "down"}}) {
        seen.clear();
        // Moves well past the double click time, so the first click of a case does not pair with
        // the last one of the case before.
        PLT_AdvanceClock(2000);
        TD_Click(c.target, 5, 5);
        PLT_AdvanceClock(c.gap);
        TD_Click(c.target, 5 + c.dx, 5);
        TD_Pump();
        EXPECT_EQ(seen, (std::vector<std::string>{"down", c.second})) << c.gap << " " << c.dx;
    }
}

TEST_F(QueueTest, TranslateMessageMakesCharactersFromKeys)
{
    SetFocus(w);
    // The key code is the capital letter in both calls; Shift alone decides between "A" and "b".
    // The key messages go to the default procedure, so only the characters are logged.
    TD_Key('A', TD_SHIFT);
    TD_Key('B');
    TD_Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"char A", "char b"}));
}

TEST_F(QueueTest, InvalidationOutsideTheClientAreaIsIgnored)
{
    // The window is 100 by 80, so this rectangle shares no point with it and must not leave an
    // update area.
    RECT outside{200, 200, 300, 300};
    InvalidateRect(w, &outside, FALSE);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, FALSE);
    ValidateRect(w, &part);
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
}

}  // namespace
