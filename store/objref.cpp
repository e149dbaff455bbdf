/*
 * Passes a bad heap reference to the current fault handler, which prints it and aborts unless
 * another was set; setting null brings that default back.
 */
#include "store/objref.h"

#include <cstdio>
#include <cstdlib>

namespace {

void abortOnFault(const char* what, uint32_t bits)
{
    std::fprintf(stderr, "quillon: %s (reference %08x)\n", what, (unsigned)bits);
    std::abort();
}

REF_FaultHandler g_handler = abortOnFault;

} // namespace

REF_FaultHandler REF_SetFaultHandler(REF_FaultHandler handler)
{
    REF_FaultHandler old = g_handler;
    g_handler = handler ? handler : abortOnFault;
    return old;
}

void REF_Fault(const char* what, uint32_t bits) { g_handler(what, bits); }
