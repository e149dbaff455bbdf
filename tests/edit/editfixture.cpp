/*
 * Runs the editor for the tests: setup starts it and keeps the main window, the chart window and
 * the current document, and the helpers act on these three. Charts are built straight in the store
 * and need a layout before bounds or clicks mean anything, while commands, clicks and keys travel
 * through the message queue. The command and click helpers pump that queue themselves; a posted
 * key waits until the queue is run. The undo spy puts itself between the editor and its journal
 * through file-level pointers, so one spy may live at a time.
 */
#include "tests/edit/editfixture.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <set>

#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/chartdc.h"
#include "edit/interaction.h"
#include "edit/statusbar.h"
#include "fields/infodlg.h"
#include "layout/updatepass.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/msgqueue.h"
#include "platform/testdriver.h"
#include "platform/testscript.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/msgloop.h"
#include "shell/startup.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"
#include "tests/testchart/editor.h"

namespace {

// Waited after a click so that the next one, even on the same pixel, starts a new click.
constexpr DWORD DoubleClickGapMs = 600;

}  // namespace

void EditTest::SetUp()
{
    DrivenTest::SetUp();
    main = TC_StartEditor(tc);
    ASSERT_NE(main, 0);
    // Chart window and document exist once the editor has started, so they are asked for here and
    // not earlier. A failed assertion leaves SetUp and skips the test body, but TearDown still
    // runs.
    chart = CHART_ChartWindow();
    doc = CHART_Current();
    ASSERT_NE(doc, NULL_REF);
}

void EditTest::TearDown()
{
    // The window may be missing, because SetUp failed or because the test closed it.
    if (IsWindow(main))
        DestroyWindow(main);
    // Messages left by the destruction are handled while the base fixture still stands.
    TD_Pump();
    DrivenTest::TearDown();
}

ObjRef EditTest::top() const { return DOC_Ref(doc, DF_topBox); }

ObjRef EditTest::add(ObjRef manager, const std::string& name, bool assistant)
{
    std::string title = "Title of " + name;
    TC_Box b(name.c_str(), title.c_str());
    return assistant ? tc.assistant(manager ? manager : top(), b) : tc.sub(manager ? manager : top(), b);
}

void EditTest::layout() { ASSERT_EQ(LAY_AutomaticRedraw(doc), 0); }

void EditTest::select(const std::vector<ObjRef>& objects)
{
    SEL_Clear(chart, true);
    // A refused object ends this helper, not the calling test; the objects before it stay
    // selected.
    for (ObjRef o : objects)
        ASSERT_TRUE(SEL_Add(chart, o, SEL_ADD));
}

bool EditTest::command(int id)
{
    BOOL chosen = TD_Command(main, (UINT)id);
    TD_Pump();
    return chosen != FALSE;
}

std::string EditTest::snapshot() const { return TC_Snapshot(doc); }

std::string EditTest::undoText() const
{
    std::string text;
    GetMenuString(GetMenu(main), IDM_UNDO, &text, MF_BYCOMMAND);
    return text;
}

bool EditTest::undoEnabled() const
{
    // Either flag alone counts as not enabled.
    return !(GetMenuState(GetMenu(main), IDM_UNDO, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

namespace {

// The hook is a plain function pointer and carries no object, so the callback finds the living spy
// here.
UndoSpy* g_spy = nullptr;
int (*g_journal)(int, int) = nullptr;

// Notes the entry, then hands it on and returns the journal's own answer; with no earlier hook the
// answer is 1.
int spyRecord(int kind, int text)
{
    if (g_spy)
        g_spy->entries.push_back({kind, text});
    return g_journal ? g_journal(kind, text) : 1;
}

}  // namespace

UndoSpy::UndoSpy()
{
    CHART_Hooks hooks = CHART_GetHooks();
    // Saved before it is replaced. A second spy would save spyRecord here, and spyRecord would
    // then call itself without end.
    g_journal = hooks.recordUndo;
    hooks.recordUndo = spyRecord;
    CHART_SetHooks(hooks);
    g_spy = this;
}

UndoSpy::~UndoSpy()
{
    // The hooks are read afresh, so changes made to the other hooks during the spy's life survive.
    CHART_Hooks hooks = CHART_GetHooks();
    hooks.recordUndo = g_journal;
    CHART_SetHooks(hooks);
    g_spy = nullptr;
}

// The tool is found relative to the running test program: /b/tests/x leads to
// /b/tests/../tools/qlntool. The output stays beside the chart file as a .dump file.
std::string EDT_QlntoolDump(const std::string& file)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink writes no terminator, hence the byte kept free above; a failure (-1) gives an empty
    // path.
    exe[n > 0 ? n : 0] = 0;
    std::string dir = exe;
    dir = dir.substr(0, dir.find_last_of('/'));
    std::string out = file + ".dump";
    // The quotes keep paths with spaces whole, so a path must not hold a single quote itself.
    // Error output goes into the dump too.
    std::string cmd = "'" + dir + "/../tools/qlntool' dump '" + file + "' > '" + out + "' 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return "qlntool failed";
    std::ifstream f(out);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<DWORD> EDT_Ids(ObjRef doc)
{
    std::vector<DWORD> ids;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        ids.push_back((DWORD)OBJ_Get(o, OF_objectId));
        // True keeps the walk going; box() below returns false to stop it.
        return true;
    });
    return ids;
}

bool EDT_IdsUnique(ObjRef doc)
{
    std::vector<DWORD> ids = EDT_Ids(doc);
    // The set drops repeats: ids 4, 7, 4 leave 2 against 3. A chart without objects counts as
    // unique.
    return std::set<DWORD>(ids.begin(), ids.end()).size() == ids.size();
}

ObjRef EditTest::addAt(ObjRef ref, int icon, const char* name)
{
    ObjRef n = NULL_REF;
    // A failure here or at the link is reported but does not stop the test, so the caller may get
    // a null reference.
    EXPECT_EQ(CHART_CreateBox(doc, ref, &n), 0);
    FLD_SetValue(n, 1, name);
    EXPECT_EQ(ADD_LinkAt(doc, n, ref, icon), 0);
    return n;
}

void EditTest::buildFixture()
{
    FLD_SetValue(top(), 1, "T");
    add(top(), "S", true);
    ObjRef a = add(top(), "A");
    add(a, "A1");
    add(a, "A2");
    add(top(), "B");
    ObjRef c = add(top(), "C");
    add(c, "C1");
    layout();
    SEL_Clear(chart, true);
    TD_Pump();
}

void EditTest::buildFixtureWithUndo()
{
    buildFixture();
    select({box("B")});
    ASSERT_TRUE(command(IDM_CLEAR));
    DOC_Set(doc, DF_changeLevel, 0);
}

ObjRef EditTest::box(const std::string& name)
{
    // The first match in ring order wins; null when no box has the name.
    ObjRef found = NULL_REF;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) == KIND_BOX && FLD_Value(o, 1) == name)
            found = o;
        return !found;
    });
    return found;
}

