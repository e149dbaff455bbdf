#pragma once
// Owner-drawn combo boxes (internal to platform/): the closed box and the
// rows of the dropped list show images drawn by the parent's WM_DRAWITEM.
#include <QImage>
#include "platform/types.h"

class QComboBox;

// The widget of a CBS_OWNERDRAWFIXED combo box w.
QComboBox* PLT_MakeOwnerDrawCombo(HWND w);
// One item as the parent draws it (ODS_* state; row -1 for none) on an
// image of that many device pixels; the item's text when the parent does
// not draw it.
QImage PLT_DrawComboItem(HWND w, int row, UINT state, int width, int height);
// The height of a row in device pixels: the parent's WM_MEASUREITEM answer,
// asked once.
int PLT_ComboItemHeight(HWND w);
// The control is going: its measured height is forgotten.
void PLT_ForgetOwnerDraw(HWND w);
