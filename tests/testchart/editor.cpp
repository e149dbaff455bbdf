/*
 * Runs the program's own startup in the test process, pumps its messages once, then gives its
 * chart window and document to the caller's builder and empties the clipboard.
 */
#include "tests/testchart/editor.h"

#include "doc/document.h"
#include "platform/clipboard.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/editor.h"
#include "shell/startup.h"

HWND TC_StartEditor(TestChart& tc)
{
    RES_UseEditorResources();
    HWND main = APP_Startup(1, GetClassInfo("MainClass", nullptr), nullptr, SW_SHOWNORMAL);
    if (!main)
        return 0;
    TD_Pump();
    tc.adopt(CHART_ChartWindow(), CHART_Current());
    if (OpenClipboard(main)) {
        EmptyClipboard();
        CloseClipboard();
    }
    return main;
}
