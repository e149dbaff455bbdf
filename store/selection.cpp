/*
 * Adds, removes, clears and queries the objects selected in a chart window. Its state lives in
 * places that have to agree: the window long with handle and count, the block of references that
 * is locked for each access, and the marks and point flags in the records themselves. SEL_Create
 * has to succeed before SEL_Add can store anything, and SEL_Free ends the list. Changes to the
 * list go through SEL_Add, SEL_Remove and SEL_Clear, which tell the hooks when done; the counting
 * and lookup functions walk the list front to back and change nothing.
 */
#include "store/selection.h"

#include <cstring>
#include "platform/memory.h"
#include "platform/window.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

constexpr int kRefSize = 4;
constexpr int kPointEntry = 5;   // x, y, selected flag

SEL_Hooks g_hooks;

HGLOBAL listHandle(HWND w) { return LOWORD((DWORD)GetWindowLong(w, SEL_CHART_LONG)); }
int listCount(HWND w) { return HIWORD((DWORD)GetWindowLong(w, SEL_CHART_LONG)); }
// Handle and count are written in one go, so they cannot get out of step: handle 0x0123 with 3
// entries is stored as 0x00030123. Each half has only 16 bits.
void setList(HWND w, HGLOBAL h, int count) { SetWindowLong(w, SEL_CHART_LONG, MAKELONG(h, (WORD)count)); }

int capacity(HGLOBAL h) { return h ? (int)(GlobalSize(h) / kRefSize) : 0; }

// Does no range check, so callers keep i below the count. A block that cannot be locked reads as
// NULL_REF.
ObjRef itemAt(HGLOBAL h, int i)
{
    BYTE* p = GlobalLock(h);
    if (!p)
        return NULL_REF;
    ObjRef r;
    std::memcpy(&r, p + (size_t)i * kRefSize, kRefSize);
    GlobalUnlock(h);
    return r;
}

void notify(HWND w, bool menus)
{
    if (g_hooks.statusChanged)
        g_hooks.statusChanged(w);
    if (menus && g_hooks.menusChanged)
        g_hooks.menusChanged(w);
}

bool hasPointFlags(ObjRef o)
{
    return KIND_IsLine(OBJ_Kind(o)) && OBJ_Get(o, OF_pointCount) > 2 && OBJ_Block(o, OF_morePoints);
}

// Calls fn(flag byte) for each point entry of a line with more than two points.
template <typename Fn>
void forEachPointFlag(ObjRef line, Fn fn)
{
    if (!hasPointFlags(line))
        return;
    BlockRef block = OBJ_Block(line, OF_morePoints);
    // The first point has no entry here, so a line with 5 points has 4 entries, for points 2 to 5.
    long n = OBJ_Get(line, OF_pointCount) - 1;
    // A block shorter than pointCount promises limits the walk to the whole entries it really
    // holds.
    long fit = HEAP_Size(block) / kPointEntry;
    if (n > fit)
        n = fit;
    BYTE* p = HEAP_Lock(block);
    for (long i = 0; p && i < n; ++i)
        fn(p[i * kPointEntry + 4]);
    HEAP_Unlock(block);
}

bool anyPointFlag(ObjRef line)
{
    bool any = false;
    forEachPointFlag(line, [&](BYTE& f) { any = any || f != 0; });
    return any;
}

// Takes entry i out of the list; the entries after it move up.
void dropEntry(HWND w, int i)
{
    // Needs 0 <= i < n. With n = 5 and i = 1, entries 2 to 4 (12 bytes) move to 1 to 3, and the
    // freed entry 4 is zeroed.
    HGLOBAL h = listHandle(w);
    int n = listCount(w);
    BYTE* p = GlobalLock(h);
    if (p) {
        std::memmove(p + (size_t)i * kRefSize, p + (size_t)(i + 1) * kRefSize, (size_t)(n - i - 1) * kRefSize);
        std::memset(p + (size_t)(n - 1) * kRefSize, 0, kRefSize);
        GlobalUnlock(h);
    }
    setList(w, h, n - 1);
}

int indexOf(HWND w, ObjRef obj)
{
    HGLOBAL h = listHandle(w);
    int n = listCount(w);
    for (int i = 0; i < n; ++i)
        if (itemAt(h, i) == obj)
            return i;
    return -1;
}

} // namespace

bool SEL_IsHiddenConnector(ObjRef o)
{
    if (!KIND_IsConnector(OBJ_Kind(o)))
        return false;
    POINT a = OBJ_Point(o, OF_endOffset), b = OBJ_Point(o, OF_relOffset);
    return a.x == b.x && a.y == b.y;
}

