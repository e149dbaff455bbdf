// Registered clipboard formats, numbered in order of first registration, and
// the data on the system clipboard.
#include "platform/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/cp1252.h"
#include "platform/inidoc.h"
#include "platform/memory.h"

namespace {

// Index i holds the name of format 0xC000 + i, as first spelt.
std::vector<std::string> g_formats;
// MIME types of registered formats, by number; the built-in formats are answered before this map
// is looked at.
std::map<UINT, std::string> g_types;

constexpr const char* kTextType = "text/plain";
constexpr const char* kPngType = "image/png";
constexpr const char* kMetafileType = "image/x-wmf";
constexpr const char* kSvgType = "image/svg+xml";

struct OpenState {
    bool open = false;
    HWND owner = 0;
    // Set together with each change to staged; without it CloseClipboard leaves the system
    // clipboard alone.
    bool changed = false;
    std::unique_ptr<QMimeData> staged;   // what the clipboard is to hold
    // Blocks given out by GetClipboardData; they belong to the clipboard and are freed on closing
    // or emptying.
    std::vector<HGLOBAL> handedOut;
};
OpenState g_open;

// Null without a GUI application, which makes OpenClipboard fail.
QClipboard* systemClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

QString typeOf(UINT format)
{
    std::string t = PLT_ClipboardFormatType(format);
    return QString::fromLatin1(t.data(), (int)t.size());
}

void freeHandedOut()
{
    for (HGLOBAL h : g_open.handedOut)
        GlobalFree(h);
    g_open.handedOut.clear();
}

// The data the clipboard holds now: what was staged, else the system's.
const QMimeData* current()
{
    // Reading prefers staged data, so GetClipboardData sees what SetClipboardData stored in the
    // same session, before it is published.
    if (g_open.staged)
        return g_open.staged.get();
    QClipboard* cb = systemClipboard();
    return cb ? cb->mimeData(QClipboard::Clipboard) : nullptr;
}

// Staging starts from what the clipboard holds, so that a set adds to it.
QMimeData* staged()
{
    if (!g_open.staged) {
        // A copy is needed because the system's object belongs to the clipboard. After
        // EmptyClipboard staged is already set but empty, so nothing old is copied.
        auto copy = std::make_unique<QMimeData>();
        if (const QMimeData* now = current())
            for (const QString& f : now->formats())
                copy->setData(f, now->data(f));
        g_open.staged = std::move(copy);
    }
    return g_open.staged.get();
}

}  // namespace

UINT RegisterClipboardFormat(const std::string& name)
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < g_formats.size(); ++i)
        if (INI_SameName(g_formats[i], name))
            return CF_FIRST_REGISTERED + (UINT)i;
    // The range holds 0xFFFF - 0xC000 + 1 = 16384 numbers, so registration stops once that many
    // names are stored.
    if (g_formats.size() > CF_LAST_REGISTERED - CF_FIRST_REGISTERED)
        return 0;
    try {
        g_formats.push_back(name);
    } catch (...) {
        return 0;
    }
    return CF_FIRST_REGISTERED + (UINT)(g_formats.size() - 1);
}

std::string GetClipboardFormatName(UINT format)
{
    // The lower bound is tested first, as the unsigned subtraction would wrap for smaller numbers.
    if (format < CF_FIRST_REGISTERED || format - CF_FIRST_REGISTERED >= g_formats.size())
        return std::string();
    return g_formats[format - CF_FIRST_REGISTERED];
}

BOOL PLT_SetClipboardFormatType(UINT format, const std::string& mimeType)
{
    if (mimeType.empty() || GetClipboardFormatName(format).empty())
        return FALSE;
    g_types[format] = mimeType;
    return TRUE;
}

std::string PLT_ClipboardFormatType(UINT format)
{
    if (format == CF_TEXT)
        return kTextType;
    if (format == CF_PNG)
        return kPngType;
    if (format == CF_METAFILEPICT)
        return kMetafileType;
    if (format == CF_SVG)
        return kSvgType;
    auto it = g_types.find(format);
    return it == g_types.end() ? std::string() : it->second;
}

BOOL OpenClipboard(HWND owner)
{
    if (g_open.open || !systemClipboard())
        return FALSE;
    g_open = OpenState{};
    g_open.open = true;
    g_open.owner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!g_open.open)
        return FALSE;
    freeHandedOut();
    // setMimeData takes ownership, hence release(). A session that only read changes nothing on
    // the system clipboard.
    if (g_open.changed && g_open.staged)
        if (QClipboard* cb = systemClipboard())
            cb->setMimeData(g_open.staged.release(), QClipboard::Clipboard);
    g_open = OpenState{};
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!g_open.open)
        return FALSE;
    // Blocks from GetClipboardData end here too, so their bytes must be copied before emptying.
    freeHandedOut();
    g_open.staged = std::make_unique<QMimeData>();
    g_open.changed = true;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data)
{
    QString type = typeOf(format);
    const BYTE* p = MEM_Address(data);
    // A refused block is freed as well: after this call the caller no longer owns the handle,
    // whatever is returned.
    if (!g_open.open || type.isEmpty() || !p) {
        if (data)
            GlobalFree(data);
        return 0;
    }
    QByteArray bytes((const char*)p, (qsizetype)GlobalSize(data));
    if (format == CF_TEXT) {
        // The text ends at the first NUL, or at the end of a block that has none.
        std::string utf8 = CP1252_ToUtf8(std::string(bytes.constData(), strnlen(bytes.constData(), (size_t)bytes.size())));
        staged()->setText(QString::fromUtf8(utf8.data(), (qsizetype)utf8.size()));
    } else {
        staged()->setData(type, bytes);
    }
    g_open.changed = true;
    GlobalFree(data);
    // The handle is already freed; as a return value it only says that the call worked.
    return data;
}

HGLOBAL GetClipboardData(UINT format)
{
    QString type = typeOf(format);
    if (!g_open.open || type.isEmpty())
        return 0;
    const QMimeData* m = current();
    if (!m || !(format == CF_TEXT ? m->hasText() : m->hasFormat(type)))
        return 0;
    QByteArray bytes = m->data(type);
    if (format == CF_TEXT) {
        std::string text = CP1252_FromUtf8(m->text().toStdString());
        // The extra byte is the string's own terminating NUL: "abc" gives a block of 4 bytes.
        bytes = QByteArray(text.data(), (qsizetype)text.size() + 1);
    }
    // At least 1 byte is asked for, so data that are present but empty still yield a block.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)std::max<qsizetype>(bytes.size(), 1));
    BYTE* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h)
            GlobalFree(h);
        return 0;
    }
    if (!bytes.isEmpty())
        std::memcpy(p, bytes.constData(), (size_t)bytes.size());
    GlobalUnlock(h);
    g_open.handedOut.push_back(h);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QString type = typeOf(format);
    if (type.isEmpty())
        return FALSE;
    const QMimeData* m = current();
    return m && (format == CF_TEXT ? m->hasText() : m->hasFormat(type)) ? TRUE : FALSE;
}

HWND GetOpenClipboardWindow() { return g_open.open ? g_open.owner : 0; }
