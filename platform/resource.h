#pragma once
// Numbered resources: strings, menus, accelerators, bitmaps, cursors, icons,
// dialog templates and text resources. Each program registers its own tables
// at startup (the editor's come from resources/, the installer's from
// resources/install/). All text is Windows-1252.
#include <cstddef>
#include <string>
#include <vector>
#include "platform/types.h"

struct RES_StringEntry {
    int id;
    const char* text;
};

// Menu resources are flat lists; `depth` 0 items are the bar's pop-ups, depth 1
// their items, and so on. A separator has id 0 and text nullptr.
enum : UINT {
    MF_STRING = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_MENUBARBREAK = 0x0020,
    MF_MENUBREAK = 0x0040,
    MF_HELP = 0x4000,
    MF_SEPARATOR = 0x0800,
};
struct RES_MenuItem {
    int depth;
    UINT flags;
    int id;
    const char* text;
};

// Accelerators: key is a virtual key code (FVIRTKEY) or a character.
enum : UINT {
    FVIRTKEY = 0x01,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};
struct RES_AccelEntry {
    UINT flags;
    UINT key;
    int cmd;
};

// Bitmaps: rows top to bottom, each row padded to a whole number of 16-bit words
// for 1 bit per pixel, or 32-bit RGB pixels (0x00RRGGBB) when bitsPerPixel is 32.
struct RES_BitmapEntry {
    int id;
    const char* name;   // nullptr when only numbered
    int width;
    int height;
    int bitsPerPixel;   // 1 or 32
    const void* bits;
};

// Cursors and icons: 1 bit per pixel AND and XOR masks, rows padded to 16-bit words.
struct RES_CursorEntry {
    int id;
    int width;
    int height;
    int hotX;
    int hotY;
    const BYTE* andMask;
    const BYTE* xorMask;
};

// Icons: 32-bit RGB pixels (0x00RRGGBB), rows top to bottom, and a 1 bit per
// pixel AND mask (1 = transparent) with rows padded to 16-bit words.
struct RES_IconEntry {
    const char* name;
    int width;
    int height;
    const BYTE* andMask;
    const DWORD* pixels;
};

// Text resources (the installer's script, the release notes).
struct RES_TextEntry {
    const char* name;
    const char* text;
    size_t length;
};

struct RES_Tables {
    const RES_StringEntry* strings = nullptr;
    size_t stringCount = 0;
    struct Menu {
        const char* name;
        const RES_MenuItem* items;
        size_t count;
    };
    const Menu* menus = nullptr;
    size_t menuCount = 0;
    struct Accel {
        const char* name;
        const RES_AccelEntry* entries;
        size_t count;
    };
    const Accel* accels = nullptr;
    size_t accelCount = 0;
    const RES_BitmapEntry* bitmaps = nullptr;
    size_t bitmapCount = 0;
    const RES_CursorEntry* cursors = nullptr;
    size_t cursorCount = 0;
    const RES_TextEntry* texts = nullptr;
    size_t textCount = 0;
    const RES_IconEntry* icons = nullptr;
    size_t iconCount = 0;
};

// Replaces the program's resource tables (tables must live for the whole run).
void RES_SetTables(const RES_Tables* tables);
const RES_Tables* RES_GetTables();

// The string with this number, or "" when there is none.
const std::string& RES_String(int id);
// The string with %1 to %9 replaced by the arguments (a missing one by
// nothing); "%%" stands for one "%".
std::string RES_FormatString(int id, const std::vector<std::string>& args);
// Copies into buf (at most size − 1 characters and a NUL); returns the count copied.
int LoadString(HINSTANCE inst, int id, char* buf, int size);
// Lookups by number, or by name compared without regard to letter case;
// nullptr when there is none.
const RES_BitmapEntry* RES_FindBitmap(int id);
const RES_BitmapEntry* RES_FindBitmapByName(const char* name);
const RES_CursorEntry* RES_FindCursor(int id);
const RES_MenuItem* RES_FindMenu(const char* name, size_t* count);
const RES_AccelEntry* RES_FindAccel(const char* name, size_t* count);
const RES_TextEntry* RES_FindText(const char* name);
const RES_IconEntry* RES_FindIcon(const char* name);
