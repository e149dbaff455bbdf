/*
 * Runs the installation as a chain of steps tied together by the abort flag. INST_CheckSource
 * validates the script and the source folder; INST_RunInstall then asks for paths, copies, writes
 * settings, updates the menu and shows the release notes. Each step is skipped once the flag is
 * set, and the log of file changes is finally either undone or committed.
 */
#include "install/driver.h"

#include "install/abort.h"
#include "install/askpaths.h"
#include "install/copyfiles.h"
#include "install/readme.h"
#include "install/script.h"
#include "install/settingsupdate.h"
#include "install/shellupdate.h"
#include "resources/install/installids.h"

void INST_CheckSource(InstallRun* run, const std::string& sourceFolder)
{
    run->paths.source = INST_WithSlash(sourceFolder);
    std::string bad;
    int rc = SCR_CheckPaths(run->script, &bad);
    if (rc != 0) {
        run->ui->Warn(rc, bad);
        INST_SetAbort(true);
        return;
    }
    // An empty key counts as incomplete too; the bare source folder would otherwise be tested in
    // its place.
    std::string pref = SCR_SlashPath(SCR_HeaderKey(run->script, IDS_KEY_PREFFILE));
    uint64_t size = 0;
    if (pref.empty() || !run->ops->FileSize(run->paths.source + pref, &size)) {
        run->ui->Warn(IDS_INCOMPLETE, std::string());
        INST_SetAbort(true);
    }
}

int INST_RunInstall(InstallRun* run)
{
    InstUi& ui = *run->ui;
    ScriptOffers offers = SCR_Offers(run->script);
    // These values are what the paths dialog starts from.
    run->paths.dest = INST_DestinationFromScript(SCR_HeaderKey(run->script, IDS_KEY_INSTALLTO));
    run->paths.addToMenu = offers.menu;
    run->paths.showReadMe = offers.readMe;
    run->paths.writeSettings = offers.settings;

    if (!INST_Aborted() && !INST_AskPaths(ui, &run->paths, offers))
        INST_SetAbort(true);
    if (!INST_Aborted() && !INST_CopyFiles(run->script, &run->paths, &run->log, *run->ops, ui))
        INST_SetAbort(true);
    if (!INST_Aborted() && run->paths.writeSettings)
        INST_WriteSettings(run->script, run->paths.dest);
    if (!INST_Aborted())
        ui.HideMain();
    bool menuUpdated = false;
    if (!INST_Aborted() && run->paths.addToMenu) {
        ShellResult r = INST_UpdateShell(run->mainWindow, run->script, run->paths.dest, ui);
        menuUpdated = r == SHELL_UPDATED;
        // A failed menu update gives a warning but does not set the abort flag, so the copied
        // files stay installed.
        if (r == SHELL_FAILED)
            ui.Warn(IDS_MENU_FAILED, std::string());
    }
    bool readMeShown = false;
    if (!INST_Aborted() && run->paths.showReadMe)
        readMeShown = INST_ShowReadMe(run->script, run->paths, ui);

    // The flag is read once more because the menu and release notes steps may have let an abort
    // in.
    if (INST_Aborted()) {
        INST_LogUndo(&run->log, *run->ops);
        return IDS_ABORTED;
    }
    INST_LogCommit(&run->log, *run->ops);
    // The release notes message wins when the menu was updated as well.
    if (readMeShown)
        return IDS_DONE_README;
    return menuUpdated ? IDS_DONE_MENU : IDS_DONE;
}
