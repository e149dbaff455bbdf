/*
 * Appends and reads the checked blocks of a chart file in a byte image. The readers share one
 * helper that checks tag, bounds and checksum before any data is copied. They move the position
 * past the block only on success, so a failed read leaves both the reader and the output as they
 * were.
 */
#include "files/chartblocks.h"

#include <cstring>

BYTE BLK_Checksum(const BYTE* data, size_t n)
{
    // The sum starts at the length: the two bytes 16 and 245 give 2 + 16 + 245 = 263, stored as 7.
    unsigned sum = (unsigned)n;
    for (size_t i = 0; i < n; ++i)
        sum += data[i];
    return (BYTE)sum;
}

bool BLK_Put(std::vector<BYTE>* out, BYTE tag, const BYTE* data, size_t n)
{
    if (n > 0xFFFF)
        return false;
    out->push_back(tag);
    out->push_back((BYTE)n);
    out->push_back((BYTE)(n >> 8));
    if (n)
        out->insert(out->end(), data, data + n);
    out->push_back(BLK_Checksum(data, n));
    return true;
}

namespace {

// Checks tag and length and returns the data's address, or nullptr.
const BYTE* openBlock(BlockReader* r, BYTE tag, size_t* len)
{
    if (r->pos > r->size || r->size - r->pos < 3)
        return nullptr;
    const BYTE* p = r->data + r->pos;
    if (p[0] != tag)
        return nullptr;
    size_t n = LE_Word(p + 1);
    // The n + 1 covers the data and its checksum byte, so d[n] below stays inside the image.
    if (r->size - r->pos - 3 < n + 1)
        return nullptr;
    const BYTE* d = p + 3;
    if (BLK_Checksum(d, n) != d[n])
        return nullptr;
    *len = n;
    return d;
}

} // namespace

bool BLK_Get(BlockReader* r, BYTE tag, BYTE* dst, size_t n)
{
    size_t len = 0;
    const BYTE* d = openBlock(r, tag, &len);
    if (!d || len != n)
        return false;
    if (n)
        std::memcpy(dst, d, n);
    r->pos += 4 + n;
    return true;
}

bool BLK_GetAny(BlockReader* r, BYTE tag, std::vector<BYTE>* out)
{
    size_t len = 0;
    const BYTE* d = openBlock(r, tag, &len);
    if (!d)
        return false;
    out->assign(d, d + len);
    r->pos += 4 + len;
    return true;
}

bool BLK_GetSized(BlockReader* r, BYTE tag, size_t n, std::vector<BYTE>* out)
{
    size_t len = 0;
    const BYTE* d = openBlock(r, tag, &len);
    if (!d || len != n)
        return false;
    out->assign(d, d + len);
    r->pos += 4 + len;
    return true;
}

int BLK_PeekTag(const BlockReader* r)
{
    if (r->pos >= r->size)
        return -1;
    return r->data[r->pos];
}
