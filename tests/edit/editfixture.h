#pragma once
// The editor running headless with a new chart, for the editing commands and
// gestures: boxes are added straight through the store and laid out as the
// chart update pass lays them out, or through the add-box icons as a user
// adds them; the chart T{S (assistant), A{A1, A2}, B, C{C1}} in the editor's
// own chart.
#include <string>
#include <vector>

#include "tests/platform/scriptguard.h"
#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"

class EditTest : public DrivenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A box under the manager (the top box when null), laid out later.
    ObjRef add(ObjRef manager, const std::string& name, bool assistant = false);
    // A new box in ref's style linked at an add-box icon's place against ref, named.
    ObjRef addAt(ObjRef ref, int icon, const char* name);
    ObjRef top() const;
    // Every box re-measured, every work group arranged, the full pass.
    void layout();
    void select(const std::vector<ObjRef>& objects);
    // A menu command as the user chooses it, then the loop until idle; false
    // when the item could not be chosen (grayed).
    bool command(int id);
    // The chart as text (records, blocks, fonts, notes); equal texts are equal charts.
    std::string snapshot() const;
    std::string undoText() const;
    bool undoEnabled() const;

    // T{S (assistant), A{A1, A2}, B, C{C1}} under the editor's top box, laid
    // out, nothing selected.
    void buildFixture();
    ObjRef box(const std::string& name);   // by its field 1
    // The fixture with box B cleared, so that the journal holds an action,
    // and the chart marked unchanged again.
    void buildFixtureWithUndo();
    // The tree as text: T{S*,A{A1,A2},B,C{C1}} (* an assistant); nameless
    // boxes show as "?".
    std::string shape();
    // Names the boxes with ids from firstNewId on N1, N2 ... in the order made.
    void nameNewBoxes(DWORD firstNewId, const char* stem = "N");

    // Pixels of a chart point, and of an object's centre.
    POINT pixelOf(POINT chartPt);
    POINT centreOf(ObjRef obj);
    // A click (never taken for a double click) on a pixel, an object or an
    // icon of the current box (keys: MK_SHIFT ...).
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
    TestChart tc;
};

// The undo entries recorded while it lives, as (kind, text); the entries
// still reach the journal.
struct UndoSpy {
    UndoSpy();
    ~UndoSpy();
    UndoSpy(const UndoSpy&) = delete;
    UndoSpy& operator=(const UndoSpy&) = delete;
    std::vector<std::pair<int, int>> entries;
};

// What `qlntool dump` prints for a chart file ("qlntool failed" when it fails).
std::string EDT_QlntoolDump(const std::string& file);

// The object ids of the chart in ring order; every id unique.
std::vector<DWORD> EDT_Ids(ObjRef doc);
bool EDT_IdsUnique(ObjRef doc);
// The bytes the clipboard holds under a format; empty when none.
std::vector<BYTE> EDT_ClipboardBytes(HWND owner, UINT format);
