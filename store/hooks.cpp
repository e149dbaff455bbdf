/*
 * Keeps one shared hook table and forwards the store's font and note calls through it; until
 * STORE_SetHooks fills it, those calls do nothing.
 */
#include "store/hooks.h"

namespace {
STORE_Hooks g_hooks;
}

void STORE_SetHooks(const STORE_Hooks& hooks) { g_hooks = hooks; }
const STORE_Hooks& STORE_GetHooks() { return g_hooks; }

void STORE_AddFontUse(ObjRef doc, int number)
{
    if (g_hooks.addFontUse)
        g_hooks.addFontUse(doc, number);
}

void STORE_ReleaseFontUse(ObjRef doc, int number)
{
    if (g_hooks.releaseFontUse)
        g_hooks.releaseFontUse(doc, number);
}

void STORE_FreeNote(ObjRef doc, DWORD key)
{
    if (g_hooks.freeNote)
        g_hooks.freeNote(doc, key);
}
