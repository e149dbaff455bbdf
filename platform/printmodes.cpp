// Device modes: merging, the paper they name, the page raster's resolution
// and the settings each device keeps in our settings file.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/printdriver.h"
#include "platform/profile.h"

namespace {

constexpr int DEFAULT_DPI = 300;
constexpr int MIN_DPI = 36;
constexpr double MAX_PAGE_PIXELS = 36e6;

// Each row ties a settings key to its dmFields bit and its member, so merging, reading and writing
// walk one table and a row added there takes part in all three.
struct StoredField {
    const char* key;
    DWORD bit;
    short DEVMODE::*field;
};
// Copies are left out: PRN_MergeMode carries them by hand and the settings file gets no copy
// count.
const StoredField STORED[] = {
    {"Orientation", DM_ORIENTATION, &DEVMODE::dmOrientation},
    {"PaperSize", DM_PAPERSIZE, &DEVMODE::dmPaperSize},
    {"PaperLength", DM_PAPERLENGTH, &DEVMODE::dmPaperLength},
    {"PaperWidth", DM_PAPERWIDTH, &DEVMODE::dmPaperWidth},
    {"Scale", DM_SCALE, &DEVMODE::dmScale},
    {"Resolution", DM_PRINTQUALITY, &DEVMODE::dmPrintQuality},
};
constexpr const char* ANY_PAPER_KEY = "AnyPaper";

std::string sectionOf(const std::string& device, const std::string& port) { return device + "," + port; }

// Portrait sizes of the paper codes a driver may report without a size.
struct CodeSize {
    short code;
    short width, length;   // tenths of a millimetre
};
const CodeSize CODE_SIZES[] = {
    {1, 2159, 2794},  {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},
    {6, 1397, 2159},  {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {10, 2100, 2970},
    {11, 1480, 2100}, {12, 2500, 3530}, {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750},
    {16, 2540, 3556}, {17, 2794, 4318}, {18, 2159, 2794}, {24, 4318, 5588}, {25, 5588, 8636},
    {26, 8636, 11176},
};

}  // namespace

// Overlays one mode on another: a field whose bit is clear in the incoming mode keeps the base's
// value.
void PRN_MergeMode(DEVMODE* base, const DEVMODE& in)
{
    for (const StoredField& f : STORED)
        if (in.dmFields & f.bit) {
            base->*f.field = in.*f.field;
            base->dmFields |= f.bit;
        }
    if (in.dmFields & DM_COPIES) {
        base->dmCopies = in.dmCopies;
        base->dmFields |= DM_COPIES;
    }
    // A job that sets a paper size of its own fixes the paper.
    if (in.dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH))
        base->dmFields = (base->dmFields & ~DM_ANYPAPER) | (in.dmFields & DM_ANYPAPER);
}

void PRN_SetDeviceName(DEVMODE* mode, const std::string& device)
{
    // Clearing first and copying at most 31 bytes keeps the name terminated; a longer one is cut.
    std::memset(mode->dmDeviceName, 0, sizeof mode->dmDeviceName);
    std::strncpy(mode->dmDeviceName, device.c_str(), sizeof mode->dmDeviceName - 1);
    mode->dmSize = (WORD)sizeof(DEVMODE);
}

SIZE PRN_PaperTenthsMM(const DEVMODE& mode)
{
    bool sized = (mode.dmFields & DM_PAPERLENGTH) && (mode.dmFields & DM_PAPERWIDTH) && mode.dmPaperLength > 0 &&
                 mode.dmPaperWidth > 0;
    // A code in the table beats an explicit size: code 9 sent with 1000 by 1000 still gives 2100
    // by 2970. The size wins here only when the code is absent, 0 or DMPAPER_USER.
    if (sized && (!(mode.dmFields & DM_PAPERSIZE) || mode.dmPaperSize == DMPAPER_USER || mode.dmPaperSize == 0))
        return SIZE{mode.dmPaperWidth, mode.dmPaperLength};
    if (mode.dmFields & DM_PAPERSIZE)
        for (const CodeSize& c : CODE_SIZES)
            if (c.code == mode.dmPaperSize)
                return SIZE{c.width, c.length};
    // A code missing from the table falls back to the size sent with it.
    if (sized)
        return SIZE{mode.dmPaperWidth, mode.dmPaperLength};
    // A zero size means the paper is unknown; geometryOf in printpdf.cpp then takes Letter.
    return SIZE{};
}

int PRN_PageResolution(const DEVMODE& mode, SIZE paper)
{
    int dpi = (mode.dmFields & DM_PRINTQUALITY) && mode.dmPrintQuality > 0 ? mode.dmPrintQuality : DEFAULT_DPI;
    dpi = std::min(dpi, 1200);
    double inches = (paper.cx / 254.0) * (paper.cy / 254.0);
    // Letter is 93.5 square inches: 300 dpi makes about 8.4 million pixels and passes, while 1200
    // dpi would make 134.6 million and drops to floor(sqrt(36e6 / 93.5)) = 620.
    if (inches > 0 && inches * dpi * dpi > MAX_PAGE_PIXELS)
        dpi = (int)std::floor(std::sqrt(MAX_PAGE_PIXELS / inches));
    return std::max(dpi, MIN_DPI);
}

// Overlays the stored fields on what the mode already holds, so callers fill in their defaults
// first.
bool PRN_ReadStoredMode(const std::string& device, const std::string& port, DEVMODE* mode)
{
    std::string section = sectionOf(device, port);
    bool any = false;
    for (const StoredField& f : STORED) {
        // -32768 marks a missing key; a number too large for a short, such as 40000, is skipped as
        // well.
        int v = GetProfileInt(section, f.key, -32768);
        if (v == -32768 || v < -32767 || v > 32767)
            continue;
        mode->*f.field = (short)v;
        mode->dmFields |= f.bit;
        any = true;
    }
    // 1 sets the bit and 0 clears it; a missing key leaves the caller's choice.
    int anyPaper = GetProfileInt(section, ANY_PAPER_KEY, -1);
    if (anyPaper == 0)
        mode->dmFields &= ~DM_ANYPAPER;
    else if (anyPaper == 1)
        mode->dmFields |= DM_ANYPAPER;
    return any || anyPaper >= 0;
}

bool PRN_WriteStoredMode(const std::string& device, const std::string& port, const DEVMODE& mode)
{
    std::string section = sectionOf(device, port);
    bool ok = true;
    for (const StoredField& f : STORED) {
        std::string v = std::to_string(mode.*f.field);
        // A null value deletes the key, so a field without its bit leaves no old setting behind.
        // The write stands before "&& ok" so that one failure does not skip the keys after it.
        ok = WriteProfileString(section, f.key, (mode.dmFields & f.bit) ? v.c_str() : nullptr) && ok;
    }
    ok = WriteProfileString(section, ANY_PAPER_KEY, (mode.dmFields & DM_ANYPAPER) ? "1" : "0") && ok;
    return ok;
}
