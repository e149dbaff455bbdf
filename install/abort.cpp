/*
 * Keeps one process-wide flag, clear at the start, that install steps poll.
 */
#include "install/abort.h"

namespace {
bool g_aborted = false;
}

void INST_SetAbort(bool on) { g_aborted = on; }

bool INST_Aborted() { return g_aborted; }
