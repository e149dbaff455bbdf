#pragma once
// Settings files: sections of "key=value" lines. Section and key names
// compare without regard to letter case; values are trimmed of blanks and
// tabs; everything else in the file (comments, order, other keys, lines that
// cannot be read) is kept as it was. Every write replaces the file at once
// (temporary file in the same folder, flushed and synced, then renamed).
// All text is Windows-1252 bytes.
#include <string>
#include <vector>
#include "platform/types.h"

// The one settings file of both programs:
// $XDG_CONFIG_HOME/quillon/quillon.ini (~/.config when XDG_CONFIG_HOME is unset).
std::string PROF_SettingsFilePath();

// The settings file. A missing key (or file) gives the default.
// Returns the length of *out.
int GetProfileString(const std::string& section, const std::string& key,
                     const std::string& def, std::string* out);
// The value's leading integer (optional sign, digits; clamped to the int
// range); 0 when the value has no leading digits; `def` when the key is missing.
int GetProfileInt(const std::string& section, const std::string& key, int def);
// Writes or replaces a key; value nullptr deletes the key. The settings
// folder is created on the first write. FALSE when the file cannot be written
// or a name or value cannot be stored (empty section or key, line breaks,
// "=" in a key, "]" in a section).
BOOL WriteProfileString(const std::string& section, const std::string& key, const char* value);

// Several keys of one section of the settings file written at once: one
// replacement of the file for all of them (none when no value changes).
// FALSE, with nothing written, when one of them cannot be stored.
struct PROF_Entry {
    std::string key;
    std::string value;
};
BOOL PROF_WriteEntries(const std::string& section, const std::vector<PROF_Entry>& entries);

// The same on a named file. Writes do not create missing folders.
int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& def, std::string* out, const std::string& file);
int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file);
BOOL WritePrivateProfileString(const std::string& section, const std::string& key,
                               const char* value, const std::string& file);

// Removes a key, or a whole section (its header and every line up to the
// next section), from `file` (PROF_SettingsFilePath() for the settings file).
// Removing what is not there succeeds and leaves the file untouched.
BOOL PROF_DeleteKey(const std::string& section, const std::string& key, const std::string& file);
BOOL PROF_DeleteSection(const std::string& section, const std::string& file);
// The key names of a section in file order, as spelled in the file.
std::vector<std::string> PROF_ListKeys(const std::string& section, const std::string& file);
// The section names of a file in file order.
std::vector<std::string> PROF_ListSections(const std::string& file);
