/*
 * Turns the Select commands into changes of the open chart's selection. The class commands and
 * Select Levels clear the selection and fill it anew, while the branch, work group, co-worker and
 * manager commands extend it from the boxes already selected. A failed addition travels up as
 * false through the helpers to EDIT_SelectCommand, which shows the memory message; additions made
 * before the failure are not undone. Select Levels passes a SelectLevels block to its dialog,
 * which overwrites it in place on OK.
 */
#include "edit/selectcmds.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "doc/document.h"
#include "edit/feedback.h"
#include "edit/smalldlg.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/tree.h"

namespace {

constexpr int kNoLevel = 999;

// Adds one object (every point of a line); false when the list cannot grow.
bool add(HWND chart, ObjRef obj)
{
    // A null reference or a hidden connector counts as success, so callers can pass a link that
    // may be absent, such as a child's stem line, without testing it first.
    if (!obj || SEL_IsHiddenConnector(obj))
        return true;
    if (!SEL_Add(chart, obj, SEL_ADD))
        return false;
    SEL_SetAllPointFlags(obj, true);
    return true;
}

// Copies the boxes into a list of its own, because the callers add to the selection while they go
// through it. Entries before from are skipped.
std::vector<ObjRef> selectedBoxes(HWND chart, int from = 0)
{
    std::vector<ObjRef> boxes;
    for (int i = from; i < SEL_Count(chart); ++i) {
        ObjRef o = SEL_Item(chart, i);
        if (OBJ_Kind(o) == KIND_BOX)
            boxes.push_back(o);
    }
    return boxes;
}

// The box's children and the connector lines of its work group: its branch
// line, the bar lines hung from it and the children's stem lines.
bool addWorkGroup(HWND chart, ObjRef doc, ObjRef box)
{
    if (!TREE_HasChildren(box))
        return true;
    ObjRef branch = OBJ_Ref(box, OF_branchLine);
    if (branch && !add(chart, branch))
        return false;
    // The bar lines form a linked chain. The bound ends the walk even if the links run in a
    // circle, and running out of it is not treated as a failure.
    long bound = TREE_WalkBound(doc) + DOC_Get(doc, DF_objectCount);
    for (ObjRef bar = branch ? OBJ_Ref(branch, OF_barLine) : NULL_REF; bar && bound-- > 0;
         bar = OBJ_Ref(bar, OF_barLine))
        if (!add(chart, bar))
            return false;
    ChildIter it;
    TREE_ChildBegin(&it, box, CHILD_ALL);
    for (ObjRef child = TREE_ChildNext(&it); child; child = TREE_ChildNext(&it))
        if (!add(chart, child) || !add(chart, OBJ_Ref(child, OF_stemLine)))
            return false;
    return true;
}

bool workGroups(HWND chart, ObjRef doc, const std::vector<ObjRef>& boxes)
{
    for (ObjRef b : boxes)
        if (!addWorkGroup(chart, doc, b))
            return false;
    return true;
}

// Work Group again on what the last pass added, until a pass adds nothing:
// the same as repeating it on the whole selection.
bool branches(HWND chart, ObjRef doc)
{
    // Relies on new objects being appended to the selection, so the entries from this index on are
    // what the last pass added. With 3 objects selected and 4 added by the first pass, the second
    // pass looks at entries 3 to 6 only.
    int from = 0;
    while (true) {
        int before = SEL_Count(chart);
        if (!workGroups(chart, doc, selectedBoxes(chart, from)))
            return false;
        // An unchanged count is the only successful way out, so adding an object that is already
        // selected must not raise it.
        if (SEL_Count(chart) == before)
            return true;
        from = before;
    }
}

// Goes up to each selected box's manager and down again to the children of the box's own sort:
// assistants for an assistant, subordinates for the others. A box without a manager adds nothing.
bool coWorkers(HWND chart)
{
    for (ObjRef b : selectedBoxes(chart)) {
        ObjRef manager = TREE_ManagerOf(b);
        if (!manager)
            continue;
        ChildIter it;
        TREE_ChildBegin(&it, manager, TREE_IsAssistant(b) ? CHILD_ASSISTANTS : CHILD_SUBORDINATES);
        for (ObjRef c = TREE_ChildNext(&it); c; c = TREE_ChildNext(&it))
            if (!add(chart, c))
                return false;
    }
    return true;
}

// Goes up one level only: the list of boxes is complete before the first manager is added, so the
// new managers do not bring in their own.
bool managers(HWND chart)
{
    for (ObjRef b : selectedBoxes(chart))
        if (!add(chart, TREE_ManagerOf(b)))
            return false;
    return true;
}

// Both ends are included, and a from above through, such as 5 through 2, selects nothing.
bool boxesInLevels(HWND chart, ObjRef doc, int from, int through)
{
    bool ok = true;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) != KIND_BOX)
            return true;
        long level = OBJ_Get(o, OF_level);
        if (level >= from && level <= through)
            ok = add(chart, o);
        // False asks the walk to stop after a failed addition; if it went on, a later success
        // would overwrite ok and hide the failure.
        return ok;
    });
    return ok;
}

