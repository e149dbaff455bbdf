/*
 * Carries DDE conversations over window messages, with a table of counted names, the atoms, so
 * that one message parameter can stand for two strings. A client's broadcast sends an initiate to
 * the windows it enumerates, and a server compares the names and acknowledges. Both sides release
 * their atoms as soon as the synchronous sends return, so a receiver must read the names while
 * handling the message. Commands, their acknowledgements and the terminate are posted instead,
 * with the command block's handle in the upper word. The atom table and the broadcast in progress
 * are state shared by the whole file.
 */
#include "platform/dde.h"

#include <cstring>
#include <vector>

#include "platform/inidoc.h"
#include "platform/memory.h"
#include "platform/msgqueue.h"
#include "platform/window.h"

namespace {

struct AtomRec {
    std::string name;
    // Zero marks a free slot. Slots are reused but not erased, since that would renumber the atoms
    // after them.
    int uses = 0;
};

// Atom n is g_atoms[n - 0xC000]; string atoms live in 0xC000-0xFFFF.
constexpr ATOM kFirstAtom = 0xC000;
std::vector<AtomRec> g_atoms;

AtomRec* AtomOf(ATOM atom)
{
    // The lower bound is tested first, because a smaller atom would give a negative index.
    if (atom < kFirstAtom || (size_t)(atom - kFirstAtom) >= g_atoms.size())
        return nullptr;
    AtomRec* rec = &g_atoms[atom - kFirstAtom];
    return rec->uses > 0 ? rec : nullptr;
}

struct Broadcast {
    HWND client;
    LPARAM names;
};

// Enumeration data is only 32 bits wide, so the broadcast in progress is kept here.
Broadcast g_broadcast;

BOOL SendInitiate(HWND w, LPARAM)
{
    // Handling an earlier initiate may have destroyed this window, hence the check just before
    // sending.
    if (w != g_broadcast.client && IsWindow(w))
        SendMessage(w, WM_DDE_INITIATE, g_broadcast.client, g_broadcast.names);
    return TRUE;
}

}  // namespace

ATOM GlobalFindAtom(const std::string& name)
{
    for (size_t i = 0; i < g_atoms.size(); ++i)
        if (g_atoms[i].uses > 0 && INI_SameName(g_atoms[i].name, name))
            return (ATOM)(kFirstAtom + i);
    return 0;
}

ATOM GlobalAddAtom(const std::string& name)
{
    if (name.empty())
        return 0;
    // A name that matches shares the slot and keeps the spelling it was first added with.
    if (ATOM found = GlobalFindAtom(name)) {
        ++g_atoms[found - kFirstAtom].uses;
        return found;
    }
    // Free slots are taken before the table grows, so a deleted atom's number may later stand for
    // another name.
    for (size_t i = 0; i < g_atoms.size(); ++i) {
        if (g_atoms[i].uses == 0) {
            g_atoms[i] = {name, 1};
            return (ATOM)(kFirstAtom + i);
        }
    }
    // 0x4000 slots end at 0xFFFF, the last value that fits an atom.
    if (g_atoms.size() >= 0x4000)
        return 0;
    g_atoms.push_back({name, 1});
    return (ATOM)(kFirstAtom + g_atoms.size() - 1);
}

std::string GlobalGetAtomName(ATOM atom)
{
    AtomRec* rec = AtomOf(atom);
    return rec ? rec->name : std::string();
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    AtomRec* rec = AtomOf(atom);
    if (!rec)
        return 0;
    // Each add needs its own delete; the name goes with the last one.
    if (--rec->uses == 0)
        rec->name.clear();
    return 0;
}

void DDE_BroadcastInitiate(HWND client, const std::string& app, const std::string& topic)
{
    ATOM a = GlobalAddAtom(app);
    ATOM t = GlobalAddAtom(topic);
    // A window may start a broadcast of its own while handling this one, so the outer one is saved
    // and put back.
    Broadcast saved = g_broadcast;
    g_broadcast = {client, MAKELONG(a, t)};
    EnumWindows(SendInitiate, 0);
    g_broadcast = saved;
    GlobalDeleteAtom(a);
    GlobalDeleteAtom(t);
}

bool DDE_InitiateMatches(LPARAM initiate, const std::string& app, const std::string& topic)
{
    ATOM a = LOWORD((DWORD)initiate);
    ATOM t = HIWORD((DWORD)initiate);
    // Atom 0 matches any name. An empty string passed to DDE_BroadcastInitiate ends up as 0,
    // because GlobalAddAtom refuses it.
    bool appOk = a == 0 || INI_SameName(GlobalGetAtomName(a), app);
    bool topicOk = t == 0 || INI_SameName(GlobalGetAtomName(t), topic);
    return appOk && topicOk;
}

void DDE_AcknowledgeInitiate(HWND server, HWND client, const std::string& app, const std::string& topic)
{
    ATOM a = GlobalAddAtom(app);
    ATOM t = GlobalAddAtom(topic);
    SendMessage(client, WM_DDE_ACK, server, MAKELONG(a, t));
    GlobalDeleteAtom(a);
    GlobalDeleteAtom(t);
}

HGLOBAL DDE_MakeCommands(const std::string& text)
{
    // One byte more than the text, for the terminator.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)text.size() + 1);
    if (!h)
        return 0;
    BYTE* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    GlobalUnlock(h);
    return h;
}

BOOL DDE_PostExecute(HWND client, HWND server, HGLOBAL commands)
{
    // On failure the block is not freed here and stays with the caller.
    if (!IsWindow(server) || !commands)
        return FALSE;
    return PostMessage(server, WM_DDE_EXECUTE, client, MAKELONG(0, commands));
}

std::string DDE_CommandText(LPARAM execute)
{
    HGLOBAL h = HIWORD((DWORD)execute);
    BYTE* p = GlobalLock(h);
    if (!p)
        return std::string();
    DWORD size = GlobalSize(h);
    DWORD n = 0;
    // The search stops at the block's size, so a block without a terminator is not read past its
    // end.
    while (n < size && p[n] != 0)
        ++n;
    std::string text(reinterpret_cast<const char*>(p), n);
    GlobalUnlock(h);
    return text;
}

BOOL DDE_PostExecuteAck(HWND server, HWND client, LPARAM execute, bool accepted)
{
    WORD status = accepted ? DDE_FACK : 0;
    // The command handle goes back in the upper word, so the client can tell which block was
    // answered.
    return PostMessage(client, WM_DDE_ACK, server, MAKELONG(status, HIWORD((DWORD)execute)));
}

// Meant for the answer to an execute; in the answer to an initiate both words hold atoms.
WORD DDE_AckStatus(LPARAM ack) { return LOWORD((DWORD)ack); }

HGLOBAL DDE_AckCommands(LPARAM ack) { return HIWORD((DWORD)ack); }

BOOL DDE_PostTerminate(HWND from, HWND to)
{
    if (!IsWindow(to))
        return FALSE;
    return PostMessage(to, WM_DDE_TERMINATE, from, 0);
}
