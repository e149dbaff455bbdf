/*
 * Gathers the installer's strings, bitmaps and script into one set of tables, then registers the
 * dialogs, which look up their captions while being built.
 */
#include "resources/install/installres.h"

#include "platform/resource.h"
#include "resources/install/bitmaps.h"
#include "resources/install/dialogs.h"
#include "resources/install/strings.h"

void INST_UseInstallerResources(const char* script, size_t scriptLength)
{
    // Static because RES_SetTables is given a pointer to tables, which in turn points at texts.
    static RES_TextEntry texts[1];
    static RES_Tables tables;
    texts[0] = {"Script", script, scriptLength};
    tables.strings = INST_Strings;
    tables.stringCount = INST_StringCount;
    tables.bitmaps = INST_Bitmaps(&tables.bitmapCount);
    tables.texts = texts;
    tables.textCount = 1;
    RES_SetTables(&tables);
    INST_RegisterDialogs();
}
