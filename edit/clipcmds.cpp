/*
 * Runs the Edit menu's clipboard commands and Undo on the open chart. Cut, Clear and the pastes
 * that change the chart at once follow one path: they refuse a protected document, record an undo
 * entry, run the update pass and raise the document's change level. finishChange takes the change
 * back when the pass fails, so the undo entry must exist before it is called. The format numbers
 * start at 0, so CLIPCMD_RegisterClipboardFormats has to run before a command uses them; box
 * placement and the two vector pictures come in through the hooks.
 */
#include "edit/clipcmds.h"

#include <cstring>
#include <vector>

#include "doc/chartwnd.h"
#include "doc/document.h"
#include "doc/mapping.h"
#include "doc/viewmode.h"
#include "edit/deletesel.h"
#include "files/boxformat.h"
#include "files/cliptext.h"
#include "files/clipstream.h"
#include "layout/pagegrid.h"
#include "layout/updatepass.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/muldiv.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "store/objects.h"
#include "store/selection.h"
#include "store/undo.h"

namespace {

// The command number that makes CLIPCMD_CutCopy cut; with any other number it copies.
constexpr int kCmdCut = 2014;

constexpr int kPictureDpi = 96;
constexpr int kPictureBorder = 40;         // chart units around the selection
constexpr long kPictureMaxSide = 16384;    // pixels
constexpr long kPasteInset = 160;          // from the visible area's corner

UINT g_objectsFormat = 0;
UINT g_boxFormat = 0;
CLIPCMD_Hooks g_hooks;

void sorry(HWND owner, int id) { MSG_Box(owner, id, nullptr, MSG_SORRY); }

void refreshMenus(HWND mainWnd)
{
    if (CHART_GetHooks().refreshMenus)
        CHART_GetHooks().refreshMenus(mainWnd);
}

// The level only rises: after a change of level 2, one of level 1 leaves it at 2.
void raiseChangeLevel(ObjRef doc, int level)
{
    if (DOC_Get(doc, DF_changeLevel) < level)
        DOC_Set(doc, DF_changeLevel, level);
}

bool isProtected(ObjRef doc) { return DOC_Get(doc, DF_protectedFlag) != 0; }

// The selection's rectangle from the header of a serialized item; an empty one when the block is
// too short to hold the header.
RECT itemBounds(HGLOBAL item)
{
    const BYTE* p = MEM_Address(item);
    if (!p || GlobalSize(item) < (DWORD)CLIP_HEADER_SIZE)
        return RECT{};
    // Low byte first. The cast to int16_t keeps negative coordinates: the bytes F0 FF give -16,
    // not 65520.
    auto word = [&](int at) { return (int)(int16_t)(p[at] | (p[at + 1] << 8)); };
    return RECT{word(6), word(8), word(10), word(12)};
}

// The selection drawn as the chart window paints it, at 96 pixels per inch
// on white with a border; a block holding the PNG file, or 0.
HGLOBAL selectionPicture(ObjRef doc, const RECT& bounds)
{
    RECT r{bounds.left - kPictureBorder, bounds.top - kPictureBorder, bounds.right + kPictureBorder,
           bounds.bottom + kPictureBorder};
    // One pixel more than the scaled distance, so a rectangle without width or height still gets a
    // pixel.
    long w = PLT_MulDiv((long)r.right - r.left, kPictureDpi, MAP_UNITS_PER_INCH) + 1;
    long h = PLT_MulDiv((long)r.bottom - r.top, kPictureDpi, MAP_UNITS_PER_INCH) + 1;
    // A selection too large for the picture gives 0, which CLIPCMD_CutCopy reports as a lack of
    // memory.
    if (w < 1 || h < 1 || w > kPictureMaxSide || h > kPictureMaxSide)
        return 0;
    HDC dc = PLT_CreateImageDC((int)w, (int)h, kPictureDpi);
    if (!dc)
        return 0;
    // The shift by -left and -top brings the rectangle's corner, border included, to the image's
    // first pixel.
    MAP_SetDisplayMapping(dc, SIZE{MAP_ACTUAL_SCALE, MAP_ACTUAL_SCALE}, SIZE{kPictureDpi, kPictureDpi}, POINT{0, 0},
                          -r.left, -r.top);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    CHRT_DrawObjects(dc, doc, r, true, true);
    std::vector<BYTE> png;
    int err = PLT_DCImagePNGBytes(dc, &png);
    DeleteDC(dc);
    return err ? 0 : MEM_BlockOf(png.data(), png.size());
}

// The paste offset: the copied rectangle's top-left 160 units right of and
// below the visible area's top-left, kept inside the chart extent.
POINT pasteOffset(HWND chart, ObjRef doc, const RECT& bounds)
{
    RECT visible = MAP_VisibleChartRect(chart);
    long dx = (long)visible.left + kPasteInset - bounds.left;
    long dy = (long)visible.top + kPasteInset - bounds.top;
    long width = PAGE_ExtentWidth(doc), height = PAGE_ExtentHeight(doc);
    // The right and bottom limits come first and the left and top ones last, so a selection larger
    // than the chart starts at 0 and runs over the far edge. For example, a rectangle from 100 to
    // 900 with the visible area starting at 1000 gets dx 1060; in a chart 1500 wide that would end
    // at 1960, so dx becomes 600 and it lands at 700 to 1500.
    if (bounds.right + dx > width)
        dx = width - bounds.right;
    if (bounds.bottom + dy > height)
        dy = height - bounds.bottom;
    if (bounds.left + dx < 0)
        dx = -(long)bounds.left;
    if (bounds.top + dy < 0)
        dy = -(long)bounds.top;
    return POINT{(int)dx, (int)dy};
}

// The item under a format, parsed by `parse`; 0, 3004, 3009 or 3021.
template <typename Parse>
int readItem(HWND owner, UINT format, Parse parse)
{
    if (!OpenClipboard(owner))
        return IDS_ERR_OPENCLIPBOARD;
    HGLOBAL item = GetClipboardData(format);
    int err = 0;
    // A format that is announced but yields no data counts as lack of memory; one that is not
    // there counts as an empty clipboard.
    if (!item)
        err = IsClipboardFormatAvailable(format) ? IDS_ERR_MEMORY : IDS_ERR_CLIPBOARDEMPTY;
    else
        err = parse(MEM_Address(item), (size_t)GlobalSize(item));
    CloseClipboard();
    return err;
}

// After a change: the update pass; when it fails the change is undone.
bool finishChange(HWND mainWnd, HWND chart, int skipFlags)
{
    int err = CHART_UpdatePass(chart, skipFlags);
    if (!err)
        return true;
    sorry(mainWnd, err);
    // Takes back the latest undo entry, so the caller must have recorded its change and nothing
    // after it.
    UNDO_Undo(mainWnd, false);
    return false;
}

void selectedBoxes(HWND chart, std::vector<ObjRef>* out)
{
    int n = SEL_Count(chart);
    for (int i = 0; i < n; ++i)
        if (ObjRef o = SEL_Item(chart, i); OBJ_Kind(o) == KIND_BOX)
            out->push_back(o);
}

} // namespace

