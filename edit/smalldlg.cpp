/*
 * Runs the small option dialogs modally: a template is registered only when the lookup misses it,
 * and the caller's data pointer is passed through, so a block on the caller's stack lasts long
 * enough.
 */
#include "edit/smalldlg.h"

#include <utility>

int EDIT_RunDialog(HWND owner, int id, void (*registerTemplate)(), DLGPROC proc, void* data)
{
    if (!DLG_FindTemplate(id))
        registerTemplate();
    return DialogBoxParam(1, id, owner, proc, 0, data);
}

BOOL EDIT_EndDialog(HWND dlg, int result)
{
    EndDialog(dlg, result);
    return TRUE;
}

DLG_Template EDIT_DialogTemplate(int id, const char* caption, int cx, int cy,
                                 std::vector<DLG_ControlTemplate> controls)
{
    DLG_Template t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.controls = std::move(controls);
    return t;
}
