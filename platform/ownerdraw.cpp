// Owner-drawn combo boxes: a QComboBox whose closed box and list delegate
// paint what the parent draws on a device context over an image.
#include "platform/ownerdraw.h"

#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>
#include <map>

#include "platform/controls.h"
#include "platform/dcinternal.h"
#include "platform/messages.h"
#include "platform/metrics.h"
#include "platform/qtwindow.h"
#include "platform/wintable.h"

namespace {

constexpr int kDefaultLine = 16;   // a line of text without a widget to ask

// The structures being sent: lParam carries the token of the one in flight.
LPARAM g_token = 0;
// Both pointers are set only while a message is being handled; they point at a structure on the
// sender's stack, so nobody may keep them.
DRAWITEMSTRUCT* g_draw = nullptr;
MEASUREITEMSTRUCT* g_measure = nullptr;

// Sends msg with a fresh token for *slot = s, and restores what was in flight.
template <typename T>
LRESULT sendWith(T** slot, T* s, HWND to, UINT msg, WPARAM wp)
{
    // The outer pointer and token wait on the stack, because the parent's handler may itself cause
    // another item to be drawn or measured.
    T* outer = *slot;
    LPARAM outerToken = g_token;
    static LPARAM counter = 0;
    // Tokens run from 1 up and start again at 1 near the 31-bit limit, so none equals the 0 that
    // g_token holds when idle.
    counter = counter >= 0x7FFFFFF0 ? 1 : counter + 1;
    g_token = counter;
    *slot = s;
    LRESULT r = SendMessage(to, msg, wp, g_token);
    *slot = outer;
    g_token = outerToken;
    return r;
}

// Row heights once measured, by window.
std::map<HWND, int>& heights()
{
    static std::map<HWND, int> m;
    return m;
}

void drawText(HDC dc, HWND w, int row, const RECT& r)
{
    // An empty combo box has row -1: the item then stays plain background.
    if (row < 0)
        return;
    std::string text = SendMessageGetText(w, CB_GETLBTEXT, (WPARAM)row);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Centred by height: in a row from 0 to 20, text 16 high starts at (0 + 20 - 16) / 2 = 2.
    TextOut(dc, r.left + 2, (r.top + r.bottom - tm.tmHeight) / 2, text.c_str(), (int)text.size());
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND w, QObject* parent) : QStyledItemDelegate(parent), w_(w) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        UINT state = 0;
        if (opt.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (opt.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(opt.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        // The parent draws in the layer's device pixels; the toolkit places points.
        QImage img = PLT_DrawComboItem(w_, index.row(), state, PLT_ToDevice(opt.rect.width()), PLT_ToDevice(opt.rect.height()));
        // The image has device pixels and the target rectangle points, so drawing into the
        // rectangle scales one to the other.
        p->drawImage(QRectF(opt.rect), img);
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex&) const override
    {
        return QSize(std::max(1, opt.rect.width()), PLT_ToPoints(PLT_ComboItemHeight(w_)));
    }

private:
    HWND w_;
};

class OwnerDrawCombo : public QComboBox {
public:
    // QComboBox does not take ownership of a delegate; passing this as its parent is what gets it
    // deleted with the box.
    explicit OwnerDrawCombo(HWND w) : w_(w) { setItemDelegate(new OwnerDrawDelegate(w, this)); }

protected:
    // The style draws the empty frame and arrow first, then the parent's picture goes over the
    // edit field; the other order would hide the picture.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        if (field.isEmpty())
            return;
        UINT state = ODS_COMBOBOXEDIT;
        // The closed box has no selection of its own, so focus is reported as selected too and the
        // parent can highlight it.
        if (hasFocus())
            state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        QImage img = PLT_DrawComboItem(w_, currentIndex(), state, PLT_ToDevice(field.width()), PLT_ToDevice(field.height()));
        painter.drawImage(QRectF(field), img);
    }
    QSize sizeHint() const override
    {
        QSize s = QComboBox::sizeHint();
        // Six points are left for the frame: a row of 20 points asks for at least 26.
        return QSize(s.width(), std::max(s.height(), PLT_ToPoints(PLT_ComboItemHeight(w_)) + 6));
    }
    // A layout may not squeeze the box below the height its row needs.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    HWND w_;
};

}  // namespace

