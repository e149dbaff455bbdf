// Command dispatch of the main window.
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
    if (!menu)
        return false;
    UINT state = GetMenuState(menu, (UINT)command, MF_BYCOMMAND);
    return state == (UINT)-1 || (state & (MF_GRAYED | MF_DISABLED));
}

void about(HWND w)
{
    if (!DLG_FindTemplate(IDD_ABOUT))
        APP_RegisterAboutTemplate();
    DialogBox(1, IDD_ABOUT, w, DLG_ABOUT);
}

}  // namespace

void MDI_Command(HWND w, int command)
{
    // In context-help mode the command shows its topic instead.
    if (HELP_For(command))
        return;
    // A line being drawn is cancelled and a waiting paste left before any command.
    if (HWND chart = DOC_ChartWindow()) {
        LINETOOL_Cancel(chart);
        PASTE_LeaveMode(chart);
    }
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    APP_UpdateMenus(w, true);
    if (itemUnavailable(w, command)) {
        SetCursor(old);
        return;
    }
    switch (command) {
    case IDM_NEW: FILE_CmdNew(w); break;
    case IDM_OPEN: FILE_CmdOpen(w); break;
    case IDM_SAVE:
    case IDM_SAVEAS: FILE_CmdSave(w, command); break;
    case IDM_PRINTCHART: PRNT_CmdPrintChart(w, DOC_ChartWindow()); break;
    case IDM_PRINTINFO: PRNT_CmdPrintInformation(w, DOC_ChartWindow()); break;
    case IDM_PRINTERSETUP: PRNT_CmdPrinterSetup(w); break;
    case IDM_EXIT: PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case IDM_RECENT1:
    case IDM_RECENT2:
    case IDM_RECENT3:
    case IDM_RECENT4: {
        std::string path = APP_RecentFile(command - IDM_RECENT1);
        if (!path.empty())
            FILE_OpenRecent(w, path);
        break;
    }
    case IDM_UNDO: EDIT_Undo(w); break;
    case IDM_CUT:
    case IDM_COPY: EDIT_CutCopy(w, command); break;
    case IDM_PASTE: EDIT_Paste(w); break;
    case IDM_CLEAR: EDIT_Clear(w); break;
    case IDM_COPYFORMAT: EDIT_CopyFormat(w); break;
    case IDM_PASTEFORMAT: EDIT_PasteFormat(w); break;
    case IDM_COPYTO: FILE_CmdCopyTo(w); break;
    case IDM_SELECTALL:
    case IDM_SELECTLEVELS:
    case IDM_SELECTBRANCH:
    case IDM_SELECTWORKGROUP:
    case IDM_SELECTCOWORKERS:
    case IDM_SELECTMANAGER:
    case IDM_SELECTALLBOXES:
    case IDM_SELECTALLMANAGERS:
    case IDM_SELECTALLNONMANAGERS:
    case IDM_SELECTALLASSISTANTS:
    case IDM_SELECTALLLINES:
    case IDM_SELECTALLDIRECTLINES:
    case IDM_SELECTALLAUXLINES: EDIT_SelectCommand(w, command); break;
    case IDM_ACTUALSIZE:
    case IDM_CURRENTPAGE:
    case IDM_USEDPAGES:
        if (HWND chart = DOC_ChartWindow())
            VIEW_SetViewMode(chart, command - IDM_ACTUALSIZE, true);
        break;
    case IDM_RULERS:
    case IDM_GRID:
    case IDM_STATUSBAR: APP_ToggleViewSetting(w, command); break;
    case IDM_ARRANGEWORKGROUP: EDIT_CmdArrangeWorkGroup(w); break;
    case IDM_ENTERINFO: EDIT_CmdEnterInformation(w); break;
    case IDM_DEFINEFIELDS: DEFF_Command(w); break;
    case IDM_ARRANGEFIELDS: ARRF_Command(w); break;
    case IDM_SPACING:
    case IDM_SIZE:
    case IDM_SHADOWFILLBORDER:
    case IDM_LINEARROW: EDIT_CmdStyle(w, command); break;
    case IDM_TEXT: FTXT_Command(w); break;
    case IDM_PAGELAYOUT: PRNT_CmdPageLayout(w, DOC_ChartWindow()); break;
    case IDM_CHARTALIGNMENT: EDIT_CmdChartAlignment(w); break;
    case IDM_AUTOBOXSIZING: EDIT_CmdAutoBoxSizing(w); break;
    case IDM_PROTECTCHART:
    case IDM_UNPROTECTCHART: EDIT_CmdProtect(w); break;
    case IDM_SAVEPREFS: APP_CmdSavePreferences(w); break;
    case IDM_MANUALTOOLS: APP_ShowTools(w, !APP_ToolsShown()); break;
    case IDM_AUTOREDRAW: EDIT_CmdAutoRedraw(w); break;
    case IDM_HELPINDEX:
    case IDM_HELPKEYBOARD:
    case IDM_HELPCOMMANDS:
    case IDM_HELPPROCEDURES:
    case IDM_HELPUSING:
    case IDM_HELPCONTEXT: HELP_Command(command); break;
    case IDM_ABOUT: about(w); break;
    default: break;
    }
    STAT_ShowStandard();
    // Context-help mode keeps its own cursor.
    if (!HELP_ModeOn())
        SetCursor(old);
}
