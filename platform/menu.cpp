// The menu model.
#include "platform/menu.h"

#include <map>
#include <vector>

#include "platform/menuview.h"
#include "platform/msgqueue.h"
#include "platform/wintable.h"


namespace {

// One entry of a menu. For a pop-up, id holds the same handle as popup; otherwise popup is 0.
struct Item {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    HMENU popup = 0;
};

struct Menu {
    std::vector<Item> items;
    // The menu whose item opens this one, or 0 for a bar or a detached pop-up. The walks upward
    // depend on it.
    HMENU parent = 0;
    bool popup = false;
};

// A map, so that Menu pointers from find stay valid while other menus are created or destroyed.
std::map<HMENU, Menu>& menus()
{
    static std::map<HMENU, Menu> m;
    return m;
}

HMENU nextMenu = 1;
// The flags an item stores. MF_BYPOSITION is left out because it only tells how to look an item
// up.
constexpr UINT ItemFlagMask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                              MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW | MF_HILITE;

Menu* find(HMENU m)
{
    auto it = menus().find(m);
    return it == menus().end() ? nullptr : &it->second;
}

HMENU make(bool popup)
{
    for (int tries = 0; tries < 0x10000; ++tries) {
        // The counter skips 0, which means no menu, and after wrapping passes over handles still
        // in use.
        HMENU h = nextMenu++;
        if (nextMenu == 0)
            nextMenu = 1;
        if (h && !menus().count(h)) {
            menus()[h].popup = popup;
            return h;
        }
    }
    return 0;
}

// The item by command (searching pop-ups) or position; *owner gets its menu.
Item* locate(HMENU m, UINT item, UINT flags, HMENU* owner = nullptr, int* index = nullptr)
{
    Menu* menu = find(m);
    if (!menu)
        return nullptr;
    // A position counts within m alone; only a command search goes down into pop-ups.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        if (index)
            *index = (int)item;
        return &menu->items[item];
    }
    // The menu's own items are tried before those of its pop-ups, so if both hold the id, the
    // outer one wins.
    for (size_t i = 0; i < menu->items.size(); ++i) {
        Item& it = menu->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner)
                *owner = m;
            if (index)
                *index = (int)i;
            return &it;
        }
    }
    for (Item& it : menu->items)
        if (it.flags & MF_POPUP)
            if (Item* found = locate(it.popup, item, flags, owner, index))
                return found;
    return nullptr;
}

void touched(HMENU m)
{
    PLT_QtMenuChanged(m);
}

// Whether m is `of` or one of the menus above it.
bool isSelfOrAncestor(HMENU m, HMENU of)
{
    // With pop-up 3 inside 2 inside bar 1, asking about 1 from 3 walks 3, 2, 1 and answers true.
    // fill uses this to refuse loops, in which rootOf would never end.
    for (Menu* menu = find(of); menu; menu = find(menu->parent)) {
        if (of == m)
            return true;
        of = menu->parent;
    }
    return false;
}

// Turns the arguments of an insert or change into an item; with MF_POPUP, newId is a menu handle.
// On failure the item is already partly written, so callers pass one they can throw away.
bool fill(Item& it, UINT flags, UINT newId, const char* text, HMENU self)
{
    it.flags = flags & ItemFlagMask;
    if (flags & MF_POPUP) {
        Menu* sub = find((HMENU)newId);
        if (!sub || isSelfOrAncestor((HMENU)newId, self))
            return false;
        sub->parent = self;
        sub->popup = true;
        it.popup = (HMENU)newId;
        it.id = newId;
    } else {
        it.popup = 0;
        it.id = newId;
    }
    it.text = (flags & MF_SEPARATOR) || !text ? std::string() : std::string(text);
    // An item without text becomes a separator, unless it opens a pop-up.
    if (!text && !(flags & MF_POPUP))
        it.flags |= MF_SEPARATOR;
    return true;
}

void destroyTree(HMENU m)
{
    Menu* menu = find(m);
    if (!menu)
        return;
    // The handles are copied out first because erasing the menu frees its items.
    std::vector<HMENU> subs;
    for (Item& it : menu->items)
        if (it.flags & MF_POPUP)
            subs.push_back(it.popup);
    menus().erase(m);
    for (HMENU s : subs)
        destroyTree(s);
}

