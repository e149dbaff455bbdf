#pragma once
// The test printer: driver "TEST", a scripted printer that draws nothing and
// records every call made to it (and, per page, every drawing call), so that
// printing and its failure paths can be tested without CUPS. Installing it
// also makes the system's printers the ones a test lists.
#include <functional>
#include <string>
#include <vector>
#include "platform/dcrecord.h"
#include "platform/printer.h"

struct TPRN_Script {
    bool loads = true;              // LoadLibrary finds the driver
    bool extDeviceMode = true;      // the driver has EXTDEVICEMODE
    bool deviceMode = true;         // the driver has DEVICEMODE
    DEVMODE mode;                   // the printer's settings (dmFields says what it supplies)
    int dpi = 300;                  // pixels per inch at scale 100
    SIZE paperPixels{2550, 3300};   // portrait paper (GETPHYSPAGESIZE turns it for landscape)
    bool offsetEscape = true;       // knows GETPRINTINGOFFSET
    POINT offset;                   // its answer
    int paperOrient = 1;            // GETSETPAPERORIENT answer, 0 when it does not know it
    bool createFails = false;       // CreateDC and CreateIC answer 0
    int startDocResult = 1;
    int endDocResult = 1;
    int failPage = 0;               // NEWFRAME of this page of a document (from 1) answers failResult
    int failResult = SP_ERROR;
    // Called at the end of each page (its number in the document), before
    // the abort procedure runs: a test may press Cancel there.
    std::function<void(int page)> onPage;
    // The driver's setup dialog: may change the mode; answers true for OK.
    std::function<bool(DEVMODE* mode)> setup;
};

struct TPRN_Page {
    std::vector<DC_Record> calls;   // drawing calls in logical units
    POINT windowOrg;                // mapping when the page ended
    SIZE windowExt, viewportExt;
    int mapMode = 0;
};

struct TPRN_Document {
    std::string name;
    DEVMODE mode;            // the mode the context was made with
    std::vector<TPRN_Page> pages;
    bool ended = false;      // ENDDOC
    bool aborted = false;    // ABORTDOC, a failed page or the abort procedure
};

// Registers the driver with the script and sets the system's printers and
// default entry ("device,driver,port").
void TPRN_Install(const TPRN_Script& script = TPRN_Script{},
                  const std::vector<PLT_PrinterEntry>& systemPrinters = {{"Test Printer", "TEST", {"LPT1:"}}},
                  const std::string& systemDefault = "Test Printer,TEST,LPT1:");
// Unregisters it; the system's printers are the real ones again.
void TPRN_Uninstall();
TPRN_Script& TPRN_Current();
// Every call, in order: "LoadLibrary", "FreeLibrary", "EXTDEVICEMODE <mode>",
// "DEVICEMODE", "CreateDC <device>,<port>", "CreateIC ...", "STARTDOC <name>",
// "NEWFRAME <page>", "ENDDOC", "ABORTDOC", "GETPHYSPAGESIZE", "GETPRINTINGOFFSET",
// "GETSETPAPERORIENT", "DeleteDC".
const std::vector<std::string>& TPRN_Calls();
const std::vector<TPRN_Document>& TPRN_Documents();
void TPRN_ClearJournal();
