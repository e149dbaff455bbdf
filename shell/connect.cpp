// The hooks between the chart document and the file handling.
#include "shell/connect.h"

#include "doc/document.h"
#include "files/opensave.h"

namespace {

bool querySave(HWND mainWnd) { return FILE_QuerySave(mainWnd) != 0; }

}  // namespace

void APP_ConnectParts()
{
    FILE_InstallReaders();
    DOC_Hooks hooks = DOC_GetHooks();
    hooks.querySave = querySave;
    DOC_SetHooks(hooks);
}
