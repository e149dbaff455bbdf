#pragma once
// The printer drivers' own dialogs (internal to platform/).
#include <string>
#include <vector>
#include "platform/printer.h"

struct PRN_PaperChoice {
    std::string name;
    short code = 0;     // paper code
    SIZE tenths;        // portrait size, tenths of a millimetre
};
// The driver's setup dialog on a mode: paper (with "the job's own paper" first
// when anyPaper), orientation and resolution. True when the user chose OK.
bool PRN_RunSetupDialog(HWND owner, const std::string& device, const std::vector<PRN_PaperChoice>& papers,
                        bool anyPaper, DEVMODE* mode);
// Asks for the output file of a "FILE:" port; false when cancelled.
bool PRN_AskOutputFile(HWND owner, std::string* path);
