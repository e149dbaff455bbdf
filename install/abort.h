#pragma once
// The one abort flag of the run: once set, every later step is skipped and
// the cleanup runs.
void INST_SetAbort(bool on);
bool INST_Aborted();
