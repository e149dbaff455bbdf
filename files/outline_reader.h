#pragma once
// Reading outline text: lines from a file and quoted items from a line.
#include <cstdio>
#include <string>
#include <vector>

enum OUTL_LineResult : int {
    OUTL_LINE_READ = 0,
    OUTL_LINE_END = 1,        // no more input
    OUTL_LINE_TOO_LONG = 2,   // OUTL_LINE_LIMIT bytes or more before the line end
};

// Buffered line reader. A last line without a line end is still a line.
struct OUTL_LineReader {
    std::FILE* file = nullptr;
    char buffer[4096];
    size_t pos = 0;
    size_t length = 0;
    bool eof = false;
};
void OUTL_ReaderBegin(OUTL_LineReader* reader, std::FILE* file);
// The next line without its line feed (a carriage return before it stays).
OUTL_LineResult OUTL_ReadLine(OUTL_LineReader* reader, std::string* line);

// Reads one quoted item at *cursor: the cursor must be on a double quote, and
// the text up to the closing quote may hold at most maxChars characters.
// After the item the cursor stands on the next double quote (any separator is
// skipped), and *complete tells whether the record ended there (line end or
// end of the line). false when the item is in error.
bool OUTL_ReadItem(const std::string& line, size_t* cursor, int maxChars, std::string* text,
                   bool* complete);

// Reads the names of a heading line: at least one and at most OUTL_MAX_COLUMNS
// items of at most OUTL_NAME_LIMIT characters, ending the record. false when
// the line is not a valid heading.
bool OUTL_ParseHeading(const std::string& line, std::vector<std::string>* names);
