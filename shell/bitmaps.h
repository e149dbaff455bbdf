#pragma once
// Bitmaps loaded at startup and kept until the main window is destroyed: the
// 32 fill patterns (indexed by fill pattern), the add-box indicators and
// the Tools palette's button pictures.
#include "platform/gdi.h"

// Indicators in load order: manager up/down, peer up/down, assistant up/down,
// and the grey up arrows of manager, peer and assistant.
enum : int {
    IND_MANAGER_UP, IND_MANAGER_DOWN, IND_PEER_UP, IND_PEER_DOWN, IND_ASSISTANT_UP, IND_ASSISTANT_DOWN,
    IND_MANAGER_GREY, IND_PEER_GREY, IND_ASSISTANT_GREY, IND_COUNT
};

// Resource name of an indicator for a screen of that many vertical pixels per
// inch: above 72 "indmu"..., else the same name with an "e" in front.
const char* APP_IndicatorName(int indicator, int pixelsPerInchY);
// Loads the patterns (handing the table to the box drawing) and the
// indicators and tool buttons for the display. False when a bitmap is
// missing; what did load is kept.
bool APP_LoadBitmaps();
// Deletes them all; the box drawing goes back to its own loading.
void APP_FreeBitmaps();
HBITMAP APP_PatternBitmap(int fillPattern);   // 0 out of range or not loaded
HBITMAP APP_IndicatorBitmap(int indicator);
