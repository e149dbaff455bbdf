// Predefined controls: state in the layer, shown by Qt widgets.
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/cp1252edit.h"
#include "platform/icon.h"
#include "platform/msgqueue.h"
#include "platform/ownerdraw.h"
#include "platform/qttext.h"
#include "platform/qtwindow.h"
#include "platform/surface.h"
#include "platform/wintable.h"

// Implements the predefined controls as state that works with or without Qt widgets. controlProc
// makes the state on WM_CREATE, adds a widget when Qt is active, and hands later messages to the
// handler for the kind; these change the state, and sync() or syncSelection() copies it to the
// widget with signals blocked. User input goes the other way: a widget's signal calls
// PLT_ControlClick, PLT_ControlType or PLT_ControlChoose, which change the same state, refresh the
// widget and post a notification to the parent. A scroll bar's signals only post messages and
// leave its stored position as it was.
enum class CtlKind { Button, Edit, Static, List, Combo, Scroll };

// The state of one control, made on WM_CREATE and deleted by PLT_ControlDestroyed. The text itself
// is in the window record, not here. items, itemData and selected run in parallel: whatever adds
// or removes an entry has to do so in all three.
struct PLT_ControlData {
    CtlKind kind = CtlKind::Static;
    // 0 unchecked, 1 checked, 2 the third state.
    UINT check = 0;
    bool pushed = false;
    std::vector<std::string> items;
    std::vector<LONG> itemData;
    std::vector<bool> selected;   // multiple-selection list boxes
    // Index of the current item, -1 for none; it has to move when items before it come or go.
    int cur = -1;
    int top = 0;
    PLT_ScrollInfo sb;
    int limit = 0;
    int listHeight = 0;   // a drop-down combo box's height dropped down (its template height)
    bool modified = false;
    // In an edit control 0 <= selStart <= selEnd <= text length must hold; EM_REPLACESEL cuts the
    // text with both and relies on it.
    int selStart = 0;
    int selEnd = 0;
    // The whole text before the last typing or EM_REPLACESEL, which makes one step of undo.
    std::string undoText;
    bool canUndo = false;
    WORD font = 0;
};

namespace {

PLT_ControlData* data(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r ? r->control : nullptr;
}

UINT buttonType(const PLT_WindowRec& r) { return r.style & 0x0F; }
bool isCheckKind(UINT t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON || t == BS_3STATE ||
           t == BS_AUTO3STATE || t == BS_AUTORADIOBUTTON;
}
bool isRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// Tells the parent with WM_COMMAND: the id in wParam, the handle in the low word of lParam and the
// code in the high word. It is posted, so the parent's handler runs after the control's own code
// has finished.
void notify(HWND w, UINT code)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (r && r->parent)
        PostMessage(r->parent, WM_COMMAND, (WPARAM)r->id, MAKELONG(w, (WORD)code));
}


// "&Name" shows as "Name"; "&&" as "&".
QString withoutPrefix(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The character after & is copied without being looked at, so "&&" leaves one &. A lone &
        // at the end stays.
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return PLT_ToQt(out);
}

