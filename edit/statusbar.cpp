// The status bar window: its font and fields, message mode and the
// standard display.
#include "edit/statusbar.h"

#include <algorithm>
#include <cstring>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "edit/help.h"
#include "edit/statuspanes.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/msgqueue.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

// The state here serves a single bar. While this is 0 the repainting functions do nothing, but
// message mode and its text can still be set.
HWND g_bar = 0;
HFONT g_font = 0;
// Tells a font created here, which freeFont deletes, from the stock system font, which it only
// lets go.
bool g_ownFont = false;
// This and the next two values stand until makeFont measures the font.
int g_height = 20;
int g_textHeight = 16;
int g_tabWidth = 64;
STAT_Layout g_layout;
bool g_message = false;
std::string g_text;

constexpr int Inset = 10;            // text area, left and right
constexpr int FieldGap = 30;         // between the page, counts and folder fields
constexpr int LockArea = 111;        // the lock indicators at the right
// Like the two below, a distance leftwards from the text area's right edge. LockArea is one more,
// so the clipped fields leave a pixel free before this line.
constexpr int LockLine = 110;
constexpr int CapsAt = 95;
constexpr int NumAt = 35;
constexpr size_t MessageLimit = 128;
constexpr int SystemFontHeight96 = 16;
constexpr int StatusFontWeight = 100;
constexpr BYTE StatusFontFamily = 0x20;
constexpr int TabColumns = 8;

// Starts one pixel down, which leaves the top row to the frame line drawn by paint.
RECT textArea(HWND w)
{
    RECT rc;
    GetClientRect(w, &rc);
    return RECT{rc.left + Inset, rc.top + 1, rc.right - Inset, rc.bottom};
}

// The text at x, centred in the area's height, tabs to the next tab stop;
// answers where it ends.
int drawText(HDC dc, const RECT& area, int x, const std::string& text)
{
    int y = area.top + (area.bottom - area.top - g_textHeight) / 2;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!part.empty()) {
            TextOut(dc, x, y, part.c_str(), (int)part.size());
            x += LOWORD(GetTextExtent(dc, part.c_str(), (int)part.size()));
        }
        if (tab == std::string::npos)
            return x;
        int left = area.left;
        // Stops are counted from the area's left edge. With the area at 10 and a tab width of 64,
        // an x of 50 goes to 74; an x already on the stop at 74 goes on to 138.
        x = left + ((x - left) / g_tabWidth + 1) * g_tabWidth;
        start = tab + 1;
    }
}

int textWidth(HDC dc, const std::string& s) { return LOWORD(GetTextExtent(dc, s.c_str(), (int)s.size())); }

// The standard display's fields, each clipped to the area before the lock indicators.
void drawPanes(HDC dc, const RECT& area)
{
    RECT fields = area;
    fields.right = area.right - LockArea;
    SaveDC(dc);
    IntersectClipRect(dc, fields.left, fields.top, fields.right, fields.bottom);
    // With no chart open the folder is the only field and starts at the left edge.
    int folderX = area.left;
    if (HWND chart = CHART_ChartWindow()) {
        drawText(dc, area, area.left, STAT_PageText(chart));
        std::string counts = STAT_CountsText(STAT_CountsOf(chart));
        int w = textWidth(dc, counts);
        // Centres the counts in the width measured for the sample text: a text of 150 in a field
        // of 200 starts 25 pixels in. A text wider than its field, or one that would reach the
        // lock area, starts at the field's left edge instead.
        int x = area.left + g_layout.countsStart + (g_layout.countsWidth - w) / 2;
        if (x + w > fields.right || x < area.left + g_layout.countsStart)
            x = area.left + g_layout.countsStart;
        drawText(dc, area, x, counts);
        folderX = area.left + g_layout.folderStart;
    }
    drawText(dc, area, folderX, STAT_CurrentFolder());
    RestoreDC(dc, -1);
}

void drawLocks(HDC dc, const RECT& area)
{
    HGDIOBJ old = SelectObject(dc, CHRT_FramePen());
    MoveTo(dc, area.right - LockLine, area.top);
    LineTo(dc, area.right - LockLine, area.bottom);
    SelectObject(dc, old);
    // The low bit of the key state is the toggle, not whether the key is held down.
    if (GetKeyState(VK_CAPITAL) & 1)
        drawText(dc, area, area.right - CapsAt, RES_String(IDS_CAPS));
    if (GetKeyState(VK_NUMLOCK) & 1)
        drawText(dc, area, area.right - NumAt, RES_String(IDS_NUM));
}

