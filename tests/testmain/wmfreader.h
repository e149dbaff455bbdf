#pragma once
// A reader of Windows metafiles for the tests: the optional placeable header,
// the metafile header and every record, checked as a player would need them
// (sizes that add up, an end record, objects created in the lowest free slot
// of the object table and selected or deleted only while they exist).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct WMF_Record {
    uint16_t function = 0;
    std::vector<uint16_t> params;
    int16_t at(size_t i) const { return i < params.size() ? (int16_t)params[i] : 0; }
    uint32_t dword(size_t i) const { return i + 1 < params.size() ? params[i] | ((uint32_t)params[i + 1] << 16) : 0; }
    // Parameter words from i on as bytes.
    std::string bytes(size_t i, size_t n) const
    {
        std::string s;
        for (size_t k = 0; k < n; k++) {
            size_t w = i + k / 2;
            uint16_t v = w < params.size() ? params[w] : 0;
            s.push_back((char)(k % 2 ? v >> 8 : v & 0xFF));
        }
        return s;
    }
    // The slot a create record took (set by the reader).
    int slot = -1;
};

struct WMF_File {
    bool placeable = false;
    int16_t bounds[4] = {};      // left, top, right, bottom
    uint16_t unitsPerInch = 0;
    uint16_t checksum = 0;
    uint16_t checksumComputed = 0;
    uint32_t placeableKey = 0;
    uint16_t type = 0, headerWords = 0, version = 0, objects = 0;
    uint32_t sizeWords = 0, maxRecord = 0;
    std::vector<WMF_Record> records;
    int objectsUsed = 0;         // the most objects alive at once, as the reader counted
    std::string error;
};

inline bool WMF_IsCreate(uint16_t f)
{
    return f == 0x02FA || f == 0x02FB || f == 0x02FC || f == 0x0142 || f == 0x06FF || f == 0x00F7;
}

inline bool WMF_Read(const std::vector<uint8_t>& b, WMF_File* out)
{
    WMF_File& f = *out;
    f = WMF_File{};
    size_t pos = 0;
    auto word = [&](size_t at) -> uint16_t { return (uint16_t)(b[at] | (b[at + 1] << 8)); };
    auto dword = [&](size_t at) -> uint32_t { return word(at) | ((uint32_t)word(at + 2) << 16); };
    auto fail = [&](const std::string& e) {
        f.error = e;
        return false;
    };
    if (b.size() >= 22 && dword(0) == 0x9AC6CDD7u) {
        f.placeable = true;
        f.placeableKey = dword(0);
        for (int i = 0; i < 4; i++)
            f.bounds[i] = (int16_t)word(6 + 2 * i);
        f.unitsPerInch = word(14);
        f.checksum = word(20);
        uint16_t x = 0;
        for (int i = 0; i < 10; i++)
            x ^= word(2 * i);
        f.checksumComputed = x;
        pos = 22;
    }
    if (b.size() < pos + 18)
        return fail("no header");
    f.type = word(pos);
    f.headerWords = word(pos + 2);
    f.version = word(pos + 4);
    f.sizeWords = dword(pos + 6);
    f.objects = word(pos + 10);
    f.maxRecord = dword(pos + 12);
    if (f.headerWords != 9)
        return fail("header size");
    if ((b.size() - pos) % 2 || f.sizeWords != (b.size() - pos) / 2)
        return fail("size in header");
    size_t at = pos + 18;
    uint32_t largest = 0;
    std::vector<bool> table;
    int alive = 0;
    bool ended = false;
    while (at < b.size()) {
        if (ended)
            return fail("records after the end record");
        if (at + 6 > b.size())
            return fail("short record");
        uint32_t size = dword(at);
        if (size < 3 || at + 2 * (size_t)size > b.size())
            return fail("record size");
        WMF_Record r;
        r.function = word(at + 4);
        for (uint32_t i = 3; i < size; i++)
            r.params.push_back(word(at + 2 * i));
        largest = std::max(largest, size);
        at += 2 * (size_t)size;
        if (r.function == 0)
            ended = true;
        if (WMF_IsCreate(r.function)) {
            size_t slot = 0;
            while (slot < table.size() && table[slot])
                slot++;
            if (slot == table.size())
                table.push_back(false);
            table[slot] = true;
            r.slot = (int)slot;
            f.objectsUsed = std::max(f.objectsUsed, ++alive);
        } else if (r.function == 0x012D || r.function == 0x01F0) {
            size_t slot = (size_t)r.at(0);
            if (slot >= table.size() || !table[slot])
                return fail("object " + std::to_string(slot) + " is not in the table");
            if (r.function == 0x01F0) {
                table[slot] = false;
                alive--;
            }
        }
        f.records.push_back(r);
    }
    if (!ended)
        return fail("no end record");
    if (largest != f.maxRecord)
        return fail("largest record in header");
    if ((size_t)f.objects != table.size())
        return fail("object count in header");
    return true;
}

// The records of one function, in order.
inline std::vector<WMF_Record> WMF_Records(const WMF_File& f, uint16_t function)
{
    std::vector<WMF_Record> out;
    for (const WMF_Record& r : f.records)
        if (r.function == function)
            out.push_back(r);
    return out;
}
