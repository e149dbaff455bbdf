#pragma once
// Reading delimited text: the file's bytes as Windows-1252 text (UTF-8 with
// or without a byte order mark, UTF-16 with one, or Windows-1252), and its
// records split by the RFC 4180 rules (fields separated by commas or tabs,
// double quotes around a field that holds separators, quotes or line breaks,
// a quote inside written twice).
#include <string>
#include <vector>
#include "platform/types.h"

enum DLM_Encoding : int { DLM_WINDOWS1252, DLM_UTF8, DLM_UTF16LE, DLM_UTF16BE };

struct DLM_Text {
    std::string text;                // Windows-1252
    int encoding = DLM_WINDOWS1252;
    std::vector<long> replacedLines; // lines with characters Windows-1252 lacks (now "?")
    long zeroLine = 0;               // the first line holding a zero byte, 0 when none
};
// Decodes the file's bytes.
DLM_Text DLM_Decode(const std::vector<BYTE>& bytes);

struct DLM_Record {
    long line = 0;                   // where the record starts, from 1
    std::vector<std::string> fields;
    bool lineBreaks = false;         // a quoted field holds a line break
};
enum DLM_ParseFault : int { DLM_OK = 0, DLM_UNCLOSED = 1, DLM_LONE_QUOTE = 2 };
struct DLM_Records {
    char separator = ',';
    std::vector<DLM_Record> records; // blank records (no field with text) left out
    int fault = DLM_OK;              // the first fault; reading stopped there
    long faultLine = 0;
};
// The separator of the text: a tab when its first line has more tabs than
// commas outside quotes, else a comma.
char DLM_Separator(const std::string& text);
// Splits the text into records.
DLM_Records DLM_Parse(const std::string& text);
// Blanks and tabs at both ends removed.
std::string DLM_Trim(const std::string& s);