namespace {

bool inClass(ObjRef o, int cls)
{
    int kind = OBJ_Kind(o);
    bool box = kind == KIND_BOX;
    switch (cls) {
    case SELCLASS_ALL:
        return true;
    case SELCLASS_BOXES:
        return box;
    case SELCLASS_MANAGERS:
        // Any child makes a manager, even if it is an assistant, because the link is tested and
        // not the subordinate count.
        return box && OBJ_Ref(o, OF_firstChild) != NULL_REF;
    case SELCLASS_NONMANAGERS:
        return box && OBJ_Ref(o, OF_firstChild) == NULL_REF;
    case SELCLASS_ASSISTANTS:
        // Overlaps the two classes above: an assistant is also a manager or a nonmanager.
        return box && OBJ_HasStyle(o, SF_ISASSISTANT);
    case SELCLASS_LINES:
        return KIND_IsLine(kind);
    case SELCLASS_CONNECTORS:
        return KIND_IsConnector(kind);
    case SELCLASS_AUXLINES:
        return kind == KIND_AUXLINE || kind == KIND_ATTACHEDLINE;
    default:
        return false;
    }
}

// Calls fn(obj) for every listed object in selection order.
template <typename Fn>
void forEachListed(HWND w, Fn fn)
{
    // Handle and count are read once, before the loop, so fn must not add or remove entries.
    HGLOBAL h = listHandle(w);
    int n = listCount(w);
    for (int i = 0; i < n; ++i)
        fn(itemAt(h, i));
}

} // namespace

void SEL_SetHooks(const SEL_Hooks& hooks) { g_hooks = hooks; }
const SEL_Hooks& SEL_GetHooks() { return g_hooks; }

int SEL_Create(HWND w)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SEL_GROW_STEP * kRefSize);
    if (!h)
        return 0;
    setList(w, h, 0);
    return 1;
}

void SEL_Free(HWND w)
{
    // The marks of objects still listed are not touched; clear the selection first if the records
    // live on.
    HGLOBAL h = listHandle(w);
    if (h)
        GlobalFree(h);
    SetWindowLong(w, SEL_CHART_LONG, 0);
}

int SEL_Add(HWND w, ObjRef obj, int mode)
{
    // Clearing comes before obj is checked, so a null obj in a replacing mode still empties the
    // list and returns 0.
    if (mode != SEL_ADD)
        SEL_Clear(w, true);
    HGLOBAL h = listHandle(w);
    if (!h || !obj)
        return 0;
    // The mark stands for "already listed". A marked object is not entered twice, yet the call
    // still notifies and returns 1.
    if (OBJ_Get(obj, OF_selectedMark) != 1) {
        int n = listCount(w);
        // With 16 entries in a block for 16, 16 < 17 holds and the block is resized for 32
        // entries, 128 bytes.
        if (capacity(h) < n + 1 &&
            !GlobalReAlloc(h, (DWORD)(n + SEL_GROW_STEP) * kRefSize, GMEM_MOVEABLE | GMEM_ZEROINIT))
            return 0;
        BYTE* p = GlobalLock(h);
        if (!p)
            return 0;
        std::memcpy(p + (size_t)n * kRefSize, &obj, kRefSize);
        GlobalUnlock(h);
        setList(w, h, n + 1);
        // Marked only after the entry is stored, so the early returns above leave an unmarked
        // object unlisted.
        OBJ_Set(obj, OF_selectedMark, 1);
    }
    notify(w, mode == SEL_ONLY);
    return 1;
}

void SEL_Remove(HWND w, ObjRef obj, int point)
{
    if (!obj || OBJ_Get(obj, OF_selectedMark) == 0)
        return;
    // On a line with 4 points and flags on 2 and 3, removing point 2 keeps the line listed;
    // removing point 3 next leaves no flag and falls through to the full removal.
    if (point && hasPointFlags(obj)) {
        int i = 0;
        forEachPointFlag(obj, [&](BYTE& f) {
            // Entry i holds point i + 2.
            if (i + 2 == point)
                f = 0;
            ++i;
        });
        if (anyPointFlag(obj)) {
            // The line stays listed, so it stays marked.
            notify(w, true);
            return;
        }
    }
    int at = indexOf(w, obj);
    if (at >= 0)
        dropEntry(w, at);
    // Cleared even when no entry was found, so a stray mark does not survive.
    OBJ_Set(obj, OF_selectedMark, 0);
    notify(w, true);
}

