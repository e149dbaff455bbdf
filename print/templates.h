#pragma once
// The printing dialogs' templates: Print Chart Status (7015), Printer Setup
// (7016), Page Layout (7017), Print Chart (7022) and Print Information (7050).

// Registers them once.
void PRNT_RegisterTemplates();