void CLIPCMD_SetHooks(const CLIPCMD_Hooks& hooks) { g_hooks = hooks; }
const CLIPCMD_Hooks& CLIPCMD_GetHooks() { return g_hooks; }

void CLIPCMD_RegisterClipboardFormats()
{
    g_objectsFormat = RegisterClipboardFormat(RES_String(IDS_CF_OBJECTS));
    g_boxFormat = RegisterClipboardFormat(RES_String(IDS_CF_BOXFORMAT));
    PLT_SetClipboardFormatType(g_objectsFormat, CLIPCMD_OBJECTS_TYPE);
    PLT_SetClipboardFormatType(g_boxFormat, CLIPCMD_BOXFORMAT_TYPE);
}

UINT CLIPCMD_ObjectsFormat() { return g_objectsFormat; }
UINT CLIPCMD_BoxFormatFormat() { return g_boxFormat; }

void CLIPCMD_Undo(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || isProtected(doc))
        return;
    UNDO_Undo(mainWnd, true);
    refreshMenus(mainWnd);
}

void CLIPCMD_CutCopy(HWND mainWnd, int command)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    bool cut = command == kCmdCut;
    if (!doc || (cut && isProtected(doc)))
        return;
    WORD classes = SEL_ClassFlags(chart);
    if (!(classes & (CF_SHAPED | CF_LINE)))
        return;
    // Asked before the clipboard is opened, so other programs are not locked out of it while the
    // user answers.
    if (cut && (classes & CF_BOX) && !CHART_ConfirmManualChanges(mainWnd, chart))
        return;
    if (!OpenClipboard(mainWnd)) {
        sorry(mainWnd, IDS_ERR_OPENCLIPBOARD);
        return;
    }
    // Each form is built into a block of its own, and the clipboard is emptied only when all of
    // them are there. A failure on the way leaves the earlier contents in place.
    HGLOBAL item = 0, picture = 0, svg = 0, metafile = 0, text = 0;
    int err = CLIP_SerializeSelection(chart, &item, CLIP_MODE_CLIPBOARD, 0);
    // The item comes first because the pictures take their bounds from its header.
    if (!err && !(picture = selectionPicture(doc, itemBounds(item))))
        err = IDS_ERR_MEMORY;
    std::string plain = err ? std::string() : CLIP_SelectionText(doc);
    // An empty text is no error and just leaves the format out. The extra byte carries the
    // terminating zero that CF_TEXT needs.
    if (!plain.empty() && !(text = MEM_BlockOf((const BYTE*)plain.c_str(), plain.size() + 1)))
        err = IDS_ERR_MEMORY;
    if (!err && g_hooks.vectorPicture)
        err = g_hooks.vectorPicture(chart, itemBounds(item), &svg);
    if (!err && g_hooks.metafilePicture)
        err = g_hooks.metafilePicture(chart, itemBounds(item), &metafile);
    if (err) {
        for (HGLOBAL h : {item, picture, svg, metafile, text})
            if (h)
                GlobalFree(h);
        CloseClipboard();
        sorry(mainWnd, err);
        return;
    }
    if (cut) {
        // Closed while the chart changes, since finishChange may put up a message; it is opened
        // again below.
        CloseClipboard();
        // Without its undo entry the cut does not happen.
        bool recorded = UNDO_Record(UNDO_CUT, IDS_UNDO_CUT) != 0;
        if (recorded) {
            EDIT_DeleteSelection(chart);
            recorded = finishChange(mainWnd, chart, 0);
        }
        // Until SetClipboardData takes them the blocks belong to this function, so they are freed
        // on this way out.
        if (!recorded || !OpenClipboard(mainWnd)) {
            for (HGLOBAL h : {item, picture, svg, metafile, text})
                if (h)
                    GlobalFree(h);
            // Still recorded here means that the cut went through and only the reopening failed; a
            // failed update pass has already had its message from finishChange.
            if (recorded)
                sorry(mainWnd, IDS_ERR_OPENCLIPBOARD);
            refreshMenus(mainWnd);
            return;
        }
    }
    // From here on the blocks are handed to the clipboard, so they are no longer freed here.
    EmptyClipboard();
    SetClipboardData(g_objectsFormat, item);
    SetClipboardData(CF_PNG, picture);
    if (svg)
        SetClipboardData(CF_SVG, svg);
    if (metafile)
        SetClipboardData(CF_METAFILEPICT, metafile);
    if (text)
        SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    if (cut)
        raiseChangeLevel(doc, 1);
    refreshMenus(mainWnd);
}