// The selection is cleared only after OK, since the levels offered are taken from it and Cancel
// must leave it as it was. Cancel answers true because nothing failed.
bool levels(HWND mainWnd, HWND chart, ObjRef doc)
{
    SelectLevels block = EDIT_LevelsToOffer(chart);
    if (EDIT_RunDialog(mainWnd, IDD_SELECTLEVELS, EDIT_RegisterSelectLevelsTemplate, DLG_SELECTLEVELS, &block) != IDOK)
        return true;
    SEL_Clear(chart, true);
    return boxesInLevels(chart, doc, block.from, block.through);
}

// Answers -1 for a command that does not select by class; run then tries its second switch without
// clearing the selection.
int classOf(int command)
{
    switch (command) {
    case IDM_SELECTALL: return SELCLASS_ALL;
    case IDM_SELECTALLBOXES: return SELCLASS_BOXES;
    case IDM_SELECTALLMANAGERS: return SELCLASS_MANAGERS;
    case IDM_SELECTALLNONMANAGERS: return SELCLASS_NONMANAGERS;
    case IDM_SELECTALLASSISTANTS: return SELCLASS_ASSISTANTS;
    case IDM_SELECTALLLINES: return SELCLASS_LINES;
    case IDM_SELECTALLDIRECTLINES: return SELCLASS_CONNECTORS;
    case IDM_SELECTALLAUXLINES: return SELCLASS_AUXLINES;
    default: return -1;
    }
}

bool run(HWND mainWnd, HWND chart, ObjRef doc, int command)
{
    int cls = classOf(command);
    if (cls >= 0) {
        SEL_Clear(chart, true);
        return SEL_SelectClass(chart, doc, cls) != 0;
    }
    switch (command) {
    case IDM_SELECTLEVELS: return levels(mainWnd, chart, doc);
    case IDM_SELECTBRANCH: return branches(chart, doc);
    case IDM_SELECTWORKGROUP: return workGroups(chart, doc, selectedBoxes(chart));
    case IDM_SELECTCOWORKERS: return coWorkers(chart);
    case IDM_SELECTMANAGER: return managers(chart);
    default: return true;
    }
}

}  // namespace

void EDIT_SelectCommand(HWND mainWnd, int command)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || command < IDM_SELECTALL || command > IDM_SELECTALLAUXLINES)
        return;
    // Every way out of run comes back here, so hiding the feedback is matched by showing it again,
    // also after a failure.
    FEED_Hide(chart);
    bool ok = run(mainWnd, chart, doc, command);
    FEED_Show(chart);
    CHART_RefreshMenus(mainWnd);
    CHART_RefreshStatus(mainWnd);
    if (!ok)
        CHART_ShowSorry(mainWnd, IDS_ERR_MEMORY);
}

