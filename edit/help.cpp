// Help and context help.
#include "edit/help.h"

#include <vector>

#include "doc/document.h"
#include "edit/interaction.h"
#include "edit/statusbar.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/syscmd.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/ids.h"

namespace {

// Finds the help topic for a menu item, dialog, message or window area and opens the help viewer
// on it. In help mode a click is caught by HELP_Filter, and HELP_For turns its number into a
// context through kMap, leaves the mode and shows the topic. Over an open box or dialog F1 shows
// the topic of g_context instead, noticed by a timer for boxes and by idle messages for dialogs.
// Each opening call pushes the context and the status line, and its closing call pops them, so the
// calls must be paired and nested.
HWND g_main = 0;
bool g_mode = false;
// The cursor from before help mode; HELP_LeaveMode falls back to the arrow when it is null.
HCURSOR g_remembered = 0;
// Number of the innermost open box or dialog, 0 when there is none. It is a number to look up, not
// yet a help context.
int g_context = 0;
std::vector<int> g_savedContexts;
// Boxes may nest: the timer starts when this leaves 0 and stops when it comes back to 0.
int g_openBoxes = 0;

// What the status bar showed before a box or dialog put its line there.
struct SavedStatus {
    bool message;
    std::string text;
};
std::vector<SavedStatus> g_savedStatus;

// One row maps a run of numbers. In the first row 2003 lies 2 after 2001 and gives 8104; in the
// second, marked `same`, 2011 gives 8110 like its neighbours.
struct Range {
    int first, last;   // numbers
    int context;       // context of `first`; the rest follow one by one unless `same`
    bool same;
};

// The map; a context of HELP_NONE maps the numbers to none.
constexpr Range kMap[] = {
    {2001, 2008, 8102, false},
    {2009, 2012, 8110, true},
    {2013, 2060, 8111, false},
    {2061, 2061, HELP_NONE, true},
    {2062, 2062, 8159, true},
    {2063, 2063, 8150, true},   // the protect item while the chart is protected
    {7000, 7000, 8202, true},
    {7047, 7047, 8211, true},
    {7004, 7004, 8203, true},
    {7054, 7054, 8207, true},
    {7022, 7022, 8204, true},
    {7050, 7050, 8205, true},
    {7016, 7016, 8206, true},
    {7045, 7045, 8208, true},
    {7041, 7041, 8209, true},
    {7035, 7035, 8210, true},
    {7036, 7036, 8212, true},
    {7038, 7038, 8212, true},
    {7037, 7037, 8213, true},
    {7048, 7048, 8214, true},
    {7049, 7049, 8215, true},
    {7001, 7001, 8216, true},
    {7002, 7002, 8217, true},
    {7018, 7018, 8218, true},
    {7017, 7017, 8219, true},
    {7042, 7042, 8220, true},
    {7011, 7011, 8221, true},
    {7019, 7019, 8222, true},
    {7053, 7053, 8223, true},
    {7046, 7046, 8224, true},
    {7021, 7021, HELP_NONE, true},
    {IDS_ERR_BOXDIM_CM, IDS_ERR_READONLY, 8400, false},
    {IDS_ERR_LASTFIELD, IDS_ERR_LASTFIELD, 8408, true},
    {IDS_ERR_CLIPBOARDEMPTY, IDS_ERR_FIELDINUSE, 8409, false},
    {IDS_ERR_DELETEFIELDS, IDS_ERR_DELETEFIELDS, 8412, true},
    {IDS_ERR_PASSWORD, IDS_ERR_MEMORY, 8413, false},
    {IDS_ERR_MEMORYOPERATION, IDS_ERR_MEMORYOPERATION, 8423, true},
    {IDS_ERR_MEMORYNEWCHART, IDS_ERR_ORIENTATION, 8424, false},
    {IDS_ERR_PRINTERFONTS, IDS_ERR_STARTPAGE, 8435, false},
    {IDS_ERR_IMPORTLINE, IDS_ERR_WRITEFILE, 8439, false},
    // Non-client areas by hit-test code.
    {2, 2, 8809, true},     // caption
    {3, 3, 8802, true},     // system menu
    {4, 4, HELP_NONE, true},  // size box
    {5, 5, 8803, true},     // menu
    {6, 7, 8807, true},     // scroll bars
    {8, 8, 8804, true},     // minimize button
    {9, 9, 8805, true},     // maximize button
    {10, 17, 8808, true},   // sizing borders
};

// Returns the first row that holds the number, so rows should not overlap; null means the number
// is not in the map.
const Range* find(int number)
{
    for (const Range& r : kMap)
        if (number >= r.first && number <= r.last)
            return &r;
    return nullptr;
}

HCURSOR helpCursor() { return LoadCursor(1, IDC_CONTEXTHELP); }

// A press since the last look: a key still down (its release may have gone to
// the help viewer, which opened on it) does not ask again.
bool f1Pressed() { return (GetAsyncKeyState(VK_F1) & 1) != 0; }
// Looks at F1 so that only a later press counts.
void forgetF1() { GetAsyncKeyState(VK_F1); }

void saveStatus()
{
    g_savedStatus.push_back(SavedStatus{STAT_MessageMode(), STAT_Text()});
}

void restoreStatus()
{
    if (g_savedStatus.empty())
        return;
    SavedStatus s = g_savedStatus.back();
    g_savedStatus.pop_back();
    // A message is put back with its saved text, while a standard line is built afresh, since what
    // it shows may have changed meanwhile.
    if (s.message)
        STAT_ShowText(s.text);
    else
        STAT_ShowStandard();
}

void pushContext(int number)
{
    g_savedContexts.push_back(g_context);
    g_context = number;
}

void popContext()
{
    // A close without an opening leaves 0, meaning no context, rather than reading an empty stack.
    g_context = g_savedContexts.empty() ? 0 : g_savedContexts.back();
    if (!g_savedContexts.empty())
        g_savedContexts.pop_back();
}

void showCurrentContext()
{
    int context = HELP_ContextOf(g_context);
    if (g_context && context != HELP_NONE)
        HELP_Show(HELP_CONTEXT, (DWORD)context);
}

}  // namespace

