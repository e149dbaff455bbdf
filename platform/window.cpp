// Window classes, the window table, window words and direct messages.
#include "platform/wintable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/menu.h"
#include "platform/metrics.h"
#include "platform/paint.h"

namespace {

struct ClassRec {
    WNDCLASS wc;
};

// Keyed by the upper-cased class name. The function-local static is built on first call, so a
// registration made during another module's static initialisation still finds a live map.
std::map<std::string, ClassRec>& classes()
{
    static std::map<std::string, ClassRec> m;
    return m;
}

// Records sit behind unique_ptr, so a PLT_WindowRec pointer survives a rehash of the table. It
// dies when releaseTree erases the entry, which any message handler can cause; look the handle up
// again after each send.
std::unordered_map<HWND, std::unique_ptr<PLT_WindowRec>>& windows()
{
    static std::unordered_map<HWND, std::unique_ptr<PLT_WindowRec>> m;
    return m;
}

// Handles of the windows without a parent, owned pop-ups included, in creation order. Children are
// listed in their parent's record instead.
std::vector<HWND> topLevel;
HWND nextHandle = 0x20;
HWND focusWindow = 0;
HWND captureWindow = 0;
HWND activeWindow = 0;

// Strings travel beside a message through these two: textParam on the way in, textResult on the
// way back.
std::string textParam;
std::string textResult;

// Handles run from 0x20 to 0xFFFF, and the counter wraps past 0 back to 0x20. The 0x10000 tries
// outnumber the possible handles, so 0 comes back only after a full round found none free. A freed
// handle is not given out again until the counter comes round to it.
HWND allocHandle()
{
    for (int tries = 0; tries < 0x10000; ++tries) {
        HWND h = nextHandle++;
        if (nextHandle == 0)
            nextHandle = 0x20;
        if (h >= 0x20 && !windows().count(h))
            return h;
    }
    return 0;
}

// Folds ASCII letters only, whatever the locale; other bytes are compared as they are.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

ClassRec* findClass(const std::string& name)
{
    auto it = classes().find(upper(name));
    return it == classes().end() ? nullptr : &it->second;
}

bool extraRange(const PLT_WindowRec* r, int offset, int size)
{
    // The sign is tested before the cast, since a negative offset would become a huge size_t. With
    // 4 extra bytes a LONG fits at offset 0 (0 + 4 <= 4) but not at 2 (2 + 4 > 4).
    return r && offset >= 0 && (size_t)offset + (size_t)size <= r->extra.size();
}

// Reads a value from the window's extra bytes; 0 when out of range.
template <class T>
T readExtra(HWND w, int offset)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!extraRange(r, offset, sizeof(T)))
        return 0;
    T v;
    // Copied bytewise because the offset need not be aligned for T.
    std::memcpy(&v, r->extra.data() + offset, sizeof(T));
    return v;
}

// Stores a value in the window's extra bytes; returns the old one, 0 when out of range.
template <class T>
T writeExtra(HWND w, int offset, T value)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!extraRange(r, offset, sizeof(T)))
        return 0;
    T old;
    std::memcpy(&old, r->extra.data() + offset, sizeof(T));
    std::memcpy(r->extra.data() + offset, &value, sizeof(T));
    return old;
}

void removeFrom(std::vector<HWND>& v, HWND w)
{
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

// The handler of WM_SIZE may destroy the window, so the caller must not use r after this without a
// new lookup. The minimized flag is tested first and wins over maximized.
void sendSize(PLT_WindowRec& r)
{
    SIZE c = PLT_ClientSize(r);
    UINT type = r.minimized ? SIZE_MINIMIZED : r.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(r.hwnd, WM_SIZE, type, MAKELONG((WORD)c.cx, (WORD)c.cy));
}

}  // namespace

PLT_WindowRec* PLT_Window(HWND w)
{
    if (!w)
        return nullptr;
    auto it = windows().find(w);
    return it == windows().end() ? nullptr : it->second.get();
}

bool PLT_InFilter(HWND filter, HWND w)
{
    if (!filter)
        return true;
    // Climbs by parent only. An owned pop-up has no parent, so it does not pass the filter of its
    // owner.
    for (PLT_WindowRec* r = PLT_Window(w); r; r = PLT_Window(r->parent))
        if (r->hwnd == filter)
            return true;
    return false;
}

const std::vector<HWND>& PLT_TopLevelWindows() { return topLevel; }

