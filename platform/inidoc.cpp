/*
 * Splits settings text into lines and joins them again byte for byte. Parsing keeps each line's
 * raw text beside its decoded name and value; lookups use the decoded fields and serializing uses
 * raw, so a new or changed line must fill both. Work on a section starts with index ranges from
 * SectionRanges. Those indices hold only until the line vector changes size, so removals go from
 * back to front.
 */
#include "platform/inidoc.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

// An entry counts only once a header has been seen, so "a=1" at the top of a file stays a plain
// line.
IniLine ParseLine(std::string raw, bool crlf, bool inSection)
{
    IniLine line;
    line.raw = std::move(raw);
    line.crlf = crlf;
    std::string text = INI_Trim(line.raw);
    if (text.empty() || text[0] == ';' || text[0] == '#')
        return line;
    if (text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos)
            return line;
        line.header = true;
        // Text after the first closing bracket is ignored but survives in raw: "[ Main ] x" is
        // named "Main".
        line.name = INI_Trim(text.substr(1, close - 1));
        return line;
    }
    size_t eq = text.find('=');
    if (!inSection || eq == std::string::npos)
        return line;
    line.entry = true;
    // The first equals sign splits the line: "a=b=c" has the key "a" and the value "b=c".
    line.name = INI_Trim(text.substr(0, eq));
    line.value = INI_Trim(text.substr(eq + 1));
    // A line such as "=5" has no key to find it by, so it is kept as plain text.
    if (line.name.empty())
        line.entry = false;
    return line;
}

std::string Terminator(bool crlf) { return crlf ? "\r\n" : "\n"; }

IniLine MakeEntry(const IniDoc& doc, const std::string& key, const std::string& value)
{
    IniLine line;
    line.raw = key + "=" + value;
    line.crlf = doc.crlf;
    line.entry = true;
    line.name = key;
    line.value = value;
    return line;
}

// Index range [begin, end) of the section's lines after its header.
struct Range {
    // Index of the header line itself; the section's own lines start one after it.
    size_t header;
    size_t end;
};

std::vector<Range> SectionRanges(const IniDoc& doc, const std::string& section)
{
    std::vector<Range> out;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (!doc.lines[i].header || !INI_SameName(doc.lines[i].name, section))
            continue;
        size_t end = i + 1;
        while (end < doc.lines.size() && !doc.lines[end].header)
            ++end;
        out.push_back({i, end});
        i = end - 1;
    }
    return out;
}

}  // namespace

std::string INI_Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool INI_SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

IniDoc INI_Parse(const std::string& bytes)
{
    IniDoc doc;
    bool inSection = false;
    size_t pos = 0;
    size_t crlfLines = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        bool terminated = nl != std::string::npos;
        size_t end = terminated ? nl : bytes.size();
        // A carriage return is part of the line end only right before a line feed. On an
        // unterminated last line it stays in raw and is written back from there.
        bool crlf = terminated && end > pos && bytes[end - 1] == '\r';
        std::string raw = bytes.substr(pos, end - pos - (crlf ? 1 : 0));
        IniLine line = ParseLine(std::move(raw), crlf, inSection);
        if (line.header)
            inSection = true;
        if (crlf)
            ++crlfLines;
        doc.lines.push_back(std::move(line));
        doc.endsWithNewline = terminated;
        pos = terminated ? nl + 1 : bytes.size();
    }
    // CRLF needs a strict majority: two of three lines give 4 > 3, while one of two gives 2 > 2
    // and new lines get a bare line feed.
    doc.crlf = !doc.lines.empty() && crlfLines * 2 > doc.lines.size();
    return doc;
}

std::string INI_Serialize(const IniDoc& doc)
{
    std::string out;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        out += doc.lines[i].raw;
        if (i + 1 < doc.lines.size() || doc.endsWithNewline)
            out += Terminator(doc.lines[i].crlf);
    }
    return out;
}

