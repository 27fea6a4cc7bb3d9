#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/services.h"

namespace korvale::platform {
namespace {

namespace fs = std::filesystem;

// A style adds up a button set, an icon and a default button. For example 51 is 3 + 48,
// Yes/No/Cancel with an icon and the first button as default, so Yes. In 2 + 512 the third of
// Abort, Retry and Ignore is the default, so Ignore.
TEST(MessageBoxButtons, DefaultAnswerFollowsButtonsAndDefaultBit) {
    struct Case {
        int style;
        int answer;
    } cases[] = {
        {0, vbOK},
        {48, vbOK},
        {1, vbOK},
        {1 + 256, vbCancel},
        {2, vbAbort},
        {2 + 512, vbIgnore},
        {3, vbYes},
        {51, vbYes},
        {3 + 32 + 256, vbNo},
        {3 + 512, vbCancel},
        {36, vbYes},
        {4 + 256, vbNo},
        {4 + 512, vbYes},  // no third button: the first is the default
        {5, vbRetry},
        {5 + 256, vbCancel},
        {6, vbOK},  // not a VB button code
        {17 + 4096, vbOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message_box_default_answer(c.style), c.answer) << "style " << c.style;
    }
}

TEST(ScriptedMessageBox, AnswersInOrderThenTheDefaultButtonAndRecordsEveryBox) {
    ScriptedMessageBox box;
    box.push_answer(vbNo);
    box.push_answer(vbCancel);
    EXPECT_EQ(box.Show("A", 36, "T"), vbNo);
    EXPECT_EQ(box.Show("B", 51, "T"), vbCancel);
    EXPECT_EQ(box.Show("C", 4 + 256, "U"), vbNo);  // queue empty: default button
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(box.shown().size(), 3u);
    EXPECT_EQ(box.shown()[0], (MessageBoxRequest{"A", 36, "T"}));
    EXPECT_EQ(box.shown()[2], (MessageBoxRequest{"C", 260, "U"}));
}

TEST(ScriptedMessageBox, AnswerThatIsNoButtonOfTheBoxIsATestFault) {
    ScriptedMessageBox box;
    box.push_answer(vbYes);
    // Style 17 is 16 + 1, OK and Cancel. The scripted Yes is not among them, so Show throws
    // instead of returning an answer the box could not give.
    EXPECT_THROW(box.Show("OK and Cancel only", 17, ""), std::logic_error);
}

TEST(BatchMessageBox, ShowsNothingAnswersDefaultAndHandsTheBoxToTheSink) {
    std::vector<std::pair<MessageBoxRequest, int>> sunk;
    BatchMessageBox box([&](const MessageBoxRequest& r, int answer) { sunk.emplace_back(r, answer); });
    EXPECT_EQ(box.Show("続けますか？", 36, "KORVALE"), vbYes);
    // 256 makes the second button the default, so OK/Cancel answers Cancel. The sink receives that
    // same answer along with the request.
    EXPECT_EQ(box.Show("中止", 17 + 256, "KORVALE"), vbCancel);
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[0].first, (MessageBoxRequest{"続けますか？", 36, "KORVALE"}));
    EXPECT_EQ(sunk[1].second, vbCancel);
    EXPECT_EQ(box.shown().size(), 2u);
}

TEST(ScriptedOpenDialog, ChoicesCancelsAndRecords) {
    ScriptedOpenDialog dialog;
    // Choices and cancels share one queue and come out in the order they were pushed.
    dialog.push_choice("/p/A.VBP");
    dialog.push_cancel();
    EXPECT_EQ(dialog.Show("ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|", "/p", "開く"), "/p/A.VBP");
    EXPECT_EQ(dialog.Show("f", "d", "t"), std::nullopt);
    EXPECT_EQ(dialog.Show("f", "d", "t"), std::nullopt);  // nothing scripted: cancel
    ASSERT_EQ(dialog.shown().size(), 3u);
    EXPECT_EQ(dialog.shown()[0], (OpenDialogRequest{"ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|", "/p", "開く", "", ""}));
}

TEST(Windows, FoldersPlatformAndImeRelease) {
    HostWindows win("/opt/win", "/opt/win/system");
    EXPECT_EQ(win.GetWindowsDirectory(), "/opt/win");
    EXPECT_EQ(win.GetSystemDirectory(), "/opt/win/system");
    // Only this bit is compared, so other bits in the value do not matter.
    EXPECT_EQ(win.GetWinPlatform() & 2, 2);  // reported as Windows NT
    win.ImmReleaseContext(10, 20);
    ASSERT_EQ(win.ime_releases().size(), 1u);
    EXPECT_EQ(win.ime_releases()[0], (ImeRelease{10, 20}));
}

// The literals are escaped: the first path really begins with two backslashes, while "\\server"
// has just one. Forward slashes do not count, and an empty path is not a network path.
TEST(Windows, NetworkPathIsTwoLeadingBackslashes) {
    struct Case {
        const char* path;
        bool network;
    } cases[] = {
        {"\\\\server\\share\\korvale", true}, {"\\server", false},  {"Z:\\korvale", false},
        {"/home/user/korvale", false},        {"//server/x", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_network_path(c.path), c.network) << c.path;
}

TEST(VbIde, LinuxHasNoIdeWindow) {
    NoVbIde ide;
    EXPECT_FALSE(ide.Activate("Vb5Kickoff - Microsoft Visual Basic"));
    EXPECT_FALSE(ide.SendKeys("%RE", true));
}

TEST(VbIde, StandInActivatesKnownTitlesAndRecordsKeys) {
    RecordingVbIde ide;
    EXPECT_FALSE(ide.SendKeys("%RE", true));  // nothing active yet
    EXPECT_FALSE(ide.Activate("Vb5Kickoff - Microsoft Visual Basic"));
    ide.add_window("Vb5Kickoff - Microsoft Visual Basic");
    EXPECT_TRUE(ide.Activate("Vb5Kickoff - Microsoft Visual Basic"));
    EXPECT_TRUE(ide.SendKeys("%RE", true));
    ide.remove_window("Vb5Kickoff - Microsoft Visual Basic");
    EXPECT_FALSE(ide.SendKeys("%FO", true));  // its window is gone
    // Five calls were made but two are recorded: a call that returned false leaves no event.
    const std::vector<IdeEvent> expected = {
        {IdeEvent::Kind::Activate, "Vb5Kickoff - Microsoft Visual Basic", false},
        {IdeEvent::Kind::SendKeys, "%RE", true},
    };
    EXPECT_EQ(ide.events(), expected);
}

TEST(SupportLibraryAndSound, CallsAreRecordedInOrder) {
    RecordingSupportLibrary support;
    support.VtqPurgeFilterReq("FR_QNVB");
    support.VtqAddAltKeyCode("FR_QNVB", "CM_DetailF", 2);
    const std::vector<SupportCall> expected = {
        {SupportCall::Kind::PurgeFilterReq, "FR_QNVB", "", 0},
        {SupportCall::Kind::AddAltKeyCode, "FR_QNVB", "CM_DetailF", 2},
    };
    EXPECT_EQ(support.calls(), expected);

    RecordingSound sound;
    sound.Beep();
    EXPECT_TRUE(sound.PlayWave("/win/TADA.wav", SND_ASYNC));
    EXPECT_EQ(sound.beeps(), 1);
    EXPECT_EQ(sound.events().back(), (SoundEvent{SoundEvent::Kind::Wave, "/win/TADA.wav", SND_ASYNC}));
}

class SpawnTextViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side from sharing a directory.
        dir_ = fs::temp_directory_path() /
               ("korvale_viewer_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so an old args.txt
        // cannot pass for a new one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A viewer that writes each argument it gets on a line of args.txt.
    std::vector<std::string> recorder() const {
        // With sh -c the word after the script becomes $0, here the directory, and the path the
        // viewer appends becomes $1. The quoted "$@" keeps each argument whole, so a path split in
        // two would show as two lines.
        return {"/bin/sh", "-c", "cd \"$0\" && printf '%s\\n' \"$@\" > args.txt", dir_.string()};
    }
    // If the viewer never wrote the file this gives an empty string, so the comparison fails with
    // a readable difference.
    std::string args_written() const {
        std::ifstream in(dir_ / "args.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(SpawnTextViewerTest, PathReachesTheViewerAsOneUninterpretedArgument) {
    SpawnTextViewer viewer(recorder());
    // Blanks, a semicolon, substitutions and a wildcard: if a shell read this name, it would not
    // arrive unchanged on one line.
    const std::string path = "my log; $(touch pwned) `touch pwned2` *.LOG";
    ASSERT_TRUE(viewer.Show(path)) << viewer.last_error();
    // Show does not wait for the viewer to finish, so args.txt may be incomplete until this
    // returns.
    viewer.wait_all();
    EXPECT_EQ(args_written(), path + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
}

TEST_F(SpawnTextViewerTest, NameBeginningWithDashIsNoOption) {
    SpawnTextViewer viewer(recorder());
    ASSERT_TRUE(viewer.Show("-n.LOG"));
    viewer.wait_all();
    // The added "./" names the same file but takes the dash off the front, so the viewer cannot
    // read it as an option.
    EXPECT_EQ(args_written(), "./-n.LOG\n");
}

TEST_F(SpawnTextViewerTest, MissingProgramIsReported) {
    SpawnTextViewer viewer({"korvale-no-such-viewer"});
    // A program that cannot be started is known by the time Show returns, with its name in
    // last_error.
    EXPECT_FALSE(viewer.Show("/tmp/KORVALE.LOG"));
    EXPECT_NE(viewer.last_error().find("korvale-no-such-viewer"), std::string::npos);
}

TEST(Services, HeadlessStandInsStayReachableAfterTheBundleMoves) {
    HeadlessServices h = make_headless_services();
    // The services move to a new owner while h keeps its handles. Answers pushed through h must
    // still reach the box that owned calls.
    Services owned = std::move(h.services);
    h.message_box->push_answer(vbNo);
    EXPECT_EQ(owned.message_box->Show("Q", 36, "T"), vbNo);
    EXPECT_EQ(h.message_box->shown().size(), 1u);
    owned.sound->Beep();
    EXPECT_EQ(h.sound->beeps(), 1);
    EXPECT_FALSE(owned.ide->Activate("Kick32 - Microsoft Visual Basic"));
    EXPECT_TRUE(owned.text_viewer->Show("/x/KORVALE.LOG"));
    EXPECT_EQ(h.text_viewer->shown(), std::vector<std::string>{"/x/KORVALE.LOG"});
}

TEST(Services, BatchBoxesNeverWaitAndOfferNoIde) {
    BatchServices b = make_batch_services("/opt/korvale");
    std::vector<std::string> logged;
    // The sink is set after the bundle is made, through the handle, and has to act on the box
    // inside services.
    b.message_box->set_sink([&](const MessageBoxRequest& r, int) { logged.push_back(r.prompt); });
    EXPECT_EQ(b.services.message_box->Show("X", 33, "T"), vbOK);
    EXPECT_EQ(logged, std::vector<std::string>{"X"});
    EXPECT_FALSE(b.services.ide->Activate("Vb5Kickoff - Microsoft Visual Basic"));
    EXPECT_EQ(b.services.open_dialog->Show("f", "d", "t"), std::nullopt);
    // The folder given to the factory comes back as the system directory.
    EXPECT_EQ(b.services.windows->GetSystemDirectory(), "/opt/korvale");
}

}  // namespace
}  // namespace korvale::platform
