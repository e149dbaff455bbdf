#include "files/delimited_text.h"

#include "platform/cp1252.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Counts lines as the records do: CR LF, a lone CR and a lone LF each end one.
struct LineCounter {
    long line = 1;
    bool afterCR = false;
    void see(char32_t c)
    {
        if (c == '\n' && !afterCR)
            line++;
        else if (c == '\r')
            line++;
        afterCR = c == '\r';
    }
};

// The text of code points, each as Windows-1252 ("?" with a note when it has none).
struct Builder {
    DLM_Text out;
    LineCounter lines;
    void put(char32_t c)
    {
        if (c == 0 && !out.zeroLine)
            out.zeroLine = lines.line;
        BYTE b = '?';
        if (c == REPLACEMENT || !CP1252_FromUnicode(c, &b)) {
            b = '?';
            // Characters arrive in line order, so comparing with the last entry is enough to note
            // each line once.
            if (out.replacedLines.empty() || out.replacedLines.back() != lines.line)
                out.replacedLines.push_back(lines.line);
        }
        out.text.push_back((char)b);
        // Counted after the notes above, so that a line end still belongs to the line it closes.
        lines.see(c);
    }
};

// Strict, because the answer chooses between UTF-8 and Windows-1252: an accented letter as a
// single high byte before a plain letter fails here. For pure ASCII it returns true with *anyHigh
// false.
bool validUtf8(const std::vector<BYTE>& b, size_t from, bool* anyHigh)
{
    *anyHigh = false;
    for (size_t i = from; i < b.size();) {
        BYTE c = b[i];
        if (c < 0x80) {
            i++;
            continue;
        }
        *anyHigh = true;
        size_t n;
        char32_t cp, min;
        // 0xC0 and 0xC1 are no lead bytes, as they could only spell values below 0x80 in two
        // bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; k++) {
            if (i + k >= b.size() || (b[i + k] >> 6) != 2)
                return false;
            // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // min refuses values spelled with more bytes than they need, such as E0 80 AF for 0x2F.
        // Surrogates are not characters in UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

void decodeUtf8(const std::vector<BYTE>& b, size_t from, Builder* out)
{
    for (size_t i = from; i < b.size();) {
        BYTE c = b[i];
        if (c < 0x80) {
            out->put(c);
            i++;
            continue;
        }
        size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t cp = c & (n == 3 ? 0x07 : n == 2 ? 0x0F : 0x1F);
        // The bound on i + k matters for a file with a byte order mark: it comes here without
        // validUtf8 and may end inside a sequence.
        for (size_t k = 1; k <= n && i + k < b.size(); k++)
            cp = (cp << 6) | (b[i + k] & 0x3F);
        out->put(cp);
        i += n + 1;
    }
}

void decodeUtf16(const std::vector<BYTE>& b, bool little, Builder* out)
{
    auto unit = [&](size_t i) -> char32_t {
        return little ? (char32_t)(b[i] | (b[i + 1] << 8)) : (char32_t)((b[i] << 8) | b[i + 1]);
    };
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2 below
                // passes the low half.
                out->put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        out->put(u >= 0xD800 && u <= 0xDFFF ? REPLACEMENT : u);
    }
    // An odd size leaves half a unit at the end, kept as a replaced character so that the loss is
    // noted.
    if (b.size() % 2)
        out->put(REPLACEMENT);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end at *i (CR LF counts as one).
void skipLineEnd(const std::string& t, size_t* i)
{
    if (t[*i] == '\r' && *i + 1 < t.size() && t[*i + 1] == '\n')
        (*i)++;
    (*i)++;
}

// A line of separators alone is blank too, so it never reaches the importer's count of fields.
bool blank(const DLM_Record& r)
{
    for (const std::string& f : r.fields)
        if (!DLM_Trim(f).empty())
            return false;
    return true;
}

}  // namespace

DLM_Text DLM_Decode(const std::vector<BYTE>& bytes)
{
    Builder b;
    bool high = false;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        b.out.encoding = DLM_UTF8;
        decodeUtf8(bytes, 3, &b);
    } else if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bool little = bytes[0] == 0xFF;
        b.out.encoding = little ? DLM_UTF16LE : DLM_UTF16BE;
        decodeUtf16(bytes, little, &b);
    } else if (validUtf8(bytes, 0, &high) && high) {
        // Pure ASCII goes to the Windows-1252 branch, where its bytes come out the same.
        b.out.encoding = DLM_UTF8;
        decodeUtf8(bytes, 0, &b);
    } else {
        b.out.encoding = DLM_WINDOWS1252;
        b.out.text.reserve(bytes.size());
        for (BYTE c : bytes) {
            if (c == 0 && !b.out.zeroLine)
                b.out.zeroLine = b.lines.line;
            b.out.text.push_back((char)c);
            b.lines.see(c);
        }
    }
    return b.out;
}

char DLM_Separator(const std::string& text)
{
    long commas = 0, tabs = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged. Separators and line
        // ends inside quotes do not count, and equal numbers of tabs and commas give a comma.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == ',')
            commas++;
        else if (!quoted && c == '\t')
            tabs++;
    }
    return tabs > commas ? '\t' : ',';
}

DLM_Records DLM_Parse(const std::string& t)
{
    DLM_Records out;
    out.separator = DLM_Separator(t);
    const char sep = out.separator;
    const size_t n = t.size();
    size_t i = 0;
    long line = 1;
    while (i < n) {
        DLM_Record rec;
        rec.line = line;
        bool recordDone = false;
        while (!recordDone) {
            std::string field;
            if (i < n && t[i] == '"') {
                i++;
                for (;;) {
                    if (i >= n) {
                        out.fault = DLM_UNCLOSED;
                        // An unclosed quote swallows the rest of the text, so the start of the
                        // record is a better pointer than the end.
                        out.faultLine = rec.line;
                        return out;
                    }
                    char c = t[i];
                    if (c == '"') {
                        if (i + 1 < n && t[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        i++;
                        break;
                    }
                    if (isLineEnd(c)) {
                        rec.lineBreaks = true;
                        field.push_back('\n');
                        skipLineEnd(t, &i);
                        line++;
                        continue;
                    }
                    field.push_back(c);
                    i++;
                }
                // After the closing quote only a separator, a line end or the end of the text may
                // follow.
                if (i < n && t[i] != sep && !isLineEnd(t[i])) {
                    out.fault = DLM_LONE_QUOTE;
                    out.faultLine = line;
                    return out;
                }
            } else {
                // A quote that does not open the field is an ordinary character, so 5" pipe is
                // kept as it is.
                while (i < n && t[i] != sep && !isLineEnd(t[i]))
                    field.push_back(t[i++]);
            }
            rec.fields.push_back(field);
            // A separator always brings another field, even at the end of the text: "a," gives "a"
            // and an empty one.
            if (i < n && t[i] == sep) {
                i++;
                continue;
            }
            if (i < n) {
                skipLineEnd(t, &i);
                line++;
            }
            recordDone = true;
        }
        if (!blank(rec))
            out.records.push_back(std::move(rec));
    }
    return out;
}

std::string DLM_Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t");
    // Line breaks are not trimmed, so a quoted field holding only a line break counts as text.
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}