HMENU rootOf(HMENU m)
{
    for (Menu* menu = find(m); menu && menu->parent; menu = find(menu->parent))
        m = menu->parent;
    return m;
}

}  // namespace

HMENU CreateMenu() { return make(false); }
HMENU CreatePopupMenu() { return make(true); }
BOOL IsMenu(HMENU m) { return find(m) != nullptr; }

BOOL DestroyMenu(HMENU m)
{
    if (!find(m))
        return FALSE;
    // Windows let go of the menu first, so that none is left naming a destroyed bar.
    for (HWND w : PLT_TopLevelWindows())
        if (PLT_Window(w)->menu == m) {
            PLT_Window(w)->menu = 0;
            PLT_QtMenuDetach(w);
        }
    destroyTree(m);
    return TRUE;
}

// The resource is a flat list whose depth gives the nesting. For a pop-up at depth 0, an item at 1
// and a second pop-up at 0, the stack grows to {bar, first}, takes the item at stack[1], and is
// cut back to {bar} before the second is added.
HMENU LoadMenu(HINSTANCE, const char* name)
{
    size_t count = 0;
    const RES_MenuItem* items = RES_FindMenu(name, &count);
    if (!items)
        return 0;
    HMENU bar = CreateMenu();
    if (!bar)
        return 0;
    std::vector<HMENU> stack{bar};   // stack[d] receives items of depth d
    for (size_t i = 0; i < count; ++i) {
        const RES_MenuItem& it = items[i];
        // Only a pop-up opens a deeper level: depth 1 straight after a plain item at depth 0 meets
        // a stack of size 1, and the load fails.
        if (it.depth < 0 || (size_t)it.depth >= stack.size()) {
            DestroyMenu(bar);
            return 0;
        }
        stack.resize((size_t)it.depth + 1);
        HMENU into = stack[(size_t)it.depth];
        BOOL added;
        if (it.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            added = sub && AppendMenu(into, it.flags, sub, it.text ? it.text : "");
            // A pop-up that was not added hangs under no menu, so destroying the bar would miss
            // it.
            if (!added && sub)
                DestroyMenu(sub);
            stack.push_back(sub);
        } else if (!it.text || (it.flags & MF_SEPARATOR)) {
            added = AppendMenu(into, MF_SEPARATOR, 0, nullptr);
        } else {
            added = AppendMenu(into, it.flags, (UINT)it.id, it.text);
        }
        if (!added) {   // out of menu handles: no half-built menu
            DestroyMenu(bar);
            return 0;
        }
    }
    return bar;
}

BOOL SetMenu(HWND w, HMENU m)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || r->parent || (m && !find(m)))
        return FALSE;
    bool hadMenu = r->menu != 0;
    // The old menu is not destroyed; it stays with the caller.
    r->menu = m;
    PLT_QtMenuAttach(w);
    // The window is moved to the rectangle it already has, but only when it gains or loses a bar,
    // not when one menu replaces another.
    if (hadMenu != (m != 0))
        MoveWindow(w, r->rect.left, r->rect.top, r->rect.right - r->rect.left, r->rect.bottom - r->rect.top, TRUE);
    return TRUE;
}

HMENU GetMenu(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && find(r->menu) ? r->menu : 0;
}

void DrawMenuBar(HWND w)
{
    if (HMENU m = GetMenu(w))
        PLT_QtMenuChanged(m);
}

// A window's menu goes with it, pop-ups included. One that should outlive the window must be taken
// off before with SetMenu(w, 0).
void PLT_MenuWindowDestroyed(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    HMENU m = r ? r->menu : 0;
    PLT_QtMenuDetach(w);
    if (m)
        destroyTree(m);
}

int GetMenuItemCount(HMENU m)
{
    Menu* menu = find(m);
    return menu ? (int)menu->items.size() : -1;
}

