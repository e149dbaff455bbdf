// The help file split into topics.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

#include <fstream>

#include "platform/help.h"
#include "platform/helpfile.h"
#include "tests/testmain/testenv.h"

namespace {

// Two anchors with text ahead of them and a closing tag behind them check both ends of the cut:
// what stands before the first anchor belongs to no topic, and the last topic stops short of the
// closing body tag.
TEST(HelpFileParse, EachAnchorStartsATopicThatRunsToTheNext)
{
    PLT_HelpBook b = PLT_ParseHelp(
        "<html><body><p>before</p><a name=\"index\"></a><h2>Contents &amp; more</h2><p>one</p>"
        "<a name=\"8142\"></a><h2>Spacing</h2><a href=\"#index\">back</a></body></html>");
    ASSERT_TRUE(b.read);
    // The link back to index names no anchor, so it adds no third entry; the order is that of the
    // file.
    ASSERT_EQ(b.order, (std::vector<std::string>{"index", "8142"}));
    // The title is the heading's text with the entity decoded, so &amp; comes out as a plain
    // ampersand.
    EXPECT_EQ(b.topics["index"].title, "Contents & more");
    EXPECT_EQ(b.topics["index"].html.find("before"), std::string::npos);
    EXPECT_NE(b.topics["index"].html.find("one"), std::string::npos);
    EXPECT_EQ(b.topics["index"].html.find("Spacing"), std::string::npos);
    EXPECT_EQ(b.topics["8142"].title, "Spacing");
    EXPECT_EQ(b.topics["8142"].html.find("</body>"), std::string::npos);
}

TEST(HelpFileParse, FirstTopicOfAKeyWinsAndBrokenAnchorsAreText)
{
    // Besides the good anchor "1" there is one with an empty name, one with text inside it, a
    // repeat of "1" and one cut off by the end of the input. None of these four adds a key.
    PLT_HelpBook b = PLT_ParseHelp("<a name=\"1\"></a><h2>First</h2><a name=\"\"></a><a name=\"2\">x</a>"
                                   "<a name=\"1\"></a><h2>Again</h2><a name=\"3");
    ASSERT_EQ(b.order, (std::vector<std::string>{"1"}));
    EXPECT_EQ(b.topics["1"].title, "First");
    EXPECT_TRUE(PLT_ParseHelp("no anchors at all").order.empty());
}

TEST(HelpFileParse, FilesWithoutTopicsOrMissingAreNotRead)
{
    std::string dir = TEST_MakeDir("helpfiles");
    EXPECT_FALSE(PLT_ReadHelpFile(dir + "/missing.hlp").read);
    EXPECT_FALSE(PLT_ReadHelpFile(dir).read) << "a folder";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the next line reads the file.
    std::ofstream(dir + "/plain.hlp") << "just some text";
    EXPECT_FALSE(PLT_ReadHelpFile(dir + "/plain.hlp").read);
    std::ofstream(dir + "/one.hlp") << "<a name=\"7\"></a><h1>Seven</h1>";
    EXPECT_TRUE(PLT_ReadHelpFile(dir + "/one.hlp").read);
    EXPECT_EQ(PLT_HelpTopics(dir + "/one.hlp"), (std::vector<std::string>{"7"}));
}

TEST(HelpViewerFile, AFileReplacedWhileRunningIsReadAgain)
{
    std::string path = TEST_MakeDir("helpagain") + "/QUILLON.HLP";
    std::ofstream(path) << "<a name=\"5\"></a><h1>Five</h1>";
    ASSERT_TRUE(WinHelp(0, path, HELP_CONTEXT, 5));
    EXPECT_EQ(PLT_HelpViewerState().title, "Five");
    // Opening for output empties the file first, so the old heading is gone from disk. The viewer
    // has not been told to quit in between.
    std::ofstream(path) << "<a name=\"5\"></a><h1>Five again</h1>";
    ASSERT_TRUE(WinHelp(0, path, HELP_CONTEXT, 5));
    EXPECT_EQ(PLT_HelpViewerState().title, "Five again");
    WinHelp(0, path, HELP_QUIT, 0);
}

// The viewer's window, when it is up.
QWidget* helpViewer()
{
    // A closed window can still be listed as a top-level widget, so visibility decides; null means
    // that no viewer is up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "QuillonHelp" && w->isVisible())
            return w;
    return nullptr;
}

TEST(HelpViewerFile, EscapeOrTheCloseButtonClosesTheViewer)
{
    std::string path = TEST_MakeDir("helpclose") + "/QUILLON.HLP";
    std::ofstream(path) << "<a name=\"5\"></a><h1>Five</h1><p>Text</p>";
    ASSERT_TRUE(WinHelp(0, path, HELP_CONTEXT, 5));
    QWidget* viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    auto* page = viewer->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page, &escape);   // the page has the focus; the key reaches the window
    EXPECT_EQ(helpViewer(), nullptr);
    EXPECT_FALSE(PLT_HelpViewerState().open);

    ASSERT_TRUE(WinHelp(0, path, HELP_CONTEXT, 5));
    // The viewer is looked up afresh, since the old pointer need not outlive the close above.
    viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    QPushButton* close = nullptr;
    // Qt keeps the mnemonic's ampersand in a button's text, so the comparison has to include it.
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
        if (b->text() == "C&lose")
            close = b;
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_EQ(helpViewer(), nullptr);
    EXPECT_FALSE(PLT_HelpViewerState().open);
    WinHelp(0, path, HELP_QUIT, 0);
}

}  // namespace
