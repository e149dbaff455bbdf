/*
 * Gathers the editor's separate resource arrays into one RES_Tables record and hands it to
 * RES_SetTables. Bitmaps come from four arrays and are first joined into a single vector; the
 * other kinds are passed as they are. Both the vector and the record are static, so the pointers
 * handed over outlive the call.
 */
#include "resources/editor.h"

#include <vector>

#include "platform/resource.h"
#include "resources/cursors.h"
#include "resources/indicators.h"
#include "resources/menus.h"
#include "resources/patterns.h"
#include "resources/pictures.h"
#include "resources/strings.h"
#include "resources/toolbuttons.h"

namespace {

// N is deduced from the array, so entries added to a part are picked up without a separate count.
template <size_t N>
void Append(std::vector<RES_BitmapEntry>& all, const RES_BitmapEntry (&part)[N])
{
    all.insert(all.end(), part, part + N);
}

const std::vector<RES_BitmapEntry>& EditorBitmaps()
{
    // Built once, on the first call, and never changed afterwards, which keeps the data() pointer
    // stored in the tables valid.
    static const std::vector<RES_BitmapEntry> all = [] {
        std::vector<RES_BitmapEntry> v;
        Append(v, RES_PatternBitmaps);
        Append(v, RES_IndicatorBitmaps);
        Append(v, RES_ToolButtonBitmaps);
        Append(v, RES_PictureBitmaps);
        return v;
    }();
    return all;
}

const RES_Tables::Menu kMenus[] = {
    {"MainMenu", RES_MainMenu, RES_MainMenuCount},
    {"PictureMenu", RES_PictureMenu, RES_PictureMenuCount},
};

const RES_Tables::Accel kAccels[] = {
    {"Acceltable", RES_AccelTable, RES_AccelTableCount},
};

} // namespace

void RES_UseEditorResources()
{
    // Repeated calls refill this same record with the same values.
    static RES_Tables tables;
    const std::vector<RES_BitmapEntry>& bitmaps = EditorBitmaps();
    tables.strings = RES_EditorStrings;
    tables.stringCount = RES_EditorStringCount;
    tables.menus = kMenus;
    tables.menuCount = sizeof(kMenus) / sizeof(kMenus[0]);
    tables.accels = kAccels;
    tables.accelCount = sizeof(kAccels) / sizeof(kAccels[0]);
    tables.bitmaps = bitmaps.data();
    tables.bitmapCount = bitmaps.size();
    tables.cursors = RES_EditorCursors;
    tables.cursorCount = RES_CURSOR_COUNT;
    tables.icons = RES_EditorIcons;
    tables.iconCount = RES_ICON_COUNT;
    RES_SetTables(&tables);
}
