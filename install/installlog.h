#pragma once
// What the installer created or replaced, so that an abort can undo it and
// nothing else.
#include <string>
#include <vector>

#include "install/fileops.h"

enum InstLogKind {
    LOG_FILE,      // a file that did not exist before
    LOG_FOLDER,    // a folder the installer made
    LOG_REPLACED,  // a file that existed: its old content waits under `backup`
};

struct InstLogEntry {
    InstLogKind kind;
    std::string path;
    std::string backup;
};

struct InstallLog {
    std::vector<InstLogEntry> entries;
};

void INST_LogFile(InstallLog* log, const std::string& path);
void INST_LogFolder(InstallLog* log, const std::string& path);
void INST_LogReplaced(InstallLog* log, const std::string& path, const std::string& backup);
// Undoes the log from its end: new files are deleted, replaced files get
// their old content back, folders are removed when empty.
void INST_LogUndo(InstallLog* log, InstFileOps& ops);
// After a complete installation: the old contents of replaced files go.
void INST_LogCommit(InstallLog* log, InstFileOps& ops);
