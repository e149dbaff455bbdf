// Window classes registered at startup.
#include "shell/classes.h"

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "edit/aboutpictures.h"
#include "edit/joystick.h"
#include "edit/notewnd.h"
#include "edit/rulers.h"
#include "edit/statusbar.h"
#include "edit/toolwnd.h"
#include "fields/textdlg.h"
#include "platform/cursor.h"
#include "platform/icon.h"
#include "platform/window.h"
#include "render/pad.h"
#include "render/styledlgs.h"
#include "resources/ids.h"
#include "shell/mainwnd.h"
#include "shell/picture.h"

namespace {

// Arrow is the system's arrow and OwnArrow the program's pointer resource. NoCursor registers a
// null class cursor, which leaves setting the cursor to the window procedure.
enum ClassCursor { Arrow, NoCursor, OwnArrow };

// One row of the registration table. The extra field is the number of bytes reserved in each
// window for SetWindowLong and its kin, so it must cover every offset the window procedure uses. A
// row without a menu name leaves menu null.
struct ClassEntry {
    const char* name;
    WNDPROC proc;
    UINT style;
    bool icon;
    ClassCursor cursor;
    int extra;
    const char* menu = nullptr;
};

}  // namespace

BOOL APP_RegisterClasses(HINSTANCE inst)
{
    const ClassEntry classes[] = {
        {"MainClass", MDI_WNDPROC, 0, true, Arrow, 6},
        {"ChartClass", CHRT_WNDPROC, CS_DBLCLKS, true, NoCursor, 20},
        {"PictureClass", MDI_WNDPROCPICTURE, 0, true, Arrow, 0, "PictureMenu"},
        {"NoteClass", NOTE_WNDPROC, 0, false, NoCursor, 8},
        {"ChartJoystickClass", SCRL_JOYSTICKWNDPROC, 0, false, Arrow, 0},
        {"ToolClass", TOOL_WNDPROC, 0, false, Arrow, 0},
        {"PadPixClass", DLG_PADPIXWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"SampleFillClass", DLG_SAMPLEFILLWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"SampleArrowClass", DLG_SAMPLEARROWWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"RuleHClass", RULE_HORZWNDPROC, 0, false, Arrow, 0},
        {"RuleVClass", RULE_VERTWNDPROC, 0, false, Arrow, 0},
        {"SampleTextClass", FLD_SAMPLETEXTWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"metafile", DLG_METAFILEWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"manbitmap", DLG_MANBITMAPWNDPROC, CS_HREDRAW | CS_VREDRAW, false, Arrow, 0},
        {"StatusBarClass", STAT_WNDPROC, 0, false, Arrow, 0},
        // Holds the font table of the preferences document while it is written.
        {"PreferencesClass", DefWindowProc, 0, false, Arrow, CHART_WINDOW_EXTRA},
        {"PadClass", DLG_PADCLASSWNDPROC, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, false, OwnArrow, 0},
    };
    // Loaded once and shared by the classes whose icon flag is set.
    HICON icon = LoadIcon(inst, "QUIL");
    for (const ClassEntry& c : classes) {
        WNDCLASS wc;
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.hInstance = inst;
        wc.hIcon = c.icon ? icon : 0;
        // An instance of 0 would ask for a system cursor, as the Arrow case does on purpose, so 1
        // stands in for a null inst when the program's own cursor is wanted.
        wc.hCursor = c.cursor == Arrow ? LoadCursor(0, IDC_ARROW)
                   : c.cursor == OwnArrow ? LoadCursor(inst ? inst : 1, IDC_POINTERTOOL) : 0;
        wc.background = RGB(255, 255, 255);
        wc.lpszClassName = c.name;
        if (c.menu)
            wc.lpszMenuName = c.menu;
        // The first failure ends the loop: the classes before it stay registered, and those after
        // it are not tried.
        if (!RegisterClass(wc))
            return FALSE;
    }
    return TRUE;
}
