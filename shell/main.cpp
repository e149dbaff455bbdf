// Entry of the editor.
#include "platform/application.h"
#include "platform/module.h"
#include "resources/editor.h"
#include "shell/startup.h"

int main(int argc, char** argv)
{
    if (!PLT_InitApplication(&argc, argv))
        return 1;
    RES_UseEditorResources();
    // Read only after PLT_InitApplication, which gets argc by address and may change it; null when
    // no file is named.
    const char* file = argc > 1 ? argv[1] : nullptr;
    int rc = APP_WinMain(1, FALSE, file, PLT_StartupShowState());
    PLT_EndApplication();
    return rc;
}
