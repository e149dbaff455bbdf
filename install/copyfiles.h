#pragma once
// Copying the files of the script's [FILES] section.
#include <cstdint>
#include <string>

#include "install/fileops.h"
#include "install/installlog.h"
#include "install/paths.h"
#include "install/timeestimate.h"
#include "install/ui.h"

constexpr uint32_t INST_DEFAULT_BUFSIZE = 15000;

struct CopyRun {
    InstFileOps* ops = nullptr;
    InstUi* ui = nullptr;
    InstallLog* log = nullptr;
    CopyTiming timing;
    uint32_t bufSize = INST_DEFAULT_BUFSIZE;
    uint64_t total = 0;        // "ExactBytes"
    uint64_t bytesDone = 0;
    uint64_t filesLeft = 0;
};

// Copies `source` to `dest` through a temporary file beside it, replacing an
// existing file only once the copy is complete; missing folders of `dest` are
// made. Answers 0 or the message number (2402 the destination cannot be
// written, 2403 the transfer failed, -1 the run was aborted).
int INST_CopyOneFile(CopyRun* run, const std::string& source, const std::string& dest);

// The whole step: free space (the paths dialog again while it fails), then
// every file with disk prompts as needed. False when it failed or was aborted
// (the messages are shown).
bool INST_CopyFiles(const std::string& script, InstallPaths* paths, InstallLog* log, InstFileOps& ops,
                    InstUi& ui);