std::string EditTest::shape()
{
    // A std::function, because the lambda calls itself for the children. For A the text of the
    // children grows from "A1" to "A1,A2", and the result is "A{A1,A2}".
    std::function<std::string(ObjRef)> text = [&](ObjRef b) {
        std::string name = FLD_Value(b, 1);
        std::string s = (name.empty() ? "?" : name) + (TREE_IsAssistant(b) ? "*" : "");
        ChildIter it;
        TREE_ChildBegin(&it, b, CHILD_ALL);
        std::string kids;
        for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
            kids += (kids.empty() ? "" : ",") + text(c);
        return kids.empty() ? s : s + "{" + kids + "}";
    };
    return text(top());
}

void EditTest::nameNewBoxes(DWORD firstNewId, const char* stem)
{
    int n = 0;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        // Boxes with lower ids are passed over and use up no number.
        if (OBJ_Kind(o) == KIND_BOX && (DWORD)OBJ_Get(o, OF_objectId) >= firstNewId)
            FLD_SetValue(o, 1, (std::string(stem) + std::to_string(++n)).c_str());
        return true;
    });
}

POINT EditTest::pixelOf(POINT p) { return MOUSE_ChartToPixel(chart, p); }

POINT EditTest::centreOf(ObjRef obj)
{
    RECT r = OBJ_Bounds(obj);
    return pixelOf(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void EditTest::clickAt(POINT px, WPARAM keys)
{
    TD_Click(chart, px.x, px.y, keys);
    TD_Pump();
    // Clicks of a test are never a double click.
    TD_Wait(DoubleClickGapMs);
}

void EditTest::clickBox(ObjRef b, WPARAM keys) { clickAt(centreOf(b), keys); }

void EditTest::clickIcon(int icon, WPARAM keys)
{
    const RECT& r = EDIT_State().iconRects[icon];
    // An icon that is not offered has a rectangle without width. The rectangles are already in
    // pixels, so no conversion is needed as for a box.
    ASSERT_LT(r.left, r.right) << "icon " << icon << " not offered";
    clickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, keys);
}

void EditTest::answerInfo(const char* name, int button)
{
    std::string typed = name ? name : "";
    // Must be set up before the command that opens the dialog. Text and button are captured by
    // value, because the answer runs after this function has returned. Without a name the edit
    // control keeps what it holds.
    TS_AnswerDialog(IDD_ENTERINFO, [typed, button](HWND dlg) {
        if (!typed.empty())
            PLT_ControlType(GetDlgItem(dlg, INFO_ID_EDIT), typed);
        return button;
    });
}

void EditTest::key(UINT msg, UINT vk, WORD mods)
{
    MSG m;
    m.hwnd = main;
    m.message = msg;
    m.wParam = (WPARAM)vk;
    bool up = msg == WM_KEYUP || msg == WM_SYSKEYUP;
    // The layout of a keyboard message: repeat count 1, bit 29 for Alt, bits 30 and 31 for a
    // release. Alt with a key down gives 0x20000001, a release without Alt 0xC0000001.
    m.lParam = (LPARAM)(1u | ((mods & 0x8000) ? 1u << 29 : 0u) | (up ? (3u << 30) : 0u));
    m.mods = mods;
    PLT_PostInput(m);
}

void EditTest::runLoop()
{
    MSG m;
    // PeekMessage does not wait, so an empty queue ends the loop; a quit message is taken out but
    // not handled.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT)
        APP_HandleMessage(main, &m);
}

std::string EditTest::status() { return STAT_Text(); }

std::vector<BYTE> EDT_ClipboardBytes(HWND owner, UINT format)
{
    std::vector<BYTE> v;
    if (!OpenClipboard(owner))
        return v;
    if (HGLOBAL h = GetClipboardData(format)) {
        // Copied while the clipboard is open; the block stays the clipboard's and is not freed
        // here.
        const BYTE* p = MEM_Address(h);
        v.assign(p, p + GlobalSize(h));
    }
    CloseClipboard();
    return v;
}
