// The Page Layout dialog and command.
#include "print/pagelayout.h"

#include <algorithm>
#include <utility>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "layout/updatepass.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "print/fieldtext.h"
#include "print/papers.h"
#include "print/printers.h"
#include "print/refcontext.h"
#include "print/templates.h"
#include "render/lengthtext.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/records.h"

namespace {

// Edits a chart's page size, margins, orientation and unit in a dialog and applies them to the
// document. The command copies the document's settings into a local struct, and the dialog
// procedure works on that copy through one shared pointer, so Cancel leaves the document
// untouched. Field text is parsed into the struct when a field loses focus and again before any
// step that rewrites the fields. On OK the settings are stored and the layout pass runs; if it
// fails, the old settings are put back. Lengths are in units of 320 to the inch.
constexpr long MIN_PAGE = 320, MAX_PAGE = 32000;
constexpr long MIN_USABLE = 320;
constexpr int ROW_TOLERANCE = 1;
// Wider than the dialog's own tolerance, to absorb rounding in sizes reported by a driver; 7 units
// are about half a millimetre.
constexpr int MATCH_TOLERANCE = 7;
constexpr int PAGE_LAYOUT_FLAGS = PASS_SKIP_PROPAGATE | PASS_SKIP_SIZING | PASS_SKIP_COMPACTION;

// Each entry needs a case in fieldOf, because showLength and readField dereference its result
// directly.
const int LENGTH_FIELDS[] = {PL_WIDTH, PL_HEIGHT, PL_LEFT, PL_RIGHT, PL_TOP, PL_BOTTOM};

long* fieldOf(PageSettings* s, int control)
{
    switch (control) {
    case PL_WIDTH: return &s->width;
    case PL_HEIGHT: return &s->height;
    case PL_LEFT: return &s->left;
    case PL_RIGHT: return &s->right;
    case PL_TOP: return &s->top;
    case PL_BOTTOM: return &s->bottom;
    default: return nullptr;
    }
}

// Rounds to the nearest unit, 254 tenths of a millimetre being 320 units: 2100 gives 1344254 / 508
// = 2646, the width of an A4 row in the paper table.
long toUnits(long tenthsMM) { return (tenthsMM * 320 * 2 + 254) / (254 * 2); }

bool allValid(const PageSettings& s)
{
    return s.width >= 0 && s.height >= 0 && s.left >= 0 && s.right >= 0 && s.top >= 0 && s.bottom >= 0;
}

void swapMargins(PageSettings* s)
{
    std::swap(s->left, s->top);
    std::swap(s->right, s->bottom);
}

// ---- The dialog ----

PageSettings* editing = nullptr;

void showLength(HWND dlg, int control)
{
    long v = *fieldOf(editing, control);
    // A field that could not be parsed is shown empty rather than as a negative length.
    SetDlgItemText(dlg, control, v >= 0 ? LENGTH_Format(v, editing->metric) : std::string());
}

void showAll(HWND dlg)
{
    for (int c : LENGTH_FIELDS)
        showLength(dlg, c);
}

void selectPaperRow(HWND dlg)
{
    // A row of -1 clears the list's selection.
    int row = allValid(*editing) ? PRNT_PaperRowOf(*editing) : -1;
    SendDlgItemMessage(dlg, PL_PAPER, CB_SETCURSEL, (WPARAM)row, 0);
}

void showOrientation(HWND dlg)
{
    CheckRadioButton(dlg, PL_PORTRAIT, PL_LANDSCAPE, editing->landscape ? PL_LANDSCAPE : PL_PORTRAIT);
}

void showUnit(HWND dlg)
{
    CheckRadioButton(dlg, PL_INCHES, PL_CENTIMETERS, editing->metric ? PL_CENTIMETERS : PL_INCHES);
}

// A field still showing its value keeps it exactly; edited text is parsed.
void readField(HWND dlg, int control)
{
    long* v = fieldOf(editing, control);
    std::string text = GetDlgItemText(dlg, control);
    // A negative value has no text to compare with, so such a field is parsed again each time.
    if (*v >= 0 && text == LENGTH_Format(*v, editing->metric))
        return;
    *v = LENGTH_Parse(text, editing->metric);
}

void readAll(HWND dlg)
{
    for (int c : LENGTH_FIELDS)
        readField(dlg, c);
}

// Validates; shows the message with the field focused. True when valid.
bool validate(HWND dlg)
{
    // Pressing Enter for OK does not take the focus out of the field being typed in, so its text
    // may not have been stored yet.
    readAll(dlg);
    int control = 0;
    int err = PRNT_CheckPageSettings(*editing, &control);
    if (!err)
        return true;
    MSG_Box(dlg, err, nullptr, MSG_SORRY);
    PRNT_FocusField(dlg, control);
    return false;
}

void initDialog(HWND dlg)
{
    // The list index serves as the paper row in both directions, so the items must stay in table
    // order.
    for (int row = 0; row < PAPER_ROWS; row++)
        SendDlgItemMessageText(dlg, PL_PAPER, CB_ADDSTRING, 0, RES_String(PAPER_FIRST_NAME + row));
    for (int c : LENGTH_FIELDS)
        SendDlgItemMessage(dlg, c, EM_LIMITTEXT, LENGTH_FIELD_CHARS, 0);
    showAll(dlg);
    showUnit(dlg);
    showOrientation(dlg);
    selectPaperRow(dlg);
}

void onOrientation(HWND dlg, bool landscape)
{
    // Without this test a click on the button already chosen would turn the page again.
    if (landscape == editing->landscape)
        return;
    // Text still being edited must be stored first, because showAll overwrites every field. The
    // paper row is compared in portrait, so the turn itself does not change it.
    readAll(dlg);
    PRNT_TurnPage(editing);
    showAll(dlg);
    showOrientation(dlg);
}

void onUnit(HWND dlg, bool metric)
{
    if (metric == editing->metric)
        return;
    // The text has to be read in the old unit before the flag changes. When a field is refused,
    // the radio buttons go back to the unit still in force.
    if (!validate(dlg)) {
        showUnit(dlg);
        return;
    }
    editing->metric = metric;
    showAll(dlg);
    showUnit(dlg);
}

void onMatchPrinter(HWND dlg)
{
    readAll(dlg);
    // The settings can change even when an error is returned, for example a new size without a
    // known orientation, so the fields are refreshed before the message.
    int err = PRNT_MatchPrinter(dlg, editing);
    showAll(dlg);
    showOrientation(dlg);
    selectPaperRow(dlg);
    if (err)
        MSG_Box(dlg, err, nullptr, MSG_SORRY);
}

}  // namespace

