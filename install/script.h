#pragma once
// The install script: sections, key lookup and the lines of [FILES],
// [PROGRAM MANAGER] and [INI].
#include <cstdint>
#include <string>
#include <vector>

struct ScriptLine {
    std::string text;      // leading blanks and tabs dropped
    bool indented = false; // the raw line began with a blank or a tab
};

// Reads the line at *pos (skipping line ends, blanks and tabs before it) up
// to the next carriage return or line feed, and moves *pos past it.
// False at the end of the text.
bool SCR_ReadLine(const std::string& script, size_t* pos, ScriptLine* line);
// Position after the line equal to `name` (letter case ignored), or npos.
size_t SCR_FindSection(const std::string& script, const std::string& name);
bool SCR_HasSection(const std::string& script, const std::string& name);
// The lines of a section up to the next line beginning with "[" (every
// remaining line for [INI], whose group lines begin with "[").
std::vector<ScriptLine> SCR_SectionLines(const std::string& script, const std::string& name);

// Value of the first line of the section whose first characters equal the
// key (letter case ignored, over the key's length): the rest of the line
// after the run of letters and digits and the non-alphanumerics that follow.
// Empty when absent.
std::string SCR_LookupKey(const std::string& script, const std::string& section, const std::string& key);
// Decimal digits only (anything else gives 0), modulo 2^32 or 2^16.
uint32_t SCR_Decimal32(const std::string& text);
uint16_t SCR_Decimal16(const std::string& text);

struct ScriptFile {
    std::string diskLabel;
    std::string source;    // relative to the source folder, "/" separated
    std::string dest;      // relative to the destination folder
};
std::vector<ScriptFile> SCR_Files(const std::string& script);

struct ScriptProgramGroup {
    std::string params;                // "name,file"
    std::vector<std::string> items;    // "command line,name,icon file,icon index"
};
std::vector<ScriptProgramGroup> SCR_ProgramGroups(const std::string& script);

struct ScriptIniEntry {
    std::string key;
    std::string value;     // "+" not yet expanded
};
struct ScriptIniGroup {
    std::string name;
    bool clear = false;
    std::vector<ScriptIniEntry> entries;
};
std::vector<ScriptIniGroup> SCR_IniGroups(const std::string& script);

// The choices the paths dialog offers: a [PROGRAM MANAGER] section, a
// non-empty "ReadMeFile", an [INI] section.
struct ScriptOffers {
    bool menu = false;
    bool readMe = false;
    bool settings = false;
};
ScriptOffers SCR_Offers(const std::string& script);
// A [HEADER] key's value.
std::string SCR_HeaderKey(const std::string& script, int keyStringId);

// "\" read as "/".
std::string SCR_SlashPath(const std::string& path);
// A relative path that stays inside its folder: not empty, not absolute, no ".." component.
bool SCR_PathStaysInside(const std::string& path);
// A name without control characters (a NUL would cut the name short where
// the file system takes it).
bool SCR_NameIsPlain(const std::string& name);
// The text with every control character shown as "?".
std::string SCR_Printable(const std::string& text);
// 0 when every name the script gives the file system is plain and stays
// inside the source and destination folders, else the message number
// (IDS_SCRIPT_NAME or IDS_SCRIPT_PATH; the offending text, printable, in *bad).
int SCR_CheckPaths(const std::string& script, std::string* bad);