void HELP_SetMainWindow(HWND mainWnd) { g_main = mainWnd; }

void HELP_InstallTexts()
{
    PLT_HelpTexts t;
    t.caption = RES_String(IDS_HELP_CAPTION);
    t.contents = RES_String(IDS_HELP_CONTENTS);
    t.back = RES_String(IDS_HELP_BACK);
    t.close = RES_String(IDS_HELP_CLOSE);
    t.noFile = RES_String(IDS_HELP_NOFILE);
    t.noTopic = RES_String(IDS_HELP_NOTOPIC);
    PLT_SetHelpTexts(t);
}

std::string HELP_FilePath()
{
    // The folder comes from the profile if set, with a slash added when it lacks one. Otherwise it
    // is the program's own folder: "/a/b/prog" gives "/a/b/". A module name without a slash gives
    // an empty folder, so the bare file name is returned.
    std::string path;
    GetProfileString(RES_String(IDS_APPNAME), RES_String(IDS_KEY_HELPPATH), "", &path);
    if (!path.empty()) {
        if (path.back() != '/')
            path += '/';
    } else {
        path = PLT_ModuleFileName();
        size_t cut = path.find_last_of('/');
        path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    }
    return path + RES_String(IDS_HELPFILE);
}

bool HELP_Named(int number) { return find(number) != nullptr; }

int HELP_ContextOf(int number)
{
    const Range* r = find(number);
    // A number outside the map is its own context. Callers that need to know whether it is mapped
    // must ask HELP_Named.
    if (!r)
        return number;
    // HELP_NONE is a marker, not a topic, so it must be returned before any offset is added to it.
    if (r->context == HELP_NONE || r->same)
        return r->context;
    return r->context + (number - r->first);
}

void HELP_Show(UINT command, DWORD data)
{
    HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    WinHelp(g_main, HELP_FilePath(), command, data);
    // In help mode the help cursor comes back whatever was shown before. HELP_For leaves the mode
    // first, so there the restored cursor is the normal one.
    SetCursor(g_mode ? helpCursor() : before);
}

bool HELP_For(int number)
{
    if (!g_mode)
        return false;
    int context = HELP_ContextOf(number);
    // Without a topic the mode stays on and the caller handles the click as usual.
    if (context == HELP_NONE)
        return false;
    HELP_LeaveMode();
    HELP_Show(HELP_CONTEXT, (DWORD)context);
    return true;
}

void HELP_EnterMode()
{
    // Only the first entry remembers the cursor. A repeated one would store the help cursor itself
    // and bring it back on leaving.
    if (!g_mode) {
        g_remembered = GetCursor();
        g_mode = true;
    }
    SetCursor(helpCursor());
    STAT_ShowStandard();
}

void HELP_LeaveMode()
{
    if (!g_mode)
        return;
    g_mode = false;
    SetCursor(g_remembered ? g_remembered : LoadCursor(0, IDC_ARROW));
    STAT_ShowStandard();
}

bool HELP_ModeOn() { return g_mode; }