void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &ps.rcPaint, face);
    DeleteObject(face);
    HGDIOBJ oldPen = SelectObject(dc, CHRT_FramePen());
    MoveTo(dc, 0, 0);
    LineTo(dc, rc.right, 0);
    SelectObject(dc, oldPen);
    HGDIOBJ oldFont = g_font ? SelectObject(dc, g_font) : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    RECT area = textArea(w);
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // A message goes before an instruction, and an instruction before the fields; the lock
    // indicators appear only with the fields. STAT_ShownText follows the same order and must be
    // changed along with this one.
    if (g_message) {
        drawText(dc, area, area.left, g_text);
    } else if (int instruction = STAT_InstructionId()) {
        drawText(dc, area, area.left, RES_String(instruction));
    } else {
        drawPanes(dc, area);
        drawLocks(dc, area);
    }
    RestoreDC(dc, -1);
    // The bar's font must not stay selected, as it is deleted later when the window is destroyed.
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(w, &ps);
}

// UpdateWindow has the invalid area painted before it returns, so a message appears even while a
// long operation keeps the message loop waiting.
void repaintNow()
{
    if (!g_bar)
        return;
    RECT area = textArea(g_bar);
    InvalidateRect(g_bar, &area, TRUE);
    UpdateWindow(g_bar);
    PLT_RepaintNow(g_bar);
}

// The bar's font: "Helv" as high as the screen's system font (16 pixels on
// a screen of 96 pixels per inch); the system font when it cannot be made.
bool makeFont()
{
    // An information context is enough for measuring, and no window is needed yet: the bar's
    // height depends on this font.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return false;
    LOGFONT lf;
    // At 120 pixels per inch this gives 16 * 120 / 96 = 20.
    lf.lfHeight = std::max(1, SystemFontHeight96 * GetDeviceCaps(ic, LOGPIXELSY) / 96);
    lf.lfWeight = StatusFontWeight;
    lf.lfPitchAndFamily = StatusFontFamily;
    std::strncpy(lf.lfFaceName, "Helv", sizeof lf.lfFaceName - 1);
    g_font = CreateFontIndirect(&lf);
    g_ownFont = g_font != 0;
    if (!g_font)
        g_font = GetStockObject(SYSTEM_FONT);
    HGDIOBJ old = SelectObject(ic, g_font);
    TEXTMETRIC tm;
    GetTextMetrics(ic, &tm);
    g_textHeight = tm.tmHeight;
    // Three tenths are added for space around the text: a font 16 pixels high makes a bar of 20.
    g_height = tm.tmHeight * 13 / 10;
    g_tabWidth = std::max(1, tm.tmAveCharWidth * TabColumns);
    const std::string& page = RES_String(IDS_PAGE_SAMPLE);
    const std::string& counts = RES_String(IDS_COUNTS_SAMPLE);
    // The fields are laid out from sample texts, not from the current ones, so they keep their
    // places as numbers change. Samples 60 and 200 pixels wide put the counts at 90 and the folder
    // at 320.
    g_layout.countsStart = textWidth(ic, page) + FieldGap;
    g_layout.countsWidth = textWidth(ic, counts);
    g_layout.folderStart = g_layout.countsStart + g_layout.countsWidth + FieldGap;
    SelectObject(ic, old);
    DeleteDC(ic);
    return g_font != 0;
}

// Clears the handle as well, so a second call does nothing.
void freeFont()
{
    if (g_font && g_ownFont)
        DeleteObject(g_font);
    g_font = 0;
    g_ownFont = false;
}

}  // namespace

LRESULT STAT_WNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT taken = 0;
    // The help filter sees each message first; one that it takes gets neither the handling below
    // nor the default procedure.
    if (HELP_Filter(w, msg, wParam, lParam, &taken, HELPAREA_STATUSBAR))
        return taken;
    switch (msg) {
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the paint fills what it repaints
    case WM_DESTROY:
        // Only the current bar's end releases the font, because the font is shared state and not
        // tied to a window.
        if (w == g_bar) {
            g_bar = 0;
            freeFont();
        }
        break;
    default:
        break;
    }
    return DefWindowProc(w, msg, wParam, lParam);
}