POINT PLT_ClientOffset(const PLT_WindowRec& r)
{
    POINT p;
    int border = 0;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the second test matches a dialog frame
    // without the border bit. A full caption without a thick frame falls through to the thin
    // WS_BORDER case.
    if (r.style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((r.style & WS_CAPTION) == WS_DLGFRAME)
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (r.style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    p.x = border;
    p.y = border;
    if ((r.style & WS_CAPTION) == WS_CAPTION)
        p.y += GetSystemMetrics(SM_CYCAPTION);
    if (!(r.style & WS_CHILD) && r.menu)
        p.y += GetSystemMetrics(SM_CYMENU);
    return p;
}

SIZE PLT_ClientSize(const PLT_WindowRec& r)
{
    POINT off = PLT_ClientOffset(r);
    SIZE s;
    // off.x is the bare border width, while off.y also holds the caption and menu. A 200 by 150
    // window with a border of 4 and a caption of 20 has the offset (4, 24), so its client is 200 -
    // 8 = 192 by 150 - 24 - 4 = 122.
    s.cx = (r.rect.right - r.rect.left) - 2 * off.x;
    int bottomBorder = off.x;
    s.cy = (r.rect.bottom - r.rect.top) - off.y - bottomBorder;
    if (r.scroll[SB_VERT].shown)
        s.cx -= GetSystemMetrics(SM_CXVSCROLL);
    if (r.scroll[SB_HORZ].shown)
        s.cy -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own frame gets an empty client area, not a negative one.
    s.cx = std::max(0, s.cx);
    s.cy = std::max(0, s.cy);
    return s;
}

POINT PLT_ClientOrigin(HWND w)
{
    POINT p;
    // Each rect is relative to the parent's client area, so the sum of rect origin and client
    // offset up to the first non-child window gives screen coordinates.
    for (PLT_WindowRec* r = PLT_Window(w); r; r = (r->style & WS_CHILD) ? PLT_Window(r->parent) : nullptr) {
        POINT off = PLT_ClientOffset(*r);
        p.x += r->rect.left + off.x;
        p.y += r->rect.top + off.y;
        if (!(r->style & WS_CHILD))
            break;
    }
    return p;
}

// The caller measures `old` before it changes the rectangle or state. Going from 100x50 to 120x60
// without redraw styles invalidates x 100 to 120 at full height and y 50 to 60 at full width;
// shrinking invalidates nothing. Either redraw style reacts to a change in either direction.
void PLT_InvalidateResized(PLT_WindowRec& r, SIZE old)
{
    SIZE now = PLT_ClientSize(r);
    if ((r.classStyle & (CS_HREDRAW | CS_VREDRAW)) && (old.cx != now.cx || old.cy != now.cy)) {
        PLT_InvalidateAll(r.hwnd);
        return;
    }
    if (now.cx > old.cx) {
        RECT strip{old.cx, 0, now.cx, now.cy};
        InvalidateRect(r.hwnd, &strip, TRUE);
    }
    if (now.cy > old.cy) {
        RECT strip{0, old.cy, now.cx, now.cy};
        InvalidateRect(r.hwnd, &strip, TRUE);
    }
}

const std::string& PLT_TextParam() { return textParam; }
const std::string& PLT_SentText() { return textParam; }
void PLT_SetTextResult(const std::string& s) { textResult = s; }

LRESULT SendMessageText(HWND w, UINT msg, WPARAM wParam, const std::string& text)
{
    // Sends can nest: a handler may send another text message before it has finished with its own
    // text. Restoring the saved copy gives the outer handler its text back.
    std::string saved = textParam;
    textParam = text;
    LRESULT r = SendMessage(w, msg, wParam, 0);
    textParam = saved;
    return r;
}

std::string SendMessageGetText(HWND w, UINT msg, WPARAM wParam, LRESULT* result)
{
    // Cleared first, so a procedure that sets no text yields an empty string and not the last
    // answer. A handler that itself fetches text must set its result after that nested call, which
    // clears textResult again.
    textResult.clear();
    LRESULT r = SendMessage(w, msg, wParam, 0);
    if (result)
        *result = r;
    std::string out = textResult;
    textResult.clear();
    return out;
}

BOOL RegisterClass(const WNDCLASS& wc)
{
    // The predefined classes come first, so no program class takes their names.
    PLT_RegisterControlClasses();
    // The size limit of 0 to 256 extra bytes keeps the later conversion to size_t in CreateWindow
    // valid.
    if (!wc.lpfnWndProc || wc.lpszClassName.empty() || wc.cbWndExtra < 0 || wc.cbWndExtra > 256)
        return FALSE;
    std::string key = upper(wc.lpszClassName);
    // The first registration keeps the name; "Edit" and "EDIT" count as the same key.
    if (classes().count(key))
        return FALSE;
    classes()[key] = ClassRec{wc};
    return TRUE;
}

BOOL UnregisterClass(const std::string& className)
{
    // Existing windows go on working, because CreateWindow copied the procedure, style, icon and
    // cursor into their records.
    return classes().erase(upper(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(const std::string& className, WNDCLASS* out)
{
    PLT_RegisterControlClasses();
    ClassRec* c = findClass(className);
    if (!c)
        return FALSE;
    if (out)
        *out = c->wc;
    return TRUE;
}


HWND CreateWindow(const std::string& className, const std::string& text, DWORD style,
                  int x, int y, int width, int height, HWND parent, UINT id,
                  HINSTANCE inst, void* createParam)
{
    PLT_RegisterControlClasses();
    ClassRec* c = findClass(className);
    if (!c)
        return 0;
    // A child needs a living parent, whereas a top-level window with a dead owner handle is still
    // made, just without an owner.
    if ((style & WS_CHILD) && !PLT_Window(parent))
        return 0;
    HWND h = allocHandle();
    if (!h)
        return 0;
    auto rec = std::make_unique<PLT_WindowRec>();
    PLT_WindowRec& r = *rec;
    r.hwnd = h;
    r.className = c->wc.lpszClassName;
    r.classStyle = c->wc.style;
    r.proc = c->wc.lpfnWndProc;
    r.cursor = c->wc.hCursor;
    r.icon = c->wc.hIcon;
    r.background = c->wc.background;
    // These three states are kept as flags in the record and set by ShowWindow at the end;
    // GetWindowStyle merges them back in.
    r.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    r.enabled = !(style & WS_DISABLED);
    r.text = text;
    r.extra.assign((size_t)c->wc.cbWndExtra, 0);
    r.createParam = createParam;
    r.scroll[SB_HORZ].shown = (style & WS_HSCROLL) != 0;
    r.scroll[SB_VERT].shown = (style & WS_VSCROLL) != 0;
    if (style & WS_CHILD) {
        r.parent = parent;
        r.id = id;
    } else {
        r.owner = PLT_Window(parent) ? parent : 0;
        r.menu = (HMENU)id;
        if (!r.menu && !c->wc.lpszMenuName.empty())
            r.menu = LoadMenu(inst, c->wc.lpszMenuName.c_str());
    }
    // A default x also replaces y. Each new window is cascaded by 20 pixels and the cascade
    // restarts after eight: with 3 top-level windows the position is (100, 90).
    if (x == CW_USEDEFAULT) {
        x = 40 + 20 * (int)(topLevel.size() % 8);
        y = 30 + 20 * (int)(topLevel.size() % 8);
    }
    // A default width also replaces the height, limited to what is left of the screen to the right
    // of and below the position.
    if (width == CW_USEDEFAULT) {
        width = std::min(800, GetSystemMetrics(SM_CXSCREEN) - x);
        height = std::min(600, GetSystemMetrics(SM_CYSCREEN) - y);
    }
    r.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    r.normal = r.rect;
    // Only the owning pointer moves, so r stays valid. The record enters the table and its
    // parent's list before WM_CREATE, because the handler must be able to use the handle.
    windows()[h] = std::move(rec);
    if (r.parent)
        PLT_Window(r.parent)->children.push_back(h);
    else
        topLevel.push_back(h);
    PLT_QtWindowCreated(r);

    // A refusal goes through DestroyWindow, so the procedure still receives WM_DESTROY and
    // WM_NCDESTROY for a window whose creation failed.
    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    // The WM_CREATE handler may have destroyed the window without answering -1.
    PLT_WindowRec* live = PLT_Window(h);
    if (!live)
        return 0;
    sendSize(*live);
    // Maximize wins over minimize, and either one shows the window even without WS_VISIBLE.
    if (style & WS_MAXIMIZE)
        ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE)
        ShowWindow(h, SW_SHOWMINIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    // Showing sends messages too, so the handle is checked once more before it is handed out.
    return PLT_Window(h) ? h : 0;
}

namespace {

// First pass of destruction: it marks windows and sends WM_DESTROY from the top down but leaves
// their records in the table, so handlers can still query the whole tree. releaseTree removes the
// records afterwards.
void destroyTree(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || r->destroying)
        return;
    // Set before any message goes out, so a handler that calls DestroyWindow on the same window
    // gets FALSE and does not start a second teardown.
    r->destroying = true;
    // Owned pop-ups go first, then the window itself and its children.
    std::vector<HWND> owned;
    // Collected first, since each DestroyWindow removes entries from topLevel and would upset a
    // loop over it.
    for (HWND t : topLevel)
        if (PLT_Window(t) && PLT_Window(t)->owner == w)
            owned.push_back(t);
    for (HWND o : owned)
        DestroyWindow(o);
    if (captureWindow == w)
        captureWindow = 0;
    SendMessage(w, WM_DESTROY, 0, 0);
    r = PLT_Window(w);
    if (!r)
        return;
    // A copy, because handlers may change the child list during the walk.
    std::vector<HWND> kids = r->children;
    for (HWND k : kids)
        destroyTree(k);
}

// Second pass, children before parents. WM_NCDESTROY is the last message sent while the record is
// whole; then every reference to the handle is dropped, and the erase comes last because it frees
// r.
void releaseTree(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return;
    std::vector<HWND> kids = r->children;
    for (HWND k : kids)
        releaseTree(k);
    SendMessage(w, WM_NCDESTROY, 0, 0);
    r = PLT_Window(w);
    if (!r)
        return;
    if (focusWindow == w)
        focusWindow = 0;
    if (activeWindow == w)
        activeWindow = 0;
    if (captureWindow == w)
        captureWindow = 0;
    PLT_QueueForgetWindow(w);
    if (!r->parent)
        PLT_MenuWindowDestroyed(w);
    PLT_ControlDestroyed(*r);
    PLT_QtWindowDestroyed(*r);
    if (PLT_WindowRec* p = PLT_Window(r->parent))
        removeFrom(p->children, w);
    removeFrom(topLevel, w);
    windows().erase(w);
}

}  // namespace

BOOL DestroyWindow(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || r->destroying)
        return FALSE;
    // Copied now, since the record is gone after releaseTree.
    HWND parent = r->parent, owner = r->owner;
    bool wasActive = activeWindow == w;
    destroyTree(w);
    releaseTree(w);
    if (PLT_WindowRec* p = PLT_Window(parent))
        removeFrom(p->children, w);
    // As the system does, the owner of a destroyed active window becomes active.
    if (wasActive && !activeWindow && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetActiveWindow(owner);
    return TRUE;
}

BOOL IsWindow(HWND w) { return PLT_Window(w) != nullptr; }

HWND GetParent(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    // A top-level window answers its owner here, so a nonzero result does not prove that w is a
    // child.
    return r ? (r->parent ? r->parent : r->owner) : 0;
}

HWND GetOwner(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r ? r->owner : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    PLT_WindowRec* r = PLT_Window(parent);
    if (!r)
        return 0;
    // Looks at direct children only; with duplicate ids the one created first is found.
    for (HWND k : r->children)
        if ((int)PLT_Window(k)->id == id)
            return k;
    return 0;
}

int GetDlgCtrlID(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->parent ? (int)r->id : 0;
}

std::string GetClassName(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r ? r->className : std::string();
}

DWORD GetWindowStyle(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return 0;
    DWORD s = r->style;
    if (r->visible)
        s |= WS_VISIBLE;
    if (!r->enabled)
        s |= WS_DISABLED;
    if (r->minimized)
        s |= WS_MINIMIZE;
    if (r->maximized)
        s |= WS_MAXIMIZE;
    return s;
}

void* GetCreateParam(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r ? r->createParam : nullptr;
}

WORD GetWindowWord(HWND w, int offset) { return readExtra<WORD>(w, offset); }

WORD SetWindowWord(HWND w, int offset, WORD value) { return writeExtra<WORD>(w, offset, value); }

LONG GetWindowLong(HWND w, int offset) { return readExtra<LONG>(w, offset); }

LONG SetWindowLong(HWND w, int offset, LONG value) { return writeExtra<LONG>(w, offset, value); }

void SetWindowText(HWND w, const std::string& text)
{
    // Goes through WM_SETTEXT instead of writing the record, so the window's own or a subclassed
    // procedure decides what the text means.
    if (PLT_Window(w))
        SendMessageText(w, WM_SETTEXT, 0, text);
}

std::string GetWindowText(HWND w)
{
    if (!PLT_Window(w))
        return std::string();
    return SendMessageGetText(w, WM_GETTEXT, 0, nullptr);
}

// Updates the flags first and then tells the window and the Qt side, so handlers already see the
// new state. Each step that can run a handler is followed by a new lookup, and the answer is the
// earlier visibility, not success.
BOOL ShowWindow(HWND w, int cmd)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    BOOL wasVisible = r->visible ? TRUE : FALSE;
    bool wasMin = r->minimized, wasMax = r->maximized;
    switch (cmd) {
    case SW_HIDE: r->visible = false; break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE:
        r->visible = true; r->minimized = true; r->maximized = false; break;
    case SW_SHOWMAXIMIZED:
        r->visible = true; r->minimized = false; r->maximized = true; break;
    case SW_SHOWNORMAL: case SW_RESTORE:
        r->visible = true; r->minimized = false; r->maximized = false; break;
    // Plain show commands leave the minimized and maximized flags alone, so a maximized window
    // that was hidden comes back maximized.
    default: r->visible = true; break;
    }
    if (r->visible != (bool)wasVisible)
        SendMessage(w, WM_SHOWWINDOW, r->visible ? 1 : 0, 0);
    r = PLT_Window(w);
    if (!r)
        return wasVisible;
    if (r->visible && !wasVisible)
        PLT_InvalidateAll(w);
    // r->normal is left untouched here, which is what lets the branch below restore the old
    // rectangle. Children keep their rectangle in both cases.
    if (r->maximized && !wasMax && !r->parent) {
        SIZE old = PLT_ClientSize(*r);
        r->rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        PLT_InvalidateResized(*r, old);
        PLT_QtGeometryChanged(*r);
    } else if ((wasMax || wasMin) && !r->maximized && !r->minimized && !r->parent) {
        // Restored: back to the rectangle it had before.
        SIZE old = PLT_ClientSize(*r);
        r->rect = r->normal;
        PLT_InvalidateResized(*r, old);
        PLT_QtGeometryChanged(*r);
    }
    PLT_QtStateChanged(*r);   // Qt may report activation at once
    r = PLT_Window(w);
    if (!r)
        return wasVisible;
    if (r->minimized != wasMin || r->maximized != wasMax) {
        sendSize(*r);
        r = PLT_Window(w);
        if (!r)
            return wasVisible;
    }
    // Only a top-level window that goes from hidden to visible is activated; showing a visible one
    // again does not change the active window.
    if (r->visible && !wasVisible && !r->parent && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA &&
        cmd != SW_SHOWMINNOACTIVE) {
        activeWindow = w;
        PLT_QtActivated(w);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND w)
{
    // A child counts as visible only if every ancestor is visible too. The owner of a top-level
    // window plays no part.
    for (PLT_WindowRec* r = PLT_Window(w); r; r = PLT_Window(r->parent)) {
        if (!r->visible)
            return FALSE;
        if (!r->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->maximized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND w, BOOL enable)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    // The answer is whether the window was disabled before, so FALSE stands both for an enabled
    // window and for an unknown handle.
    BOOL wasDisabled = r->enabled ? FALSE : TRUE;
    if (r->enabled != (enable != 0)) {
        r->enabled = enable != 0;
        PLT_QtStateChanged(*r);
        SendMessage(w, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->enabled ? TRUE : FALSE;
}

BOOL MoveWindow(HWND w, int x, int y, int width, int height, BOOL repaint)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return FALSE;
    RECT old = r->rect;
    SIZE oldClient = PLT_ClientSize(*r);
    r->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    // Moving a maximized or minimized window must not overwrite the rectangle it returns to.
    if (!r->parent && !r->maximized && !r->minimized)
        r->normal = r->rect;
    PLT_InvalidateResized(*r, oldClient);
    PLT_QtGeometryChanged(*r);
    // WM_MOVE precedes WM_SIZE, and each is sent only for a real change. Moving a 100x50 window
    // from (0, 0) to (10, 0) at the same size sends just WM_MOVE with lParam 0x0000000A.
    if (old.left != x || old.top != y)
        SendMessage(w, WM_MOVE, 0, MAKELONG((WORD)x, (WORD)y));
    r = PLT_Window(w);
    if (r && (old.right - old.left != width || old.bottom - old.top != height))
        sendSize(*r);
    if (repaint)
        PLT_InvalidateAll(w);
    return TRUE;
}

BOOL GetWindowPlacement(HWND w, WINDOWPLACEMENT* out)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !out)
        return FALSE;
    out->showCmd = r->minimized ? SW_SHOWMINIMIZED : r->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // A child's normal rectangle is not updated when it moves, so its current one is reported.
    out->rcNormalPosition = r->parent ? r->rect : r->normal;
    return TRUE;
}

BOOL GetWindowRect(HWND w, RECT* out)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !out)
        return FALSE;
    *out = r->rect;
    return TRUE;
}

BOOL GetClientRect(HWND w, RECT* out)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !out)
        return FALSE;
    SIZE s = PLT_ClientSize(*r);
    *out = RECT{0, 0, s.cx, s.cy};
    return TRUE;
}