SelectLevels EDIT_LevelsToOffer(HWND chart)
{
    SelectLevels l;
    ObjRef doc = DOC_OfChart(chart);
    // INT_MAX in a low value means that no such box was met. With boxes on levels 1 to 3 and only
    // one on level 2 selected, the dialog offers 2 through 2 and a count of 3.
    int lowSel = INT_MAX, highSel = 0, lowAll = INT_MAX, highAll = 0;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        if (OBJ_Kind(o) != KIND_BOX)
            return true;
        int level = (int)OBJ_Get(o, OF_level);
        lowAll = std::min(lowAll, level);
        highAll = std::max(highAll, level);
        if (SEL_IsSelected(o)) {
            lowSel = std::min(lowSel, level);
            highSel = std::max(highSel, level);
        }
        return true;
    });
    if (lowAll == INT_MAX) {
        l.from = l.through = kNoLevel;
        return l;
    }
    bool anySelected = lowSel != INT_MAX;
    l.from = anySelected ? lowSel : lowAll;
    l.through = anySelected ? highSel : highAll;
    l.count = highAll;
    return l;
}

// Stops at the first character that is not a digit: "12a4" gives 12 and "-3" gives 0. Five digits
// reach 99999 at most, so the value cannot overflow.
int EDIT_ParseLevel(const std::string& text)
{
    int value = 0;
    for (size_t i = 0; i < text.size() && i < (size_t)LEVELS_DIGITS; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

BOOL DLG_SELECTLEVELS(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    auto* block = static_cast<SelectLevels*>(GetCreateParam(dlg));
    switch (msg) {
    case WM_INITDIALOG:
        // Without a block the edits stay unfilled, and OK then ends the dialog without storing
        // anything.
        if (!block)
            return TRUE;
        SendDlgItemMessage(dlg, LEVELS_ID_FROM, EM_LIMITTEXT, LEVELS_DIGITS, 0);
        SendDlgItemMessage(dlg, LEVELS_ID_THROUGH, EM_LIMITTEXT, LEVELS_DIGITS, 0);
        SetDlgItemText(dlg, LEVELS_ID_FROM, std::to_string(block->from));
        SetDlgItemText(dlg, LEVELS_ID_THROUGH, std::to_string(block->through));
        SetDlgItemText(dlg, LEVELS_ID_COUNT, RES_String(IDS_LEVELS_IN_CHART) + std::to_string(block->count) + ")");
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            if (block) {
                block->from = EDIT_ParseLevel(GetDlgItemText(dlg, LEVELS_ID_FROM));
                block->through = EDIT_ParseLevel(GetDlgItemText(dlg, LEVELS_ID_THROUGH));
            }
            return EDIT_EndDialog(dlg, IDOK);
        }
        return wParam == IDCANCEL ? EDIT_EndDialog(dlg, IDCANCEL) : FALSE;
    default:
        return FALSE;
    }
}

void EDIT_RegisterSelectLevelsTemplate()
{
    const DWORD tab = WS_TABSTOP;
    // The order of the controls is the tab order, and each label stands directly before its edit
    // so that the label's mnemonic leads to it.
    DLG_RegisterTemplate(EDIT_DialogTemplate(
        IDD_SELECTLEVELS, "Select Levels", 150, 66,
        {
            {"STATIC", -1, "&From level:", 0, 8, 10, 50, 10},
            {"EDIT", LEVELS_ID_FROM, "", WS_BORDER | ES_AUTOHSCROLL | tab, 60, 8, 30, 12},
            {"STATIC", -1, "&Through level:", 0, 8, 26, 50, 10},
            {"EDIT", LEVELS_ID_THROUGH, "", WS_BORDER | ES_AUTOHSCROLL | tab, 60, 24, 30, 12},
            {"STATIC", LEVELS_ID_COUNT, "", 0, 8, 46, 84, 10},
            {"BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | tab, 100, 8, 42, 14},
            {"BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | tab, 100, 26, 42, 14},
        }));
}
