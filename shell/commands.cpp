// Command dispatch of the main window.
#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/viewmode.h"
#include "edit/clipcmds.h"
#include "edit/help.h"
#include "edit/infocmd.h"
#include "edit/selectall.h"
#include "edit/statusbar.h"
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
#include "shell/tools.h"
#include "shell/viewsettings.h"

namespace {

bool itemUnavailable(HWND w, int command)
{
    HMENU menu = GetMenu(w);
    if (!menu)
        return false;
    UINT state = GetMenuState(menu, (UINT)command, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & (MF_GRAYED | MF_DISABLED));
}

void about(HWND w)
{
    if (!DLG_FindTemplate(IDD_ABOUT))
        APP_RegisterAboutTemplate();
    DialogBox(1, IDD_ABOUT, w, DLG_ABOUT);
}

void help(HWND, int command) { HELP_Command(command); }

void toggleView(HWND w, int command) { APP_ToggleViewSetting(w, command); }

void viewMode(HWND, int command)
{
    if (HWND chart = CHART_ChartWindow())
        VIEW_SetViewMode(chart, command - IDM_ACTUALSIZE, true);
}

struct Handler {
    int command;
    void (*run)(HWND mainWnd, int command);
};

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
    {IDM_UNDO, [](HWND w, int) { EDIT_Undo(w); }},
    {IDM_CUT, EDIT_CutCopy},
    {IDM_COPY, EDIT_CutCopy},
    {IDM_PASTE, [](HWND w, int) { EDIT_Paste(w); }},
    {IDM_CLEAR, [](HWND w, int) { EDIT_Clear(w); }},
    {IDM_COPYFORMAT, [](HWND w, int) { EDIT_CopyFormat(w); }},
    {IDM_PASTEFORMAT, [](HWND w, int) { EDIT_PasteFormat(w); }},
    {IDM_COPYTO, [](HWND w, int) { FILE_CmdCopyTo(w); }},
    {IDM_SELECTALL, [](HWND w, int) { EDIT_SelectAll(w); }},
    {IDM_ACTUALSIZE, viewMode},
    {IDM_CURRENTPAGE, viewMode},
    {IDM_USEDPAGES, viewMode},
    {IDM_RULERS, toggleView},
    {IDM_GRID, toggleView},
    {IDM_STATUSBAR, toggleView},
    {IDM_ENTERINFO, [](HWND w, int) { EDIT_CmdEnterInformation(w); }},
    {IDM_DEFINEFIELDS, [](HWND w, int) { DEFF_Command(w); }},
    {IDM_ARRANGEFIELDS, [](HWND w, int) { ARRF_Command(w); }},
    {IDM_TEXT, [](HWND w, int) { FTXT_Command(w); }},
    {IDM_PAGELAYOUT, [](HWND w, int) { PRNT_CmdPageLayout(w, CHART_ChartWindow()); }},
    {IDM_MANUALTOOLS, [](HWND w, int) { APP_ShowTools(w, !APP_ToolsShown()); }},
    {IDM_HELPINDEX, help},
    {IDM_HELPKEYBOARD, help},
    {IDM_HELPCOMMANDS, help},
    {IDM_HELPPROCEDURES, help},
    {IDM_HELPUSING, help},
    {IDM_HELPCONTEXT, help},
    {IDM_ABOUT, [](HWND w, int) { about(w); }},
};

// The commands whose parts are not built yet: chosen, they do nothing.
constexpr int kNotBuilt[] = {
    IDM_RECENT1, IDM_RECENT2, IDM_RECENT3, IDM_RECENT4,
    IDM_SELECTLEVELS, IDM_SELECTBRANCH, IDM_SELECTWORKGROUP, IDM_SELECTCOWORKERS, IDM_SELECTMANAGER,
    IDM_SELECTALLBOXES, IDM_SELECTALLMANAGERS, IDM_SELECTALLNONMANAGERS, IDM_SELECTALLASSISTANTS,
    IDM_SELECTALLLINES, IDM_SELECTALLDIRECTLINES, IDM_SELECTALLAUXLINES,
    IDM_ARRANGEWORKGROUP,
    IDM_SPACING, IDM_SIZE, IDM_SHADOWFILLBORDER, IDM_LINEARROW,
    IDM_CHARTALIGNMENT, IDM_AUTOBOXSIZING, IDM_PROTECTCHART, IDM_UNPROTECTCHART,
    IDM_SAVEPREFS, IDM_AUTOREDRAW,
};

constexpr bool listedOnce()
{
    for (const Handler& h : kHandlers)
        for (int c : kNotBuilt)
            if (h.command == c)
                return false;
    return true;
}
static_assert(listedOnce(), "a command is either carried out or not built yet");

const Handler* handlerOf(int command)
{
    for (const Handler& h : kHandlers)
        if (h.command == command)
            return &h;
    return nullptr;
}

}  // namespace

int MDI_CommandState(int command)
{
    if (handlerOf(command))
        return CMD_BUILT;
    for (int c : kNotBuilt)
        if (c == command)
            return CMD_NOT_BUILT;
    return CMD_UNKNOWN;
}

void MDI_Command(HWND w, int command)
{
    // In context-help mode the command shows its topic instead.
    if (HELP_For(command))
        return;
    // A waiting paste comes with its part.
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    // The menu states are brought up to date by the menu-state part.
    if (itemUnavailable(w, command)) {
        SetCursor(old);
        return;
    }
    if (const Handler* h = handlerOf(command))
        h->run(w, command);
    STAT_ShowStandard();
    // Context-help mode keeps its own cursor.
    if (!HELP_ModeOn())
        SetCursor(old);
}

