/*
 * Parses the install script, held as one string, into files, program groups, settings and header
 * values. Everything rests on SCR_ReadLine, which walks the text by position and skips empty
 * lines; SCR_FindSection and SCR_SectionLines build on it, and the typed readers on those. No
 * parsed state is kept, so each query scans the script again from its start. Indentation carries
 * meaning in the file and program lists: a flush line opens a group and indented lines belong to
 * it. SCR_CheckPaths tests the names the other functions extract.
 */
#include "install/script.h"

#include "platform/inidoc.h"
#include "platform/resource.h"
#include "resources/install/installids.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

// Compares over the prefix's length only, ignoring the case of ASCII letters; a longer text still
// matches.
bool SamePrefix(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i]))
            return false;
    return true;
}

// Splits off the first word (up to a blank or tab); *rest is what follows, trimmed.
std::string FirstWord(const std::string& text, std::string* rest)
{
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    size_t next = end;
    while (next < text.size() && IsBlank(text[next]))
        ++next;
    if (rest)
        *rest = text.substr(next);
    return text.substr(0, end);
}

std::string TrimEnd(const std::string& s)
{
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1]))
        --e;
    return s.substr(0, e);
}

}  // namespace

bool SCR_ReadLine(const std::string& script, size_t* pos, ScriptLine* line)
{
    size_t p = *pos;
    while (p < script.size() && IsLineEnd(script[p]))
        ++p;
    bool indented = p < script.size() && IsBlank(script[p]);
    while (p < script.size() && (IsLineEnd(script[p]) || IsBlank(script[p]))) {
        // Each line end skipped decides the indentation afresh from the character after it. In "
        // \nabc" the first blank sets the flag, then the line end clears it because "a" follows,
        // so "abc" counts as flush.
        if (IsLineEnd(script[p]))
            indented = p + 1 < script.size() && IsBlank(script[p + 1]);
        ++p;
    }
    if (p >= script.size()) {
        *pos = script.size();
        return false;
    }
    size_t end = p;
    while (end < script.size() && !IsLineEnd(script[end]))
        ++end;
    line->text = script.substr(p, end - p);
    line->indented = indented;
    *pos = end;
    return true;
}

size_t SCR_FindSection(const std::string& script, const std::string& name)
{
    size_t pos = 0;
    ScriptLine line;
    // On a match the position rests on the heading's line end, and the next SCR_ReadLine from
    // there gives the first line of the section.
    while (SCR_ReadLine(script, &pos, &line))
        if (INI_SameName(TrimEnd(line.text), name))
            return pos;
    return std::string::npos;
}

bool SCR_HasSection(const std::string& script, const std::string& name)
{
    return SCR_FindSection(script, name) != std::string::npos;
}

std::vector<ScriptLine> SCR_SectionLines(const std::string& script, const std::string& name)
{
    std::vector<ScriptLine> lines;
    size_t pos = SCR_FindSection(script, name);
    if (pos == std::string::npos)
        return lines;
    // Lines beginning with "[" are group names inside [INI], so they cannot end it. It therefore
    // has to be the script's last section: a section after it would be read as more settings.
    bool toTheEnd = INI_SameName(name, RES_String(IDS_SECTION_INI));
    ScriptLine line;
    while (SCR_ReadLine(script, &pos, &line)) {
        if (!toTheEnd && !line.text.empty() && line.text[0] == '[')
            break;
        lines.push_back(line);
    }
    return lines;
}

std::string SCR_LookupKey(const std::string& script, const std::string& section, const std::string& key)
{
    for (const ScriptLine& line : SCR_SectionLines(script, section)) {
        if (!SamePrefix(line.text, key))
            continue;
        size_t p = 0;
        // The first loop passes the key and the second the separators: "ReadMeFile =
        // docs\readme.txt" yields "docs\readme.txt". Trailing blanks stay in the value.
        while (p < line.text.size() && IsAlnum(line.text[p]))
            ++p;
        while (p < line.text.size() && !IsAlnum(line.text[p]))
            ++p;
        return line.text.substr(p);
    }
    return std::string();
}

uint32_t SCR_Decimal32(const std::string& text)
{
    uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        // Unsigned arithmetic wraps, so "4294967297" gives 1; an empty text gives 0.
        v = v * 10u + (uint32_t)(c - '0');
    }
    return v;
}

uint16_t SCR_Decimal16(const std::string& text) { return (uint16_t)SCR_Decimal32(text); }

std::vector<ScriptFile> SCR_Files(const std::string& script)
{
    std::vector<ScriptFile> files;
    std::string disk;
    for (const ScriptLine& line : SCR_SectionLines(script, RES_String(IDS_SECTION_FILES))) {
        if (!line.indented) {
            // A flush line names the disk for the indented file lines after it, up to the next
            // flush line.
            disk = TrimEnd(line.text);
            continue;
        }
        ScriptFile f;
        f.diskLabel = disk;
        std::string rest;
        f.source = SCR_SlashPath(FirstWord(line.text, &rest));
        std::string dest = FirstWord(rest, nullptr);
        // With one name on the line, source and destination are the same relative path:
        // "bin\app.exe" gives "bin/app.exe" for both. Names end at a blank, so they cannot contain
        // one.
        f.dest = dest.empty() ? f.source : SCR_SlashPath(dest);
        files.push_back(f);
    }
    return files;
}

