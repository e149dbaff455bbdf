#pragma once
// The installer program: its windows, the install flow and the final message.

// Runs the installer with the resources already registered; the exit code.
int INST_Main();