UINT GetMenuItemID(HMENU m, int pos)
{
    Menu* menu = find(m);
    if (!menu || pos < 0 || (size_t)pos >= menu->items.size())
        return (UINT)-1;
    const Item& it = menu->items[(size_t)pos];
    // A pop-up answers as a bad position does, since its id is a handle and not a command.
    return (it.flags & MF_POPUP) ? (UINT)-1 : it.id;
}

HMENU GetSubMenu(HMENU m, int pos)
{
    Menu* menu = find(m);
    if (!menu || pos < 0 || (size_t)pos >= menu->items.size())
        return 0;
    const Item& it = menu->items[(size_t)pos];
    return (it.flags & MF_POPUP) ? it.popup : 0;
}

UINT GetMenuState(HMENU m, UINT item, UINT flags)
{
    Item* it = locate(m, item, flags);
    if (!it)
        return (UINT)-1;
    UINT s = it->flags & ItemFlagMask;
    // For a pop-up the item count replaces the bits above the low byte: five items give 0x500 plus
    // the low flags.
    if (it->flags & MF_POPUP)
        s = (s & 0xFF) | ((UINT)GetMenuItemCount(it->popup) << 8);
    return s;
}

int GetMenuString(HMENU m, UINT item, std::string* out, UINT flags)
{
    Item* it = locate(m, item, flags);
    if (out)
        *out = it ? it->text : std::string();
    return it ? (int)it->text.size() : 0;
}

// enable carries both the new state and the way to look the item up. The earlier state is
// returned, and the view is told only when the bits really changed.
UINT EnableMenuItem(HMENU m, UINT item, UINT enable)
{
    HMENU owner = 0;
    Item* it = locate(m, item, enable, &owner);
    if (!it)
        return (UINT)-1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(UINT)(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (old != (it->flags & (MF_GRAYED | MF_DISABLED)))
        touched(owner);
    return old;
}

UINT CheckMenuItem(HMENU m, UINT item, UINT check)
{
    HMENU owner = 0;
    Item* it = locate(m, item, check, &owner);
    if (!it)
        return (UINT)-1;
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~(UINT)MF_CHECKED) | (check & MF_CHECKED);
    if (old != (it->flags & MF_CHECKED))
        touched(owner);
    return old;
}

BOOL ModifyMenu(HMENU m, UINT item, UINT flags, UINT newId, const char* text)
{
    HMENU owner = 0;
    Item* it = locate(m, item, flags, &owner);
    if (!it)
        return FALSE;
    // Work goes on in a copy, so a refused change leaves the item as it was.
    Item copy = *it;
    HMENU oldPopup = (it->flags & MF_POPUP) ? it->popup : 0;
    if (!fill(copy, flags, newId, text, owner))
        return FALSE;
    *it = copy;
    // The item no longer leads to the old pop-up, so its whole tree goes, unless the change kept
    // the same one.
    if (oldPopup && oldPopup != copy.popup)
        destroyTree(oldPopup);
    touched(owner);
    return TRUE;
}

// By command, the new item goes in front of the one found and into that item's menu, which may be
// a pop-up below m. A position past the end appends, while an unknown command fails.
BOOL InsertMenu(HMENU m, UINT pos, UINT flags, UINT newId, const char* text)
{
    Menu* menu = find(m);
    if (!menu)
        return FALSE;
    size_t at = menu->items.size();
    HMENU owner = m;
    if (pos != (UINT)-1) {
        int index = 0;
        if (!locate(m, pos, flags, &owner, &index)) {
            if (!(flags & MF_BYPOSITION))
                return FALSE;
            owner = m;
            index = (int)menu->items.size();
        }
        at = (size_t)index;
    }
    Item it;
    if (!fill(it, flags, newId, text, owner))
        return FALSE;
    Menu* target = find(owner);
    target->items.insert(target->items.begin() + (long)std::min(at, target->items.size()), it);
    touched(owner);
    return TRUE;
}

BOOL AppendMenu(HMENU m, UINT flags, UINT newId, const char* text)
{
    return InsertMenu(m, (UINT)-1, flags & ~(UINT)MF_BYPOSITION, newId, text);
}