// Changes ASCII letters only; accented Windows-1252 letters keep their case, so searches tell them
// apart.
std::string upperCase(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

bool sorted(const PLT_WindowRec& r, const PLT_ControlData& d)
{
    return d.kind == CtlKind::List ? (r.style & LBS_SORT) != 0 : (r.style & CBS_SORT) != 0;
}

bool multiSel(const PLT_WindowRec& r, const PLT_ControlData& d)
{
    return d.kind == CtlKind::List && (r.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

// Searches from the item after `after`, goes round at the end and tests that item itself last.
// With 3 items and after = 1 the order is 2, 0, 1. An index out of range starts at 0. With exact
// false the text need only begin the item, so an empty text matches the first item looked at.
int findString(const PLT_ControlData& d, int after, const std::string& text, bool exact)
{
    int n = (int)d.items.size();
    if (n == 0)
        return LB_ERR;
    std::string key = upperCase(text);
    int start = (after < -1 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        std::string item = upperCase(d.items[(size_t)i]);
        if (exact ? item == key : item.compare(0, key.size(), key) == 0)
            return i;
    }
    return LB_ERR;
}

void sync(PLT_WindowRec& r);
void fitDropDown(QComboBox* c, const PLT_ControlData& d, const PLT_WindowRec& r);
void syncSelection(PLT_WindowRec& r);

// Puts a new item into the model and the widget and returns its index. The sort order is used for
// an index outside 0..n, such as the -1 of LB_ADDSTRING; a valid index is taken as given, which
// lets LB_INSERTSTRING place an item out of order.
int insertItem(PLT_WindowRec& r, PLT_ControlData& d, int at, const std::string& text)
{
    int n = (int)d.items.size();
    if (at < 0 || at > n) {
        at = n;
        if (sorted(r, d)) {
            std::string key = upperCase(text);
            at = 0;
            // Goes past equal keys, so equal items stay in the order they were added: "apple"
            // added to "Apple", "Pear" gets index 1.
            while (at < n && upperCase(d.items[(size_t)at]) <= key)
                ++at;
        }
    }
    d.items.insert(d.items.begin() + at, text);
    d.itemData.insert(d.itemData.begin() + at, 0);
    d.selected.insert(d.selected.begin() + at, false);
    // The same item stays current: with cur 2, an insertion at 1 makes it 3. A cur of -1 stays,
    // because at is not negative here.
    if (d.cur >= at)
        ++d.cur;
    // The shown list gets the one new item.
    QWidget* q = r.qt ? r.qt->control : nullptr;
    QSignalBlocker block(q);
    if (auto* l = qobject_cast<QListWidget*>(q))
        l->insertItem(at, PLT_ToQt(text));
    else if (auto* c = qobject_cast<QComboBox*>(q)) {
        c->insertItem(at, PLT_ToQt(text));
        fitDropDown(c, d, r);
    }
    syncSelection(r);
    return at;
}

// A combo box's text follows its current item and becomes empty when none is current; a list box's
// text is not touched.
void setComboText(PLT_WindowRec& r, PLT_ControlData& d)
{
    if (d.kind == CtlKind::Combo)
        r.text = d.cur >= 0 && d.cur < (int)d.items.size() ? d.items[(size_t)d.cur] : std::string();
}

// An icon static shows the icon its text names, at the style's message icon size.
void showIcon(QLabel* l, const std::string& name)
{
    QIcon icon = PLT_QtIcon(LoadIcon(0, name.c_str()));
    int side = l->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, l);
    side = std::min({side, l->width(), l->height()});
    l->setPixmap(icon.isNull() || side <= 0 ? QPixmap() : icon.pixmap(QSize(side, side), l->devicePixelRatioF()));
}

// Copies the whole model to the widget. Lists and combo boxes are cleared and filled again, so
// syncSelection() is the cheaper choice where only the selection changed. Without a widget it does
// nothing, and the model works by itself.
void sync(PLT_WindowRec& r)
{
    PLT_ControlData* d = r.control;
    if (!d || !r.qt || !r.qt->control)
        return;
    QWidget* q = r.qt->control;
    // The setters below would otherwise emit signals that are taken for user input, and the parent
    // would be notified of changes the program made itself.
    QSignalBlocker block(q);
    q->setEnabled(r.enabled);
    switch (d->kind) {
    case CtlKind::Button:
        if (auto* b = qobject_cast<QAbstractButton*>(q)) {
            b->setText(PLT_ToQt(r.text));
            if (auto* c = qobject_cast<QCheckBox*>(q))
                c->setCheckState(d->check == 2 ? Qt::PartiallyChecked : d->check ? Qt::Checked : Qt::Unchecked);
            else if (b->isCheckable())
                b->setChecked(d->check != 0);
        } else if (auto* g = qobject_cast<QGroupBox*>(q)) {
            g->setTitle(withoutPrefix(r.text));
        }
        break;
    case CtlKind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(q)) {
            // setText moves the cursor to the end, so a text the widget already shows is not set
            // again while the user types.
            if (PLT_FromQt(e->text()) != r.text)
                e->setText(PLT_ToQt(r.text));
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(q)) {
            QString t = PLT_ToQt(r.text);
            t.replace("\r\n", "\n");
            if (p->toPlainText() != t)
                p->setPlainText(t);
        }
        break;
    case CtlKind::Static:
        if (auto* l = qobject_cast<QLabel*>(q)) {
            if ((r.style & 0x0F) == SS_ICON)
                showIcon(l, r.text);
            else
                l->setText((r.style & SS_NOPREFIX) ? PLT_ToQt(r.text) : withoutPrefix(r.text));
        }
        break;
    case CtlKind::List:
        if (auto* l = qobject_cast<QListWidget*>(q)) {
            l->clear();
            for (size_t i = 0; i < d->items.size(); ++i) {
                l->addItem(PLT_ToQt(d->items[i]));
                if (multiSel(r, *d))
                    l->item((int)i)->setSelected(d->selected[i]);
            }
            if (!multiSel(r, *d))
                l->setCurrentRow(d->cur);
        }
        break;
    case CtlKind::Combo:
        if (auto* c = qobject_cast<QComboBox*>(q)) {
            c->clear();
            for (const std::string& s : d->items)
                c->addItem(PLT_ToQt(s));
            // Comes after the items are in, as the height of the first row is measured.
            fitDropDown(c, *d, r);
            c->setCurrentIndex(d->cur);
            if (c->isEditable())
                c->setEditText(PLT_ToQt(r.text));
        }
        break;
    case CtlKind::Scroll:
        if (auto* s = qobject_cast<QScrollBar*>(q)) {
            s->setRange(d->sb.min, d->sb.max);
            s->setValue(d->sb.pos);
        }
        break;
    }
}

// Shows the model's current item without rebuilding the list.
void syncSelection(PLT_WindowRec& r)
{
    PLT_ControlData* d = r.control;
    if (!d || !r.qt || !r.qt->control)
        return;
    QSignalBlocker block(r.qt->control);
    if (auto* l = qobject_cast<QListWidget*>(r.qt->control)) {
        if (multiSel(r, *d)) {
            for (int i = 0; i < l->count() && i < (int)d->selected.size(); ++i)
                l->item(i)->setSelected(d->selected[(size_t)i]);
        } else {
            l->setCurrentRow(d->cur);
        }
    } else if (auto* c = qobject_cast<QComboBox*>(r.qt->control)) {
        c->setCurrentIndex(d->cur);
        if (c->isEditable() && c->currentText() != PLT_ToQt(r.text))
            c->setEditText(PLT_ToQt(r.text));
    }
}

// Checks w and clears the other radio buttons of its group. Of the children A (WS_GROUP), B, C, D
// (WS_GROUP), a click on B makes first A, and the second loop ends at D; so A and C are cleared.
// Other kinds of control within the group are passed over.
void radioGroupCheck(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    PLT_WindowRec* p = r ? PLT_Window(r->parent) : nullptr;
    if (!p)
        return;
    // The group runs from the nearest WS_GROUP at or before w to the next WS_GROUP.
    const std::vector<HWND>& kids = p->children;
    auto at = std::find(kids.begin(), kids.end(), w);
    auto first = at;
    while (first != kids.begin() && !(PLT_Window(*first)->style & WS_GROUP))
        --first;
    for (auto it = first; it != kids.end(); ++it) {
        if (it != first && (PLT_Window(*it)->style & WS_GROUP))
            break;
        PLT_WindowRec* k = PLT_Window(*it);
        if (k->control && k->control->kind == CtlKind::Button && isRadio(buttonType(*k)))
            SendMessage(*it, BM_SETCHECK, *it == w ? 1 : 0, 0);
    }
}

// Makes the Qt widget for a control and connects the signals that stand for user input. The caller
// still has to adopt the widget and call sync(), since text, items and check state are not set
// here.
QWidget* makeWidget(PLT_WindowRec& r, PLT_ControlData& d)
{
    switch (d.kind) {
    case CtlKind::Button: {
        UINT t = buttonType(r);
        if (t == BS_GROUPBOX)
            return new QGroupBox;
        QAbstractButton* b;
        if (isRadio(t)) {
            auto* rb = new QRadioButton;
            // Grouping goes by WS_GROUP in radioGroupCheck(); Qt's own rule, all radio buttons of
            // one parent, would also clear those of other groups.
            rb->setAutoExclusive(false);
            b = rb;
        } else if (isCheckKind(t)) {
            auto* cb = new QCheckBox;
            cb->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            b = cb;
        } else {
            auto* pb = new QPushButton;
            pb->setDefault(t == BS_DEFPUSHBUTTON);
            pb->setAutoDefault(false);
            b = pb;
        }
        // The handler keeps the handle, not a reference to the record: a signal that comes after
        // the window is gone then finds no record and does nothing.
        HWND w = r.hwnd;
        QObject::connect(b, &QAbstractButton::clicked, b, [w] { PLT_ControlClick(w); });
        return b;
    }
    case CtlKind::Edit: {
        HWND w = r.hwnd;
        if (r.style & ES_MULTILINE) {
            QPlainTextEdit* e = PLT_MakeCp1252TextEdit();
            e->setReadOnly(r.style & ES_READONLY);
            // Unlike textEdited, textChanged also follows changes made by the program; sync()
            // blocks signals, so its own setPlainText does not come back here.
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [w, e] {
                std::string t = PLT_FromQt(e->toPlainText());
                std::string crlf;
                // Back to the model's line ends: "a\nb" in the widget becomes "a\r\nb", 4
                // characters.
                for (char c : t)
                    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                PLT_ControlType(w, crlf);
            });
            return e;
        }
        auto* e = new QLineEdit;
        PLT_KeepLineEditCp1252(e);
        e->setReadOnly(r.style & ES_READONLY);
        if (r.style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        QObject::connect(e, &QLineEdit::textEdited, e, [w](const QString& s) { PLT_ControlType(w, PLT_FromQt(s)); });
        return e;
    }
    case CtlKind::Static: {
        auto* l = new QLabel;
        // Texts are shown as they are, never read as markup.
        l->setTextFormat(Qt::PlainText);
        UINT t = r.style & 0x0F;
        if (t == SS_CENTER)
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        else if (t == SS_RIGHT)
            l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        else
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(t != SS_LEFTNOWORDWRAP && t != SS_SIMPLE && t != SS_ICON);
        if (t == SS_ICON)
            l->setAlignment(Qt::AlignCenter);
        if (t >= SS_BLACKRECT && t <= SS_WHITEFRAME)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        return l;
    }
    case CtlKind::List: {
        auto* l = new QListWidget;
        HWND w = r.hwnd;
        if (multiSel(r, d))
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        // Selection changes come only from the user; Qt's current row also moves on focus.
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [w, l] {
            if (l->selectionMode() == QAbstractItemView::SingleSelection)
                PLT_ControlChoose(w, l->currentRow(), FALSE);
        });
        QObject::connect(l, &QListWidget::itemClicked, l, [w, l](QListWidgetItem* it) {
            if (l->selectionMode() != QAbstractItemView::SingleSelection)
                PLT_ControlChoose(w, l->row(it), FALSE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [w, l](QListWidgetItem* it) { PLT_ControlChoose(w, l->row(it), TRUE); });
        return l;
    }
    case CtlKind::Combo: {
        HWND w = r.hwnd;
        UINT t = r.style & 0x03;
        QComboBox* c = (r.style & CBS_OWNERDRAWFIXED) && t == CBS_DROPDOWNLIST ? PLT_MakeOwnerDrawCombo(w) : new QComboBox;
        c->setEditable(t == CBS_SIMPLE || t == CBS_DROPDOWN);
        c->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [w](int i) { PLT_ControlChoose(w, i, FALSE); });
        if (c->isEditable()) {
            PLT_KeepLineEditCp1252(c->lineEdit());
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [w](const QString& s) { PLT_ControlType(w, PLT_FromQt(s)); });
        }
        return c;
    }
    case CtlKind::Scroll: {
        auto* s = new QScrollBar((r.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        HWND w = r.hwnd;
        // The new position is read from sliderPosition(), because value() is not yet updated when
        // actionTriggered comes. The parent gets the code in wParam, the position in the low word
        // of lParam and the handle in the high word. The model's position is not changed here:
        // until it is set, the next sync() moves the thumb back.
        QObject::connect(s, &QAbstractSlider::actionTriggered, s, [w, s](int action) {
            PLT_WindowRec* rr = PLT_Window(w);
            if (!rr || !rr->parent)
                return;
            UINT code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            UINT msg = (rr->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            PostMessage(rr->parent, msg, (WPARAM)code, MAKELONG((WORD)s->sliderPosition(), w));
        });
        // Letting go of the thumb tells where it was left, then the end of scrolling.
        QObject::connect(s, &QAbstractSlider::sliderReleased, s, [w, s] {
            PLT_WindowRec* rr = PLT_Window(w);
            if (!rr || !rr->parent)
                return;
            UINT msg = (rr->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            PostMessage(rr->parent, msg, (WPARAM)SB_THUMBPOSITION, MAKELONG((WORD)s->sliderPosition(), w));
            PostMessage(rr->parent, msg, (WPARAM)SB_ENDSCROLL, MAKELONG(0, w));
        });
        return s;
    }
    }
    return nullptr;
}

LRESULT buttonMessage(PLT_WindowRec& r, PLT_ControlData& d, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case BM_GETCHECK: return (LRESULT)d.check;
    case BM_SETCHECK:
        if (isCheckKind(buttonType(r))) {
            d.check = wp > 2 ? 1 : wp;
            sync(r);
        }
        return 0;
    // The pushed state is added as 4: a checked button held down gives 1 + 4 = 5.
    case BM_GETSTATE: return (LRESULT)(d.check | (d.pushed ? 4 : 0));
    case BM_SETSTATE: d.pushed = wp != 0; return 0;
    case BM_SETSTYLE:
        r.style = (r.style & ~0x0Fu) | (wp & 0x0F);
        if (auto* pb = r.qt ? qobject_cast<QPushButton*>(r.qt->control) : nullptr)
            pb->setDefault((wp & 0x0F) == BS_DEFPUSHBUTTON);
        return 0;
    case BM_CLICK: PLT_ControlClick(r.hwnd); return 0;
    default: return DefWindowProc(r.hwnd, msg, wp, lp);
    }
}

int lineStart(const std::string& t, int line)
{
    int pos = 0;
    for (int l = 0; l < line; ++l) {
        size_t n = t.find('\n', (size_t)pos);
        if (n == std::string::npos)
            return -1;
        pos = (int)n + 1;
    }
    return pos;
}

// Works on the text in the window record and copies it to the widget. Texts do not travel in
// lParam: PLT_TextParam() gives the incoming one and PLT_SetTextResult() takes the outgoing one.
// Of the messages here EM_REPLACESEL posts EN_CHANGE; setting the text or undoing is silent.
LRESULT editMessage(PLT_WindowRec& r, PLT_ControlData& d, UINT msg, WPARAM wp, LPARAM lp)
{
    int len = (int)r.text.size();
    switch (msg) {
    case WM_SETTEXT:
        r.text = PLT_TextParam();
        if (d.limit > 0 && (int)r.text.size() > d.limit)
            r.text.resize((size_t)d.limit);
        d.modified = false;
        d.selStart = d.selEnd = 0;
        sync(r);
        return 1;
    case EM_GETSEL: return MAKELONG((WORD)d.selStart, (WORD)d.selEnd);
    case EM_SETSEL: {
        // The halves are signed: a negative start puts the caret at the end, a negative end means
        // up to the end. For a text of 5 characters, (0, -1) selects 0 to 5 and (4, 2) is turned
        // round to 2 to 4.
        int a = (short)LOWORD((DWORD)lp), b = (short)HIWORD((DWORD)lp);
        if (a < 0) { a = b = len; }
        if (b < 0 || b > len) b = len;
        a = std::clamp(a, 0, len);
        d.selStart = std::min(a, b);
        d.selEnd = std::max(a, b);
        if (r.qt)
            if (auto* e = qobject_cast<QLineEdit*>(r.qt->control))
                e->setSelection(d.selStart, d.selEnd - d.selStart);
        return 1;
    }
    case EM_REPLACESEL: {
        d.undoText = r.text;
        d.canUndo = true;
        // The new text replaces the selection: "abcd" with 1 to 3 selected and "XY" given becomes
        // "aXYd", with the caret at 3. A limit cuts the end of the whole result, not the inserted
        // part alone.
        std::string t = r.text.substr(0, (size_t)d.selStart) + PLT_TextParam() + r.text.substr((size_t)d.selEnd);
        if (d.limit > 0 && (int)t.size() > d.limit)
            t.resize((size_t)d.limit);
        r.text = t;
        d.selStart = d.selEnd = std::min((int)t.size(), d.selStart + (int)PLT_TextParam().size());
        d.modified = true;
        sync(r);
        notify(r.hwnd, EN_CHANGE);
        return 0;
    }
    case EM_GETMODIFY: return d.modified ? 1 : 0;
    case EM_SETMODIFY: d.modified = wp != 0; return 0;
    case EM_LIMITTEXT:
        d.limit = wp ? (int)wp : 0;
        if (r.qt)
            if (auto* e = qobject_cast<QLineEdit*>(r.qt->control))
                e->setMaxLength(d.limit > 0 ? d.limit : 32767);
        return 0;
    case EM_CANUNDO: return d.canUndo ? 1 : 0;
    case EM_UNDO:
        if (!d.canUndo)
            return 0;
        // Swapping makes a second EM_UNDO bring the change back. The selection is then cut to the
        // length of the other text.
        std::swap(r.text, d.undoText);
        d.selStart = std::min(d.selStart, (int)r.text.size());
        d.selEnd = std::min(d.selEnd, (int)r.text.size());
        sync(r);
        return 1;
    case EM_GETLINECOUNT: return (LRESULT)std::count(r.text.begin(), r.text.end(), '\n') + 1;
    case EM_LINEINDEX: {
        int line = (short)wp;
        if (line < 0)
            line = (int)std::count(r.text.begin(), r.text.begin() + d.selStart, '\n');
        return lineStart(r.text, line);
    }
    case EM_LINEFROMCHAR: {
        int at = (short)wp < 0 ? d.selStart : std::min((int)wp, len);
        return (LRESULT)std::count(r.text.begin(), r.text.begin() + at, '\n');
    }
    // Length of the line that contains a character index, without its line end. In "ab\r\ncde"
    // index 5 finds the break at 3, so the line runs from 4 to 7 and the answer is 3; index 1
    // gives 2, as the CR is left out.
    case EM_LINELENGTH: {
        int at = (short)wp < 0 ? d.selStart : std::min((int)wp, len);
        size_t s = r.text.rfind('\n', at > 0 ? (size_t)at - 1 : 0);
        size_t start = (at == 0 || s == std::string::npos) ? 0 : s + 1;
        size_t e = r.text.find('\n', start);
        size_t end = e == std::string::npos ? r.text.size() : e;
        if (end > start && r.text[end - 1] == '\r')
            --end;
        return (LRESULT)(end - start);
    }
    case EM_GETLINE: {
        int start = lineStart(r.text, (int)wp);
        if (start < 0)
            return 0;
        size_t e = r.text.find('\n', (size_t)start);
        std::string line = r.text.substr((size_t)start, e == std::string::npos ? std::string::npos : e - (size_t)start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        PLT_SetTextResult(line);
        return (LRESULT)line.size();
    }
    case EM_SETREADONLY:
        if (wp)
            r.style |= ES_READONLY;
        else
            r.style &= ~(DWORD)ES_READONLY;
        if (r.qt) {
            if (auto* e = qobject_cast<QLineEdit*>(r.qt->control))
                e->setReadOnly(wp != 0);
            if (auto* p = qobject_cast<QPlainTextEdit*>(r.qt->control))
                p->setReadOnly(wp != 0);
        }
        return 1;
    default: return DefWindowProc(r.hwnd, msg, wp, lp);
    }
}

// Serves list boxes and combo boxes: the first switch turns combo box messages into their list box
// twins or answers those without one, the second works on the model. n is the item count before
// the message, so code that adds or removes items has to allow for the difference.
LRESULT listMessage(PLT_WindowRec& r, PLT_ControlData& d, UINT msg, WPARAM wp, LPARAM lp)
{
    bool combo = d.kind == CtlKind::Combo;
    int n = (int)d.items.size();
    auto valid = [&](int i) { return i >= 0 && i < n; };
    // Combo box messages map onto the list box ones.
    switch (msg) {
    case CB_ADDSTRING: msg = LB_ADDSTRING; break;
    case CB_INSERTSTRING: msg = LB_INSERTSTRING; break;
    case CB_DELETESTRING: msg = LB_DELETESTRING; break;
    case CB_RESETCONTENT: msg = LB_RESETCONTENT; break;
    case CB_GETCOUNT: msg = LB_GETCOUNT; break;
    case CB_GETCURSEL: msg = LB_GETCURSEL; break;
    case CB_SETCURSEL: msg = LB_SETCURSEL; break;
    case CB_GETLBTEXT: msg = LB_GETTEXT; break;
    case CB_GETLBTEXTLEN: msg = LB_GETTEXTLEN; break;
    case CB_FINDSTRING: msg = LB_FINDSTRING; break;
    case CB_FINDSTRINGEXACT: msg = LB_FINDSTRINGEXACT; break;
    case CB_SELECTSTRING: msg = LB_SELECTSTRING; break;
    case CB_GETITEMDATA: msg = LB_GETITEMDATA; break;
    case CB_SETITEMDATA: msg = LB_SETITEMDATA; break;
    case CB_LIMITTEXT: d.limit = (int)wp; return 1;
    case CB_SHOWDROPDOWN: return 1;
    case CB_GETEDITSEL: return MAKELONG((WORD)d.selStart, (WORD)d.selEnd);
    case CB_SETEDITSEL: {
        int len = (int)r.text.size();
        int a = (short)LOWORD((DWORD)lp), b = (short)HIWORD((DWORD)lp);
        if (a < 0)
            a = b = len;
        if (b < 0 || b > len)
            b = len;
        a = std::clamp(a, 0, len);
        d.selStart = std::min(a, b);
        d.selEnd = std::max(a, b);
        if (r.qt)
            if (auto* c = qobject_cast<QComboBox*>(r.qt->control); c && c->lineEdit())
                c->lineEdit()->setSelection(d.selStart, d.selEnd - d.selStart);
        return 1;
    }
    default: break;
    }
    switch (msg) {
    case LB_ADDSTRING: return insertItem(r, d, -1, PLT_TextParam());
    case LB_INSERTSTRING: {
        int at = (short)wp;
        if (at > n)
            return LB_ERR;
        return insertItem(r, d, at < 0 ? n : at, PLT_TextParam());
    }
    case LB_DELETESTRING: {
        int i = (short)wp;
        if (!valid(i))
            return LB_ERR;
        d.items.erase(d.items.begin() + i);
        d.itemData.erase(d.itemData.begin() + i);
        d.selected.erase(d.selected.begin() + i);
        // Deleting the current item leaves none current; deleting one before it moves the index
        // down, so cur 3 becomes 2 when item 1 goes.
        if (d.cur == i)
            d.cur = -1;
        else if (d.cur > i)
            --d.cur;
        sync(r);
        return n - 1;
    }
    case LB_RESETCONTENT:
        d.items.clear();
        d.itemData.clear();
        d.selected.clear();
        d.cur = -1;
        d.top = 0;
        // In a drop-down list the text is that of the chosen item and goes with it; text typed
        // into an editable combo box is kept.
        if (combo && (r.style & 0x03) == CBS_DROPDOWNLIST)
            r.text.clear();
        sync(r);
        return 0;
    case LB_GETCOUNT: return n;
    case LB_GETCURSEL: return valid(d.cur) ? d.cur : LB_ERR;
    case LB_SETCURSEL: {
        int i = (short)wp;
        d.cur = valid(i) ? i : -1;
        setComboText(r, d);
        sync(r);
        return valid(i) || i == -1 ? (valid(i) ? i : LB_ERR) : LB_ERR;
    }
    case LB_GETTEXT:
        if (!valid((short)wp))
            return LB_ERR;
        PLT_SetTextResult(d.items[(size_t)wp]);
        return (LRESULT)d.items[(size_t)wp].size();
    case LB_GETTEXTLEN: return valid((short)wp) ? (LRESULT)d.items[(size_t)wp].size() : LB_ERR;
    case LB_FINDSTRING: return findString(d, (short)wp, PLT_TextParam(), false);
    case LB_FINDSTRINGEXACT: return findString(d, (short)wp, PLT_TextParam(), true);
    case LB_SELECTSTRING: {
        int i = findString(d, (short)wp, PLT_TextParam(), false);
        if (i == LB_ERR)
            return LB_ERR;
        d.cur = i;
        setComboText(r, d);
        sync(r);
        return i;
    }
    case LB_GETITEMDATA: return valid((short)wp) ? d.itemData[(size_t)wp] : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid((short)wp))
            return LB_ERR;
        d.itemData[(size_t)wp] = lp;
        if (r.qt && r.qt->control && (r.style & CBS_OWNERDRAWFIXED))
            r.qt->control->update();
        return 0;
    case LB_SETSEL: {
        // The index is in the low word of lParam and wParam is the new state; -1 sets or clears
        // all the items.
        int i = (short)LOWORD((DWORD)lp);
        if (!multiSel(r, d))
            return LB_ERR;
        if (i == -1) {
            std::fill(d.selected.begin(), d.selected.end(), wp != 0);
        } else if (valid(i)) {
            d.selected[(size_t)i] = wp != 0;
            d.cur = i;
        } else {
            return LB_ERR;
        }
        sync(r);
        return 0;
    }
    case LB_GETSEL: {
        int i = (short)wp;
        if (!valid(i))
            return LB_ERR;
        return multiSel(r, d) ? (d.selected[(size_t)i] ? 1 : 0) : (d.cur == i ? 1 : 0);
    }
    case LB_GETSELCOUNT:
        if (!multiSel(r, d))
            return LB_ERR;
        return (LRESULT)std::count(d.selected.begin(), d.selected.end(), true);
    case LB_GETTOPINDEX: return d.top;
    case LB_SETTOPINDEX:
        if (!valid((short)wp))
            return LB_ERR;
        d.top = (short)wp;
        return 0;
    case WM_SETTEXT:
        if (combo) {
            r.text = PLT_TextParam();
            sync(r);
            return 1;
        }
        return DefWindowProc(r.hwnd, msg, wp, lp);
    default: return DefWindowProc(r.hwnd, msg, wp, lp);
    }
}

// Positions and ranges are signed 16-bit values in the messages. Both setters clamp the position
// to the range, so 150 in 0..100 is stored as 100.
LRESULT scrollMessage(PLT_WindowRec& r, PLT_ControlData& d, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case SBM_SETPOS: {
        int old = d.sb.pos;
        // std::clamp needs the lower bound first, so the ends are put in order here; a range given
        // as 100 to 0 works too.
        d.sb.pos = std::clamp((int)(short)wp, std::min(d.sb.min, d.sb.max), std::max(d.sb.min, d.sb.max));
        sync(r);
        return old;
    }
    case SBM_GETPOS: return d.sb.pos;
    case SBM_SETRANGE:
        d.sb.min = (short)LOWORD((DWORD)lp);
        d.sb.max = (short)HIWORD((DWORD)lp);
        d.sb.pos = std::clamp(d.sb.pos, std::min(d.sb.min, d.sb.max), std::max(d.sb.min, d.sb.max));
        sync(r);
        return 0;
    case SBM_GETRANGE: return MAKELONG((WORD)d.sb.min, (WORD)d.sb.max);
    default: return DefWindowProc(r.hwnd, msg, wp, lp);
    }
}

// A drop-down combo box is made with the height of its list dropped down;
// closed it is one line tall.
void closeDropDown(PLT_WindowRec& r, QWidget* q)
{
    const int ClosedHeight = PLT_ToDevice(24);   // without the toolkit: an edit line of a dialog
    // Stored before the rectangle is cut, as fitDropDown() needs the full height.
    r.control->listHeight = r.rect.bottom - r.rect.top;
    int closed = q ? PLT_ToDevice(q->sizeHint().height()) : ClosedHeight;
    r.rect.bottom = r.rect.top + closed;
    PLT_QtGeometryChanged(r);
}

// The list drops to the height it was made with, at least one item.
void fitDropDown(QComboBox* c, const PLT_ControlData& d, const PLT_WindowRec& r)
{
    if (d.listHeight <= 0)
        return;
    int row = PLT_ToDevice(c->count() > 0 ? c->view()->sizeHintForRow(0) : c->fontMetrics().height());
    // The full height less the closed line leaves the room for the list: made 120 high, closed 24,
    // rows of 16, that is 96 / 16 = 6 items.
    int below = d.listHeight - (r.rect.bottom - r.rect.top);
    // Both lower bounds matter: the row height must not be 0 as a divisor, and a combo box made
    // with no extra height still shows one item.
    c->setMaxVisibleItems(std::max(1, below / std::max(1, row)));
}

// The window procedure of all six control classes. Messages common to the kinds are handled first,
// the rest go to the kind's handler, and what no handler knows goes to DefWindowProc.
LRESULT controlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r)
        return 0;
    if (msg == WM_CREATE) {
        if (!r->control) {
            r->control = new PLT_ControlData;
            std::string cls = upperCase(r->className);
            // Compared in capitals, as the class may be written in either case; a name not listed
            // becomes a static.
            r->control->kind = cls == "BUTTON" ? CtlKind::Button : cls == "EDIT" ? CtlKind::Edit
                             : cls == "LISTBOX" ? CtlKind::List : cls == "COMBOBOX" ? CtlKind::Combo
                             : cls == "SCROLLBAR" ? CtlKind::Scroll : CtlKind::Static;
            if (r->control->kind == CtlKind::Scroll)
                r->control->sb = PLT_ScrollInfo{0, 0, 0, true};
            QWidget* q = nullptr;
            if (PLT_QtActive() && r->qt) {
                q = makeWidget(*r, *r->control);
                q->setObjectName(QString::number(r->id));
                q->setFocusPolicy(Qt::ClickFocus);   // Tab order is the dialog's
                PLT_QtAdoptControl(w, q);
            }
            // Closing comes before sync(), whose fitDropDown() needs both the stored height and
            // the shortened rectangle. It is done without a widget too.
            if (r->control->kind == CtlKind::Combo && (r->style & 0x03) != CBS_SIMPLE)
                closeDropDown(*r, q);
            if (q)
                sync(*r);
        }
        return 0;
    }
    PLT_ControlData* d = r->control;
    if (!d)
        return DefWindowProc(w, msg, wp, lp);
    switch (msg) {
    case WM_SETFONT: d->font = wp; return 0;
    case WM_GETFONT: return d->font;
    case WM_ENABLE: sync(*r); return 0;
    case WM_PAINT: {
        RECT u;
        PLT_TakeUpdateRect(w, &u, nullptr);
        if (r->qt && r->qt->control)
            r->qt->control->update();
        return 0;
    }
    case WM_SETFOCUS:
        if (d->kind == CtlKind::Edit)
            notify(w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (d->kind == CtlKind::Edit)
            notify(w, EN_KILLFOCUS);
        return 0;
    case WM_SETTEXT:
        if (d->kind == CtlKind::Edit)
            return editMessage(*r, *d, msg, wp, lp);
        if (d->kind == CtlKind::Combo)
            return listMessage(*r, *d, msg, wp, lp);
        r->text = PLT_TextParam();
        sync(*r);
        return 1;
    default: break;
    }
    switch (d->kind) {
    case CtlKind::Button: return buttonMessage(*r, *d, msg, wp, lp);
    case CtlKind::Edit: return editMessage(*r, *d, msg, wp, lp);
    case CtlKind::List:
    case CtlKind::Combo: return listMessage(*r, *d, msg, wp, lp);
    case CtlKind::Scroll: return scrollMessage(*r, *d, msg, wp, lp);
    default: return DefWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

void PLT_RegisterControlClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"}) {
        WNDCLASS wc;
        wc.lpfnWndProc = controlProc;
        wc.lpszClassName = name;
        RegisterClass(wc);
    }
}

// Frees the state made on WM_CREATE. The pointer is cleared so that messages arriving later go to
// DefWindowProc.
void PLT_ControlDestroyed(PLT_WindowRec& r)
{
    PLT_ForgetOwnerDraw(r.hwnd);
    delete r.control;
    r.control = nullptr;
}

// Gives the scroll bar's own state, not a copy, and null for other kinds. After a change
// PLT_ControlScrollChanged() has to be called, or the widget keeps the old position; the pointer
// ends with the control.
PLT_ScrollInfo* PLT_ControlScrollInfo(HWND w)
{
    PLT_ControlData* d = data(w);
    return d && d->kind == CtlKind::Scroll ? &d->sb : nullptr;
}

void PLT_ControlScrollChanged(HWND w)
{
    if (PLT_WindowRec* r = PLT_Window(w))
        sync(*r);
}

int PLT_ControlTextWidth(HWND w, const std::string& text)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->control)
        return 0;
    if (r->qt && r->qt->control)
        return QFontMetrics(r->qt->control->font()).horizontalAdvance(PLT_ToQt(text));
    return (int)text.size() * 7;   // without the toolkit: an average character
}

