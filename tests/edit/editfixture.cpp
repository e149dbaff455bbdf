#include "tests/edit/editfixture.h"

#include <set>

#include "doc/document.h"
#include "layout/updatepass.h"
#include "platform/clipboard.h"
#include "platform/menu.h"
#include "platform/testdriver.h"
#include "resources/editor.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "store/objects.h"
#include "store/selection.h"

void EditTest::SetUp()
{
    DrivenTest::SetUp();
    RES_UseEditorResources();
    main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
    ASSERT_NE(main, 0);
    TD_Pump();
    chart = DOC_ChartWindow();
    doc = DOC_Current();
    ASSERT_NE(doc, NULL_REF);
    tc.adopt(chart, doc);
    // Each test starts from an empty clipboard.
    if (OpenClipboard(main)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

void EditTest::TearDown()
{
    if (IsWindow(main))
        DestroyWindow(main);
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
    return !(GetMenuState(GetMenu(main), IDM_UNDO, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

std::vector<DWORD> EDT_Ids(ObjRef doc)
{
    std::vector<DWORD> ids;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        ids.push_back((DWORD)OBJ_Get(o, OF_objectId));
        return true;
    });
    return ids;
}

bool EDT_IdsUnique(ObjRef doc)
{
    std::vector<DWORD> ids = EDT_Ids(doc);
    return std::set<DWORD>(ids.begin(), ids.end()).size() == ids.size();
}
