#pragma once
// Whether the destination can take the installation.
#include <cstdint>
#include <string>

#include "install/fileops.h"

// Decimal with the thousands separator between groups of three digits.
std::string INST_GroupDigits(uint64_t value, const std::string& separator);
// The nearest folder at or above `path` that exists ("" when none does).
std::string INST_NearestExistingFolder(const std::string& path, InstFileOps& ops);
// 0 when `dest` is an absolute path whose file system has `needed` free
// bytes; else the message number with the text that follows it in *extra.
int INST_CheckFreeSpace(const std::string& dest, uint64_t needed, InstFileOps& ops, std::string* extra);
