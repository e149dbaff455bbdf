// Entry of the editor.
#include <QApplication>

#include "platform/module.h"
#include "resources/editor.h"
#include "shell/startup.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RES_UseEditorResources();
    const char* file = argc > 1 ? argv[1] : nullptr;
    return APP_WinMain(1, FALSE, file, PLT_StartupShowState());
}