// Gives the structure only for the token in flight; once sendWith has returned, the pointer is
// back to its earlier value.
DRAWITEMSTRUCT* PLT_DrawItemOf(LPARAM lParam) { return g_draw && lParam == g_token ? g_draw : nullptr; }

MEASUREITEMSTRUCT* PLT_MeasureItemOf(LPARAM lParam) { return g_measure && lParam == g_token ? g_measure : nullptr; }

// The widget has no parent yet, so the caller has to give it one or delete it.
QComboBox* PLT_MakeOwnerDrawCombo(HWND w) { return new OwnerDrawCombo(w); }

// Heights are kept by handle; a leftover entry would answer for a later window that got the same
// handle.
void PLT_ForgetOwnerDraw(HWND w) { heights().erase(w); }

int PLT_ComboItemHeight(HWND w)
{
    auto it = heights().find(w);
    if (it != heights().end())
        return it->second;
    PLT_WindowRec* r = PLT_Window(w);
    QWidget* q = r && r->qt ? r->qt->control : nullptr;
    int line = q ? PLT_ToDevice(q->fontMetrics().height()) : kDefaultLine;
    MEASUREITEMSTRUCT m;
    m.CtlID = r ? r->id : 0;
    m.itemWidth = r ? (UINT)(r->rect.right - r->rect.left) : 0;
    // This is the proposal the parent may change; without an answer it stands, as 16 + 4 = 20 for
    // the default line.
    m.itemHeight = (UINT)(line + 4);
    if (r && r->parent)
        sendWith(&g_measure, &m, r->parent, WM_MEASUREITEM, (WPARAM)m.CtlID);
    // An answer of 0 becomes 1 and 400 becomes 255, so a row can neither vanish nor grow without
    // bound.
    int h = std::clamp((int)m.itemHeight, 1, 255);
    heights()[w] = h;
    return h;
}

QImage PLT_DrawComboItem(HWND w, int row, UINT state, int width, int height)
{
    // A QImage without width or height is null and cannot be painted on.
    width = std::max(1, width);
    height = std::max(1, height);
    QImage img(width, height, QImage::Format_RGB32);
    COLORREF bg = GetSysColor(COLOR_WINDOW);
    img.fill(QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    PLT_WindowRec* r = PLT_Window(w);
    HDC dc = PLT_CreateDeviceDC(&img, PLT_ScreenDeviceCaps(LOGPIXELSX), PLT_ScreenDeviceCaps(LOGPIXELSY), DT_RASDISPLAY);
    if (!r || !dc) {
        DeleteDC(dc);
        return img;
    }
    int count = (int)SendMessage(w, CB_GETCOUNT, 0, 0);
    // With 3 items, row 3 turns into -1, so no text or data is requested for an item that is not
    // there.
    if (row >= count)
        row = -1;
    DRAWITEMSTRUCT d;
    d.CtlID = r->id;
    d.itemID = row;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = state;
    d.hwndItem = w;
    d.hDC = dc;
    // The item has an image to itself, so its rectangle starts at 0, 0 wherever the row is on the
    // screen.
    d.rcItem = RECT{0, 0, width, height};
    d.itemData = row >= 0 ? (DWORD)SendMessage(w, CB_GETITEMDATA, (WPARAM)row, 0) : 0;
    BOOL drawn = r->parent ? (BOOL)sendWith(&g_draw, &d, r->parent, WM_DRAWITEM, (WPARAM)d.CtlID) : FALSE;
    // A parent that returns FALSE, or no parent at all, leads to the plain text.
    if (!drawn)
        drawText(dc, w, row, d.rcItem);
    // The context draws on img, so it has to go before the image is handed out.
    DeleteDC(dc);
    return img;
}
