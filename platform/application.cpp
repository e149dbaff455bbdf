// The application object behind every window, timer and font of the platform.
#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/qtwindow.h"
#include "platform/wintable.h"

namespace {

QApplication* g_app = nullptr;

void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int PLT_InitApplication(int* argc, char** argv)
{
    if (g_app || QCoreApplication::instance() || !argc)
        return 0;
    // Kept until the process ends: windows and fonts outlive main's locals.
    g_app = new (std::nothrow) QApplication(*argc, argv);
    return g_app ? 1 : 0;
}

int PLT_InitCommandLineApplication(int* argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(criticalOnly);
    return PLT_InitApplication(argc, argv);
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
