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
    ui.ShowFloating(IDD_LOADING);
    bool started = DESK_StartProgram({app, paths.source + SCR_SlashPath(file)});
    ui.HideFloating();
    return started;
}
