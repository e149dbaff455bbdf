#pragma once
// Printers: driver modules with their device-mode entries, printer device
// contexts and the printing escapes.
//
// Drivers (loaded by file name, "<driver>.DRV"):
//   "CUPS"  one printer per CUPS queue; the device name is the queue's name;
//   "PDF"   the PDF printer, always present, whose port is the output file
//           ("FILE:" asks for the name when the document starts);
//   "TEST"  the scripted test printer (platform/testprinter.h), tests only.
// A port "FILE:" or a path makes any driver write a PDF file. Files are
// written beside their place and moved there when the document ends, so an
// aborted job leaves no file and never a half-written one.
//
// A printer context draws on the page's pixels like a memory context; NEWFRAME
// sends the page to the printer. The page starts at the paper's corner (no
// unprintable margin), and the context's logical inch is the device mode's
// scale of a real inch.
//
// Drivers keep their settings (paper, orientation, resolution) in our settings
// file, section "<device>,<port>"; the system's printers are never changed.
#include <string>
#include <vector>
#include "platform/gdi.h"

// ---- Device modes ------------------------------------------------------------
constexpr int CCHDEVICENAME = 32;
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSpecVersion = 0x0300;
    WORD dmDriverVersion = 0x0100;
    WORD dmSize = 0;
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = 0;    // DMORIENT_*
    short dmPaperSize = 0;      // DMPAPER_*
    short dmPaperLength = 0;    // tenths of a millimetre, portrait
    short dmPaperWidth = 0;
    short dmScale = 0;          // percent
    short dmCopies = 0;
    short dmPrintQuality = 0;   // dots per inch
};
enum : DWORD {   // dmFields
    DM_ORIENTATION = 0x00000001,
    DM_PAPERSIZE = 0x00000002,
    DM_PAPERLENGTH = 0x00000004,
    DM_PAPERWIDTH = 0x00000008,
    DM_SCALE = 0x00000010,
    DM_COPIES = 0x00000100,
    DM_PRINTQUALITY = 0x00000400,
    // The driver takes whatever paper size a job sets in the device mode
    // (the PDF printer unless its setup fixed one).
    DM_ANYPAPER = 0x40000000,
};
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : short {   // paper codes
    DMPAPER_LETTER = 1,
    DMPAPER_LEGAL = 5,
    DMPAPER_A4 = 9,
    DMPAPER_USER = 256,
};
// Modes of the EXTDEVICEMODE entry (0 answers the size of a device mode).
enum : UINT {
    DM_UPDATE = 1,          // store the result as the printer's settings
    DM_COPY = 2,            // copy the result to the output buffer
    DM_PROMPT = 4,          // show the driver's setup dialog
    DM_MODIFY = 8,          // start from the input buffer's valid fields
    DM_OUT_BUFFER = DM_COPY,
    DM_IN_PROMPT = DM_PROMPT,
    DM_IN_BUFFER = DM_MODIFY,
};

// ---- Driver modules ------------------------------------------------------------
// Loads a driver by file name ("PDF.DRV"; case does not matter). The module
// handle, or a value below 32 when it cannot be loaded (2: no such driver).
HINSTANCE LoadLibrary(const char* fileName);
void FreeLibrary(HINSTANCE module);
// EXTDEVICEMODE: answers the size of a device mode (mode 0), or IDOK / IDCANCEL
// (prompted) / a negative value on failure.
using LPFNDEVMODEEXT = int (*)(HWND owner, HINSTANCE module, DEVMODE* out, const char* device,
                               const char* port, const DEVMODE* in, const char* profile, UINT mode);
// DEVICEMODE: the driver's setup dialog; what is chosen becomes its settings.
using LPFNDEVMODE = void (*)(HWND owner, HINSTANCE module, const char* device, const char* port);
// A module's entries; nullptr when it has none (or the handle is bad).
LPFNDEVMODEEXT PLT_ExtDeviceModeEntry(HINSTANCE module);
LPFNDEVMODE PLT_DeviceModeEntry(HINSTANCE module);

// ---- Contexts ------------------------------------------------------------------
// A printer context on the device (init: a device mode for this context only,
// nullptr for the printer's settings); 0 when the driver cannot be loaded or
// the device is not there. CreateIC (platform/gdi.h) makes an information
// context of a printer the same way ("DISPLAY" is the screen).
HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODE* init);

// ---- Escapes -------------------------------------------------------------------
enum : int {
    NEWFRAME = 1,
    ABORTDOC = 2,
    QUERYESCSUPPORT = 8,        // in: the escape number (int)
    SETABORTPROC = 9,           // in: ABORTPROC
    STARTDOC = 10,              // in: the document name (char*)
    ENDDOC = 11,
    GETPHYSPAGESIZE = 12,       // out: POINT, device pixels
    GETPRINTINGOFFSET = 13,     // out: POINT, device pixels
    GETSETPAPERORIENT = 30,     // in: ORIENT or nullptr; answers the orientation before
};
enum : int {   // negative escape results
    SP_ERROR = -1,
    SP_APPABORT = -2,
    SP_USERABORT = -3,
    SP_OUTOFDISK = -4,
    SP_OUTOFMEMORY = -5,
};
struct ORIENT {
    DWORD Orientation = 0;      // 1 portrait, 2 landscape
    DWORD Reserved[4] = {};
};
// Called between pages while a document is spooled (and by the program);
// FALSE aborts the job.
using ABORTPROC = BOOL (*)(HDC dc, int code);
// Positive on success, 0 for an escape the device does not know, else SP_*.
int Escape(HDC dc, int escape, int count, const void* in, void* out);

// ---- The system's printers -------------------------------------------------------
struct PLT_PrinterEntry {
    std::string device;
    std::string driver;
    std::vector<std::string> ports;
};
// One entry per CUPS queue, then the PDF printer ("PDF", driver "PDF", port "FILE:").
std::vector<PLT_PrinterEntry> PLT_SystemPrinters();
// "device,driver,port" of the CUPS default queue, else of the PDF printer.
std::string PLT_SystemDefaultPrinter();
// Whether a port names a file to print into ("FILE:" or a path).
bool PLT_IsFilePort(const std::string& port);
// The file "Print To File" offers for a "FILE:" port; empty (at first):
// output.pdf in the working folder.
void PLT_SetPrintFileSuggestion(const std::string& path);
const std::string& PLT_PrintFileSuggestion();

// ---- The drivers' own dialogs (template numbers, for scripted tests) ----------
enum : int {
    PLT_IDD_PRINTTOFILE = 7901,    // "Print To File": edit 101 holds the output file name
    PLT_IDD_PRINTERDRIVER = 7902,  // a driver's setup: paper combo 101, Portrait 102, Landscape 103,
                                   // resolution edit 104
};
