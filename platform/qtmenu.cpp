// The menu model shown on a window's Qt menu bar (no Qt shortcuts: the
// accelerator table is matched in the message loop).
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <map>
#include <set>
#include <vector>

#include "platform/menu.h"
#include "platform/menuview.h"
#include "platform/msgqueue.h"
#include "platform/accel.h"
#include "platform/qttext.h"
#include "platform/qtwindow.h"
#include "platform/wintable.h"


namespace {

// Builds a window's Qt menu bar and pop-ups from the menu model and turns what the user does there
// into window messages. A pop-up starts empty: when it is about to show, the window first hears
// WM_INITMENUPOPUP, then the items are read from the model, so changes made in answer are seen. A
// chosen item posts WM_COMMAND. A model change refills an open pop-up at once, while the bar waits
// in barDirty until shown holds no live pop-up.
std::map<HMENU, QPointer<QMenu>> shown;   // pop-ups on screen, by menu
std::set<HWND> barDirty;                  // bars to rebuild once no pop-up is open

bool popupOpen()
{
    // A QPointer turns null when its menu is deleted without aboutToHide, so such entries are
    // dropped before the map is judged empty.
    for (auto it = shown.begin(); it != shown.end();)
        it = it->second ? std::next(it) : shown.erase(it);
    return !shown.empty();
}

void rebuildBar(HWND w);

// Bar items (and the enabled state of its pop-ups) are rebuilt once the current
// message is done and no pop-up is open, so an open pop-up is not pulled away.
void scheduleBar(HWND w)
{
    // Both conditions are tested when the timer fires, not now. If a pop-up is open by then, w
    // stays in barDirty and aboutToHide schedules it again.
    QTimer::singleShot(0, qApp, [w] {
        if (barDirty.count(w) && !popupOpen())
            rebuildBar(w);
    });
}


void fillMenu(HWND w, QMenu* q, HMENU m);

// Drops the widget's actions and the pop-up menus made for them.
void clearActions(QWidget* q)
{
    // actions() returns a copy, so removing while looping does not disturb the loop. Deletion is
    // deferred because this can run inside a signal of the same menu.
    for (QAction* a : q->actions()) {
        if (QMenu* sub = a->menu())
            sub->deleteLater();
        q->removeAction(a);
        // A pop-up's action belongs to the pop-up itself and goes with it; items and separators
        // made for q have q as parent.
        if (a->parent() == q)
            a->deleteLater();
    }
}

QMenu* makePopup(HWND w, HMENU m, int index, bool topLevel, QWidget* parent, const QString& title)
{
    auto* q = new QMenu(title, parent);
    QObject::connect(q, &QMenu::aboutToShow, q, [w, m, index, topLevel, q] {
        if (!PLT_Window(w))
            return;
        if (topLevel)
            SendMessage(w, WM_INITMENU, GetMenu(w), 0);
        // Must come before fillMenu: the window may check, gray or replace items in answer. m is
        // entered in shown only afterwards, so PLT_QtMenuChanged does not fill the pop-up during
        // the message.
        SendMessage(w, WM_INITMENUPOPUP, m, MAKELONG((WORD)index, 0));
        shown[m] = q;
        fillMenu(w, q, m);
    });
    QObject::connect(q, &QMenu::aboutToHide, q, [w, m, topLevel] {
        shown.erase(m);
        if (!popupOpen())
            for (HWND dirty : barDirty)
                scheduleBar(dirty);
        // The 0xFFFF flags with a zero menu are the Windows sign that the menu was closed.
        if (topLevel && PLT_Window(w))
            SendMessage(w, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    });
    QObject::connect(q, &QMenu::hovered, q, [w, m](QAction* a) {
        if (!PLT_Window(w))
            return;
        UINT id = a->property("plt_id").toUInt();
        UINT flags = a->property("plt_flags").toUInt();
        SendMessage(w, WM_MENUSELECT, (WPARAM)id, MAKELONG((WORD)(flags & 0xFF), m));
    });
    return q;
}

QAction* makeAction(HWND w, const PLT_MenuItemView& it, QObject* parent)
{
    std::string text = it.text;
    // Qt draws what follows a tab in the shortcut column. A text with its own tab keeps it;
    // otherwise the key from the accelerator table is added for display alone.
    if (text.find('\t') == std::string::npos) {
        std::string key = PLT_AcceleratorText(w, it.id);
        if (!key.empty())
            text += "\t" + key;
    }
    auto* a = new QAction(PLT_ToQt(text), parent);
    a->setProperty("plt_id", it.id);
    a->setProperty("plt_flags", it.flags);
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    if (it.flags & MF_CHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    UINT id = it.id;
    QObject::connect(a, &QAction::triggered, a, [w, id] {
        if (PLT_Window(w))
            PostMessage(w, WM_COMMAND, (WPARAM)id, 0);
    });
    return a;
}

void fillMenu(HWND w, QMenu* q, HMENU m)
{
    clearActions(q);
    int index = 0;
    for (const PLT_MenuItemView& it : PLT_MenuItems(m)) {
        if (it.flags & MF_SEPARATOR) {
            q->addSeparator();
        } else if (it.flags & MF_POPUP) {
            QMenu* sub = makePopup(w, it.popup, index, false, q, PLT_ToQt(it.text));
            QAction* a = q->addMenu(sub);
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            a->setProperty("plt_id", (uint)it.popup);
            a->setProperty("plt_flags", it.flags);
        } else {
            q->addAction(makeAction(w, it, q));
        }
        // Separators count too, so index is the position in the model: in item, separator, pop-up,
        // the pop-up gets 2.
        ++index;
    }
}

QMenuBar* barOf(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    return r && r->qt ? r->qt->bar : nullptr;
}

void rebuildBar(HWND w)
{
    // Cleared before the early return and the rebuild, so a later change can insert w again and
    // schedule a new rebuild.
    barDirty.erase(w);
    QMenuBar* bar = barOf(w);
    HMENU m = GetMenu(w);
    if (!bar || !m)
        return;
    clearActions(bar);
    int index = 0;
    for (const PLT_MenuItemView& it : PLT_MenuItems(m)) {
        if (it.flags & MF_POPUP) {
            QMenu* sub = makePopup(w, it.popup, index, true, bar, PLT_ToQt(it.text));
            QAction* a = bar->addMenu(sub);
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        } else if (!(it.flags & MF_SEPARATOR)) {
            bar->addAction(makeAction(w, it, bar));
        }
        ++index;
    }
}

}  // namespace

void PLT_QtMenuAttach(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!r || !r->qt || !r->qt->outer)
        return;
    if (!r->menu) {
        delete r->qt->bar;
        r->qt->bar = nullptr;
    } else {
        if (!r->qt->bar) {
            r->qt->bar = new QMenuBar(r->qt->outer);
            // Keeps the bar inside the frame, where placeParts gives it a place, instead of in a
            // desktop-wide menu bar.
            r->qt->bar->setNativeMenuBar(false);
            r->qt->bar->show();
        }
        rebuildBar(w);
    }
    PLT_QtGeometryChanged(*r);
}

void PLT_QtMenuDetach(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (r && r->qt) {
        delete r->qt->bar;
        r->qt->bar = nullptr;
    }
    // A timer may still be pending for w; with the entry gone it does nothing.
    barDirty.erase(w);
}

void PLT_QtMenuChanged(HMENU m)
{
    HWND w = PLT_MenuWindow(m);
    if (!w || !barOf(w))
        return;
    auto open = shown.find(m);
    if (open != shown.end() && open->second)
        fillMenu(w, open->second, m);
    // The bar shows the top menu's items and the titles of its direct pop-ups, so changes deeper
    // down do not touch it. insert().second is true just for the first change, so a burst of
    // changes starts one timer.
    if ((PLT_MenuParent(m) == 0 || PLT_MenuParent(PLT_MenuParent(m)) == 0) && barDirty.insert(w).second)
        scheduleBar(w);
}

HWND PLT_QtOpenMenuWindow()
{
    if (!popupOpen())
        return 0;
    // The active pop-up may be a drop-down list, which the cast turns into null. From a menu, the
    // parent chain leads through the bar to the frame that carries the handle.
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return open ? PLT_WindowOfWidget(open) : 0;
}

BOOL PLT_QtChooseHighlighted()
{
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popupOpen() || !open || !open->activeAction())
        return FALSE;
    // The menu takes the Enter key itself: it closes and chooses the item.
    QCoreApplication::postEvent(open, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    return TRUE;
}

BOOL PLT_QtOpenMenuAt(HWND w, UINT id)
{
    QMenuBar* bar = barOf(w);
    HMENU m = GetMenu(w);
    int pos = 0;
    HMENU owner = m ? PLT_MenuOwningCommand(m, id, &pos) : 0;
    // A command that sits directly on the bar has no pop-up to open.
    if (!bar || !owner || owner == m)
        return FALSE;
    for (QAction* top : bar->actions()) {
        QMenu* popup = top->menu();
        if (!popup)
            continue;
        // popup() runs the aboutToShow handler before it returns, which enters the pop-up in shown
        // under its menu. That is how the next test tells whether this is the owner; a wrong one
        // is hidden again. An owner nested deeper is not found.
        popup->popup(bar->mapToGlobal(bar->actionGeometry(top).bottomLeft()));
        if (shown.count(owner) && shown[owner] == popup) {
            // Pop-up items are skipped because their plt_id holds a menu handle, which could equal
            // the command id.
            for (QAction* a : popup->actions())
                if (!a->menu() && a->property("plt_id").toUInt() == id) {
                    popup->setActiveAction(a);
                    return TRUE;
                }
            return FALSE;
        }
        popup->hide();
    }
    return FALSE;
}

BOOL PLT_QtKeyToOpenMenu(int qtKey)
{
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        return FALSE;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    // sendEvent delivers at once, so the menu has handled the key on return.
    QApplication::sendEvent(open, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(open, &release);
    return TRUE;
}

void PLT_QtCloseMenus()
{
    // The bound ends the loop even if a pop-up refuses to close.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* open = QApplication::activePopupWidget();
        if (!open)
            break;
        open->close();
    }
}
