#pragma once
// The clipboard: registered formats, and data on the system clipboard.
//
// A format travels on the system clipboard under a MIME type: CF_TEXT (the
// program's Windows-1252 text, up to a NUL) as UTF-8 "text/plain", CF_PNG as
// "image/png", CF_SVG as "image/svg+xml", CF_METAFILEPICT as "image/x-wmf" (a
// placeable metafile, whose header gives the picture's size), a registered
// format under the type given to it with
// PLT_SetClipboardFormatType (a format without a type stays out). Data are
// given and taken as memory blocks, between OpenClipboard and CloseClipboard;
// what is set becomes the system clipboard's content when the clipboard is
// closed, so other programs (and other running copies) can take it.
#include <string>
#include "platform/types.h"

constexpr UINT CF_TEXT = 1;           // text ("text/plain")
constexpr UINT CF_METAFILEPICT = 3;   // the platform's metafile picture ("image/x-wmf")
constexpr UINT CF_PNG = 0x0300;       // a PNG image
constexpr UINT CF_SVG = 0x0301;       // an SVG document
constexpr UINT CF_FIRST_REGISTERED = 0xC000;
constexpr UINT CF_LAST_REGISTERED = 0xFFFF;

// The number of a format registered by name: the same name (compared without
// regard to case) always gives the same number; new names get 0xC000, 0xC001...
// 0 for an empty name or when every number is taken.
UINT RegisterClipboardFormat(const std::string& name);
// The name a registered format was first given; empty for any other number.
std::string GetClipboardFormatName(UINT format);

// The MIME type a format travels under ("image/png" for CF_PNG); FALSE for a
// format that is not registered or an empty type.
BOOL PLT_SetClipboardFormatType(UINT format, const std::string& mimeType);
// Empty when the format has no type.
std::string PLT_ClipboardFormatType(UINT format);

// Opens the clipboard for `owner`; FALSE when it is open already or there is
// no system clipboard.
BOOL OpenClipboard(HWND owner);
// Closes it: what was set since opening becomes the system clipboard's
// content. Blocks handed out by GetClipboardData are freed.
BOOL CloseClipboard();
// The clipboard is to hold nothing but what is set next.
BOOL EmptyClipboard();
// Puts the block's bytes on the clipboard under the format; the block passes
// to the clipboard (it is freed). Returns the handle, 0 when the clipboard is
// not open, the format has no type or the block is bad.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// A block holding the bytes the clipboard has under the format, valid until
// the clipboard is closed; 0 when there are none, the clipboard is not open
// or no block can be had.
HGLOBAL GetClipboardData(UINT format);
// Whether the clipboard has data under the format (it need not be open).
BOOL IsClipboardFormatAvailable(UINT format);
// The window that opened the clipboard, 0 when it is closed.
HWND GetOpenClipboardWindow();
