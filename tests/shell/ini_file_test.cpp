#include "shell/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "startup_harness.h"
#include "vb/file_layer.h"
#include "vb/recording_store.h"

namespace korvale::shell {
namespace {

using testing::read_bytes;
using testing::read_sjis_lines;
using testing::TempFolder;
using testing::write_sjis;

struct IniTest : ::testing::Test {
    IniTest() { ini.diagnostics = &diagnostics; }
    std::string get(const std::string& key, const std::string& def = "<none>") {
        return IniGet(ini, key, def, folder.str());
    }
    TempFolder folder;
    IniState ini;
    std::ostringstream diagnostics;
};

TEST_F(IniTest, ReadsKeysOfItsSectionAsTheFileWritesThem) {
    write_sjis(folder / "KORVALE.INI", {
                                           "[Other]",
                                           "Spec=wrong",
                                           "  [korvale]  ",
                                           "Spec=\"uxa\"",
                                           "Lib=kef",
                                           "Open=\"uxa",
                                           "Close=uxa\"",
                                           "Empty=\"\"",
                                           "Blank = uxa",
                                           "Twice=first",
                                           "Twice=second",
                                           "  ModPath=C:\\VB\\Mod  ",
                                           "Kanji=\"販売 管理\"",
                                           "[Next]",
                                           "After=no",
                                       });
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Spec", "uxa"},      {"SPEC", "uxa"},         {"lib", "kef"},      {"Open", "uxa"},
        {"Close", "uxa"},     {"Empty", ""},           {"Blank", "<none>"}, {"Twice", "first"},
        {"ModPath", "C:\\VB\\Mod"}, {"Kanji", "販売 管理"}, {"After", "<none>"}, {"Missing", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(c.key), c.value) << c.key;
    EXPECT_EQ(ini.G_IniBase, "KORVALE");
}

TEST_F(IniTest, ZentrikFileServesWhenKorvaleIsMissing) {
    write_sjis(folder / "ZENTRIK.INI", {"[KORVALE]", "Spec=pqm", "[ZENTRIK]", "Spec=uxa"});
    EXPECT_EQ(get("Spec"), "uxa");
    EXPECT_EQ(ini.G_IniBase, "ZENTRIK");
}

TEST_F(IniTest, NoFileGivesTheDefaultAndNoBase) {
    EXPECT_EQ(get("Spec", ""), "");
    EXPECT_EQ(ini.G_IniBase, "");
    // A failed read while a base is set does not try the other name.
    write_sjis(folder / "ZENTRIK.INI", {"[ZENTRIK]", "Spec=uxa"});
    ini.G_IniBase = "KORVALE";
    EXPECT_EQ(get("Spec", "d"), "d");
    EXPECT_EQ(ini.G_IniBase, "");
    EXPECT_EQ(get("Spec", "d"), "uxa");
}

TEST_F(IniTest, OnlyTheBackupLeftIsRestoredAndRead) {
    for (const char* base : {"KORVALE", "ZENTRIK"}) {
        TempFolder each;
        IniState state;
        write_sjis(each / (std::string(base) + ".I@I"), {"[" + std::string(base) + "]", "Lib=old"});
        EXPECT_EQ(IniGet(state, "Lib", "", each.str()), "old") << base;
        EXPECT_TRUE(std::filesystem::exists(each / (std::string(base) + ".INI"))) << base;
        EXPECT_FALSE(std::filesystem::exists(each / (std::string(base) + ".I@I"))) << base;
        EXPECT_EQ(state.G_IniBase, base);
    }
}

// Makes an INI file right before the backup is renamed to its name.
class IniMadeBeforeTheRename : public vb::FileLayer {
public:
    IniMadeBeforeTheRename(std::filesystem::path backup, std::filesystem::path ini)
        : backup_(std::move(backup)), ini_(std::move(ini)) {}
    int rename(const char* from, const char* to) override {
        make(from);
        return FileLayer::rename(from, to);
    }
    int rename_with(const char* from, const char* to, unsigned flags) override {
        make(from);
        return FileLayer::rename_with(from, to, flags);
    }

private:
    void make(const char* from) {
        if (backup_ == from) write_sjis(ini_, {"[KORVALE]", "Lib=new"});
    }
    std::filesystem::path backup_, ini_;
};

TEST_F(IniTest, AnIniFileMadeWhileTheBackupIsRestoredStaysAndIsRead) {
    write_sjis(folder / "KORVALE.I@I", {"[KORVALE]", "Lib=old"});
    vb::use_file_layer(std::make_unique<IniMadeBeforeTheRename>(folder / "KORVALE.I@I", folder / "KORVALE.INI"));
    EXPECT_EQ(get("Lib"), "new");
    vb::use_file_layer(nullptr);
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.INI"), (std::vector<std::string>{"[KORVALE]", "Lib=new"}));
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.I@I"), (std::vector<std::string>{"[KORVALE]", "Lib=old"}));
}

// A backup left beside the file goes with the file's replacement only when
// it is a copy of the text replaced.
TEST_F(IniTest, PutRemovesOnlyABackupOfTheTextItReplaced) {
    const std::vector<std::string> now = {"[KORVALE]", "Project=old"};
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "a copy of the file" : "another text");
        const std::vector<std::string> backup = copy ? now : std::vector<std::string>{"[KORVALE]", "Project=older"};
        write_sjis(folder / "KORVALE.INI", now);
        write_sjis(folder / "KORVALE.I@I", backup);
        ASSERT_EQ(get("Project"), "old");
        IniPut(ini, "Project", "new", folder.str());
        EXPECT_EQ(read_sjis_lines(folder / "KORVALE.INI"), (std::vector<std::string>{"[KORVALE]", "Project=\"new\""}));
        EXPECT_EQ(std::filesystem::exists(folder / "KORVALE.I@I"), !copy);
        if (!copy) {
            EXPECT_EQ(read_sjis_lines(folder / "KORVALE.I@I"), backup);
        }
    }
}

