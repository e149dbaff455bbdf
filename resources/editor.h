#pragma once
// Registers the editor's resource tables (strings, menus, accelerators, bitmaps,
// cursors and icons) as the program's resources.
void RES_UseEditorResources();
