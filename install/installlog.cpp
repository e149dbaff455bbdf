/*
 * Records changes in the order they were made and later either reverses them or deletes the
 * backups. Undo and commit both empty the log, so a second call does nothing.
 */
#include "install/installlog.h"

void INST_LogFile(InstallLog* log, const std::string& path)
{
    log->entries.push_back({LOG_FILE, path, std::string()});
}

void INST_LogFolder(InstallLog* log, const std::string& path)
{
    log->entries.push_back({LOG_FOLDER, path, std::string()});
}

void INST_LogReplaced(InstallLog* log, const std::string& path, const std::string& backup)
{
    log->entries.push_back({LOG_REPLACED, path, backup});
}

void INST_LogUndo(InstallLog* log, InstFileOps& ops)
{
    // Going from newest to oldest removes files before the folders made to hold them.
    for (size_t i = log->entries.size(); i-- > 0;) {
        const InstLogEntry& e = log->entries[i];
        switch (e.kind) {
        case LOG_FILE:
            if (ops.Exists(e.path))
                ops.Remove(e.path);
            break;
        case LOG_REPLACED:
            // The rename also replaces a new file already standing at e.path.
            if (ops.Exists(e.backup))
                ops.Rename(e.backup, e.path);
            break;
        case LOG_FOLDER:
            // Fails harmlessly when something else has been put in the folder, which then stays.
            ops.RemoveEmptyFolder(e.path);
            break;
        }
    }
    log->entries.clear();
}

void INST_LogCommit(InstallLog* log, InstFileOps& ops)
{
    for (const InstLogEntry& e : log->entries)
        if (e.kind == LOG_REPLACED && ops.Exists(e.backup))
            ops.Remove(e.backup);
    log->entries.clear();
}
