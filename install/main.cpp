// Entry of the installer.
#include <QApplication>

#include "install/app.h"
#include "install/scripttext.h"
#include "resources/install/installres.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    INST_UseInstallerResources(INST_SCRIPT_TEXT, INST_SCRIPT_LENGTH);
    return INST_Main();
}
