// Startup: classes, main window, status bar, Tools palette, heap, first chart.
#include "shell/startup.h"

#include <cctype>
#include <cstring>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "edit/clipcmds.h"
#include "edit/help.h"
#include "edit/rulers.h"
#include "edit/statusbar.h"
#include "edit/toolwnd.h"
#include "files/fileread.h"
#include "files/opensave.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "print/refcontext.h"
#include "resources/ids.h"
#include "shell/about.h"
#include "shell/bitmaps.h"
#include "shell/classes.h"
#include "shell/connect.h"
#include "shell/msgloop.h"
#include "shell/recentfiles.h"
#include "shell/viewsettings.h"
#include "store/heap.h"
#include "store/undo.h"

namespace {

constexpr int ScratchRecordSize = 153;

HWND mainWindow = 0;
int scrollBarSize = 0;
HFONT helvFont = 0;
ObjRef scratch = 0;
UINT objectsFormat = 0;
UINT boxFormat = 0;

int countFace(const LOGFONT*, const TEXTMETRIC*, int, void* data)
{
    ++*static_cast<int*>(data);
    return 1;
}

// The faces the font dialogs list: the platform's catalogue, which must not be empty.
bool registerFaceList()
{
    int faces = 0;
    EnumFonts(nullptr, countFace, &faces);
    return faces > 0;
}

void registerClipboardFormats()
{
    CLIPCMD_RegisterClipboardFormats();
    objectsFormat = CLIPCMD_ObjectsFormat();
    boxFormat = CLIPCMD_BoxFormatFormat();
}

bool hiddenOrMinimized(int show)
{
    return show == SW_HIDE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE;
}

// The display's information context and the sizes taken from it.
bool measureDisplay()
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return false;
    int aspectX = GetDeviceCaps(ic, ASPECTX), aspectY = GetDeviceCaps(ic, ASPECTY);
    scrollBarSize = GetSystemMetrics(SM_CXVSCROLL) * aspectX / (aspectY ? aspectY : 1) + 1;
    // The chart window maps itself to the display's pixels per inch.
    DeleteDC(ic);
    CHRT_RebuildDrawingObjects();
    return true;
}

int showStateFor(int requested)
{
    if (hiddenOrMinimized(requested))
        return requested;
    const std::string& section = RES_String(IDS_APPNAME);
    if (GetProfileInt(section, RES_String(IDS_KEY_MAXIMIZED), 1) == 1)
        return SW_SHOWMAXIMIZED;
    return requested;
}

bool createHelvFont()
{
    LOGFONT lf;
    lf.lfHeight = scrollBarSize / 2;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    helvFont = CreateFontIndirect(&lf);
    RULE_SetFont(helvFont);
    return helvFont != 0;
}

// Everything startup builds before the first chart: classes, main window, status
// bar, Tools palette, heap, display sizes and fonts, bitmaps; 0 or the error.
int buildProgram(HINSTANCE inst, BOOL previousInstance, int show, HWND* splash)
{
    if (!previousInstance) {
        if (!APP_RegisterClasses(inst))
            return IDS_ERR_MEMORYRUN;
        APP_CheckFileAssociation();
        if (!registerFaceList())
            return IDS_ERR_MEMORYRUN;
    }
    registerClipboardFormats();
    if (!measureDisplay())
        return IDS_ERR_MEMORYRUN;
    HMENU menu = LoadMenu(inst, "MainMenu");
    // Where the window was at the end of the last run, else the default place.
    RECT placed{CW_USEDEFAULT, 0, CW_USEDEFAULT, 0};
    bool kept = APP_ReadWindowPlacement(&placed);
    mainWindow = CreateWindow("MainClass", RES_String(IDS_APPNAME), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              placed.left, placed.top, kept ? placed.right - placed.left : CW_USEDEFAULT,
                              kept ? placed.bottom - placed.top : 0, 0, menu, inst);
    if (!mainWindow) {
        DestroyMenu(menu);
        return IDS_ERR_MEMORYRUN;
    }
    HELP_SetMainWindow(mainWindow);
    HELP_InstallTexts();
    if (!STAT_Create(mainWindow))
        return IDS_ERR_MEMORYRUN;
    APP_ReadViewSettings(mainWindow);
    APP_LoadRecentFiles(mainWindow);
    ShowWindow(mainWindow, showStateFor(show));
    UpdateWindow(mainWindow);
    if (!TOOL_Create(mainWindow))
        return IDS_ERR_MEMORYRUN;
    if (!HEAP_Create(mainWindow))
        return IDS_ERR_MEMORYRUN;
    if (!hiddenOrMinimized(show) && IsWindowVisible(mainWindow) && !IsIconic(mainWindow)) {
        APP_RegisterAboutTemplate();
        *splash = CreateDialog(inst, IDD_ABOUT, mainWindow, DLG_ABOUT);
        if (*splash) {
            ShowWindow(*splash, SW_SHOW);
            UpdateWindow(*splash);
            PLT_ShowOnScreenNow(*splash);
        }
    }
    if (!HEAP_Alloc(&scratch, ScratchRecordSize))
        return IDS_ERR_MEMORYRUN;
    PRNT_RefContext(REF_REBUILD);
    // A missing bitmap only leaves its picture out.
    APP_LoadBitmaps();
    if (!createHelvFont())
        return IDS_ERR_MEMORYRUN;
    UNDO_Reset();
    return 0;
}

}  // namespace

