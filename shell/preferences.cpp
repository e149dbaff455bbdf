/*
 * Saves chosen settings of the open chart as the preferences document. The command derives default
 * options from the selection, lets the dialog change them, and hands them to APP_SavePreferences.
 * That obtains the preferences document P in a hidden window, copies settings from the chart's
 * document D into it and writes it out. D's own prototypes take the selected styles too. Errors
 * are message numbers with 0 for success, and the first one stops the copying and prevents the
 * write.
 */
#include "shell/preferences.h"

#include <cstring>

#include "doc/document.h"
#include "edit/saveprefsdlg.h"
#include "files/chartfile.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/selection.h"

namespace {

constexpr DocField kPageFields[] = {DF_metric, DF_marginLeft, DF_marginTop, DF_marginRight,
                                    DF_marginBottom, DF_pageWidth, DF_pageHeight};

// A hidden window holding the preferences document's font table.
struct Holder {
    // The window must outlive P, whose fonts live in its table; the destructor frees that table
    // while the window still exists.
    HWND w = CreateWindow("PreferencesClass", "", WS_POPUP, 0, 0, 0, 0, 0, 0);
    ~Holder()
    {
        if (w) {
            FONT_FreeTable(w);
            DestroyWindow(w);
        }
    }
};

void copyField(ObjRef from, ObjRef to, DocField f) { DOC_Set(to, f, DOC_Get(from, f)); }

// P's number for font `number` of D.
int fontInto(ObjRef d, ObjRef p, int number, int* out)
{
    // Font numbers belong to one document's table, so the description is carried across: font 3 of
    // D may become font 5 of P. A result of 0 is treated as out of memory.
    FontDesc desc;
    FONT_DocDesc(d, number, &desc);
    int err = FONT_TableFindOrAdd(FONT_DocTable(p), desc, out);
    if (!err && *out == 0)
        err = IDS_ERR_MEMORY;
    return err;
}

int copyFieldList(ObjRef d, ObjRef p)
{
    const BYTE* names = HEAP_View(DOC_Block(d, DF_fieldNames));
    const BYTE* extras = HEAP_View(DOC_Block(d, DF_fieldExtras));
    int err = FLD_SetLists(p, names, (int)DOC_Get(d, DF_fieldNamesLength), extras,
                           (int)DOC_Get(d, DF_fieldExtrasLength), FLD_Count(d));
    // The field store's own error code is turned into a message number that the caller can show.
    return err == FLD_ERR_ARGUMENT ? IDS_ERR_MEMORY : err;
}

// D's box prototype takes the top box's style; P's takes D's prototype with
// its values and its fields' fonts entered into P's table.
int takeBoxStyle(ObjRef d, ObjRef p, ObjRef top)
{
    // The style goes from the top box to D's prototype and from there to P's, so the field values
    // read below come from D's prototype.
    ObjRef dProto = DOC_Ref(d, DF_boxPrototype), pProto = DOC_Ref(p, DF_boxPrototype);
    int err = OBJ_CopyStyle(d, top, dProto);
    if (!err)
        err = OBJ_CopyStyle(p, dProto, pProto);
    int count = FLD_Count(d);
    // The values are reset to D's field count before fields 1 to count are filled in.
    if (!err)
        err = FLD_ResetValues(pProto, count);
    for (int f = 1; !err && f <= count; ++f)
        err = FLD_SetValue(pProto, f, FLD_Value(dProto, f).c_str());
    // The copied entries still hold D's font numbers; each is replaced by P's number for the same
    // font.
    for (int f = 1; !err && f <= FLD_EntryCount(pProto); ++f) {
        int number = 0;
        err = fontInto(d, p, FLD_EntryByte(pProto, f, LE_FONT), &number);
        if (!err)
            FLD_SetEntryByte(pProto, f, LE_FONT, number);
    }
    return err == FLD_ERR_ARGUMENT ? IDS_ERR_MEMORY : err;
}

// Both prototypes of the kind take the source's style.
int takeStyle(ObjRef d, ObjRef p, int kind, ObjRef source)
{
    // No source object is not an error: both prototypes keep the style they have.
    if (!source)
        return 0;
    int err = OBJ_CopyStyle(d, source, DOC_PrototypeFor(d, kind));
    return err ? err : OBJ_CopyStyle(p, source, DOC_PrototypeFor(p, kind));
}

int takeLabelStyle(ObjRef d, ObjRef p, ObjRef label)
{
    int err = takeStyle(d, p, KIND_LABEL, label);
    ObjRef proto = DOC_Ref(p, DF_labelPrototype);
    int number = 0;
    // A label's font number is the high byte of its style. With style 0x0312 font 3 of D is looked
    // up; if P calls it 5, and the low byte is 0x12, P's prototype gets 0x0512. D's prototype
    // needs no such change, as its numbers are D's own.
    if (!err && label)
        err = fontInto(d, p, OBJ_Style(label) >> 8, &number);
    if (!err && label)
        OBJ_Set(proto, OF_styleFlags, (OBJ_Style(proto) & 0x00FF) | number << 8);
    return err;
}

int copyInto(HWND chart, ObjRef d, ObjRef p, WORD options)
{
    // Saving the fields brings the page layout along, even when PREF_PAGELAYOUT is not set.
    if (options & (PREF_PAGELAYOUT | PREF_FIELDS))
        for (DocField f : kPageFields)
            copyField(d, p, f);
    if (options & PREF_ALIGNMENT)
        copyField(d, p, DF_chartAlignment);
    if (options & PREF_BOXSIZING)
        copyField(d, p, DF_sizingRules);
    int err = 0;
    if (options & PREF_FIELDS) {
        ObjRef top = DOC_Ref(d, DF_topBox);
        err = copyFieldList(d, p);
        if (!err && top)
            err = takeBoxStyle(d, p, top);
        // The connector style comes from the top box's branch line; without one takeStyle leaves
        // the prototypes alone.
        if (!err && top)
            err = takeStyle(d, p, KIND_CONNECTOR, OBJ_Ref(top, OF_branchLine));
    }
    if (!err && (options & PREF_FRAME))
        err = takeStyle(d, p, KIND_FRAME, SEL_FirstOfKind(chart, KIND_FRAME));
    if (!err && (options & PREF_AUXLINE))
        err = takeStyle(d, p, KIND_AUXLINE, SEL_FirstOfKind(chart, KIND_AUXLINE));
    if (!err && (options & PREF_LABEL))
        err = takeLabelStyle(d, p, SEL_FirstOfKind(chart, KIND_LABEL));
    return err;
}

}  // namespace