TEST_F(IniTest, FileThatIsNotShiftJisIsToldWithItsLineAndLeftAlone) {
    const std::string bytes = "[KORVALE]\r\nSpec=uxa\r\nProject=\x82\r\n";
    std::ofstream(folder / "KORVALE.INI", std::ios::binary) << bytes;
    EXPECT_EQ(get("Spec", "std"), "std");
    EXPECT_NE(diagnostics.str().find("KORVALE.INI(3)"), std::string::npos) << diagnostics.str();
    IniPut(ini, "Project", "C:\\a.vbp", folder.str());
    EXPECT_EQ(read_bytes(folder / "KORVALE.INI"), bytes);
}

// Only the key's lines change: the others keep their blanks and bytes.
TEST_F(IniTest, PutRewritesEveryLineOfTheKeyAndKeepsTheOthers) {
    write_sjis(folder / "KORVALE.INI",
               {"  [KORVALE]", "project=old", "  Spec=uxa  ", "PROJECT = other", "Project=\"old2\"", "[Z]", "Project=z"});
    ASSERT_EQ(get("Spec"), "uxa");
    IniPut(ini, "Project", "C:\\新\\a.vbp", folder.str());
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.INI"),
              (std::vector<std::string>{"  [KORVALE]", "project=\"C:\\新\\a.vbp\"", "  Spec=uxa  ", "PROJECT = other",
                                        "Project=\"C:\\新\\a.vbp\"", "[Z]", "Project=z"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "KORVALE.I~I"));
    EXPECT_FALSE(std::filesystem::exists(folder / "KORVALE.I@I"));
}

// A key the section lacks goes into the section, so that it is read back even
// when another section ends the file.
// A file that writes Ⅰ both ways (IBM FA 4A, NEC 87 54) keeps both in the
// lines that IniPut does not change.
TEST_F(IniTest, PutKeepsTheBytesOfEveryLineItDoesNotChange) {
    const std::string rest = "[KORVALE]\r\nA=\xFA\x4A\r\nB=\x87\x54\r\n  C = \xFA\x4A\x87\x54  \r\n";
    {
        std::ofstream(folder / "KORVALE.INI", std::ios::binary) << rest << "Project=old\r\n";
    }
    ASSERT_EQ(get("Project"), "old");
    IniPut(ini, "Project", "Ⅰ", folder.str());
    EXPECT_EQ(read_bytes(folder / "KORVALE.INI"), rest + "Project=\"\xFA\x4A\"\r\n");
}

TEST_F(IniTest, PutAddsAMissingKeyInsideTheSection) {
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Spec=uxa", "", "[Other]", "X=1"});
    ASSERT_EQ(get("Spec"), "uxa");
    IniPut(ini, "Project", "/p/a.vbp", folder.str());
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.INI"),
              (std::vector<std::string>{"[KORVALE]", "Spec=uxa", "Project=\"/p/a.vbp\"", "", "[Other]", "X=1"}));
    EXPECT_EQ(get("Project"), "/p/a.vbp");
}

