// The application object behind every window, timer and font of the platform.
#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <new>
#include <vector>

#include "platform/qtwindow.h"
#include "platform/wintable.h"

namespace {

QApplication* g_app = nullptr;

}  // namespace

int PLT_InitApplication(int* argc, char** argv)
{
    if (g_app || QCoreApplication::instance() || !argc)
        return 0;
    // Kept until the process ends: windows and fonts outlive main's locals.
    g_app = new (std::nothrow) QApplication(*argc, argv);
    return g_app ? 1 : 0;
}

void PLT_EndApplication()
{
    // Newest first: owned windows go before their owners.
    std::vector<HWND> windows = PLT_TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (IsWindow(*it))
            DestroyWindow(*it);
    if (!g_app)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete g_app;
    g_app = nullptr;
}

void PLT_ShowOnScreenNow(HWND w)
{
    PLT_WindowRec* r = PLT_Window(w);
    if (!g_app || !r || !r->qt || !r->qt->outer || !r->qt->outer->isVisible())
        return;
    QWidget* top = r->qt->outer->window();
    constexpr int WaitForScreenMs = 300;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < WaitForScreenMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QWindow* handle = top->windowHandle();
        if (!handle || handle->isExposed())
            break;
    }
    top->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
