#pragma once
// Windows-1252, the character set of all text, to and from Unicode.
#include <string>
#include "platform/types.h"

// Unicode code point of a byte. The five bytes 1252 leaves undefined map to
// the C1 controls of the same value.
char32_t CP1252_ToUnicode(BYTE ch);
// The byte of a code point; false (and *out = '?') when 1252 has none.
bool CP1252_FromUnicode(char32_t cp, BYTE* out);

// Whole strings through UTF-8; characters 1252 lacks become '?'.
std::string CP1252_ToUtf8(const char* text, int len);
std::string CP1252_ToUtf8(const std::string& text);
std::string CP1252_FromUtf8(const std::string& utf8);
