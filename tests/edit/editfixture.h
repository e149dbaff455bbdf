#pragma once
// The running editor (main window, chart window, a new chart) driven through
// the test driver, and the chart T{S (assistant), A{A1, A2}, B, C{C1}} built
// straight in it.
#include <string>
#include <vector>

#include "platform/types.h"
#include "store/objref.h"
#include "tests/platform/scriptguard.h"

class EditTest : public DrivenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new box in ref's style linked at an icon's place against ref, named.
    ObjRef add(ObjRef ref, int icon, const char* name);
    // T{S (assistant), A{A1, A2}, B, C{C1}}, laid out, nothing selected.
    void buildFixture();
    ObjRef box(const std::string& name);   // by its field 1
    ObjRef top();
    // The tree as text: T{S*,A{A1,A2},B,C{C1}} (* an assistant); nameless
    // boxes show as "?".
    std::string shape();
    // Names the boxes made since `before` objects ids N1, N2 ... in the order made.
    void nameNewBoxes(DWORD firstNewId, const char* stem = "N");

    // Pixels of a chart point, and of a box's centre.
    POINT pixelOf(POINT chartPt);
    POINT centreOf(ObjRef obj);
    // A click on an object or an icon of the current box (keys: MK_SHIFT ...).
    void clickAt(POINT px, WPARAM keys = 0);
    void clickBox(ObjRef b, WPARAM keys = 0);
    void clickIcon(int icon, WPARAM keys = 0);
    // Enter Information answered: the first line typed (when given), then OK or Cancel.
    void answerInfo(const char* name, int button = 1);
    // One key message to the main window with the modifiers held (MK_SHIFT,
    // MK_CONTROL, 0x8000 for Alt), as the keyboard sends it.
    void key(UINT msg, UINT vk, WORD mods);
    // The program's own loop (accelerators first) until the queue is empty.
    void runLoop();
    // The status bar's text.
    std::string status();

    HWND main = 0;
    HWND chart = 0;
    ObjRef doc = NULL_REF;
};
