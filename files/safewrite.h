#pragma once
// The one way the program writes a file: into a temporary file in the target's
// folder, flushed and synced, then renamed over the target and the folder synced.
// A failed write leaves the target as it was and no temporary file behind.
#include <string>
#include <vector>
#include "platform/types.h"

// Writes the whole file. 0, or 3003 (the file cannot be created), 3006 (no
// temporary file beside an existing target), 3019 (write or sync failed),
// 3046 (rename failed).
int SAFE_WriteFile(const std::string& path, const std::vector<BYTE>& bytes);
int SAFE_WriteFile(const std::string& path, const BYTE* bytes, size_t count);

// Streaming form: open, write in pieces, then commit or abandon.
struct SafeFile {
    std::string target;
    std::string temp;
    int fd = -1;
    int error = 0;   // first failure, kept until commit
};
// 0, 3003 or 3006.
int SAFE_Open(SafeFile* f, const std::string& path);
// Appends bytes; a failure is remembered and reported by SAFE_Commit.
void SAFE_Write(SafeFile* f, const void* bytes, size_t count);
// Syncs and renames over the target; on any failure removes the temporary file.
// 0 or the first failure's message number.
int SAFE_Commit(SafeFile* f);
// Removes the temporary file and leaves the target untouched.
void SAFE_Abandon(SafeFile* f);

// Test hook: the Nth write call from now fails as if the disk were full (0: off).
void SAFE_FailNthWrite(int n);
