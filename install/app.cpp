/*
 * Sets up the installer's windows, fills one InstallRun with the script resource, the system file
 * operations and the window UI, and runs the installation. INST_CheckSource has to come before
 * INST_RunInstall, because it sets the source folder and may raise the abort flag that the run
 * then obeys.
 */
#include "install/app.h"

#include "install/driver.h"
#include "install/mainwindow.h"
#include "install/paths.h"
#include "install/winui.h"
#include "platform/desktopshell.h"
#include "platform/desktopshell_entries.h"
#include "platform/msgqueue.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/install/installids.h"

int INST_Main()
{
    if (!INST_RegisterClasses())
        return 1;
    // No desktop shell here answers the conversation; its stand-in does.
    HWND shell = DESK_CreateShellWindow();
    DESK_SetEntryCategories(RES_String(IDS_MENU_CATEGORIES));
    HWND main = INST_CreateMainWindow();
    if (!main)
        return 1;
    WindowUi ui(main);
    InstallRun run;
    if (const RES_TextEntry* script = RES_FindText("Script"))
        run.script.assign(script->text, script->length);
    run.ops = &INST_SystemFileOps();
    run.ui = &ui;
    run.mainWindow = main;
    ui.Pump();
    INST_CheckSource(&run, INST_ProgramFolder());
    int final = INST_RunInstall(&run);
    // An aborted run gets here too, with its own message number.
    ui.Inform(final);
    DestroyWindow(main);
    if (shell)
        DestroyWindow(shell);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
