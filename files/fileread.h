#pragma once
// Reading a whole file into memory.
#include <string>
#include <vector>
#include "platform/types.h"

// Largest file the program reads whole; larger ones are not charts or outlines.
constexpr size_t FILE_READ_LIMIT = 64u * 1024 * 1024;

// Regular files only, opened without waiting (a pipe or device is refused).
// 0, 3005 when the file cannot be opened or read, 3044 when it is larger than the limit.
int FILE_ReadAll(const std::string& path, std::vector<BYTE>* out);
int FILE_ReadAllLimited(const std::string& path, size_t limit, std::vector<BYTE>* out);
// Whether a file or folder of that name exists.
bool FILE_Exists(const std::string& path);
bool FILE_IsFolder(const std::string& path);