PageSettings PRNT_PageSettingsOf(ObjRef doc)
{
    PageSettings s;
    s.width = DOC_Get(doc, DF_pageWidth);
    s.height = DOC_Get(doc, DF_pageHeight);
    s.left = DOC_Get(doc, DF_marginLeft);
    s.right = DOC_Get(doc, DF_marginRight);
    s.top = DOC_Get(doc, DF_marginTop);
    s.bottom = DOC_Get(doc, DF_marginBottom);
    s.landscape = DOC_Get(doc, DF_landscape) == 1;
    s.metric = DOC_Get(doc, DF_metric) == 1;
    return s;
}

void PRNT_SetPageSettings(ObjRef doc, const PageSettings& s)
{
    DOC_Set(doc, DF_pageWidth, s.width);
    DOC_Set(doc, DF_pageHeight, s.height);
    DOC_Set(doc, DF_marginLeft, s.left);
    DOC_Set(doc, DF_marginRight, s.right);
    DOC_Set(doc, DF_marginTop, s.top);
    DOC_Set(doc, DF_marginBottom, s.bottom);
    DOC_Set(doc, DF_landscape, s.landscape ? 1 : 0);
    DOC_Set(doc, DF_metric, s.metric ? 1 : 0);
}

int PRNT_PaperRowOf(const PageSettings& s)
{
    // A landscape page of 3520 by 2720 is looked up as 2720 by 3520 and finds row 0.
    long w = s.landscape ? s.height : s.width, h = s.landscape ? s.width : s.height;
    return PAPER_FindRow(w, h, ROW_TOLERANCE);
}

void PRNT_ChoosePaper(PageSettings* s, int row)
{
    SIZE p = PAPER_Size(row);
    // PAPER_Size gives 0 by 0 for a row out of range, which includes the -1 of a list without a
    // selection; the page then stays as it is.
    if (p.cx <= 0)
        return;
    s->width = s->landscape ? p.cy : p.cx;
    s->height = s->landscape ? p.cx : p.cy;
}

