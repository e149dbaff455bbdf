#pragma once
// Reading and replacing small text files (settings files, menu entries)
// whole: a write goes to a temporary file in the same folder, is flushed and
// synced, and is renamed over the file, so the file is either the old or the
// new one.
#include <string>

enum IniReadResult { INI_READ_OK, INI_READ_MISSING, INI_READ_FAILED };

// Files above this size are not read (INI_READ_FAILED).
constexpr long long INI_MAX_FILE_BYTES = 16 * 1024 * 1024;

IniReadResult INI_ReadFile(const std::string& path, std::string* out);
// Replaces the file (or the file a symbolic link names), keeping its mode.
// False, with the file unchanged and no temporary file left, on failure.
bool INI_ReplaceFile(const std::string& path, const std::string& bytes);
// Creates the folder and any missing parents (mode 0700 for new ones).
bool INI_MakeFolders(const std::string& folder);
// The folder part of a path ("." without one).
std::string INI_FolderOf(const std::string& path);

// Test hook: the next replace fails at the given step (1 create the
// temporary file, 2 write it, 3 sync it, 4 rename it); 0 turns it off.
void INI_FailNextReplaceAt(int step);