void CLIPCMD_Paste(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || isProtected(doc))
        return;
    CLIP_Stream s;
    // Parsing into s leaves the clipboard closed again, so the rest works on the program's own
    // copy of the entries.
    int err = readItem(mainWnd, g_objectsFormat,
                       [&](const BYTE* p, size_t n) { return CLIP_Parse(p, n, &s); });
    if (err) {
        sorry(mainWnd, err);
        return;
    }
    bool boxFormat = IsClipboardFormatAvailable(g_boxFormat) != 0;
    WORD classes = CLIP_StreamClasses(s);
    bool boxes = (classes & CF_BOX) != 0;
    if (CLIP_OnlyBoxes(s) && !boxFormat) {
        if (g_hooks.enterBoxPlacement)
            g_hooks.enterBoxPlacement(mainWnd);
        return;
    }
    // One label or attached line is enough to send the stream down the direct path, where it is
    // restored at an offset. Otherwise boxes wait for the user to pick their place, and a stream
    // with neither does nothing.
    bool pasteable = false;
    for (const CLIP_Entry& e : s.entries)
        pasteable = pasteable || (!e.line && (IMG_Kind(e.rec) == KIND_LABEL || IMG_Kind(e.rec) == KIND_ATTACHEDLINE));
    if (pasteable) {
        // The counters are kept so that a paste without an undo entry can give back the ids it
        // used.
        DWORD nextId = (DWORD)DOC_Get(doc, DF_nextObjectId);
        DWORD nextNote = (DWORD)DOC_Get(doc, DF_nextNoteId);
        // With the old selection gone, what is selected after the restore is the pasted objects.
        // The undo entry, the deletion if that entry fails, and the scrolling all go by the
        // selection.
        SEL_Clear(chart, true);
        err = CLIP_RestoreParsed(chart, s, CLIP_MODE_CLIPBOARD, pasteOffset(chart, doc, s.bounds));
        if (err) {
            sorry(mainWnd, err);
            refreshMenus(mainWnd);
            return;
        }
        // The entry lists the new objects, so it is made once they exist;
        // without it they go again.
        if (!UNDO_Record(UNDO_PASTE, IDS_UNDO_PASTE)) {
            EDIT_DeleteSelection(chart);
            DOC_Set(doc, DF_nextObjectId, (long)nextId);
            DOC_Set(doc, DF_nextNoteId, (long)nextNote);
            refreshMenus(mainWnd);
            return;
        }
        // The pass leaves scrolling out, because the view is moved to the topmost pasted object
        // right after it.
        if (!finishChange(mainWnd, chart, PASS_SKIP_SCROLL))
            return;
        VIEW_ScrollToObject(chart, VIEW_TopmostSelected(chart));
        InvalidateRect(chart, nullptr, TRUE);
        raiseChangeLevel(doc, 2);
        refreshMenus(mainWnd);
    }
    if (boxes && g_hooks.enterBoxPlacement)
        g_hooks.enterBoxPlacement(mainWnd);
}