void PRNT_TurnPage(PageSettings* s)
{
    // Turning twice restores the settings exactly, since everything here is a swap.
    std::swap(s->width, s->height);
    swapMargins(s);
    s->landscape = !s->landscape;
}

int PRNT_CheckPageSettings(const PageSettings& s, int* control)
{
    // The message names the limits in the unit the dialog shows, so it is chosen by the metric
    // flag.
    int pageErr = s.metric ? IDS_ERR_PAGEDIM_CM : IDS_ERR_PAGEDIM_IN;
    int marginErr = s.metric ? IDS_ERR_MARGINS_CM : IDS_ERR_MARGINS_IN;
    auto fail = [&](int err, int c) {
        *control = c;
        return err;
    };
    if (s.width < MIN_PAGE || s.width > MAX_PAGE)
        return fail(pageErr, PL_WIDTH);
    if (s.height < MIN_PAGE || s.height > MAX_PAGE)
        return fail(pageErr, PL_HEIGHT);
    // The page size is checked before this, and each margin before the sums, so the first field at
    // fault gets the focus. A field that could not be parsed is -1 and fails these range tests.
    const std::pair<long, int> margins[] = {{s.left, PL_LEFT}, {s.right, PL_RIGHT}, {s.top, PL_TOP}, {s.bottom, PL_BOTTOM}};
    for (const auto& [v, c] : margins)
        if (v < 0 || v > MAX_PAGE)
            return fail(marginErr, c);
    // At least one inch must remain between the margins: a width of 2720 with margins of 1200 and
    // 1201 leaves 319 and is refused.
    if (s.width - s.left - s.right < MIN_USABLE)
        return fail(marginErr, PL_LEFT);
    if (s.height - s.top - s.bottom < MIN_USABLE)
        return fail(marginErr, PL_TOP);
    *control = 0;
    return 0;
}

int PRNT_MatchPrinter(HWND owner, PageSettings* s)
{
    PrinterSettings ps;
    PRNT_ReadPrinterSettings(owner, &ps);
    int orient = PRNT_PrinterOrientation(owner);
    bool inferredLandscape = false;
    bool haveSize = false, fromPhysical = false;
    long w = 0, h = 0;
    // Three sources are tried in turn: the paper code, the explicit paper size, then the physical
    // page of the reference context. All give w and h as the portrait sheet; orientation is
    // settled separately below.
    int row = ps.paperCode ? PAPER_RowOfCode(ps.paperCode) : -1;
    if (row >= 0) {
        SIZE p = PAPER_Size(row);
        w = p.cx;
        h = p.cy;
        haveSize = true;
    } else if (ps.paperWidth > 0 && ps.paperLength > 0) {
        w = toUnits(ps.paperWidth);
        h = toUnits(ps.paperLength);
        haveSize = true;
    } else if (HDC ic = PRNT_RefContext(REF_FETCH)) {
        POINT page;
        int ppx = GetDeviceCaps(ic, LOGPIXELSX), ppy = GetDeviceCaps(ic, LOGPIXELSY);
        if (ppx > 0 && ppy > 0 && Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &page) > 0 && page.x > 0 && page.y > 0) {
            // Pixels to units: 2550 pixels at 300 to the inch give 2720.
            w = (long)page.x * 320 / ppx;
            h = (long)page.y * 320 / ppy;
            if (w > h) {
                // The device reports the page as it is turned.
                std::swap(w, h);
                // A page wider than it is high counts as a sign of landscape only when the driver
                // gave no orientation.
                inferredLandscape = orient == ORIENT_UNKNOWN;
            }
            haveSize = fromPhysical = true;
        }
    }
    if (haveSize) {
        // A near match takes the table's exact size, so that the dialog's tighter comparison finds
        // the row afterwards.
        int match = PAPER_FindRow(w, h, MATCH_TOLERANCE);
        if (match >= 0) {
            SIZE p = PAPER_Size(match);
            w = p.cx;
            h = p.cy;
        } else if (fromPhysical) {
            // A physical page that fits no row is discarded, while an explicit custom size is kept
            // as given.
            haveSize = false;
        }
    }
    bool known = orient != ORIENT_UNKNOWN || inferredLandscape;
    // With no hint from the printer the page keeps its present orientation.
    bool landscape = known ? (orient == ORIENT_LANDSCAPE || inferredLandscape) : s->landscape;
    if (haveSize) {
        s->width = landscape ? h : w;
        s->height = landscape ? w : h;
        // Width and height are already set for the new orientation, so only the margins still have
        // to turn; PRNT_TurnPage would swap the size back.
        if (landscape != s->landscape) {
            swapMargins(s);
            s->landscape = landscape;
        }
    } else if (landscape != s->landscape) {
        PRNT_TurnPage(s);
    }
    // A missing size is reported ahead of a missing orientation, as only one message can be
    // returned.
    if (!haveSize)
        return IDS_ERR_PRINTERPAPER;
    if (orient == ORIENT_UNKNOWN)
        return IDS_ERR_PRINTERORIENTATION;
    return 0;
}

