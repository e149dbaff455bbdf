#pragma once
// A chart for the text, font and sizing tests: a heap owner window, a chart
// window holding the font table, a default document ("Name" and "Title"
// inside every box), and helpers that add boxes and labels.
#include <cstring>
#include <string>

#include "doc/document.h"
#include "platform/window.h"
#include "render/fonttable.h"
#include "resources/editor.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"
#include "tests/testmain/heapowner.h"

struct TextChart {
    HWND owner = 0;
    HWND chart = 0;
    ObjRef doc = NULL_REF;

    void open()
    {
        static bool registered = false;
        if (!registered) {
            RES_UseEditorResources();
            WNDCLASS cc;
            cc.lpfnWndProc = TEST_PlainProc;
            cc.cbWndExtra = CHART_WINDOW_EXTRA;
            cc.lpszClassName = "TextTestChartClass";
            RegisterClass(cc);
            registered = true;
        }
        owner = TEST_CreateHeapOwner();
        chart = CreateWindow("TextTestChartClass", "", WS_CHILD, 0, 0, 600, 400, owner, 1);
        FONT_CreateTable(chart, FONT_TABLE_CAPACITY);
        DOC_CreateDefault(&doc, chart);
        SetWindowLong(chart, CHART_LONG_DOCUMENT, (LONG)doc.bits());
    }

    void close()
    {
        DOC_FreeDocument(&doc);
        FONT_FreeTable(chart);
        DestroyWindow(chart);
        TEST_DestroyHeapOwner(owner);
    }

    HGLOBAL table() const { return FONT_TableOf(chart); }

    ObjRef newRecord(int kind) { return TEST_NewRecord(doc, kind); }

    // A box with the two values; under `manager` (null: the top box).
    ObjRef addBox(ObjRef manager, const char* name = "", const char* title = "", bool assistant = false)
    {
        ObjRef b = newRecord(KIND_BOX);
        FLD_EnsureBlocks(doc, b);
        FLD_SetValue(b, 1, name);
        FLD_SetValue(b, 2, title);
        if (!manager) {
            DOC_SetRef(doc, DF_topBox, b);
            OBJ_SetStyleBits(b, SF_LASTSIBLING, false);
        } else {
            TREE_Insert(b, manager, assistant ? INSERT_ASSISTANT : INSERT_SUBORDINATE);
        }
        TREE_SetLevels(doc, DOC_Ref(doc, DF_topBox));
        return b;
    }

    ObjRef addLabel(const char* text, RECT bounds)
    {
        ObjRef l = newRecord(KIND_LABEL);
        int len = (int)strlen(text) + 1;
        BlockRef t = NULL_REF;
        HEAP_Alloc(&t, len);
        BYTE* p = HEAP_Lock(t);
        memcpy(p, text, len);
        HEAP_Unlock(t);
        OBJ_SetBlock(l, OF_textRef, t);
        OBJ_Set(l, OF_textLength, len);
        OBJ_SetBounds(l, bounds);
        return l;
    }

    // Sets a field line's layout entry bytes.
    void setLine(ObjRef box, int field, int position, int line, int options, int font = 1)
    {
        FLD_SetEntryByte(box, field, LE_POSITION, position);
        FLD_SetEntryByte(box, field, LE_LINE, line);
        FLD_SetEntryByte(box, field, LE_OPTIONS, options);
        FLD_SetEntryByte(box, field, LE_FONT, font);
    }
};

// Width of text in font 1 of the chart.
inline int TC_TextWidth(ObjRef doc, const char* text, int font = 1)
{
    SIZE sz;
    FONT_MeasureText(doc, font, text, (int)strlen(text), &sz);
    return sz.cx;
}
