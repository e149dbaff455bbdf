// The note window of Enter Information.
#include "edit/noteinfo.h"

#include <string>

#include "doc/document.h"
#include "edit/notewnd.h"
#include "files/notering.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "store/records.h"

namespace {

// Ties one note window to the running dialog and gives a box its note on demand. NOTE_InfoWindow
// keeps the handle from NOTEINFO_OPEN until NOTEINFO_KEEP or NOTEINFO_DROP, and the other actions
// work on that window alone. Opening may add a note to the ring; if it is still empty when the
// window closes, the closing removes it.
HWND g_window = 0;   // the note window of the dialog that is up

}  // namespace

ObjRef NOTE_OfBox(ObjRef box)
{
    DWORD key = box ? (DWORD)OBJ_Get(box, OF_noteKey) : 0;
    return key ? NRING_FindByKey(key) : NULL_REF;
}

int NOTE_ForBox(ObjRef doc, ObjRef box, ObjRef* out)
{
    if (ObjRef note = NOTE_OfBox(box)) {
        *out = note;
        return 0;
    }
    // Key 0 on a box means no note, so a counter at 0 starts with 1 and goes on to 2.
    DWORD key = (DWORD)DOC_Get(doc, DF_nextNoteId);
    if (key == 0)
        key = 1;
    ObjRef note = NULL_REF;
    // A failure here leaves the ring, the counters and the box untouched.
    if (int err = NRING_Make(key, (DWORD)OBJ_Get(box, OF_objectId), std::string(), &note))
        return err;
    NRING_Append(note);
    DOC_Set(doc, DF_nextNoteId, (long)(key + 1));
    DOC_Set(doc, DF_noteCount, DOC_Get(doc, DF_noteCount) + 1);
    OBJ_Set(box, OF_noteKey, (long)key);
    *out = note;
    return 0;
}

bool NOTE_InfoWindow(HWND dlg, ObjRef box, int action, RECT* rect)
{
    switch (action) {
    case NOTEINFO_OPEN: {
        g_window = 0;
        ObjRef doc = CHART_Current();
        ObjRef note = NULL_REF;
        if (!doc || NOTE_ForBox(doc, box, &note)) {
            CHART_ShowSorry(dlg, IDS_ERR_MEMORY);
            return false;
        }
        RECT remembered = rect ? *rect : RECT{};
        g_window = NOTE_Open(note, dlg, NOTE_Placement(CHART_ChartWindow(), remembered));
        return g_window != 0;
    }
    case NOTEINFO_SHOW:
    case NOTEINFO_HIDE:
        if (!IsWindow(g_window))
            return false;
        ShowWindow(g_window, action == NOTEINFO_SHOW ? SW_SHOWNA : SW_HIDE);
        return true;
    case NOTEINFO_KEEP:
    case NOTEINFO_DROP: {
        HWND w = g_window;
        g_window = 0;
        if (!IsWindow(w))
            return false;
        // The rectangle must be read before NOTE_Close destroys the window.
        if (action == NOTEINFO_KEEP && rect)
            GetWindowRect(w, rect);
        NOTE_Close(w, action == NOTEINFO_KEEP);
        return true;
    }
    default:
        return false;
    }
}
