// The default and installed printers, and the default printer's settings.
#include "print/printers.h"

#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "print/fieldtext.h"
#include "print/refcontext.h"
#include "resources/ids.h"

namespace {

// Empty parts are kept so that positions hold: "A, B,,C" gives "A", "B", "" and "C", and an empty
// string gives one empty part. Callers check for empty parts themselves.
std::vector<std::string> splitCommas(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        out.push_back(PRNT_Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

// Device and port identify an entry. The driver is not compared, so the first driver listed for a
// pair stays.
bool hasEntry(const std::vector<PrinterName>& list, const PrinterName& p)
{
    for (const PrinterName& q : list)
        if (q.device == p.device && q.port == p.port)
            return true;
    return false;
}

// Returning TRUE keeps EnumWindows going to the next window.
BOOL tellWindow(HWND w, LPARAM)
{
    SendMessageText(w, WM_WININICHANGE, 0, RES_String(IDS_SECTION_WINDOWS));
    return TRUE;
}

}  // namespace

bool PRNT_ParsePrinter(const std::string& entry, PrinterName* out)
{
    std::vector<std::string> parts = splitCommas(entry);
    // Parts after the third are ignored, and a failed parse leaves *out untouched.
    if (parts.size() < 3 || parts[0].empty() || parts[1].empty() || parts[2].empty())
        return false;
    *out = PrinterName{parts[0], parts[1], parts[2]};
    return true;
}

std::string PRNT_PrinterEntry(const PrinterName& p) { return p.device + "," + p.driver + "," + p.port; }

bool PRNT_DefaultPrinter(PrinterName* out)
{
    std::string entry;
    GetProfileString(RES_String(IDS_SECTION_WINDOWS), RES_String(IDS_KEY_DEVICE), "", &entry);
    // A missing or incomplete entry, such as "A,B" with no port, falls through to the system's
    // default.
    if (PRNT_ParsePrinter(entry, out))
        return true;
    return PRNT_ParsePrinter(PLT_SystemDefaultPrinter(), out);
}

std::vector<PrinterName> PRNT_InstalledPrinters()
{
    std::vector<PrinterName> out;
    const std::string& section = RES_String(IDS_SECTION_DEVICES);
    for (const std::string& device : PROF_ListKeys(section, PROF_SettingsFilePath())) {
        std::string value;
        GetProfileString(section, device, "", &value);
        std::vector<std::string> parts = splitCommas(value);
        // The first part is the driver and the rest are ports, so "DRV,P1,P2" yields two entries
        // for the device and a value without a port yields none.
        if (parts.size() < 2 || parts[0].empty())
            continue;
        for (size_t i = 1; i < parts.size(); i++) {
            PrinterName p{device, parts[0], parts[i]};
            if (!p.port.empty() && !hasEntry(out, p))
                out.push_back(p);
        }
    }
    // Runs after the settings file's section, so a pair named in both keeps the file's driver and
    // its place in the list.
    for (const PLT_PrinterEntry& e : PLT_SystemPrinters())
        for (const std::string& port : e.ports) {
            PrinterName p{e.device, e.driver, port};
            if (!hasEntry(out, p))
                out.push_back(p);
        }
    return out;
}

int PRNT_SetDefaultPrinter(const PrinterName& p)
{
    if (!WriteProfileString(RES_String(IDS_SECTION_WINDOWS), RES_String(IDS_KEY_DEVICE),
                            PRNT_PrinterEntry(p).c_str()))
        return IDS_ERR_CANNOTPRINT;
    // Comes after the write, so a window that rereads the entry on this message finds the new
    // printer. When the write fails, no window is told.
    EnumWindows(tellWindow, 0);
    return 0;
}

std::string PRNT_DeviceOnPort(const PrinterName& p) { return p.device + RES_String(IDS_ON) + p.port; }

bool PRNT_GetDeviceMode(HWND owner, const PrinterName& p, DEVMODE* out)
{
    HINSTANCE module = LoadLibrary((p.driver + ".DRV").c_str());
    // LoadLibrary reports errors as values below 32; there is then no module to free.
    if (module < 32)
        return false;
    bool ok = false;
    if (LPFNDEVMODEEXT ext = PLT_ExtDeviceModeEntry(module)) {
        // With mode 0 the driver returns the size its device mode needs. The second call fills
        // *out, so it is made only when that size is positive and fits in a DEVMODE.
        int size = ext(owner, module, nullptr, p.device.c_str(), p.port.c_str(), nullptr, nullptr, 0);
        ok = size > 0 && size <= (int)sizeof(DEVMODE) &&
             ext(owner, module, out, p.device.c_str(), p.port.c_str(), nullptr, nullptr, DM_OUT_BUFFER) == IDOK;
    }
    FreeLibrary(module);
    return ok;
}

int PRNT_ReadPrinterSettings(HWND owner, PrinterSettings* out)
{
    *out = PrinterSettings{};
    PrinterName p;
    DEVMODE m;
    if (!PRNT_DefaultPrinter(&p) || !PRNT_GetDeviceMode(owner, p, &m))
        return 0;
    out->fields = m.dmFields;
    if (m.dmFields & DM_ORIENTATION) {
        if (m.dmOrientation == DMORIENT_PORTRAIT)
            out->orientation = ORIENT_PORTRAIT;
        else if (m.dmOrientation == DMORIENT_LANDSCAPE)
            out->orientation = ORIENT_LANDSCAPE;
    }
    if (m.dmFields & DM_PAPERSIZE)
        out->paperCode = m.dmPaperSize;
    if ((m.dmFields & DM_PAPERLENGTH) && m.dmPaperLength > 0)
        out->paperLength = m.dmPaperLength;
    if ((m.dmFields & DM_PAPERWIDTH) && m.dmPaperWidth > 0)
        out->paperWidth = m.dmPaperWidth;
    if (m.dmFields & DM_SCALE)
        out->scale = m.dmScale;
    // A 0 does not mean that nothing was read: paper, scale and the field mask may be set while
    // the orientation is unknown.
    return out->orientation != ORIENT_UNKNOWN ? 1 : 0;
}

int PRNT_PrinterOrientation(HWND owner)
{
    PrinterSettings s;
    if (PRNT_ReadPrinterSettings(owner, &s))
        return s.orientation;
    HDC ic = PRNT_RefContext(REF_FETCH);
    int query = GETSETPAPERORIENT;
    if (!ic || Escape(ic, QUERYESCSUPPORT, sizeof query, &query, nullptr) <= 0)
        return ORIENT_UNKNOWN;
    // Called without input data, the escape changes nothing and returns the current orientation.
    switch (Escape(ic, GETSETPAPERORIENT, 0, nullptr, nullptr)) {
    case 1: return ORIENT_PORTRAIT;
    case 2: return ORIENT_LANDSCAPE;
    default: return ORIENT_UNKNOWN;
    }
}
