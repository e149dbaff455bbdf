#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/window.h"
#include "tests/platform/scriptguard.h"

namespace {

std::vector<std::string> journal;

LRESULT recordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE || msg == WM_DESTROY)
        journal.push_back((msg == WM_CREATE ? "create " : "destroy ") + GetWindowText(w));
    return DefWindowProc(w, msg, wp, lp);
}

LRESULT refusingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        return -1;
    return DefWindowProc(w, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEST_EnsureClass("RecordClass", recordingProc, 0, 0xFFFFFFFF, 6);
        TEST_EnsureClass("RefuseClass", refusingProc);
        journal.clear();
    }
};

TEST_F(WindowTest, ClassNameTakenOnceAndProcedureRequired)
{
    WNDCLASS wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "recordclass";
    EXPECT_FALSE(RegisterClass(wc));   // names compare without case
    wc.lpszClassName = "NoProcClass";
    wc.lpfnWndProc = nullptr;
    EXPECT_FALSE(RegisterClass(wc));
}

TEST_F(WindowTest, WordsAndLongsAreBoundsChecked)
{
    HWND w = CreateWindow("RecordClass", "w", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    ASSERT_NE(w, 0);
    EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLong(w, 2, 0x7654321), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 2), 0x7654321);
    struct Case { int offset; bool word; };
    for (Case c : {Case{5, true}, Case{-1, true}, Case{6, true}, Case{3, false}, Case{-2, false}}) {
        if (c.word) {
            EXPECT_EQ(SetWindowWord(w, c.offset, 0xFFFF), 0) << c.offset;
            EXPECT_EQ(GetWindowWord(w, c.offset), 0) << c.offset;
        } else {
            EXPECT_EQ(SetWindowLong(w, c.offset, -1), 0) << c.offset;
            EXPECT_EQ(GetWindowLong(w, c.offset), 0) << c.offset;
        }
    }
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 2), 0x7654321);
    EXPECT_EQ(GetWindowWord(0, 0), 0);
    DestroyWindow(w);
    EXPECT_EQ(GetWindowWord(w, 0), 0);
}

TEST_F(WindowTest, CreateRefusedByProcedureGivesNoWindow)
{
    EXPECT_EQ(CreateWindow("RefuseClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(CreateWindow("MissingClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0), 0);
}

TEST_F(WindowTest, DestroyReachesChildrenAfterTheParentAndForgetsThem)
{
    HWND top = CreateWindow("RecordClass", "top", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0);
    HWND kid = CreateWindow("RecordClass", "kid", WS_CHILD, 0, 0, 10, 10, top, 7);
    HWND popup = CreateWindow("RecordClass", "owned", WS_POPUP, 0, 0, 10, 10, top, 0);
    EXPECT_EQ(GetDlgItem(top, 7), kid);
    EXPECT_EQ(GetParent(kid), top);
    EXPECT_EQ(GetOwner(popup), top);
    PostMessage(kid, WM_USER, 0, 0);
    journal.clear();
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy owned", "destroy top", "destroy kid"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(IsWindow(popup));
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowTest, TextAndClientSize)
{
    HWND w = CreateWindow("RecordClass", "title", WS_CAPTION | WS_BORDER, 10, 20, 200, 150, 0, 0);
    EXPECT_EQ(GetWindowText(w), "title");
    SetWindowText(w, "other");
    EXPECT_EQ(GetWindowText(w), "other");
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 200 - 2);
    EXPECT_EQ(r.bottom, 150 - 20 - 2);
    DestroyWindow(w);
}

}  // namespace
