#pragma once
// A settings file held in memory as its lines, edited without touching the
// lines it does not change.
#include <string>
#include <vector>

struct IniLine {
    std::string raw;        // the line as read, without its line feed
    bool crlf = false;      // ended with a carriage return before the line feed
    bool header = false;    // a "[section]" line
    bool entry = false;     // a "key=value" line inside a section
    std::string name;       // section name (header) or key (entry), trimmed
    std::string value;      // entry value, trimmed
};

struct IniDoc {
    std::vector<IniLine> lines;
    bool endsWithNewline = true;   // the last line had a line feed
    bool crlf = false;             // line end style for new lines
};

// Any bytes parse; lines that are neither headers nor entries are kept as they are.
IniDoc INI_Parse(const std::string& bytes);
std::string INI_Serialize(const IniDoc& doc);

// Case-insensitive name comparison (ASCII letters).
bool INI_SameName(const std::string& a, const std::string& b);
// Blanks, tabs and carriage returns trimmed from both ends.
std::string INI_Trim(const std::string& s);

// The first entry of the first section of that name, or nullptr.
const IniLine* INI_Find(const IniDoc& doc, const std::string& section, const std::string& key);
// Sets the key in the first section of that name, adding the section at the
// end and the key after the section's last entry when missing. Returns false
// when the doc is unchanged because the value was already there.
bool INI_Set(IniDoc& doc, const std::string& section, const std::string& key, const std::string& value);
// Removes every entry of that key in sections of that name; true when any went.
bool INI_RemoveKey(IniDoc& doc, const std::string& section, const std::string& key);
// Removes every section of that name with all its lines; true when any went.
bool INI_RemoveSection(IniDoc& doc, const std::string& section);
// Key names of the first section of that name, in file order.
std::vector<std::string> INI_Keys(const IniDoc& doc, const std::string& section);
std::vector<std::string> INI_Sections(const IniDoc& doc);