namespace {

BOOL removeItem(HMENU m, UINT item, UINT flags, bool destroyPopup)
{
    HMENU owner = 0;
    int index = 0;
    Item* it = locate(m, item, flags, &owner, &index);
    if (!it)
        return FALSE;
    // Read before the erase, which leaves the item pointer dangling.
    HMENU popup = (it->flags & MF_POPUP) ? it->popup : 0;
    Menu* menu = find(owner);
    menu->items.erase(menu->items.begin() + index);
    if (popup) {
        // DeleteMenu destroys the pop-up. RemoveMenu only cuts it loose: with parent 0 it is a
        // root of its own, which the caller can attach again or must destroy.
        if (destroyPopup)
            destroyTree(popup);
        else if (Menu* sub = find(popup))
            sub->parent = 0;
    }
    touched(owner);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU m, UINT item, UINT flags) { return removeItem(m, item, flags, true); }
BOOL RemoveMenu(HMENU m, UINT item, UINT flags) { return removeItem(m, item, flags, false); }

HMENU PLT_MenuOwningCommand(HMENU m, UINT id, int* pos)
{
    HMENU owner = 0;
    int index = 0;
    if (!locate(m, id, MF_BYCOMMAND, &owner, &index))
        return 0;
    if (pos)
        *pos = index;
    return owner;
}

HWND PLT_MenuWindow(HMENU m)
{
    // Windows hold the bar, so a pop-up is first traced up to its root.
    HMENU root = rootOf(m);
    for (HWND w : PLT_TopLevelWindows())
        if (PLT_Window(w)->menu == root)
            return w;
    return 0;
}

// Sends the window the menu messages of a user's choice, from opening the menu to closing it, then
// posts the command. TRUE means that the command was posted, not that it has been handled.
BOOL PLT_ChooseMenuCommand(HWND w, UINT id)
{
    HMENU bar = GetMenu(w);
    if (!bar)
        return FALSE;
    int pos = 0;
    HMENU owner = PLT_MenuOwningCommand(bar, id, &pos);
    if (!owner)
        return FALSE;
    SendMessage(w, WM_INITMENU, bar, 0);
    // Open each pop-up on the way from the bar down to the item.
    std::vector<HMENU> chain;
    // Each parent goes in at the front, so outer pop-ups open first. An item right on the bar
    // gives an empty chain.
    for (HMENU p = owner; p && p != bar; p = find(p) ? find(p)->parent : 0)
        chain.insert(chain.begin(), p);
    for (HMENU p : chain) {
        // Looked up anew for each pop-up because handlers of the messages sent so far may have
        // changed the menus.
        Menu* menu = find(p);
        Menu* pm = menu ? find(menu->parent) : nullptr;
        int index = -1;
        for (size_t i = 0; pm && i < pm->items.size(); ++i)
            if (pm->items[i].popup == p)
                index = (int)i;
        // A grayed or disabled pop-up does not open.
        if (index < 0 || (pm->items[(size_t)index].flags & (MF_GRAYED | MF_DISABLED))) {
            SendMessage(w, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
            return FALSE;
        }
        SendMessage(w, WM_INITMENUPOPUP, p, MAKELONG((WORD)index, 0));
    }
    // Read only now, since a WM_INITMENUPOPUP handler may just have grayed, enabled or removed the
    // item.
    UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    if (state == (UINT)-1)
        return FALSE;
    SendMessage(w, WM_MENUSELECT, (WPARAM)id, MAKELONG((WORD)(state & 0xFF), owner));
    SendMessage(w, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (state & (MF_GRAYED | MF_DISABLED))
        return FALSE;
    PostMessage(w, WM_COMMAND, (WPARAM)id, 0);
    return TRUE;
}

std::vector<PLT_MenuItemView> PLT_MenuItems(HMENU m)
{
    // An unknown menu gives an empty list, just as one without items does.
    std::vector<PLT_MenuItemView> out;
    if (Menu* menu = find(m))
        for (const Item& it : menu->items)
            out.push_back(PLT_MenuItemView{it.flags, it.id, it.text, it.popup});
    return out;
}

HMENU PLT_MenuParent(HMENU m)
{
    Menu* menu = find(m);
    return menu ? menu->parent : 0;
}