std::string APP_ChartFileName(const std::string& name)
{
    if (name.find('.') != std::string::npos)
        return name;
    // Names are case-sensitive here: "NAME.QLN", else the "NAME.qln" the editor saves.
    std::string upper = name + RES_String(IDS_EXT_QLN);
    std::string lower = upper;
    for (size_t i = name.size(); i < lower.size(); ++i)
        lower[i] = (char)std::tolower((unsigned char)lower[i]);
    if (!FILE_Exists(upper) && FILE_Exists(lower))
        return lower;
    return upper;
}

HWND APP_Startup(HINSTANCE inst, BOOL previousInstance, const char* fileName, int show)
{
    HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    HWND splash = 0;
    mainWindow = 0;
    APP_ConnectParts();
    int err = buildProgram(inst, previousInstance, show, &splash);
    if (!err) {
        // Opening shows its own failure, as File > Open does, and then makes a new chart.
        if (fileName && *fileName)
            FILE_Open(mainWindow, APP_ChartFileName(fileName), FORMAT_UNKNOWN, false);
        else
            err = CHART_NewChart(mainWindow);
    }
    if (splash && IsWindow(splash))
        DestroyWindow(splash);
    if (mainWindow && IsWindow(mainWindow))
        SetFocus(mainWindow);
    if (err == IDS_ERR_MEMORYRUN) {
        MSG_Box(mainWindow, IDS_ERR_MEMORYRUN, nullptr, MB_OK | MB_ICONHAND);
        if (mainWindow && IsWindow(mainWindow))
            DestroyWindow(mainWindow);
        else
            APP_ReleaseStartupResources();
        mainWindow = 0;
        SetCursor(oldCursor);
        return 0;
    }
    if (err) {
        MSG_Box(mainWindow, err, nullptr, MSG_SORRY);
        CHART_NewChart(mainWindow);
    }
    SetCursor(oldCursor);
    // The Tools palette's and the status bar's displays are brought up to date by their parts.
    return mainWindow;
}

int APP_WinMain(HINSTANCE inst, BOOL previousInstance, const char* fileName, int show)
{
    HWND main = APP_Startup(inst, previousInstance, fileName, show);
    if (!main)
        return 0;
    return APP_MessageLoop(main);
}

HWND APP_MainWindow() { return IsWindow(mainWindow) ? mainWindow : 0; }
int APP_ScrollBarSize() { return scrollBarSize; }
WORD APP_HelvFont() { return helvFont; }
ObjRef APP_ScratchRecord() { return scratch; }
UINT APP_ObjectsClipboardFormat() { return objectsFormat; }
UINT APP_BoxFormatClipboardFormat() { return boxFormat; }

void APP_ReleaseStartupResources()
{
    RULE_SetFont(0);
    if (helvFont)
        DeleteObject(helvFont);
    helvFont = 0;
    APP_FreeBitmaps();
    scratch = 0;   // freed with the heap
}