// Carries out a click, whether it comes from the widget or from BM_CLICK. Automatic kinds change
// their check here, before the parent is told; the three-state one goes 0, 1, 2 and back to 0. The
// other kinds keep their check until BM_SETCHECK. A disabled button ignores the click.
void PLT_ControlClick(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    PLT_ControlData* d = data(w);
    if (!r || !d || d->kind != CtlKind::Button || !r->enabled)
        return;
    UINT t = buttonType(*r);
    if (t == BS_AUTOCHECKBOX)
        d->check = d->check ? 0 : 1;
    else if (t == BS_AUTO3STATE)
        d->check = (d->check + 1) % 3;
    else if (t == BS_AUTORADIOBUTTON)
        radioGroupCheck(w);
    // Qt has already toggled a checkable widget when its signal comes; this puts it back to the
    // model, which matters for kinds that are not automatic.
    sync(*r);
    if (t != BS_GROUPBOX)
        notify(w, BN_CLICKED);
}

// Takes the whole new text of an edit control or of a combo box's edit line after typing. Capitals
// and limit are applied first, so the comparison, the stored text and the notification all rest on
// the final text.
void PLT_ControlType(HWND w, const std::string& text)
{
    PLT_WindowRec* r = PLT_Window(w);
    PLT_ControlData* d = data(w);
    if (!r || !d || (d->kind != CtlKind::Edit && d->kind != CtlKind::Combo) || !r->enabled)
        return;
    std::string t = text;
    if (r->style & ES_UPPERCASE && d->kind == CtlKind::Edit)
        t = upperCase(t);
    if (d->limit > 0 && (int)t.size() > d->limit)
        t.resize((size_t)d->limit);
    if (t == r->text)
        return;
    d->undoText = r->text;
    d->canUndo = true;
    r->text = t;
    d->modified = true;
    d->selStart = d->selEnd = (int)t.size();
    // sync() would rebuild the whole item list of a combo box at each key.
    if (d->kind == CtlKind::Edit)
        sync(*r);   // a widget already showing the text is left alone
    else
        syncSelection(*r);
    notify(w, d->kind == CtlKind::Edit ? EN_CHANGE : CBN_EDITCHANGE);
}

// Makes an item current as the user's choice; -1 means none. In a multiple-selection list the
// choice turns the item's mark over and leaves the others. In a single-selection list the first
// click of a double click has already changed the current item, so only LBN_DBLCLK follows.
void PLT_ControlChoose(HWND w, int index, BOOL doubleClick)
{
    PLT_WindowRec* r = PLT_Window(w);
    PLT_ControlData* d = data(w);
    if (!r || !d || (d->kind != CtlKind::List && d->kind != CtlKind::Combo) || !r->enabled)
        return;
    if (index < -1 || index >= (int)d->items.size())
        return;
    bool changed = d->cur != index;
    d->cur = index;
    if (multiSel(*r, *d) && index >= 0)
        d->selected[(size_t)index] = !d->selected[(size_t)index];
    setComboText(*r, *d);
    syncSelection(*r);
    // A list box without LBS_NOTIFY stays silent; a combo box reports in any case.
    bool notifies = d->kind == CtlKind::Combo || (r->style & LBS_NOTIFY);
    if (notifies && changed)
        notify(w, LBN_SELCHANGE);
    if (notifies && doubleClick)
        notify(w, LBN_DBLCLK);
}
