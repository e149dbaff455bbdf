// Accelerator tables.
#include "platform/accel.h"

#include <map>
#include <vector>

#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

// Turns key messages into menu commands, and gives menus the key text to show beside an item.
// Loaded tables sit in one list, and a handle is the position in it plus 1, so that 0 can mean no
// table. TranslateAccelerator tests a table's entries in order and lets the first match decide.
// Menu texts take another path: PLT_ShowAccelerators ties a table to a window, and
// PLT_AcceleratorText looks the command up there. Both paths need a handle that LoadAccelerators
// has given.
struct Table {
    const RES_AccelEntry* entries;
    size_t count;
};

std::vector<Table>& tables()
{
    static std::vector<Table> t;
    return t;
}

bool down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool matches(const RES_AccelEntry& e, const MSG& m)
{
    if (e.flags & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)
            return false;
        if (m.wParam != e.key)
            return false;
        // Each modifier must be as the entry says, down or up, so an entry for Ctrl+N does not
        // match Ctrl+Shift+N.
        return down(VK_SHIFT) == ((e.flags & FSHIFT) != 0) && down(VK_CONTROL) == ((e.flags & FCONTROL) != 0) &&
               down(VK_MENU) == ((e.flags & FALT) != 0);
    }
    if (m.message != WM_CHAR && m.message != WM_SYSCHAR)
        return false;
    // Alt with a character arrives as WM_SYSCHAR, so the message itself tells whether Alt was
    // held.
    return m.wParam == e.key && ((m.message == WM_SYSCHAR) == ((e.flags & FALT) != 0));
}

std::map<HWND, HACCEL>& shownTables()
{
    static std::map<HWND, HACCEL> t;
    return t;
}

std::string keyName(UINT key)
{
    struct Named {
        UINT key;
        const char* name;
    };
    static const Named names[] = {
        {VK_BACK, "Bksp"}, {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_SPACE, "Space"},
        {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
        {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
    };
    for (const Named& n : names)
        if (n.key == key)
            return n.name;
    if (key >= VK_F1 && key <= VK_F12)
        return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, (char)key);
    return std::string();
}

std::string keyText(const RES_AccelEntry& e)
{
    if (!(e.flags & FVIRTKEY))
        return e.key > ' ' && e.key < 0x7F ? std::string((e.flags & FALT) ? "Alt+" : "") + (char)e.key : std::string();
    std::string key = keyName(e.key);
    if (key.empty())
        return key;
    std::string text;
    if (e.flags & FCONTROL)
        text += "Ctrl+";
    if (e.flags & FSHIFT)
        text += "Shift+";
    if (e.flags & FALT)
        text += "Alt+";
    return text + key;
}

}  // namespace

void PLT_ShowAccelerators(HWND w, HACCEL table)
{
    if (table)
        shownTables()[w] = table;
    else
        shownTables().erase(w);
}

std::string PLT_AcceleratorText(HWND w, UINT cmd)
{
    auto it = shownTables().find(w);
    if (it == shownTables().end() || !it->second || it->second > tables().size())
        return std::string();
    const Table& t = tables()[it->second - 1];
    for (size_t i = 0; i < t.count; ++i)
        if ((UINT)t.entries[i].cmd == cmd)
            return keyText(t.entries[i]);
    return std::string();
}

HACCEL LoadAccelerators(HINSTANCE, const char* name)
{
    size_t count = 0;
    const RES_AccelEntry* e = RES_FindAccel(name, &count);
    if (!e)
        return 0;
    // Loading the same resource again gives the handle it already has; the entries are compared by
    // address.
    for (size_t i = 0; i < tables().size(); ++i)
        if (tables()[i].entries == e)
            return (HACCEL)(i + 1);
    tables().push_back(Table{e, count});
    return (HACCEL)tables().size();
}

int TranslateAccelerator(HWND w, HACCEL table, MSG* msg)
{
    if (!msg || !table || table > tables().size() || !IsWindow(w))
        return 0;
    const Table& t = tables()[table - 1];
    for (size_t i = 0; i < t.count; ++i) {
        const RES_AccelEntry& e = t.entries[i];
        if (!matches(e, *msg))
            continue;
        HMENU bar = GetMenu(w);
        UINT state = bar ? GetMenuState(bar, (UINT)e.cmd, MF_BYCOMMAND) : (UINT)-1;
        if (bar)
            SendMessage(w, WM_INITMENU, bar, 0);
        // WM_INITMENU gives the window a chance to gray its items, so the state is read afresh
        // here. A grayed command sends nothing, but the key still counts as matched and the caller
        // gets 1.
        if (state != (UINT)-1) {
            state = GetMenuState(bar, (UINT)e.cmd, MF_BYCOMMAND);
            if (state & (MF_GRAYED | MF_DISABLED))
                return 1;
        }
        SendMessage(w, WM_COMMAND, (WPARAM)e.cmd, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
