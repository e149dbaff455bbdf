#include "install/readme.h"

#include "install/script.h"
#include "platform/desktopshell.h"
#include "resources/install/installids.h"

bool INST_ShowReadMe(const std::string& script, const InstallPaths& paths, InstUi& ui)
{
    std::string app = SCR_HeaderKey(script, IDS_KEY_READMEAPP);
    std::string file = SCR_HeaderKey(script, IDS_KEY_READMEFILE);
    if (app.empty() || file.empty())
        return false;
    // xdg-open ends as soon as it has handed the file to a viewer, with status 0;
    // any other status means no viewer was started. One still running by the
    // limit is taken for the viewer itself.
    constexpr int ViewerStartLimitMs = 10000;
    ui.ShowFloating(IDD_LOADING);
    int status = 0;
    bool started = DESK_RunProgram({app, paths.source + SCR_SlashPath(file)}, ViewerStartLimitMs,
                                   [](void* context) { static_cast<InstUi*>(context)->Pump(); }, &ui, &status);
    ui.HideFloating();
    return started && (status == 0 || status == DESK_STILL_RUNNING);
}
