/*
 * Keeps a fixed-length list of chart paths in memory, in step with the settings file and the foot
 * of the File menu. Loading fills the list from the keys; adding a path reorders it and writes the
 * keys back if the order changed; both then rebuild the menu from the list. Entries are packed
 * from the front, because the menu stops at the first empty one. The window given at loading is
 * kept so that adding can find the menu.
 */
#include "shell/recentfiles.h"

#include <array>
#include <filesystem>

#include "platform/menu.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "shell/startup.h"

namespace {

std::array<std::string, APP_RECENT_COUNT> g_entries;
HWND g_mainWnd = 0;

std::string keyOf(int index) { return RES_String(IDS_KEY_FILE) + std::to_string(index + 1); }

void writeEntries()
{
    const std::string& section = RES_String(IDS_APPNAME);
    for (int i = 0; i < APP_RECENT_COUNT; ++i)
        WriteProfileString(section, keyOf(i), g_entries[(size_t)i].c_str());
}

// An ampersand in a path shows as itself, not as a mnemonic.
std::string menuText(int index, const std::string& path)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : APP_RecentDisplayForm(path)) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

// Paths are normalised so that one file given in two spellings, such as /a/./b and /a/b, matches a
// single entry. On an error the path stays as given.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

} // namespace

void APP_LoadRecentFiles(HWND mainWnd)
{
    g_mainWnd = mainWnd;
    const std::string& section = RES_String(IDS_APPNAME);
    for (int i = 0; i < APP_RECENT_COUNT; ++i)
        GetProfileString(section, keyOf(i), "", &g_entries[(size_t)i]);
    APP_RebuildFileMenu(mainWnd);
}

void APP_AddRecentFile(const std::string& given)
{
    if (given.empty())
        return;
    std::string path = absolute(given);
    int i = 0;
    while (i < APP_RECENT_COUNT && g_entries[(size_t)i] != path)
        ++i;
    if (i != 0) {
        // A new path takes the last slot: i goes from 4 to 3, entries 2, 1 and 0 move down one,
        // and the old entry 3 is overwritten. A path found at 2 moves just entries 1 and 0.
        if (i == APP_RECENT_COUNT)
            i = APP_RECENT_COUNT - 1;
        for (; i > 0; --i)
            g_entries[(size_t)i] = g_entries[(size_t)(i - 1)];
        g_entries[0] = path;
        writeEntries();
    }
    APP_RebuildFileMenu(g_mainWnd ? g_mainWnd : APP_MainWindow());
}

std::string APP_RecentFile(int index)
{
    if (index < 0 || index >= APP_RECENT_COUNT)
        return std::string();
    return g_entries[(size_t)index];
}

void APP_FreeRecentFiles()
{
    for (std::string& e : g_entries)
        e.clear();
    g_mainWnd = 0;
}

std::string APP_RecentDisplayForm(const std::string& path)
{
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec || dir.empty())
        return path;
    // With the slash, the directory /a/b does not match the path /a/bc/x.
    if (dir.back() != '/')
        dir += '/';
    if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0)
        return path.substr(dir.size());
    return path;
}

void APP_RebuildFileMenu(HWND mainWnd)
{
    HMENU bar = mainWnd ? GetMenu(mainWnd) : 0;
    HMENU file = bar ? GetSubMenu(bar, 0) : 0;
    if (!file)
        return;
    int exitPos = -1;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        if (GetMenuItemID(file, i) == (UINT)IDM_EXIT)
            exitPos = i;
    if (exitPos < 0)
        return;
    // The position stays the same throughout, since later items move up as one goes.
    while (GetMenuItemCount(file) > exitPos + 1)
        DeleteMenu(file, (UINT)(exitPos + 1), MF_BYPOSITION);
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    int shown = 0;
    for (; shown < APP_RECENT_COUNT && !g_entries[(size_t)shown].empty(); ++shown)
        AppendMenu(file, MF_STRING, (UINT)(IDM_RECENT1 + shown), menuText(shown, g_entries[(size_t)shown]).c_str());
    // An empty list needs no separator, so the one just added goes again.
    if (shown == 0)
        DeleteMenu(file, (UINT)(exitPos + 1), MF_BYPOSITION);
}
