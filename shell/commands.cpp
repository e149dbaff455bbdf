// Command dispatch of the main window.
#include <array>
#include <string>
#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/autoredraw.h"
#include "edit/boxsizing.h"
#include "edit/clipcmds.h"
#include "edit/help.h"
#include "edit/infocmd.h"
#include "edit/linetool.h"
#include "edit/pastemode.h"
#include "edit/protect.h"
#include "edit/selectcmds.h"
#include "edit/statusbar.h"
#include "edit/stylecmds.h"
#include "fields/arrangefields.h"
#include "fields/definefields.h"
#include "fields/textdlg.h"
#include "files/copytocmd.h"
#include "files/opensave.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/syscmd.h"
#include "print/pagelayout.h"
#include "print/printchart.h"
#include "print/printersetup.h"
#include "print/printinfo.h"
#include "resources/ids.h"
#include "shell/about.h"
#include "shell/mainwnd.h"
#include "shell/menustate.h"
#include "shell/preferences.h"
#include "shell/recentfiles.h"
#include "shell/tools.h"
#include "shell/viewsettings.h"

namespace {

// A command runs only while its item is in the menu and can be chosen: an
// absent item (a recent file beyond the list, the protect item while its
// other form shows) or a grayed one does nothing.
bool itemUnavailable(HWND w, int command)
{
    HMENU menu = GetMenu(w);
    // A window without a menu has nothing grayed, so its commands are allowed to run.
    if (!menu)
        return false;
    UINT state = GetMenuState(menu, (UINT)command, MF_BYCOMMAND);
    // GetMenuState answers -1 for an item that is not in the menu.
    return state == (UINT)-1 || (state & (MF_GRAYED | MF_DISABLED));
}

void about(HWND w)
{
    // The template is registered on first use; later calls find it and go straight to the dialog.
    if (!DLG_FindTemplate(IDD_ABOUT))
        APP_RegisterAboutTemplate();
    DialogBox(1, IDD_ABOUT, w, DLG_ABOUT);
}

void help(HWND, int command) { HELP_Command(command); }

void toggleView(HWND w, int command) { APP_ToggleViewSetting(w, command); }

// The mode is the command's distance from IDM_ACTUALSIZE, so the view commands need consecutive
// numbers in the order of the modes. checkViewMenu in shell/connect.cpp relies on the same order.
// Without a chart nothing happens.
void viewMode(HWND, int command)
{
    if (HWND chart = CHART_ChartWindow())
        VIEW_SetViewMode(chart, command - IDM_ACTUALSIZE, true);
}

// Ties a command to its function. The function gets the command number too, so that one function
// can serve several commands, as recentFile and select do.
struct Handler {
    int command;
    void (*run)(HWND mainWnd, int command);
};

// IDM_RECENT1 stands for entry 0, so the recent file commands must be numbered consecutively. An
// empty path means there is no such entry, and nothing is opened. The path is a local copy, so it
// does not depend on the list while the file is being opened.
void recentFile(HWND w, int command)
{
    std::string path = APP_RecentFile(command - IDM_RECENT1);
    if (!path.empty())
        FILE_OpenRecent(w, path);
}

void select(HWND w, int command) { EDIT_SelectCommand(w, command); }
void style(HWND w, int command) { EDIT_CmdStyle(w, command); }

// The commands the program carries out.
constexpr Handler kHandlers[] = {
    {IDM_NEW, [](HWND w, int) { FILE_CmdNew(w); }},
    {IDM_OPEN, [](HWND w, int) { FILE_CmdOpen(w); }},
    {IDM_SAVE, [](HWND w, int c) { FILE_CmdSave(w, c); }},
    {IDM_SAVEAS, [](HWND w, int c) { FILE_CmdSave(w, c); }},
    {IDM_PRINTCHART, [](HWND w, int) { PRNT_CmdPrintChart(w, CHART_ChartWindow()); }},
    {IDM_PRINTINFO, [](HWND w, int) { PRNT_CmdPrintInformation(w, CHART_ChartWindow()); }},
    {IDM_PRINTERSETUP, [](HWND w, int) { PRNT_CmdPrinterSetup(w); }},
    {IDM_EXIT, [](HWND w, int) { PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {IDM_RECENT1, recentFile},
    {IDM_RECENT2, recentFile},
    {IDM_RECENT3, recentFile},
    {IDM_RECENT4, recentFile},
    {IDM_UNDO, [](HWND w, int) { CLIPCMD_Undo(w); }},
    {IDM_CUT, CLIPCMD_CutCopy},
    {IDM_COPY, CLIPCMD_CutCopy},
    {IDM_PASTE, [](HWND w, int) { CLIPCMD_Paste(w); }},
    {IDM_CLEAR, [](HWND w, int) { CLIPCMD_Clear(w); }},
    {IDM_COPYFORMAT, [](HWND w, int) { CLIPCMD_CopyFormat(w); }},
    {IDM_PASTEFORMAT, [](HWND w, int) { CLIPCMD_PasteFormat(w); }},
    {IDM_COPYTO, [](HWND w, int) { FILE_CmdCopyTo(w); }},
    {IDM_SELECTALL, select},
    {IDM_SELECTLEVELS, select},
    {IDM_SELECTBRANCH, select},
    {IDM_SELECTWORKGROUP, select},
    {IDM_SELECTCOWORKERS, select},
    {IDM_SELECTMANAGER, select},
    {IDM_SELECTALLBOXES, select},
    {IDM_SELECTALLMANAGERS, select},
    {IDM_SELECTALLNONMANAGERS, select},
    {IDM_SELECTALLASSISTANTS, select},
    {IDM_SELECTALLLINES, select},
    {IDM_SELECTALLDIRECTLINES, select},
    {IDM_SELECTALLAUXLINES, select},
    {IDM_ACTUALSIZE, viewMode},
    {IDM_CURRENTPAGE, viewMode},
    {IDM_USEDPAGES, viewMode},
    {IDM_RULERS, toggleView},
    {IDM_GRID, toggleView},
    {IDM_STATUSBAR, toggleView},
    {IDM_ARRANGEWORKGROUP, [](HWND w, int) { EDIT_CmdArrangeWorkGroup(w); }},
    {IDM_ENTERINFO, [](HWND w, int) { EDIT_CmdEnterInformation(w); }},
    {IDM_DEFINEFIELDS, [](HWND w, int) { DEFF_Command(w); }},
    {IDM_ARRANGEFIELDS, [](HWND w, int) { ARRF_Command(w); }},
    {IDM_SPACING, style},
    {IDM_SIZE, style},
    {IDM_SHADOWFILLBORDER, style},
    {IDM_LINEARROW, style},
    {IDM_TEXT, [](HWND w, int) { FTXT_Command(w); }},
    {IDM_PAGELAYOUT, [](HWND w, int) { PRNT_CmdPageLayout(w, CHART_ChartWindow()); }},
    {IDM_CHARTALIGNMENT, [](HWND w, int) { EDIT_CmdChartAlignment(w); }},
    {IDM_AUTOBOXSIZING, [](HWND w, int) { EDIT_CmdAutoBoxSizing(w); }},
    {IDM_PROTECTCHART, [](HWND w, int) { EDIT_CmdProtect(w); }},
    {IDM_UNPROTECTCHART, [](HWND w, int) { EDIT_CmdProtect(w); }},
    {IDM_SAVEPREFS, [](HWND w, int) { APP_CmdSavePreferences(w); }},
    {IDM_MANUALTOOLS, [](HWND w, int) { APP_ShowTools(w, !APP_ToolsShown()); }},
    {IDM_AUTOREDRAW, [](HWND w, int) { EDIT_CmdAutoRedraw(w); }},
    {IDM_HELPINDEX, help},
    {IDM_HELPKEYBOARD, help},
    {IDM_HELPCOMMANDS, help},
    {IDM_HELPPROCEDURES, help},
    {IDM_HELPUSING, help},
    {IDM_HELPCONTEXT, help},
    {IDM_ABOUT, [](HWND w, int) { about(w); }},
};

// The commands whose parts are not built yet: chosen, they do nothing.
constexpr std::array<int, 0> kNotBuilt{};

// Runs at compile time and fails the build when a command stands in both tables. It does not look
// for a command listed twice within kHandlers; there handlerOf takes the first. While kNotBuilt is
// empty the inner loop has nothing to compare and the result is true.
constexpr bool listedOnce()
{
    for (const Handler& h : kHandlers)
        for (int c : kNotBuilt)
            if (h.command == c)
                return false;
    return true;
}
static_assert(listedOnce(), "a command is either carried out or not built yet");

// A linear search. The pointer leads into the constant table and so stays valid; null means that
// the command is not listed.
const Handler* handlerOf(int command)
{
    for (const Handler& h : kHandlers)
        if (h.command == command)
            return &h;
    return nullptr;
}

}  // namespace

// Looks only at the two tables, not at the menu, so a command that is grayed at the moment still
// counts as built.
int MDI_CommandState(int command)
{
    if (handlerOf(command))
        return CMD_BUILT;
    for (int c : kNotBuilt)
        if (c == command)
            return CMD_NOT_BUILT;
    return CMD_UNKNOWN;
}

// Carries out one command in a fixed order: context help, leaving the drawing and paste modes,
// updating the menus, checking the item, running the handler, and restoring the status line and
// cursor. Each step relies on the ones before it.
void MDI_Command(HWND w, int command)
{
    // In context-help mode the command shows its topic instead.
    if (HELP_For(command))
        return;
    // A line being drawn is cancelled and a waiting paste left before any command.
    if (HWND chart = CHART_ChartWindow()) {
        LINETOOL_Cancel(chart);
        PASTE_LeaveMode(chart);
    }
    // The wait cursor covers the menu update as well as the command, so the early return below has
    // to put the old one back too.
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // itemUnavailable reads the gray state from the menu, so that state must be current, even for
    // a command that did not come from an opened menu. It follows the cancelling above so that it
    // reflects the chart after those modes have ended.
    APP_UpdateMenus(w, true);
    if (itemUnavailable(w, command)) {
        SetCursor(old);
        return;
    }
    // An unlisted command just falls through to the clean-up. Exit only posts its close request,
    // so this function finishes before the main window acts on it.
    if (const Handler* h = handlerOf(command))
        h->run(w, command);
    // Replaces any text or progress the command left in the status line.
    STAT_ShowStandard();
    // Context-help mode keeps its own cursor.
    if (!HELP_ModeOn())
        SetCursor(old);
}