void CLIPCMD_Clear(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || isProtected(doc))
        return;
    WORD classes = SEL_ClassFlags(chart);
    if (!(classes & (CF_SHAPED | CF_LINE)))
        return;
    // A selection with neither boxes nor connectors is cleared without the question.
    if ((classes & (CF_BOX | CF_CONNECTOR)) && !CHART_ConfirmManualChanges(mainWnd, chart))
        return;
    // Without its undo entry nothing is cleared.
    if (!UNDO_Record(UNDO_CLEAR, IDS_UNDO_CLEAR))
        return;
    EDIT_DeleteSelection(chart);
    if (finishChange(mainWnd, chart, 0))
        raiseChangeLevel(doc, 1);
    // Repainted after a failed pass too, since finishChange has then put the objects back.
    InvalidateRect(chart, nullptr, TRUE);
    refreshMenus(mainWnd);
}

void CLIPCMD_CopyFormat(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc)
        return;
    if (!OpenClipboard(mainWnd)) {
        sorry(mainWnd, IDS_ERR_OPENCLIPBOARD);
        return;
    }
    std::vector<ObjRef> boxes;
    selectedBoxes(chart, &boxes);
    // A format is taken from exactly one box; with none or several the command beeps and the
    // clipboard keeps its contents.
    if (boxes.size() != 1) {
        CloseClipboard();
        MessageBeep(0);
        return;
    }
    HGLOBAL item = 0;
    int err = CLIP_BuildBoxFormat(doc, boxes[0], &item);
    if (!err) {
        // Emptied only once the new item exists, so a failed build does not lose what was there.
        EmptyClipboard();
        SetClipboardData(g_boxFormat, item);
    }
    CloseClipboard();
    if (err)
        sorry(mainWnd, err);
    refreshMenus(mainWnd);
}

void CLIPCMD_PasteFormat(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    ObjRef doc = DOC_OfChart(chart);
    if (!doc || isProtected(doc))
        return;
    std::vector<ObjRef> boxes;
    selectedBoxes(chart, &boxes);
    if (boxes.empty() || !CHART_ConfirmManualChanges(mainWnd, chart))
        return;
    CLIP_BoxFormat format;
    // Read before the undo entry is recorded, so a missing or malformed item leaves no entry
    // behind.
    int err = readItem(mainWnd, g_boxFormat,
                       [&](const BYTE* p, size_t n) { return CLIP_ParseBoxFormat(p, n, &format); });
    if (err) {
        sorry(mainWnd, err);
        return;
    }
    // Without its undo entry nothing changes.
    if (!UNDO_Record(UNDO_FORMAT, IDS_UNDO_FORMATPASTE))
        return;
    err = CLIP_ApplyBoxFormat(doc, format, boxes);
    // Stops at the first box that fails; the undo below then takes the format back from all the
    // boxes, those already laid out included.
    for (size_t i = 0; !err && i < boxes.size(); ++i)
        err = LAY_RelayoutUpward(doc, boxes[i]);
    if (err) {
        sorry(mainWnd, err);
        UNDO_Undo(mainWnd, false);
    } else if (finishChange(mainWnd, chart, 0)) {
        raiseChangeLevel(doc, 2);
    }
    InvalidateRect(chart, nullptr, TRUE);
    refreshMenus(mainWnd);
}

int CLIPCMD_ReadClipboardObjects(HWND owner, CLIP_Stream* out)
{
    return readItem(owner, g_objectsFormat, [&](const BYTE* p, size_t n) { return CLIP_Parse(p, n, out); });
}

WORD CLIPCMD_ClipboardFlags()
{
    HWND owner = CHART_ChartWindow();
    WORD flags = 0;
    if (!OpenClipboard(owner))
        return 0;
    // A missing or malformed item contributes no class flags.
    if (HGLOBAL item = GetClipboardData(g_objectsFormat)) {
        CLIP_Stream s;
        if (!CLIP_ParseBlock(item, &s))
            flags = CLIP_StreamClasses(s);
    }
    // Tested apart from the objects item, so the flag does not depend on whether that one could be
    // read.
    if (IsClipboardFormatAvailable(g_boxFormat))
        flags |= CLIPCMD_BOXFORMAT;
    CloseClipboard();
    return flags;
}
