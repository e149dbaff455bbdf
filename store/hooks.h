#pragma once
// What the object store needs from the layers above it: the use counts of
// the chart's font table (render/) and the notes of boxes (files/). The
// shell wires the hooks at startup (shell/connect.cpp); a null hook is skipped.
#include "platform/types.h"
#include "store/objref.h"

struct STORE_Hooks {
    // One more object uses font `number` of the document's chart; one use ends.
    void (*addFontUse)(ObjRef doc, int number) = nullptr;
    void (*releaseFontUse)(ObjRef doc, int number) = nullptr;
    // Frees the note with this key and lowers the document's noteCount.
    void (*freeNote)(ObjRef doc, DWORD key) = nullptr;
};
void STORE_SetHooks(const STORE_Hooks& hooks);
const STORE_Hooks& STORE_GetHooks();

// The store's calls through the hooks.
void STORE_AddFontUse(ObjRef doc, int number);
void STORE_ReleaseFontUse(ObjRef doc, int number);
void STORE_FreeNote(ObjRef doc, DWORD key);