TEST_F(IniTest, PutAddsTheSectionWhenTheFileHasNone) {
    write_sjis(folder / "KORVALE.INI", {"[Other]", "X=1"});
    ASSERT_EQ(get("Spec"), "<none>");
    IniPut(ini, "Project", "/p/a.vbp", folder.str());
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.INI"),
              (std::vector<std::string>{"[Other]", "X=1", "[KORVALE]", "Project=\"/p/a.vbp\""}));
    EXPECT_EQ(get("Project"), "/p/a.vbp");
}

TEST_F(IniTest, PutWithoutAFileWritesNothing) {
    ASSERT_EQ(get("Spec"), "<none>");
    IniPut(ini, "Project", "/p/a.vbp", folder.str());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST_F(IniTest, ReadOnlyFileIsToldAndKept) {
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Project=old"});
    ASSERT_EQ(get("Project"), "old");
    ::chmod((folder / "KORVALE.INI").c_str(), 0444);
    const std::string before = read_bytes(folder / "KORVALE.INI");
    IniPut(ini, "Project", "new", folder.str());
    EXPECT_EQ(read_bytes(folder / "KORVALE.INI"), before);
    EXPECT_NE(diagnostics.str().find("Project"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "KORVALE.I~I"));
}

TEST_F(IniTest, ValueThatShiftJisCannotHoldLeavesTheFileAsItWas) {
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Project=old"});
    ASSERT_EQ(get("Project"), "old");
    const std::string before = read_bytes(folder / "KORVALE.INI");
    IniPut(ini, "Project", "/p/\xF0\x9F\x98\x80.vbp", folder.str());
    EXPECT_EQ(read_bytes(folder / "KORVALE.INI"), before);
    EXPECT_FALSE(diagnostics.str().empty());
}

// Settings are read again whenever the file or, while there is none, its
// folder has changed since they were last read, also once both have stood
// unchanged long enough for the last reading to be kept.
TEST_F(IniTest, ChangesAfterAReadingAreSeen) {
    TempFolder absent;
    IniState state;
    state.diagnostics = &diagnostics;
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Spec=uxa", "Lib=old"});
    ASSERT_EQ(get("Spec"), "uxa");
    ASSERT_EQ(IniGet(state, "Spec", "none", absent.str()), "none");
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    ASSERT_EQ(get("Spec"), "uxa");  // kept now
    ASSERT_EQ(IniGet(state, "Spec", "none", absent.str()), "none");

    // Another program rewrites the file in place, keeping its size.
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Spec=pqm", "Lib=old"});
    EXPECT_EQ(get("Spec"), "pqm");
    // The program itself writes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    ASSERT_EQ(get("Lib"), "old");
    IniPut(ini, "Lib", "kef", folder.str());
    EXPECT_EQ(get("Lib"), "kef");
    // A file made where there was none, in either spelling.
    write_sjis(absent / "korvale.ini", {"[KORVALE]", "Spec=std"});
    EXPECT_EQ(IniGet(state, "Spec", "none", absent.str()), "std");
}

// A folder without an INI file that changed a moment ago (the run's own log
// made in the program folder as the run starts) is looked up once, not again
// for every setting each form asks for, as long as it stays as it is; a file
// made there is still read at the next setting asked for.
TEST_F(IniTest, AMissingFileIsLookedUpOnceWhileItsFolderStaysAsItIs) {
    // The folder's time an hour ahead: it counts as changed a moment ago
    // however slowly the test runs.
    timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.str().c_str(), times, 0), 0);
    vb::DiskFiles disk;
    vb::RecordingStore lookups(disk);
    ini.disk = &lookups;
    const auto listings = [&lookups] {
        return std::count_if(lookups.reads().begin(), lookups.reads().end(),
                             [](const vb::FileRead& r) { return r.ask == vb::FileRead::Ask::FolderEntry; });
    };

    ASSERT_EQ(get("ModPath"), "<none>");
    const auto first = listings();
    ASSERT_GT(first, 0);
    for (const char* key : {"MdlPath", "SmrPath", "DocPath", "DocVbpPath", "SkltnPath", "ModPath"})
        EXPECT_EQ(get(key), "<none>") << key;
    EXPECT_EQ(listings(), first);

    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "ModPath=mod"});
    EXPECT_EQ(get("ModPath"), "mod");
}

}  // namespace
}  // namespace korvale::shell
