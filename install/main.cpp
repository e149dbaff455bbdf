// Entry of the installer.
#include "install/app.h"
#include "install/scripttext.h"
#include "platform/application.h"
#include "resources/install/installres.h"

int main(int argc, char** argv)
{
    if (!PLT_InitApplication(&argc, argv))
        return 1;
    // The script text is handed over before INST_Main starts; a failed platform start has already
    // returned 1 by here.
    INST_UseInstallerResources(INST_SCRIPT_TEXT, INST_SCRIPT_LENGTH);
    int rc = INST_Main();
    PLT_EndApplication();
    return rc;
}
