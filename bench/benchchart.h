#pragma once
// The benchmarks' 2,000-box chart: rows of 50 boxes 600 units apart, each
// with a stem line above it, some shadowed and some filled.
#include <string>

#include "doc/mapping.h"
#include "platform/window.h"
#include "render/boxtext.h"
#include "doc/document.h"
#include "store/objects.h"
#include "tests/testchart/testchart.h"

// 2,000 boxes in rows of 50, each with a stem line above it.
struct BenchChart {
    TestChart tc;
    HWND chart = 0;
    ObjRef doc = NULL_REF;

    void open()
    {
        tc.open(TC_TEXT_CHART);
        chart = tc.chart;
        doc = tc.doc;
        MoveWindow(chart, 0, 0, 1024, 768, FALSE);
        for (int i = 0; i < 2000; i++) {
            int x = (i % 50) * 600, y = (i / 50) * 700 + 200;
            TC_Box person(("Person " + std::to_string(i)).c_str(), "Title of the position");
            ObjRef b = i ? tc.sub(DOC_Ref(doc, DF_topBox), person) : tc.top(person);
            OBJ_SetBounds(b, RECT{x, y, x + 520, y + 320});
            OBJ_Set(b, OF_shadow, i % 3);
            OBJ_Set(b, OF_fillPattern, i % 7 == 0 ? 5 : 0);
            TEXT_MeasureBox(doc, b);
            ObjRef stem = tc.record(KIND_STEMLINE);
            OBJ_SetPoint(stem, OF_placePoint, POINT{x + 260, y - 100});
            OBJ_SetPoint(stem, OF_endPoint, POINT{x + 260, y});
            OBJ_SetBounds(stem, RECT{x + 260, y - 100, x + 260, y});
        }
    }
};

// Made once per benchmark program.
inline BenchChart& BENCH_Chart()
{
    static BenchChart c;
    static bool made = false;
    if (!made) {
        c.open();
        made = true;
    }
    return c;
}
