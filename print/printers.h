#pragma once
// The default printer and the installed printers as the settings file names
// them, and what the default printer's driver says about its paper.
//
// The "device" entry of the "windows" section holds "device,driver,port";
// the "devices" section has one key per device whose value is
// "driver,port[,port...]". Where our settings file has none, the system's
// printers stand in (the CUPS queues and the PDF printer).
#include <string>
#include <vector>
#include "platform/printer.h"

struct PrinterName {
    std::string device, driver, port;
};

// Splits "device,driver,port" (blanks around the parts dropped); false when
// a part is missing.
bool PRNT_ParsePrinter(const std::string& entry, PrinterName* out);
std::string PRNT_PrinterEntry(const PrinterName& p);
// The default printer; false when there is none.
bool PRNT_DefaultPrinter(PrinterName* out);
// One entry per device and port: the "devices" section in file order, then
// the system's printers that it does not name.
std::vector<PrinterName> PRNT_InstalledPrinters();
// Writes the "device" entry and tells every window (WM_WININICHANGE with the
// section's name). 0, or 3007 when the settings file cannot be written.
int PRNT_SetDefaultPrinter(const PrinterName& p);
// "<device> on <port>".
std::string PRNT_DeviceOnPort(const PrinterName& p);

// A copy of the printer's device mode (EXTDEVICEMODE, output buffer); false
// when the driver cannot be loaded or has no such entry.
bool PRNT_GetDeviceMode(HWND owner, const PrinterName& p, DEVMODE* out);

// What the default printer's driver says.
constexpr int ORIENT_PORTRAIT = 0;
constexpr int ORIENT_LANDSCAPE = 1;
constexpr int ORIENT_UNKNOWN = 255;
struct PrinterSettings {
    int orientation = ORIENT_UNKNOWN;
    int paperCode = 0;          // 0 when not given
    int paperLength = 0;        // tenths of a millimetre, 0 when not given
    int paperWidth = 0;
    int scale = 0;              // percent, 0 when not given
    DWORD fields = 0;           // the device mode's field mask
};
// Reads the device mode's orientation, paper and scale where its mask says
// they are valid; 1 when the orientation was supplied, else 0.
int PRNT_ReadPrinterSettings(HWND owner, PrinterSettings* out);
// The orientation from the device mode, else from GETSETPAPERORIENT on the
// reference context; ORIENT_UNKNOWN when neither says.
int PRNT_PrinterOrientation(HWND owner);
