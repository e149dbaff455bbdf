/*
 * Provides both ends of a DDE conversation for the tests: a recording window that plays the shell,
 * and a client window that feeds the installer's handler. A map from window handle to
 * RecordingPeer lets one window procedure serve several peers.
 */
#include "tests/install/peer.h"

#include <map>

#include "install/shellupdate.h"
#include "platform/dde.h"
#include "platform/window.h"
#include "tests/testmain/testclass.h"

namespace {

std::map<HWND, RecordingPeer*> g_peers;

LRESULT PeerProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = g_peers.find(w);
    RecordingPeer* peer = it == g_peers.end() ? nullptr : it->second;
    // Messages sent while CreateWindow is still running arrive before the handle is in the map, so
    // they get default handling.
    if (!peer)
        return DefWindowProc(w, msg, wParam, lParam);
    switch (msg) {
    case WM_DDE_INITIATE:
        if (DDE_InitiateMatches(lParam, "PROGMAN", "PROGMAN")) {
            peer->journal.push_back("initiate");
            DDE_AcknowledgeInitiate(w, wParam, "PROGMAN", "PROGMAN");
        }
        return 0;
    case WM_DDE_EXECUTE:
        peer->journal.push_back(DDE_CommandText(lParam));
        // Refusing changes only the acknowledgement; the command is in the journal either way.
        DDE_PostExecuteAck(w, wParam, lParam, !peer->refuse);
        return 0;
    case WM_DDE_TERMINATE:
        peer->journal.push_back("terminate");
        DDE_PostTerminate(w, wParam);
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

LRESULT ClientProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (INST_DdeHandler(w, msg, wParam, lParam))
        return 0;
    return DefWindowProc(w, msg, wParam, lParam);
}

}  // namespace

HWND PEER_Create(RecordingPeer* peer)
{
    TEST_EnsureClass("RecordingPeerClass", PeerProc);
    peer->hwnd = CreateWindow("RecordingPeerClass", "peer", WS_POPUP, 0, 0, 10, 10, 0, 0);
    g_peers[peer->hwnd] = peer;
    return peer->hwnd;
}

void PEER_Destroy(RecordingPeer* peer)
{
    // Erasing first keeps the messages of DestroyWindow from reaching the caller's struct.
    g_peers.erase(peer->hwnd);
    DestroyWindow(peer->hwnd);
    peer->hwnd = 0;
}

HWND PEER_CreateClient()
{
    TEST_EnsureClass("InstallClientClass", ClientProc);
    return CreateWindow("InstallClientClass", "client", WS_POPUP, 0, 0, 10, 10, 0, 0);
}