// The result points into doc.lines, so it is good only until the document is next changed.
const IniLine* INI_Find(const IniDoc& doc, const std::string& section, const std::string& key)
{
    std::vector<Range> ranges = SectionRanges(doc, section);
    if (ranges.empty())
        return nullptr;
    for (size_t i = ranges[0].header + 1; i < ranges[0].end; ++i)
        if (doc.lines[i].entry && INI_SameName(doc.lines[i].name, key))
            return &doc.lines[i];
    return nullptr;
}

bool INI_Set(IniDoc& doc, const std::string& section, const std::string& key, const std::string& value)
{
    std::vector<Range> ranges = SectionRanges(doc, section);
    if (ranges.empty()) {
        // An unterminated last line must be closed before a header can follow it, and takes the
        // document's line end because it had none.
        if (!doc.lines.empty() && !doc.endsWithNewline) {
            doc.endsWithNewline = true;
            doc.lines.back().crlf = doc.crlf;
        }
        IniLine header;
        header.raw = "[" + section + "]";
        header.crlf = doc.crlf;
        header.header = true;
        header.name = section;
        doc.lines.push_back(header);
        doc.lines.push_back(MakeEntry(doc, key, value));
        doc.endsWithNewline = true;
        return true;
    }
    const Range& r = ranges[0];
    // Starting at the header puts the first key of a section without entries right below it.
    size_t lastEntry = r.header;
    for (size_t i = r.header + 1; i < r.end; ++i) {
        IniLine& line = doc.lines[i];
        if (!line.entry)
            continue;
        lastEntry = i;
        if (!INI_SameName(line.name, key))
            continue;
        if (line.value == value)
            return false;
        bool crlf = line.crlf;
        // The file's spelling of the key is kept, but not the spacing around the equals sign:
        // "Size = 3" set to 4 becomes "Size=4".
        line = MakeEntry(doc, line.name, value);
        line.crlf = crlf;
        return true;
    }
    if (lastEntry + 1 == doc.lines.size() && !doc.endsWithNewline) {
        doc.endsWithNewline = true;
        doc.lines.back().crlf = doc.crlf;
    }
    doc.lines.insert(doc.lines.begin() + (long)(lastEntry + 1), MakeEntry(doc, key, value));
    return true;
}

bool INI_RemoveKey(IniDoc& doc, const std::string& section, const std::string& key)
{
    bool removed = false;
    std::vector<Range> ranges = SectionRanges(doc, section);
    // Erasing shifts only later lines, so going backward keeps the earlier ranges and indices
    // right.
    for (size_t k = ranges.size(); k-- > 0;) {
        for (size_t i = ranges[k].end; i-- > ranges[k].header + 1;) {
            if (doc.lines[i].entry && INI_SameName(doc.lines[i].name, key)) {
                doc.lines.erase(doc.lines.begin() + (long)i);
                removed = true;
            }
        }
    }
    if (removed && doc.lines.empty())
        doc.endsWithNewline = true;
    return removed;
}

bool INI_RemoveSection(IniDoc& doc, const std::string& section)
{
    std::vector<Range> ranges = SectionRanges(doc, section);
    for (size_t k = ranges.size(); k-- > 0;) {
        bool wasLast = ranges[k].end == doc.lines.size();
        doc.lines.erase(doc.lines.begin() + (long)ranges[k].header,
                        doc.lines.begin() + (long)ranges[k].end);
        // The line that is now last had another one after it, so it was terminated.
        if (wasLast)
            doc.endsWithNewline = true;
    }
    return !ranges.empty();
}

std::vector<std::string> INI_Keys(const IniDoc& doc, const std::string& section)
{
    std::vector<std::string> keys;
    std::vector<Range> ranges = SectionRanges(doc, section);
    if (ranges.empty())
        return keys;
    for (size_t i = ranges[0].header + 1; i < ranges[0].end; ++i)
        if (doc.lines[i].entry)
            keys.push_back(doc.lines[i].name);
    return keys;
}

std::vector<std::string> INI_Sections(const IniDoc& doc)
{
    std::vector<std::string> names;
    for (const IniLine& line : doc.lines)
        if (line.header)
            names.push_back(line.name);
    return names;
}
