/*
 * Gives two control hooks empty bodies, so calling them does nothing.
 */
#include "platform/wintable.h"
void PLT_ControlDestroyed(PLT_WindowRec&) {}
void PLT_RegisterControlClasses() {}