std::vector<ScriptProgramGroup> SCR_ProgramGroups(const std::string& script)
{
    std::vector<ScriptProgramGroup> groups;
    for (const ScriptLine& line : SCR_SectionLines(script, RES_String(IDS_SECTION_PROGMAN))) {
        if (!line.indented) {
            groups.push_back({TrimEnd(line.text), {}});
        } else if (!groups.empty()) {
            // Indented lines before the first group have no owner and are dropped.
            groups.back().items.push_back(TrimEnd(line.text));
        }
    }
    return groups;
}

std::vector<ScriptIniGroup> SCR_IniGroups(const std::string& script)
{
    std::vector<ScriptIniGroup> groups;
    const std::string& clearMark = RES_String(IDS_CLEAR);
    for (const ScriptLine& line : SCR_SectionLines(script, RES_String(IDS_SECTION_INI))) {
        const std::string& t = line.text;
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            ScriptIniGroup g;
            // "[Demo]" and an unclosed "[Demo" both give the name "Demo"; the unclosed form cannot
            // carry the clear mark.
            g.name = t.substr(1, (close == std::string::npos ? t.size() : close) - 1);
            if (close != std::string::npos) {
                size_t p = close + 1;
                while (p < t.size() && IsBlank(t[p]))
                    ++p;
                // The mark must follow the bracket, with blanks between allowed; its case matters,
                // and text after it is ignored.
                g.clear = t.compare(p, clearMark.size(), clearMark) == 0;
            }
            groups.push_back(g);
            continue;
        }
        size_t eq = t.find('=');
        // Lines without "=" and lines before the first group are skipped.
        if (groups.empty() || eq == std::string::npos)
            continue;
        // The first "=" splits the line, so "path=a=b" gives key "path" and value "a=b". The value
        // keeps its blanks, while the key loses those at its end.
        groups.back().entries.push_back({TrimEnd(t.substr(0, eq)), t.substr(eq + 1)});
    }
    return groups;
}

std::string SCR_SlashPath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool SCR_PathStaysInside(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    size_t pos = 0;
    // Position equal to the size is still allowed, so that the empty component after a trailing
    // slash is handled like the others; the step past it ends the loop.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        // Only a whole component of two dots is refused: "a/../b" fails although it would resolve
        // inside the folder, while "..x/b" passes.
        if (path.compare(pos, slash - pos, "..") == 0 && slash - pos == 2)
            return false;
        pos = slash + 1;
    }
    return true;
}

bool SCR_NameIsPlain(const std::string& name)
{
    for (char c : name)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string SCR_Printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

namespace {

// 0 when the name may be used, else the message number with the name as shown in *bad.
int CheckName(const std::string& name, const std::string& shown, std::string* bad)
{
    if (!SCR_NameIsPlain(name)) {
        *bad = SCR_Printable(shown);
        return IDS_SCRIPT_NAME;
    }
    // Control characters were ruled out above, so the shown text can be reported unchanged.
    if (!SCR_PathStaysInside(name)) {
        *bad = shown;
        return IDS_SCRIPT_PATH;
    }
    return 0;
}

}  // namespace

int SCR_CheckPaths(const std::string& script, std::string* bad)
{
    // SCR_Files has already turned backslashes into slashes, so "..\x" is caught here as "../x".
    for (const ScriptFile& f : SCR_Files(script))
        for (const std::string* p : {&f.source, &f.dest})
            if (int rc = CheckName(*p, *p, bad))
                return rc;
    for (int key : {IDS_KEY_PRIVATEINIFILE, IDS_KEY_PREFFILE, IDS_KEY_READMEFILE}) {
        std::string value = SCR_HeaderKey(script, key);
        // These header keys are optional: an empty value is skipped, where an empty file name
        // would be refused. The slash form is checked, but the message shows the script's own
        // spelling.
        if (!value.empty())
            if (int rc = CheckName(SCR_SlashPath(value), value, bad))
                return rc;
    }
    return 0;
}

ScriptOffers SCR_Offers(const std::string& script)
{
    ScriptOffers o;
    // The heading alone is enough for an offer, even when no lines follow it.
    o.menu = SCR_HasSection(script, RES_String(IDS_SECTION_PROGMAN));
    o.readMe = !SCR_HeaderKey(script, IDS_KEY_READMEFILE).empty();
    o.settings = SCR_HasSection(script, RES_String(IDS_SECTION_INI));
    return o;
}

std::string SCR_HeaderKey(const std::string& script, int keyStringId)
{
    return SCR_LookupKey(script, RES_String(IDS_SECTION_HEADER), RES_String(keyStringId));
}
