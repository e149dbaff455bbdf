#pragma once
// The install flow: paths, copying, settings, menu, release notes, final message.
#include <string>

#include "install/fileops.h"
#include "install/installlog.h"
#include "install/paths.h"
#include "install/ui.h"
#include "platform/types.h"

struct InstallRun {
    std::string script;
    InstallPaths paths;
    InstallLog log;
    InstFileOps* ops = nullptr;
    InstUi* ui = nullptr;
    HWND mainWindow = 0;      // the conversation's client
};

// Before the flow: the script's paths stay inside their folders and the
// preferences file is in the source folder; else the message is shown and
// the abort flag set. Sets the source folder.
void INST_CheckSource(InstallRun* run, const std::string& sourceFolder);
// Runs every step while the abort flag is clear, cleans up after an abort,
// and answers the final message's number (2401, 2305, 2306 or 2307).
int INST_RunInstall(InstallRun* run);
