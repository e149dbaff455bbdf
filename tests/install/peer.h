#pragma once
// A recording stand-in for the desktop shell: answers "PROGMAN" and notes
// every step of the conversation.
#include <string>
#include <vector>

#include "platform/types.h"

struct RecordingPeer {
    HWND hwnd = 0;
    bool refuse = false;                 // acknowledge executes negatively
    std::vector<std::string> journal;    // "initiate", command texts, "terminate"
};

// Creates the peer's window (and registers its class once).
HWND PEER_Create(RecordingPeer* peer);
void PEER_Destroy(RecordingPeer* peer);
// A top-level window whose procedure hands every message to the installer's DDE handler first.
HWND PEER_CreateClient();
