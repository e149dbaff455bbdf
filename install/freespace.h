#pragma once
// Whether the destination can take the installation.
#include <cstdint>
#include <string>

#include "install/fileops.h"

// Decimal with the thousands separator between groups of three digits.
std::string INST_GroupDigits(uint64_t value, const std::string& separator);
// The nearest folder at or above `path` that exists ("" when none does).
std::string INST_NearestExistingFolder(const std::string& path, InstFileOps& ops);
// 0 when the destination folder exists and can be written, or can be made:
// the nearest thing on its path that exists is a folder that can be written.
// Else "Cannot create directory " (2415) with "DEST: the system's reason" in *extra.
int INST_CheckCreatable(const std::string& dest, InstFileOps& ops, std::string* extra);
// 0 when `dest` is an absolute path whose file system has `needed` free
// bytes; else the message number with the text that follows it in *extra.
int INST_CheckFreeSpace(const std::string& dest, uint64_t needed, InstFileOps& ops, std::string* extra);
