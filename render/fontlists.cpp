// Face and size lists of the Text dialog; size text parsing and formatting.
#include "render/fontlists.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/controls.h"
#include "platform/window.h"
#include "resources/ids.h"

namespace {

constexpr long MAX_SIZE = 65535;          // 655.35 points
constexpr int MIN_LISTED_POINTS = 4;
constexpr int MAX_LISTED_POINTS = 48;
constexpr int TWIPS_PER_UNIT_NUM = 1440;  // twips per inch
constexpr int UNITS_PER_INCH = PLT_REFERENCE_PPI;

void AddSize(HWND combo, int hundredths)
{
    std::string text = FONT_SizeListText(hundredths);
    // The search covers the whole list and uses the text with its sorting blank, so duplicates are
    // found only while the blanks are still in place.
    if (SendMessageText(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, text) == CB_ERR)
        SendMessageText(combo, CB_ADDSTRING, 0, text);
}

// Removes the leading blank that made sizes below 10 sort first.
void DropSortBlanks(HWND combo)
{
    int count = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        std::string text = SendMessageGetText(combo, CB_GETLBTEXT, (WPARAM)i);
        if (text.empty() || text[0] != ' ')
            continue;
        // CB_INSERTSTRING puts the text at the given index without sorting, which keeps "8" ahead
        // of "10"; CB_ADDSTRING could move it in a sorted list. Deleting and inserting at the same
        // index also leaves the count unchanged, so the loop bound holds.
        SendMessage(combo, CB_DELETESTRING, (WPARAM)i, 0);
        SendMessageText(combo, CB_INSERTSTRING, (WPARAM)i, text.substr(1));
    }
}

}  // namespace

int FONT_ParseSize(const char* text, int* hundredths)
{
    if (!text)
        return IDS_ERR_INVALIDNUMBER;
    const char* p = text;
    while (*p == ' ')
        ++p;
    long value = 0;
    long scale = 1;      // 10^decimals, capped once the digits no longer count
    int digits = 0;
    bool point = false;
    for (; *p && *p != ' '; ++p) {
        // A second point is not taken here and fails the digit test below.
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (!isdigit((unsigned char)*p))
            return IDS_ERR_INVALIDNUMBER;
        ++digits;
        // Such digits are still checked and counted but not accumulated: "10.509" ends with value
        // 1050 and scale 100, giving 1050.
        if (point && scale >= 100)
            continue;    // digits beyond hundredths do not change the size
        value = value * 10 + (*p - '0');
        if (point)
            scale *= 10;
        // Checked after each accumulated digit, so value stays small enough that neither the next
        // step nor the final multiplication by 100 overflows a 32-bit long.
        if (value > MAX_SIZE * 100)
            return IDS_ERR_INVALIDNUMBER;
    }
    while (*p == ' ')
        ++p;
    // After the trailing blanks the text must end, so "10 5" is rejected, and so is a lone point,
    // which has no digits.
    if (*p || digits == 0)
        return IDS_ERR_INVALIDNUMBER;
    // "10.5" arrives as value 105 and scale 10, giving 1050. A text such as "0.001" comes to 0 and
    // is rejected. *hundredths is written only on success.
    long size = value * 100 / scale;
    if (size <= 0 || size > MAX_SIZE)
        return IDS_ERR_INVALIDNUMBER;
    *hundredths = (int)size;
    return 0;
}

std::string FONT_FormatSize(int hundredths)
{
    // The hundredths digit is cut off, not rounded: 1055 gives "10.5".
    int tenths = (hundredths / 10) % 10;
    std::string text = std::to_string(hundredths / 100);
    if (tenths)
        text += "." + std::to_string(tenths);
    return text;
}

std::string FONT_SizeListText(int hundredths)
{
    std::string text = FONT_FormatSize(hundredths);
    // A blank sorts before the digits, so " 8" comes ahead of "10" in a text-sorted list.
    return hundredths < 1000 ? " " + text : text;
}

bool FONT_FaceListed(HWND combo, const char* face)
{
    int count = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        if (strcasecmp(SendMessageGetText(combo, CB_GETLBTEXT, (WPARAM)i).c_str(), face) == 0)
            return true;
    return false;
}

int FONT_FILLFACECOMBO(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data)
{
    HWND combo = *(HWND*)data;
    if (!FONT_FaceListed(combo, lf->lfFaceName))
        SendMessageText(combo, CB_ADDSTRING, 0, lf->lfFaceName);
    return 1;
}

void FONT_FillFaceCombo(HWND combo)
{
    EnumFonts(nullptr, FONT_FILLFACECOMBO, &combo);
}

int FONT_RasterSize(int twips)
{
    // A point is 20 twips. 165 twips leave a rest of 5 and give 800, 170 give 850, and 173 leave
    // 13 and give 900.
    int points = twips / 20;
    int rest = twips % 20;
    if (rest < 6)
        return points * 100;
    if (rest <= 12)
        return points * 100 + 50;
    return (points + 1) * 100;
}

int FONT_FILLSIZECOMBO(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, void* data)
{
    FontSizeList* list = (FontSizeList*)data;
    // A font that scales freely gets the fixed list of sizes, and returning 0 ends the
    // enumeration, as further fonts would add nothing needed.
    if (!(fontType & RASTER_FONTTYPE) || (list->textCaps & TC_SA_CONTIN)) {
        for (int pt = 4; pt <= 18; pt += 2)
            AddSize(list->combo, pt * 100);
        for (int pt = 20; pt <= 36; pt += 4)
            AddSize(list->combo, pt * 100);
        AddSize(list->combo, 4000);
        AddSize(list->combo, 4800);
        list->complete = true;
        return 0;
    }
    int twips = (tm->tmHeight - tm->tmInternalLeading) * TWIPS_PER_UNIT_NUM / UNITS_PER_INCH;
    int size = FONT_RasterSize(twips);
    // A size outside the range is skipped together with its multiples, and the enumeration goes
    // on.
    if (size < MIN_LISTED_POINTS * 100 || size > MAX_LISTED_POINTS * 100)
        return 1;
    AddSize(list->combo, size);
    // With whole-number scaling a 10-point font also adds 20, 30 and 40 points; 50 is over the
    // limit.
    if (list->textCaps & TC_SA_INTEGER) {
        for (int k = 2; size * k <= MAX_LISTED_POINTS * 100; ++k)
            AddSize(list->combo, size * k);
    } else if ((list->textCaps & TC_SF_X_YINDEP) && size * 2 <= MAX_LISTED_POINTS * 100) {
        AddSize(list->combo, size * 2);
    }
    return 1;
}

void FONT_FillSizeCombo(HWND combo, const char* face)
{
    FontSizeList list;
    list.combo = combo;
    list.textCaps = PLT_RefTextCaps();
    EnumFonts(face, FONT_FILLSIZECOMBO, &list);
    // Only after the enumeration, since AddSize compares texts that still have their blanks.
    DropSortBlanks(combo);
}