void ClientToScreen(HWND w, POINT* p)
{
    if (!p || !PLT_Window(w))
        return;
    POINT o = PLT_ClientOrigin(w);
    p->x += o.x;
    p->y += o.y;
}

void ScreenToClient(HWND w, POINT* p)
{
    if (!p || !PLT_Window(w))
        return;
    POINT o = PLT_ClientOrigin(w);
    p->x -= o.x;
    p->y -= o.y;
}

HWND SetFocus(HWND w)
{
    HWND old = focusWindow;
    if (w && !PLT_Window(w))
        return old;
    if (old == w)
        return old;
    // Changed before the messages, so GetFocus answers the new window inside both handlers. Either
    // handler may destroy a window or move the focus, hence the checks that follow.
    focusWindow = w;
    if (old && PLT_Window(old))
        SendMessage(old, WM_KILLFOCUS, w, 0);
    if (w && PLT_Window(w)) {
        SendMessage(w, WM_SETFOCUS, old, 0);
        if (focusWindow == w)   // the handler may have passed the focus on
            PLT_QtFocusChanged(w);
    }
    return old;
}

HWND GetFocus() { return focusWindow; }

HWND SetCapture(HWND w)
{
    HWND old = captureWindow;
    // An unknown handle releases the capture, just as 0 does.
    captureWindow = PLT_Window(w) ? w : 0;
    return old;
}

