#include "tests/edit/editfixture.h"

#include <functional>

#include "doc/document.h"
#include "edit/addbox.h"
#include "edit/chartdc.h"
#include "edit/interaction.h"
#include "edit/statusbar.h"
#include "fields/infodlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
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

namespace {

constexpr DWORD DoubleClickGapMs = 600;

}  // namespace

void EditTest::SetUp()
{
    DrivenTest::SetUp();
    RES_UseEditorResources();
    main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
    ASSERT_NE(main, 0);
    TD_Pump();
    chart = DOC_ChartWindow();
    doc = DOC_Current();
    ASSERT_NE(chart, 0);
    ASSERT_NE(doc, NULL_REF);
}

void EditTest::TearDown()
{
    if (IsWindow(main))
        DestroyWindow(main);
    TD_Pump();
    DrivenTest::TearDown();
}

ObjRef EditTest::top() { return DOC_Ref(doc, DF_topBox); }

ObjRef EditTest::add(ObjRef ref, int icon, const char* name)
{
    ObjRef n = NULL_REF;
    EXPECT_EQ(DOC_CreateBox(doc, ref, &n), 0);
    FLD_SetValue(n, 1, name);
    EXPECT_EQ(ADD_LinkAt(doc, n, ref, icon), 0);
    return n;
}

void EditTest::buildFixture()
{
    FLD_SetValue(top(), 1, "T");
    add(top(), ICON_ASSISTANT, "S");
    ObjRef a = add(top(), ICON_SUBORDINATE, "A");
    add(a, ICON_SUBORDINATE, "A1");
    add(a, ICON_SUBORDINATE, "A2");
    add(top(), ICON_SUBORDINATE, "B");
    ObjRef c = add(top(), ICON_SUBORDINATE, "C");
    add(c, ICON_SUBORDINATE, "C1");
    SEL_Clear(chart, true);
    EDIT_State().feedbackShown = true;
    DOC_RecomputeAll(chart);
    TD_Pump();
}

ObjRef EditTest::box(const std::string& name)
{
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
    ASSERT_LT(r.left, r.right) << "icon " << icon << " not offered";
    clickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, keys);
}

void EditTest::answerInfo(const char* name, int button)
{
    std::string typed = name ? name : "";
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
    m.lParam = (LPARAM)(1u | ((mods & 0x8000) ? 1u << 29 : 0u) | (up ? (3u << 30) : 0u));
    m.mods = mods;
    PLT_PostInput(m);
}

void EditTest::runLoop()
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT)
        APP_HandleMessage(main, &m);
}

std::string EditTest::status() { return STAT_Text(); }