HWND STAT_Create(HWND mainWnd)
{
    // The font comes first because the window is placed and sized with the height measured from
    // it.
    if (!makeFont())
        return 0;
    RECT rc;
    GetClientRect(mainWnd, &rc);
    g_message = false;
    g_text.clear();
    g_bar = CreateWindow("StatusBarClass", "StatusBar", WS_CHILD, 0, rc.bottom - g_height, rc.right, g_height,
                         mainWnd, 0);
    // With g_bar at 0 the WM_DESTROY branch cannot release the font, so it is done here.
    if (!g_bar)
        freeFont();
    return g_bar;
}

HWND STAT_Window() { return g_bar; }
int STAT_Height() { return g_height; }

void STAT_ShowText(const std::string& text)
{
    // Cut before the comparison, so that an overlong text shown twice is still recognised as the
    // same.
    std::string shown = text.substr(0, MessageLimit);
    // A progress step that says the same as the last one costs no repaint.
    if (g_message && shown == g_text)
        return;
    g_message = true;
    g_text = shown;
    repaintNow();
}

void STAT_ShowMessage(int stringId) { STAT_ShowText(RES_String(stringId)); }

// Unlike a message this waits for the next paint; the whole bar is invalidated.
void STAT_ShowStandard()
{
    g_message = false;
    g_text.clear();
    if (g_bar)
        InvalidateRect(g_bar, nullptr, TRUE);
}

bool STAT_MessageMode() { return g_message; }
const std::string& STAT_Text() { return g_text; }

void STAT_MenuHelp(int commandId) { STAT_ShowText(commandId ? RES_String(commandId) : std::string()); }

// Places 0 to 6 pick from the table, 7 and above give 0, and a negative place gives the system
// menu's string.
int STAT_PopupHelpId(int popupIndex)
{
    static constexpr int kPopups[] = {IDS_POPUP_FILE, IDS_POPUP_EDIT,    IDS_POPUP_SELECT, IDS_POPUP_VIEW,
                                      IDS_POPUP_BOX,  IDS_POPUP_OPTIONS, IDS_POPUP_HELP};
    if (popupIndex < 0)
        return IDS_POPUP_SYSTEM;
    return popupIndex < (int)(sizeof kPopups / sizeof kPopups[0]) ? kPopups[popupIndex] : 0;
}

void STAT_PopupHelp(int popupIndex)
{
    int id = STAT_PopupHelpId(popupIndex);
    STAT_ShowText(id ? RES_String(id) : std::string());
}

void STAT_Refresh(int key)
{
    if (!g_bar)
        return;
    RECT area = textArea(g_bar);
    // The CAPS field runs from 95 to 35 pixels before the right edge and NUM takes the last 35;
    // another key leaves the whole text area to be repainted.
    if (key == VK_CAPITAL) {
        area.left = area.right - CapsAt;
        area.right -= NumAt;
    } else if (key == VK_NUMLOCK) {
        area.left = area.right - NumAt;
    }
    InvalidateRect(g_bar, &area, TRUE);
    if (g_message)
        UpdateWindow(g_bar);
}

void STAT_Progress(const std::string& prefix, long done, long total)
{
    std::string text = STAT_ProgressText(prefix, done, total);
    // An empty text means that this step is not due, and the message shown before stays.
    if (!text.empty())
        STAT_ShowText(text);
}

const STAT_Layout& STAT_FieldLayout() { return g_layout; }

std::string STAT_ShownText()
{
    if (g_message)
        return g_text;
    if (int instruction = STAT_InstructionId())
        return RES_String(instruction);
    std::string s;
    if (HWND chart = CHART_ChartWindow())
        s = STAT_PageText(chart) + " | " + STAT_CountsText(STAT_CountsOf(chart)) + " | ";
    s += STAT_CurrentFolder();
    if (GetKeyState(VK_CAPITAL) & 1)
        s += " | " + RES_String(IDS_CAPS);
    if (GetKeyState(VK_NUMLOCK) & 1)
        s += " | " + RES_String(IDS_NUM);
    return s;
}