// True means the message is used up and *result is its answer; false lets normal handling go on.
// `area` is the number of the client area under the mouse, 0 for none.
bool HELP_Filter(HWND w, UINT msg, WPARAM wParam, LPARAM, LRESULT* result, int area)
{
    *result = 0;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return area != 0 && HELP_For(area);
    case WM_NCLBUTTONDOWN:
        // The hit-test code itself is the number looked up. The menu bar is let through so that a
        // menu can open and an item be picked in help mode.
        return wParam != HTMENU && HELP_For((int)wParam);
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a system command itself, so they are masked off
        // before comparing. A mouse click on the system menu passes, so that the menu can open.
        return (wParam & 0xFFF0) != SC_MOUSEMENU && HELP_For((int)(wParam & 0xFFF0));
    case WM_SETCURSOR:
        if (!g_mode)
            return false;
        SetCursor(helpCursor());
        *result = 1;
        return true;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        if (!g_mode) {
            // Only a press made while this menu is open asks for help.
            if (msg == WM_INITMENU)
                forgetF1();
            return false;
        }
        SetCursor(helpCursor());
        return true;
    case WM_ENTERIDLE:
        if (!f1Pressed())
            return false;
        if (wParam == MSGF_MENU) {
            // The highlighted item is chosen, and answered with its topic.
            HELP_EnterMode();
            // The posted Return chooses the highlighted item as if the user had, now with help
            // mode on.
            PostMessage(w, WM_KEYDOWN, VK_RETURN, 0);
        } else if (wParam == MSGF_DIALOGBOX) {
            showCurrentContext();
        }
        return true;
    default:
        return false;
    }
}

BOOL HELP_KeyFilter(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    // In help mode a key press only ends the mode and is swallowed, so Escape or a letter does
    // nothing else.
    if (g_mode) {
        HELP_LeaveMode();
        return TRUE;
    }
    // Shift+F1 enters help mode; with Ctrl held as well the key is left to others.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && (GetKeyState(VK_SHIFT) & 0x8000) &&
        !(GetKeyState(VK_CONTROL) & 0x8000)) {
        HELP_EnterMode();
        return TRUE;
    }
    return FALSE;
}

int HELP_CurrentContext() { return g_context; }

void HELP_BoxOpening(HWND, int number)
{
    pushContext(number);
    saveStatus();
    // HELP_Named is needed here: an unmapped number comes back from HELP_ContextOf unchanged and
    // would pass for a topic.
    if (number && HELP_Named(number) && HELP_ContextOf(number) != HELP_NONE)
        STAT_ShowMessage(IDS_MESSAGE_HELPLINE);
    // Drops an F1 press made before the box opened, which the first timer tick would otherwise
    // take as a request.
    forgetF1();
    // With two nested boxes the count goes 1, 2, 1, 0: the timer is set once and killed once.
    if (g_openBoxes++ == 0 && g_main)
        SetTimer(g_main, HELP_BOX_TIMER, HELP_BOX_TIMER_MS);
}

void HELP_BoxClosed(HWND, int)
{
    // The test for a positive count keeps an unmatched close from driving it below 0, after which
    // the next box would start no timer.
    if (g_openBoxes > 0 && --g_openBoxes == 0 && g_main)
        KillTimer(g_main, HELP_BOX_TIMER);
    popContext();
    restoreStatus();
}

// Like HELP_BoxOpening but without the timer, as F1 in a dialog arrives through WM_ENTERIDLE in
// HELP_Filter.
void HELP_DialogOpening(HWND, int templateId)
{
    pushContext(templateId);
    saveStatus();
    // The template number doubles as the string number of the dialog's status line; when that
    // string is empty the status bar stays as it was.
    int line = templateId;
    // Enter Information on a protected chart is "View Information".
    if (templateId == IDD_ENTERINFO && EDIT_Protected(CHART_ChartWindow()))
        line = IDS_VIEWINFO_HELP;
    if (!RES_String(line).empty())
        STAT_ShowMessage(line);
    forgetF1();
}

void HELP_DialogClosed(HWND, int)
{
    popContext();
    restoreStatus();
}

// Runs at each tick while a box is open and shows the topic of the innermost one if F1 was pressed
// since the last look.
void HELP_BoxTimer()
{
    if (f1Pressed())
        showCurrentContext();
}

void HELP_Command(int command)
{
    switch (command) {
    case IDM_HELPINDEX: HELP_Show(HELP_INDEX, 0); break;
    case IDM_HELPKEYBOARD: HELP_Show(HELP_CONTEXT, HELPTOPIC_KEYBOARD); break;
    case IDM_HELPCOMMANDS: HELP_Show(HELP_CONTEXT, HELPTOPIC_COMMANDS); break;
    case IDM_HELPPROCEDURES: HELP_Show(HELP_CONTEXT, HELPTOPIC_PROCEDURES); break;
    case IDM_HELPUSING: HELP_Show(HELP_HELPONHELP, 0); break;
    case IDM_HELPCONTEXT: HELP_EnterMode(); break;
    default: break;
    }
}

void HELP_Quit() { WinHelp(g_main, HELP_FilePath(), HELP_QUIT, 0); }
