// Windows-1252 decoding and encoding by table.
#include "platform/cp1252.h"

namespace {

// 0x80..0x9F; the others equal their code point.
const char16_t HIGH_TABLE[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Splits cp into 6-bit groups, with the lead byte holding the top bits and the sequence length.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string* out, char32_t cp)
{
    if (cp < 0x80) {
        out->push_back((char)cp);
    } else if (cp < 0x800) {
        out->push_back((char)(0xC0 | (cp >> 6)));
        out->push_back((char)(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back((char)(0xE0 | (cp >> 12)));
        out->push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (cp & 0x3F)));
    } else {
        out->push_back((char)(0xF0 | (cp >> 18)));
        out->push_back((char)(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back((char)(0x80 | (cp & 0x3F)));
    }
}

// Next code point of UTF-8 text at *i; malformed bytes give U+FFFD.
char32_t NextUtf8(const std::string& s, size_t* i)
{
    // The caller must ensure *i < s.size(). At least one byte is consumed on every path, so a
    // decoding loop always advances.
    unsigned char c = (unsigned char)s[(*i)++];
    if (c < 0x80)
        return c;
    // -1 marks a continuation byte (0x80..0xBF) where a lead byte is due.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8)
        return 0xFFFD;
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
    // bytes.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a new start: E2 41
        // gives U+FFFD, then 'A'.
        if (*i >= s.size() || ((unsigned char)s[*i] & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | ((unsigned char)s[(*i)++] & 0x3F);
    }
    return cp;
}

}  // namespace

char32_t CP1252_ToUnicode(BYTE ch)
{
    if (ch >= 0x80 && ch < 0xA0)
        return HIGH_TABLE[ch - 0x80];
    return ch;
}

// Writes *out even on failure, where it is '?', so callers may ignore the result.
bool CP1252_FromUnicode(char32_t cp, BYTE* out)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        *out = (BYTE)cp;
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (HIGH_TABLE[i] == cp) {
            *out = (BYTE)(0x80 + i);
            return true;
        }
    }
    *out = '?';
    return false;
}

std::string CP1252_ToUtf8(const char* text, int len)
{
    std::string out;
    // The BYTE cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (int i = 0; i < len; ++i)
        AppendUtf8(&out, CP1252_ToUnicode((BYTE)text[i]));
    return out;
}

std::string CP1252_ToUtf8(const std::string& text)
{
    return CP1252_ToUtf8(text.data(), (int)text.size());
}

std::string CP1252_FromUtf8(const std::string& utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        BYTE b;
        // Malformed input arrives as U+FFFD, which the table lacks, so it also ends up as '?'.
        CP1252_FromUnicode(NextUtf8(utf8, &i), &b);
        out.push_back((char)b);
    }
    return out;
}
