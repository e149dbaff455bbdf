/*
 * Plays the conversation between INST_UpdateShell and a partner window, with RecordingPeer noting
 * what reaches it. The fixture makes a client window and a FakeUi that pumps the queue; a test
 * adds the peers it wants before the update starts and then compares their journals and the
 * returned status. Peers belong to the test body, which destroys them before they go out of scope.
 */
#include <gtest/gtest.h>

#include "install/shellupdate.h"
#include "platform/msgqueue.h"
#include "platform/window.h"
#include "resources/install/installids.h"
#include "tests/install/fakes.h"
#include "tests/install/peer.h"

namespace {

const char kScript[] =
    "[PROGRAM MANAGER]\r\n"
    "Quillon,TESSALY\r\n"
    " +quillon,Quillon,+quillon,0\r\n"
    " +quillon +SAMPLE.QLN,Sample,+quillon,1\r\n"
    " +quillon +SAMPLE.TXT,Sample ASCII,+quillon,1\r\n"
    "[INI]\r\n";

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScript(kScript);
        PLT_ResetQueue();
        ui.pumpQueue = true;
        client = PEER_CreateClient();
    }
    void TearDown() override
    {
        // One test destroys the client itself, so it may be gone by now. Pumping afterwards keeps
        // messages left in the queue from reaching the next test.
        if (IsWindow(client))
            DestroyWindow(client);
        PLT_PumpUntilIdle();
    }
    HWND client = 0;
    FakeUi ui;
};

TEST_F(ShellTest, ConversationOrderAndCommands)
{
    RecordingPeer peer;
    PEER_Create(&peer);
    EXPECT_EQ(INST_UpdateShell(client, kScript, "/home/u/Quillon/", ui), SHELL_UPDATED);
    // The peer's "terminate" entry is expected only after the client is destroyed and the queue
    // has run dry, so both steps come before the comparison.
    DestroyWindow(client);
    PLT_PumpUntilIdle();
    std::vector<std::string> want = {
        "initiate",
        "[CreateGroup(Quillon,TESSALY)]",
        "[AddItem(/home/u/Quillon/quillon,Quillon,/home/u/Quillon/quillon,0)]",
        "[AddItem(/home/u/Quillon/quillon /home/u/Quillon/SAMPLE.QLN,Sample,/home/u/Quillon/quillon,1)]",
        "[AddItem(/home/u/Quillon/quillon /home/u/Quillon/SAMPLE.TXT,Sample ASCII,/home/u/Quillon/quillon,1)]",
        "terminate",
    };
    EXPECT_EQ(peer.journal, want);
    EXPECT_EQ(ui.floating, (std::vector<int>{IDD_ADDING, -1}));
    PEER_Destroy(&peer);
}

TEST_F(ShellTest, WithoutAPartnerNothingIsSent)
{
    EXPECT_EQ(INST_UpdateShell(client, kScript, "/d/", ui), SHELL_NO_PARTNER);
    EXPECT_TRUE(ui.floating.empty());
}

TEST_F(ShellTest, TheLastPartnerToAnswerTakesTheCommands)
{
    RecordingPeer first, second;
    PEER_Create(&first);
    PEER_Create(&second);
    EXPECT_EQ(INST_UpdateShell(client, kScript, "/d/", ui), SHELL_UPDATED);
    EXPECT_EQ(first.journal, (std::vector<std::string>{"initiate"}));
    // One "initiate", one CreateGroup and three AddItem commands make five; the client still
    // exists here, so no "terminate" is counted.
    EXPECT_EQ(second.journal.size(), 5u);
    PEER_Destroy(&first);
    PEER_Destroy(&second);
}

TEST_F(ShellTest, ARefusedCommandStopsTheUpdate)
{
    RecordingPeer peer;
    peer.refuse = true;
    PEER_Create(&peer);
    EXPECT_EQ(INST_UpdateShell(client, kScript, "/d/", ui), SHELL_FAILED);
    EXPECT_EQ(peer.journal, (std::vector<std::string>{"initiate", "[CreateGroup(Quillon,TESSALY)]"}));
    PEER_Destroy(&peer);
}

TEST_F(ShellTest, LongCommandsAreSentWhole)
{
    // The folder is 302 characters long and replaces both + signs of the first item, so that
    // command holds at least 604 characters.
    std::string longDest = "/" + std::string(300, 'd') + "/";
    RecordingPeer peer;
    PEER_Create(&peer);
    EXPECT_EQ(INST_UpdateShell(client, kScript, longDest, ui), SHELL_UPDATED);
    ASSERT_EQ(peer.journal.size(), 5u);
    EXPECT_EQ(peer.journal[2], INST_ItemCommand("+quillon,Quillon,+quillon,0", longDest));
    EXPECT_GT(peer.journal[2].size(), 600u);
    PEER_Destroy(&peer);
}

}  // namespace