WORD APP_PreferenceOptions(HWND chart)
{
    WORD w = 0;
    w |= SEL_CountByKind(chart, KIND_FRAME) == 1 ? PREF_FRAME : PREF_NOFRAME;
    w |= SEL_CountByKind(chart, KIND_AUXLINE) == 1 ? PREF_AUXLINE : PREF_NOAUXLINE;
    w |= SEL_CountByKind(chart, KIND_LABEL) == 1 ? PREF_LABEL : PREF_NOLABEL;
    // The chart-wide options are preset only when no single object offers its style. One frame and
    // two labels give PREF_FRAME, PREF_NOAUXLINE and PREF_NOLABEL, without PREF_CHART_OPTIONS.
    if (!(w & (PREF_FRAME | PREF_AUXLINE | PREF_LABEL)))
        w |= PREF_CHART_OPTIONS;
    return w;
}

int APP_SavePreferences(HWND chart, WORD options)
{
    ObjRef d = DOC_OfChart(chart);
    if (!d)
        return 0;
    // Declared before P is obtained, so P is freed first and the holder's window goes last, on
    // return.
    Holder holder;
    if (!holder.w)
        return IDS_ERR_MEMORY;
    ObjRef p = NULL_REF;
    int err = CHART_PreferencesDocument(holder.w, &p);
    if (!err)
        err = copyInto(chart, d, p, options);
    if (!err)
        err = CHF_WritePreferences(p, CHART_PreferencesPath());
    // Reached after success and failure alike, so P is released on both paths.
    CHART_FreeDocument(&p);
    return err;
}

void APP_CmdSavePreferences(HWND mainWnd)
{
    HWND chart = CHART_ChartWindow();
    if (!DOC_OfChart(chart))
        return;
    WORD options = APP_PreferenceOptions(chart);
    bool ok = EDIT_RunSavePrefs(mainWnd, &options);
    CHART_StatusText(RES_String(IDS_SAVING_PREFS));
    if (!ok)
        return;
    if (int err = APP_SavePreferences(chart, options))
        CHART_ShowSorry(mainWnd, err);
    CHART_RefreshStatus(mainWnd);
}
