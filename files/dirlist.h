#pragma once
// File names and folder listings for the file dialogs: patterns matched
// without regard to case, names kept in the case they have on disk.
#include <string>
#include <vector>

// "*" any run, "?" any one character; letters compared without regard to case.
bool DIR_Match(const std::string& pattern, const std::string& name);
bool DIR_HasWildcard(const std::string& text);
// Sorted names of the files matching the pattern, and of the sub-folders
// ("." left out, ".." kept except at the root); either list may be null.
// False when the folder cannot be read.
bool DIR_List(const std::string& folder, const std::string& pattern, std::vector<std::string>* files,
              std::vector<std::string>* folders);

// Folder part (without the trailing "/", "/" for the root) and name part.
std::string DIR_FolderOf(const std::string& path);
std::string DIR_NameOf(const std::string& path);
// `name` taken relative to `folder` unless it is absolute ("~/" is the home folder).
std::string DIR_Join(const std::string& folder, const std::string& name);
// Removes "." and ".." steps and doubled slashes.
std::string DIR_Normalize(const std::string& path);
// Extension of the name part, with its dot; empty when none.
std::string DIR_Extension(const std::string& path);
// The path with its extension replaced (or added); a lower-case extension
// is replaced in lower case.
std::string DIR_ReplaceExtension(const std::string& path, const std::string& ext);
// Whether the text can name a file: a non-empty name part without control characters.
bool DIR_IsValidFileName(const std::string& path);
// The path with its name part in the case a file on disk has, when exactly
// one file in the folder matches it without regard to case and none matches exactly.
std::string DIR_DiskCase(const std::string& path);
std::string DIR_Home();
std::string DIR_Current();
