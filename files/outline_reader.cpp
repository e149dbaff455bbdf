/*
 * Turns a byte stream into outline lines, and a line into its quoted items. OUTL_ReaderBegin must
 * run before the first OUTL_ReadLine and again after the file is rewound, since buffered bytes and
 * the end mark live in the reader. Items are cut from the finished line alone, with a cursor
 * handed from one OUTL_ReadItem call to the next.
 */
#include "files/outline_reader.h"

#include "files/outline.h"

void OUTL_ReaderBegin(OUTL_LineReader* reader, std::FILE* file)
{
    reader->file = file;
    reader->pos = 0;
    reader->length = 0;
    reader->eof = file == nullptr;
}

namespace {

// Refills the buffer; false at the end of input.
bool Fill(OUTL_LineReader* r)
{
    if (r->pos < r->length)
        return true;
    if (r->eof)
        return false;
    r->length = std::fread(r->buffer, 1, sizeof r->buffer, r->file);
    r->pos = 0;
    if (r->length == 0) {
        r->eof = true;
        return false;
    }
    return true;
}

} // namespace

OUTL_LineResult OUTL_ReadLine(OUTL_LineReader* reader, std::string* line)
{
    line->clear();
    bool any = false;
    while (Fill(reader)) {
        any = true;
        char c = reader->buffer[reader->pos++];
        if (c == '\n')
            return OUTL_LINE_READ;
        // A line of OUTL_LINE_LIMIT - 1 bytes still passes. The rest of an overlong line stays
        // unread, so another call would start inside it.
        if (line->size() >= (size_t)OUTL_LINE_LIMIT - 1)
            return OUTL_LINE_TOO_LONG;
        line->push_back(c);
    }
    return any ? OUTL_LINE_READ : OUTL_LINE_END;
}

bool OUTL_ReadItem(const std::string& line, size_t* cursor, int maxChars, std::string* text,
                   bool* complete)
{
    size_t at = *cursor;
    *complete = false;
    if (at >= line.size() || line[at] != '"')
        return false;
    size_t close = line.find('"', at + 1);
    if (close == std::string::npos)
        return false;   // no closing quote before the end of the line
    if (close - (at + 1) > (size_t)maxChars)
        return false;
    text->assign(line, at + 1, close - (at + 1));
    size_t next = close + 1;
    if (next >= line.size() || line[next] == '\r' || line[next] == '\n') {
        *complete = true;
        *cursor = next;
        return true;
    }
    // When a separator follows but no further quote does, the cursor lands on the end with
    // *complete false, so the next read fails.
    size_t quote = line.find('"', next);
    *cursor = quote == std::string::npos ? line.size() : quote;
    return true;
}

bool OUTL_ParseHeading(const std::string& line, std::vector<std::string>* names)
{
    names->clear();
    size_t cursor = 0;
    bool complete = false;
    std::string name;
    while (!complete) {
        if ((int)names->size() == OUTL_MAX_COLUMNS)
            return false;
        if (!OUTL_ReadItem(line, &cursor, OUTL_NAME_LIMIT, &name, &complete))
            return false;
        names->push_back(name);
    }
    return true;
}
