// The application object behind every window, timer and font of the platform.
#include "platform/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/qtwindow.h"
#include "platform/wintable.h"

namespace {

// Counts the events being delivered, so that the widgets of destroyed
// windows can be deleted when no handler of theirs is running.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        ++depth;
        bool done = QApplication::notify(receiver, event);
        --depth;
        return done;
    }
    int depth = 0;
};

Application* g_app = nullptr;

// Grayed texts in the dark grey of the classic desktop, readable on the
// light grey of dialogs.
void setGrayText(QApplication* app)
{
    QPalette p = app->palette();
    const QColor gray(128, 128, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, gray);
    app->setPalette(p);
}

void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int PLT_QtDeliveryDepth() { return g_app ? g_app->depth : 0; }

int PLT_InitApplication(int* argc, char** argv)
{
    if (g_app || QCoreApplication::instance() || !argc)
        return 0;
    // Kept until the process ends: windows and fonts outlive main's locals.
    g_app = new (std::nothrow) Application(*argc, argv);
    if (g_app)
        setGrayText(g_app);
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