void ReleaseCapture() { captureWindow = 0; }
HWND GetCapture() { return captureWindow; }
HWND GetActiveWindow() { return activeWindow; }

HWND SetActiveWindow(HWND w)
{
    HWND old = activeWindow;
    PLT_WindowRec* r = PLT_Window(w);
    // Children cannot be active. The previous window is returned on refusal too, so callers must
    // ask GetActiveWindow to learn whether the change took place.
    if (!r || r->parent || old == w)
        return old;
    activeWindow = w;
    if (PLT_Window(old))
        SendMessage(old, WM_ACTIVATE, 0, w);
    SendMessage(w, WM_ACTIVATE, 1, old);
    PLT_QtActivated(w);
    return old;
}

// A direct call on the caller's stack that bypasses the queue. A missing window answers 0, which
// cannot be told from a procedure that returned 0.
LRESULT SendMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->proc)
        return 0;
    return r->proc(w, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(w, msg, wParam, lParam) : 0;
}

WNDPROC SubclassWindow(HWND w, WNDPROC proc)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !proc)
        return nullptr;
    // The caller keeps the old procedure and passes unhandled messages to it through
    // CallWindowProc; nothing else remembers it.
    WNDPROC old = r->proc;
    r->proc = proc;
    return old;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM data)
{
    // Works on a copy, so the callback may create or destroy windows: new ones are not visited and
    // destroyed ones are skipped.
    std::vector<HWND> list = topLevel;
    for (HWND w : list)
        if (PLT_Window(w) && !fn(w, data))
            return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM data)
{
    PLT_WindowRec* r = PLT_Window(parent);
    if (!r)
        return FALSE;
    std::vector<HWND> list = r->children;
    for (HWND w : list) {
        if (!PLT_Window(w))
            continue;
        // Each child is reported before its own descendants. A FALSE from the callback travels up
        // through the recursion and ends the whole walk.
        if (!fn(w, data))
            return FALSE;
        if (!EnumChildWindows(w, fn, data))
            return FALSE;
    }
    return TRUE;
}
