#pragma once
// The installer's dialog templates (5001-5005).

// Registers every template with the dialog runner.
void INST_RegisterDialogs();
