// The help viewer: one window with the topic, Contents and Back.
#include "platform/help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/helpfile.h"
#include "platform/qttext.h"

namespace {

// Shows help topics in a single window and keeps a record of what is shown. WinHelp reads the file
// into g_book and passes a key to showKey, which picks the topic or a notice; both end in present,
// which updates g_state and the window. The buttons and links come back through showKey and use
// the book already loaded. The globals are shared by all of these, so g_book and g_state.file must
// be set before showKey runs.
constexpr char IndexKey[] = "index";
constexpr char HelpOnHelpKey[] = "helponhelp";
constexpr int ViewerWidth = 560;
constexpr int ViewerHeight = 480;

PLT_HelpTexts g_texts;
PLT_HelpState g_state;
PLT_HelpBook g_book;
// The last entry is the one Back takes next. Closing the window keeps the list; quit empties it.
std::vector<std::string> g_history;   // keys of the topics shown before, for Back

// The flag remember puts the topic being left on the history. Back passes false, as going back
// would otherwise add the page just left.
void showKey(const std::string& key, bool remember);

QString escaped(const QString& s) { return s.toHtmlEscaped(); }

class Viewer : public QWidget {
public:
    Viewer() : QWidget(nullptr, Qt::Window)
    {
        setObjectName("QuillonHelp");
        auto* column = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        contents_ = new QPushButton(this);
        back_ = new QPushButton(this);
        close_ = new QPushButton(this);
        buttons->addWidget(contents_);
        buttons->addWidget(back_);
        buttons->addStretch(1);
        buttons->addWidget(close_);
        column->addLayout(buttons);
        browser_ = new QTextBrowser(this);
        // Clicks then arrive only as anchorClicked and go through showKey; the browser does not
        // try to load the link itself.
        browser_->setOpenLinks(false);
        column->addWidget(browser_);
        QObject::connect(contents_, &QPushButton::clicked, this, [] { showKey(IndexKey, true); });
        QObject::connect(close_, &QPushButton::clicked, this, [this] { close(); });
        QObject::connect(back_, &QPushButton::clicked, this, [] {
            if (g_history.empty())
                return;
            std::string key = g_history.back();
            // Removed before the page is shown, because show sets the Back button by what is left
            // in the history.
            g_history.pop_back();
            showKey(key, false);
        });
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            // Only links within the book are followed: "#12" shows topic 12, while "other.html#12"
            // does nothing.
            if (url.hasFragment() && url.path().isEmpty())
                showKey(url.fragment().toStdString(), true);
        });
        resize(ViewerWidth, ViewerHeight);
    }

    void show(const QString& title, const QString& html)
    {
        // The texts are set again for each page, so a change made by PLT_SetHelpTexts appears with
        // the next one.
        contents_->setText(PLT_ToQt(g_texts.contents));
        back_->setText(PLT_ToQt(g_texts.back));
        close_->setText(PLT_ToQt(g_texts.close));
        back_->setEnabled(!g_history.empty());
        QString caption = PLT_ToQt(g_texts.caption);
        setWindowTitle(title.isEmpty() ? caption : caption + " - " + title);
        browser_->setHtml(html);
        if (!isVisible())
            QWidget::show();
        // A screen of its own comes to the front (the test platforms have none).
        if (QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal") {
            raise();
            activateWindow();
        }
    }

    QString plainText() const { return browser_->toPlainText(); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Closing only hides the window; the object stays and the next request shows it again.
        g_state.open = false;
        QWidget::closeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    QPushButton* contents_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* close_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

// Becomes null by itself when the widget is destroyed, so present can tell that it needs a new
// one.
QPointer<Viewer> g_viewer;

void present(const QString& title, const QString& html, const std::string& plain)
{
    g_state.title = title.toStdString();
    ++g_state.requests;
    g_state.open = true;
    // Without an application object no widget can exist. The state is still updated, with the
    // plain text passed in standing for the page.
    if (!qApp) {
        g_state.text = plain;
        return;
    }
    if (!g_viewer)
        g_viewer = new Viewer;
    g_viewer->show(title, html);
    g_state.text = g_viewer->plainText().toStdString();
}

void notice(const std::string& what, const std::string& detail)
{
    // With the topic cleared and the notice flag set, the next showKey puts nothing on the history
    // for this page.
    g_state.topic.clear();
    g_state.notice = true;
    QString first = PLT_ToQt(what), second = PLT_ToQt(detail);
    // File names and keys may contain characters that mean something in HTML, so they are escaped.
    QString html = "<html><body><h2>" + escaped(PLT_ToQt(g_texts.caption)) + "</h2><p>" + escaped(first) +
                   "</p><p><b>" + escaped(second) + "</b></p>";
    // The link is offered only when the index exists, so it cannot lead to another notice. The &
    // that marks the button's shortcut is taken out of its label.
    if (g_book.read && g_book.topics.count(IndexKey))
        html += "<p><a href=\"#index\">" + escaped(PLT_ToQt(g_texts.contents).remove('&')) + "</a></p>";
    html += "</body></html>";
    present(first, html, (first + "\n" + second).toStdString());
}

void showKey(const std::string& key, bool remember)
{
    auto it = g_book.topics.find(key);
    // Tested before the lookup result: a book that was not read has no topics, and would otherwise
    // be reported as a missing context.
    if (!g_book.read) {
        notice(g_texts.noFile, g_state.file);
        return;
    }
    if (it == g_book.topics.end()) {
        notice(g_texts.noTopic, key);
        return;
    }
    // Following a link from "index" to "12" stores "index"; showing the same topic again stores
    // nothing, so Back has no steps that change nothing.
    if (remember && !g_state.notice && !g_state.topic.empty() && g_state.topic != key)
        g_history.push_back(g_state.topic);
    g_state.topic = key;
    g_state.notice = false;
    QString html = "<html><body>" + QString::fromUtf8(it->second.html.c_str()) + "</body></html>";
    present(QString::fromUtf8(it->second.title.c_str()), html, it->second.title);
}

void quit()
{
    if (g_viewer) {
        g_viewer->close();
        delete g_viewer;
    }
    g_state.open = false;
    g_history.clear();
}

}  // namespace

void PLT_SetHelpTexts(const PLT_HelpTexts& texts) { g_texts = texts; }

const PLT_HelpState& PLT_HelpViewerState() { return g_state; }

// Reads the file on its own, leaving the viewer's book and state untouched.
std::vector<std::string> PLT_HelpTopics(const std::string& file) { return PLT_ReadHelpFile(file).order; }

BOOL WinHelp(HWND, const std::string& file, UINT command, DWORD data)
{
    std::string key;
    switch (command) {
    case HELP_QUIT: quit(); return TRUE;
    // The context number becomes a decimal key, so 12 finds the anchor named "12".
    case HELP_CONTEXT: key = std::to_string(data); break;
    case HELP_INDEX: key = IndexKey; break;
    case HELP_HELPONHELP: key = HelpOnHelpKey; break;
    default: return FALSE;
    }
    // The file is read for every request, so a help file put in place while
    // the program runs is found.
    if (file != g_state.file)
        g_history.clear();
    // Stored before showKey because the notice for an unreadable file prints this name.
    g_state.file = file;
    g_book = PLT_ReadHelpFile(file);
    showKey(key, true);
    return TRUE;
}
