/*
 * Looks up a program's resources in the one set of tables registered through RES_SetTables.
 * Strings go through a hash index that is built on the first lookup after the tables change, while
 * the other kinds are found by a linear scan in which the first match wins. Apart from the indexed
 * strings, results point straight into the registered tables, so those must outlive every use.
 * Before registration, lookups find nothing.
 */
#include "platform/resource.h"

#include <cstring>
#include <unordered_map>

namespace {

const RES_Tables* g_tables = nullptr;

// Strings by number, built on first use after the tables change.
std::unordered_map<int, std::string>& StringIndex()
{
    static std::unordered_map<int, std::string> index;
    return index;
}
bool g_indexBuilt = false;

void BuildStringIndex()
{
    auto& index = StringIndex();
    // Frees the strings of the former tables, so references that RES_String returned earlier must
    // not be kept across a change of tables.
    index.clear();
    if (g_tables) {
        for (size_t i = 0; i < g_tables->stringCount; ++i) {
            const RES_StringEntry& e = g_tables->strings[i];
            if (e.text)
                index.emplace(e.id, e.text);
        }
    }
    g_indexBuilt = true;
}

// Folds only the letters a to z; accented characters must match exactly. A null name matches
// nothing, not even another null, so entries without a name are passed over.
bool SameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        char ca = (*a >= 'a' && *a <= 'z') ? (char)(*a - 32) : *a;
        char cb = (*b >= 'a' && *b <= 'z') ? (char)(*b - 32) : *b;
        if (ca != cb)
            return false;
    }
    // Both must end together, otherwise one name is just the beginning of the other.
    return *a == *b;
}

} // namespace

void RES_SetTables(const RES_Tables* tables)
{
    g_tables = tables;
    // The index is only marked stale here; the next RES_String rebuilds it.
    g_indexBuilt = false;
}

const RES_Tables* RES_GetTables()
{
    return g_tables;
}

const std::string& RES_String(int id)
{
    static const std::string empty;
    if (!g_indexBuilt)
        BuildStringIndex();
    auto& index = StringIndex();
    auto it = index.find(id);
    return it == index.end() ? empty : it->second;
}

// With "%1 of %2" and the single argument "3" the result is "3 of ". Inserted arguments are not
// scanned again, so a "%" inside one stays as it is.
std::string RES_FormatString(int id, const std::vector<std::string>& args)
{
    const std::string& f = RES_String(id);
    std::string out;
    for (size_t i = 0; i < f.size(); i++) {
        // A lone "%" at the very end is kept as text.
        if (f[i] != '%' || i + 1 == f.size()) {
            out += f[i];
            continue;
        }
        char c = f[++i];
        if (c >= '1' && c <= '9') {
            size_t n = (size_t)(c - '1');
            if (n < args.size())
                out += args[n];
        } else {
            // Unknown sequences such as "%d" or "%0" pass through unchanged.
            out += c == '%' ? "%" : std::string("%") + c;
        }
    }
    return out;
}

int LoadString(HINSTANCE, int id, char* buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    const std::string& s = RES_String(id);
    size_t n = s.size();
    // One byte is kept for the NUL: size 4 and "Hello" give "Hel" and a return of 3.
    if (n > (size_t)(size - 1))
        n = (size_t)(size - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
    return (int)n;
}

const RES_BitmapEntry* RES_FindBitmap(int id)
{
    if (!g_tables || id == 0)   // 0 marks bitmaps known only by name
        return nullptr;
    for (size_t i = 0; i < g_tables->bitmapCount; ++i)
        if (g_tables->bitmaps[i].id == id)
            return &g_tables->bitmaps[i];
    return nullptr;
}

const RES_BitmapEntry* RES_FindBitmapByName(const char* name)
{
    if (!g_tables || !name)
        return nullptr;
    for (size_t i = 0; i < g_tables->bitmapCount; ++i)
        if (SameName(g_tables->bitmaps[i].name, name))
            return &g_tables->bitmaps[i];
    return nullptr;
}

const RES_CursorEntry* RES_FindCursor(int id)
{
    if (!g_tables)
        return nullptr;
    for (size_t i = 0; i < g_tables->cursorCount; ++i)
        if (g_tables->cursors[i].id == id)
            return &g_tables->cursors[i];
    return nullptr;
}

const RES_MenuItem* RES_FindMenu(const char* name, size_t* count)
{
    // Cleared first, so that count is 0 on every path that returns nullptr.
    if (count)
        *count = 0;
    if (!g_tables || !name)
        return nullptr;
    for (size_t i = 0; i < g_tables->menuCount; ++i) {
        if (SameName(g_tables->menus[i].name, name)) {
            if (count)
                *count = g_tables->menus[i].count;
            return g_tables->menus[i].items;
        }
    }
    return nullptr;
}

const RES_AccelEntry* RES_FindAccel(const char* name, size_t* count)
{
    if (count)
        *count = 0;
    if (!g_tables || !name)
        return nullptr;
    for (size_t i = 0; i < g_tables->accelCount; ++i) {
        if (SameName(g_tables->accels[i].name, name)) {
            if (count)
                *count = g_tables->accels[i].count;
            return g_tables->accels[i].entries;
        }
    }
    return nullptr;
}

const RES_TextEntry* RES_FindText(const char* name)
{
    if (!g_tables || !name)
        return nullptr;
    for (size_t i = 0; i < g_tables->textCount; ++i)
        if (SameName(g_tables->texts[i].name, name))
            return &g_tables->texts[i];
    return nullptr;
}

const RES_IconEntry* RES_FindIcon(const char* name)
{
    if (!g_tables || !name)
        return nullptr;
    for (size_t i = 0; i < g_tables->iconCount; ++i)
        if (SameName(g_tables->icons[i].name, name))
            return &g_tables->icons[i];
    return nullptr;
}