void SEL_Clear(HWND w, bool resetMarks)
{
    HGLOBAL h = listHandle(w);
    // Has to run while the count is still set, since the walk finds the records through the list.
    // Without resetMarks no record is read or written.
    if (resetMarks) {
        forEachListed(w, [](ObjRef o) {
            OBJ_Set(o, OF_selectedMark, 0);
            SEL_SetAllPointFlags(o, false);
        });
        if (g_hooks.removeIndicators)
            g_hooks.removeIndicators(w);
    }
    if (h && capacity(h) > SEL_GROW_STEP)
        GlobalReAlloc(h, SEL_GROW_STEP * kRefSize, GMEM_MOVEABLE);
    if (h) {
        BYTE* p = GlobalLock(h);
        if (p) {
            // The size is asked for again here, because the block may have just been cut back to
            // 16 entries.
            std::memset(p, 0, GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    setList(w, h, 0);
    notify(w, true);
}

bool SEL_IsSelected(ObjRef obj) { return obj && OBJ_Get(obj, OF_selectedMark) != 0; }
int SEL_Count(HWND w) { return listCount(w); }
int SEL_Capacity(HWND w) { return capacity(listHandle(w)); }

ObjRef SEL_Item(HWND w, int index)
{
    if (index < 0 || index >= listCount(w))
        return NULL_REF;
    return itemAt(listHandle(w), index);
}

int SEL_CountByKind(HWND w, int selector)
{
    int n = 0;
    forEachListed(w, [&](ObjRef o) {
        if (KIND_Matches(OBJ_Kind(o), selector))
            ++n;
    });
    return n;
}

ObjRef SEL_FirstOfKind(HWND w, int selector)
{
    int n = listCount(w);
    HGLOBAL h = listHandle(w);
    for (int i = 0; i < n; ++i) {
        ObjRef o = itemAt(h, i);
        if (KIND_Matches(OBJ_Kind(o), selector))
            return o;
    }
    return NULL_REF;
}

WORD SEL_ClassFlagsOfKind(int kind)
{
    // Each kind gets one of these two general flags, and the switch adds the specific one.
    WORD f = KIND_IsShaped(kind) ? CF_SHAPED : CF_LINE;
    switch (kind) {
    case KIND_BOX:
        f |= CF_BOX;
        break;
    case KIND_GROUPFRAME:
        f |= CF_GROUPFRAME;
        break;
    case KIND_LABEL:
        f |= CF_LABEL;
        break;
    case KIND_FRAME:
        f |= CF_FRAME;
        break;
    case KIND_AUXLINE:
    case KIND_ATTACHEDLINE:
        // CF_AUXLINE is 0x0082 and so contains CF_LINE, 0x0002. A test for it has to compare both
        // bits, since a plain line flag alone already makes the masked value nonzero.
        f |= CF_AUXLINE;
        break;
    default:
        if (KIND_IsConnector(kind))
            f |= CF_CONNECTOR;
        break;
    }
    return f;
}

WORD SEL_ClassFlags(HWND w)
{
    WORD f = 0;
    forEachListed(w, [&](ObjRef o) { f |= SEL_ClassFlagsOfKind(OBJ_Kind(o)); });
    return f;
}

int SEL_CountsByGroup(HWND w, int* shaped, int* labels, int* lines)
{
    int s = 0, l = 0, n = 0, free = 0;
    forEachListed(w, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        // Labels are sorted out before the shaped test, so they are never counted in s.
        if (kind == KIND_LABEL)
            ++l;
        else if (KIND_IsShaped(kind))
            ++s;
        else {
            ++n;
            if (!OBJ_Ref(o, OF_startAttach) && !OBJ_Ref(o, OF_endAttach))
                ++free;
        }
    });
    if (shaped)
        *shaped = s;
    if (labels)
        *labels = l;
    if (lines)
        *lines = n;
    return free;
}

bool SEL_SingleShaped(HWND w)
{
    // The count is tested first, so OBJ_Kind is not asked about the null reference of an empty
    // list.
    return listCount(w) == 1 && KIND_IsShaped(OBJ_Kind(SEL_Item(w, 0)));
}

int SEL_SelectClass(HWND w, ObjRef doc, int cls)
{
    int ok = 1;
    DOC_ForEachObject(doc, [&](ObjRef o) {
        // Returning true goes on to the next object; only a failed add returns false and ends the
        // pass.
        if (!inClass(o, cls) || SEL_IsHiddenConnector(o))
            return true;
        if (!SEL_Add(w, o, SEL_ADD)) {
            ok = 0;
            return false;
        }
        // Also reaches lines that were listed before, so a partly selected line becomes fully
        // selected.
        SEL_SetAllPointFlags(o, true);
        return true;
    });
    return ok;
}

bool SEL_PointSelected(ObjRef line, int point)
{
    bool on = false;
    int i = 0;
    forEachPointFlag(line, [&](BYTE& f) {
        if (i + 2 == point)
            on = f != 0;
        ++i;
    });
    return on;
}

// Changes the flag alone. List entry, mark and hooks are left to the caller, even when the last
// flag goes off.
void SEL_SetPointFlag(ObjRef line, int point, bool on)
{
    int i = 0;
    forEachPointFlag(line, [&](BYTE& f) {
        if (i + 2 == point)
            f = on ? 1 : 0;
        ++i;
    });
}

bool SEL_AnyPointFlag(ObjRef line) { return anyPointFlag(line); }

void SEL_SetAllPointFlags(ObjRef line, bool on)
{
    forEachPointFlag(line, [on](BYTE& f) { f = on ? 1 : 0; });
}
