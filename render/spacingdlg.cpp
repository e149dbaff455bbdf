// The Box Spacing dialog and its pictures.
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "render/lengthfield.h"
#include "render/styledlgs.h"
#include "render/styletemplate.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

constexpr int kDistances = 5;
constexpr long kMaxSpacing = 3200;   // 10 inches, 25.4 centimetres

StyleTemplate* templateOf(HWND dlg) { return static_cast<StyleTemplate*>(GetCreateParam(dlg)); }

long shownDistance(const StyleTemplate& t, int i) { return OBJ_Get(t.record, OF_spacing, i); }

void init(HWND dlg, const StyleTemplate& t)
{
    SetWindowText(dlg, GetWindowText(dlg) + LENGTH_UnitNote(t.metric));
    for (int i = 0; i < kDistances; ++i)
        LENGTH_ShowField(dlg, SPACING_ID_FIRSTFIELD + i, shownDistance(t, i), t.metric);
    CheckDlgButton(dlg, SPACING_ID_MINIMIZE, t.minimizeBranch);
}

// Every field empty or 0 to 3200 units: then stored; else the message with
// the field focused.
bool confirm(HWND dlg, StyleTemplate* t)
{
    long values[kDistances];
    for (int i = 0; i < kDistances; ++i) {
        int id = SPACING_ID_FIRSTFIELD + i;
        values[i] = LENGTH_ReadField(dlg, id, t->metric, shownDistance(*t, i));
        if (values[i] == LENGTH_EMPTY)
            continue;
        if (values[i] < 0 || values[i] > kMaxSpacing) {
            MSG_Box(dlg, t->metric ? IDS_ERR_SPACING_CM : IDS_ERR_SPACING_IN, nullptr, MSG_SORRY);
            LENGTH_FocusField(dlg, id);
            return false;
        }
    }
    for (int i = 0; i < kDistances; ++i)
        if (values[i] != LENGTH_EMPTY)
            OBJ_Set(t->record, OF_spacing, values[i], i);
    UINT check = IsDlgButtonChecked(dlg, SPACING_ID_MINIMIZE);
    t->minimizeBranch = check == BST_CHECKED ? STYLE_ON : check == BST_UNCHECKED ? STYLE_OFF : STYLE_DIFFER;
    return true;
}

}  // namespace

BOOL DLG_SPACING(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    StyleTemplate* t = templateOf(dlg);
    if (!t || !t->record)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG: init(dlg, *t); return TRUE;
    case WM_COMMAND:
        switch ((int)wParam) {
        case IDOK:
            if (confirm(dlg, t))
                EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case SPACING_ID_MINIMIZE:
            // Grey is only where it starts: a click gives on or off.
            if (HIWORD((DWORD)lParam) == BN_CLICKED)
                CheckDlgButton(dlg, SPACING_ID_MINIMIZE, IsDlgButtonChecked(dlg, SPACING_ID_MINIMIZE) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

LRESULT DLG_PADPIXWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(w, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return 0;
    RECT client;
    GetClientRect(w, &client);
    int which = GetDlgCtrlID(w) - SPACING_ID_FIRSTPICTURE;
    char name[8] = "spacea";
    name[5] = (char)('a' + which);
    HBITMAP bits = which >= 0 && which < kDistances ? PLT_LoadBitmapByName(name) : 0;
    SIZE sz{};
    if (bits && GetBitmapSize(bits, &sz)) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bits);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, (client.right - sz.cx) / 2, (client.bottom - sz.cy) / 2, sz.cx, sz.cy, mem, 0, 0, SRCAND);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bits);
    EndPaint(w, &ps);
    return 0;
}
