#pragma once
// The frame shared by the style dialogs' procedures: the template is the
// dialog's data; the owner-drawn lists are answered; OK ends the dialog once
// the dialog's check passes, Cancel at once.
#include "platform/window.h"
#include "render/stylelists.h"
#include "render/styletemplate.h"

struct StyleDialog {
    void (*init)(HWND dlg, StyleTemplate* t) = nullptr;
    bool (*confirm)(HWND dlg, StyleTemplate* t) = nullptr;   // true: the dialog ends with OK
    void (*command)(HWND dlg, StyleTemplate* t, int id, UINT code) = nullptr;
    const StyleList* lists = nullptr;
    int listCount = 0;
};

StyleTemplate* STYLE_TemplateOf(HWND dlg);
BOOL STYLE_DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, const StyleDialog& d);
// A sample window's procedure: `paint` draws on the client area in the
// window colour.
using STYLE_PaintSample = void (*)(HWND w, HDC dc, const RECT& client);
LRESULT STYLE_SampleProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, STYLE_PaintSample paint);