BOOL DLG_PAGESETUP(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // The caller's struct is edited in place and must outlive the dialog.
        editing = (PageSettings*)GetCreateParam(dlg);
        if (!editing) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        initDialog(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND || !editing)
        return FALSE;
    // The notification code is in the high word of lParam and wParam is the bare control id, the
    // 16-bit Windows packing of WM_COMMAND.
    int code = HIWORD((DWORD)lParam);
    switch (wParam) {
    case IDOK:
        if (validate(dlg))
            EndDialog(dlg, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    case PL_PAPER:
        if (code == CBN_SELCHANGE) {
            int row = (int)SendDlgItemMessage(dlg, PL_PAPER, CB_GETCURSEL, 0, 0);
            // Only width and height follow the paper; the margins and any text in their fields
            // stay.
            PRNT_ChoosePaper(editing, row);
            showLength(dlg, PL_WIDTH);
            showLength(dlg, PL_HEIGHT);
        }
        return TRUE;
    case PL_PORTRAIT:
    case PL_LANDSCAPE:
        if (code == BN_CLICKED)
            onOrientation(dlg, wParam == PL_LANDSCAPE);
        return TRUE;
    case PL_INCHES:
    case PL_CENTIMETERS:
        if (code == BN_CLICKED)
            onUnit(dlg, wParam == PL_CENTIMETERS);
        return TRUE;
    case PL_MATCHPRINTER:
        onMatchPrinter(dlg);
        return TRUE;
    case PL_LEFT: case PL_RIGHT: case PL_TOP: case PL_BOTTOM: case PL_WIDTH: case PL_HEIGHT:
        if (code == EN_KILLFOCUS) {
            // Unreadable text is not reported here, only stored as invalid; validate shows the
            // message later. Until all fields are valid the paper list keeps its selection.
            readField(dlg, (int)wParam);
            if (allValid(*editing))
                selectPaperRow(dlg);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void PRNT_CmdPageLayout(HWND mainWnd, HWND chartWnd)
{
    ObjRef doc = DOC_OfChart(chartWnd);
    if (!doc)
        return;
    PRNT_RegisterTemplates();
    PageSettings before = PRNT_PageSettingsOf(doc);
    PageSettings edited = before;
    // The dialog procedure points the shared variable at the local struct, so the former value is
    // put back before that struct goes away.
    PageSettings* saved = editing;
    int r = DialogBoxParam(0, IDD_PAGELAYOUT, mainWnd, DLG_PAGESETUP, 0, &edited);
    editing = saved;
    if (r != IDOK)
        return;
    PRNT_SetPageSettings(doc, edited);
    // The pass works from the stored settings, so they are written first. On failure the old ones
    // are restored and the pass runs again to bring the layout back to them.
    int err = CHART_UpdatePass(chartWnd, PAGE_LAYOUT_FLAGS);
    if (err) {
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
        PRNT_SetPageSettings(doc, before);
        CHART_UpdatePass(chartWnd, PAGE_LAYOUT_FLAGS);
    } else if (DOC_Get(doc, DF_changeLevel) < 2) {
        // The level is only raised, so a higher one from an earlier change is kept.
        DOC_Set(doc, DF_changeLevel, 2);
    }
    // No entry is recorded; the one there was would restore places made on other pages.
    if (CHART_GetHooks().resetUndo)
        CHART_GetHooks().resetUndo();
    for (int id : {CHART_ID_HRULER, CHART_ID_VRULER})
        if (HWND ruler = GetDlgItem(chartWnd, id))
            InvalidateRect(ruler, nullptr, TRUE);
    // This also runs after a failed pass, since the layout has then been redone with the old
    // pages.
    MAP_SetScrollRanges(chartWnd);
    InvalidateRect(chartWnd, nullptr, TRUE);
}
