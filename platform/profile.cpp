/*
 * Reads and edits INI files, either one named by the caller or the program's own settings file,
 * whose path is worked out anew on each call. Nothing is cached between calls: a read parses the
 * file and looks up its entry, so it sees what earlier writes left there. An edit loads the whole
 * document, changes it in memory and replaces the file, skipping the replacement when an existing
 * file would not change. Names and values that could not be read back as written are refused
 * before the file is loaded.
 */
#include "platform/profile.h"

#include <climits>
#include <cstdlib>

#include "platform/inidoc.h"
#include "platform/inifile.h"

namespace {

// Refuses a name that is blank, has blanks at either end or holds a line break or NUL, as it would
// not come back the same from a line of text.
bool NameStorable(const std::string& name)
{
    if (INI_Trim(name).empty() || INI_Trim(name) != name)
        return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

bool SectionStorable(const std::string& section)
{
    // A "]" inside the name would end the section header early.
    return NameStorable(section) && section.find(']') == std::string::npos;
}

bool KeyStorable(const std::string& key)
{
    // An "=" would end the key early, and a leading "[", ";" or "#" would make the line look like
    // a header or comment. NameStorable goes first because it rejects the empty key, which makes
    // key[0] valid.
    return NameStorable(key) && key.find('=') == std::string::npos && key[0] != '[' &&
           key[0] != ';' && key[0] != '#';
}

// Loads the file for an edit; false when it exists but cannot be read whole.
bool LoadForEdit(const std::string& file, IniDoc* doc, bool* existed)
{
    std::string bytes;
    // A missing file is no failure: it gives an empty document to start from. A file that exists
    // but cannot be read stops the edit, or its other entries would be lost in the replacement.
    IniReadResult r = INI_ReadFile(file, &bytes);
    if (r == INI_READ_FAILED)
        return false;
    *existed = r == INI_READ_OK;
    *doc = INI_Parse(bytes);
    return true;
}

IniDoc LoadForRead(const std::string& file)
{
    std::string bytes;
    // The result is ignored on purpose of reading only: with nothing read there are no entries,
    // and callers fall back to their defaults.
    INI_ReadFile(file, &bytes);
    return INI_Parse(bytes);
}

// Takes an optional sign and the digits after it and ignores the rest: "300dpi" gives 300, "-12x"
// gives -12 and "abc" gives 0.
int LeadingInt(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return 0;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps long digit strings from overflowing, yet still
        // lets "-2147483648" come out exactly; a positive one is cut to 2147483647 below.
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    if (negative)
        return (int)(-v < INT_MIN ? INT_MIN : -v);
    return (int)(v > INT_MAX ? INT_MAX : v);
}

// Writes the entries of one section with one replacement of the file (none
// when nothing changes).
BOOL WriteEntries(const std::string& section, const std::vector<PROF_Entry>& entries,
                  const std::string& file, bool createFolder)
{
    if (!SectionStorable(section))
        return FALSE;
    // All entries are checked before any is applied, so one bad entry means none is written.
    for (const PROF_Entry& e : entries)
        if (!KeyStorable(e.key) || e.value.find_first_of("\r\n") != std::string::npos)
            return FALSE;
    IniDoc doc;
    bool existed = false;
    if (!LoadForEdit(file, &doc, &existed))
        return FALSE;
    bool changed = false;
    // INI_Set stands left of the "||" so that it runs for each entry even after one has changed.
    for (const PROF_Entry& e : entries)
        changed = INI_Set(doc, section, e.key, INI_Trim(e.value)) || changed;
    // A file that does not exist yet is written even if no entry changed anything.
    if (!changed && existed)
        return TRUE;
    if (createFolder && !INI_MakeFolders(INI_FolderOf(file)))
        return FALSE;
    return INI_ReplaceFile(file, INI_Serialize(doc)) ? TRUE : FALSE;
}

BOOL WriteEntry(const std::string& section, const std::string& key, const char* value,
                const std::string& file, bool createFolder)
{
    // Null means delete, while an empty string is stored as an empty value.
    if (!value)
        return PROF_DeleteKey(section, key, file);
    return WriteEntries(section, {PROF_Entry{key, value}}, file, createFolder);
}

}  // namespace

std::string PROF_SettingsFilePath()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string base;
    // Only an absolute path counts; a relative one is ignored in favour of the home folder.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/quillon/quillon.ini";
}

// The default is used only when the key is missing; a key stored with an empty value gives an
// empty string and 0. The result is the length of whichever text was put out.
int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& def, std::string* out, const std::string& file)
{
    IniDoc doc = LoadForRead(file);
    const IniLine* line = INI_Find(doc, section, key);
    *out = line ? line->value : def;
    return (int)out->size();
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file)
{
    IniDoc doc = LoadForRead(file);
    const IniLine* line = INI_Find(doc, section, key);
    // A key that is present but has no leading number gives 0, not the default.
    return line ? LeadingInt(line->value) : def;
}

BOOL WritePrivateProfileString(const std::string& section, const std::string& key,
                               const char* value, const std::string& file)
{
    // The file's folder must already exist here; only writes to the program's own settings create
    // it.
    return WriteEntry(section, key, value, file, false);
}

int GetProfileString(const std::string& section, const std::string& key, const std::string& def,
                     std::string* out)
{
    return GetPrivateProfileString(section, key, def, out, PROF_SettingsFilePath());
}

int GetProfileInt(const std::string& section, const std::string& key, int def)
{
    return GetPrivateProfileInt(section, key, def, PROF_SettingsFilePath());
}

BOOL WriteProfileString(const std::string& section, const std::string& key, const char* value)
{
    return WriteEntry(section, key, value, PROF_SettingsFilePath(), true);
}

// Stores several entries with one replacement of the file, where repeated WriteProfileString calls
// would replace it once per changed key.
BOOL PROF_WriteEntries(const std::string& section, const std::vector<PROF_Entry>& entries)
{
    return WriteEntries(section, entries, PROF_SettingsFilePath(), true);
}

BOOL PROF_DeleteKey(const std::string& section, const std::string& key, const std::string& file)
{
    IniDoc doc;
    bool existed = false;
    if (!LoadForEdit(file, &doc, &existed))
        return FALSE;
    // A key that is not there counts as deleted, and the file is neither rewritten nor created.
    if (!INI_RemoveKey(doc, section, key))
        return TRUE;
    return INI_ReplaceFile(file, INI_Serialize(doc)) ? TRUE : FALSE;
}

BOOL PROF_DeleteSection(const std::string& section, const std::string& file)
{
    IniDoc doc;
    bool existed = false;
    if (!LoadForEdit(file, &doc, &existed))
        return FALSE;
    // As with a key, a section already absent is a success without a write.
    if (!INI_RemoveSection(doc, section))
        return TRUE;
    return INI_ReplaceFile(file, INI_Serialize(doc)) ? TRUE : FALSE;
}

std::vector<std::string> PROF_ListKeys(const std::string& section, const std::string& file)
{
    return INI_Keys(LoadForRead(file), section);
}

std::vector<std::string> PROF_ListSections(const std::string& file)
{
    return INI_Sections(LoadForRead(file));
}

