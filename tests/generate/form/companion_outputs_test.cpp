// The outputs written beside a generated form: the per-screen library (kept
// read-only), the skeleton copies of the VARNOK id and the model-code outputs
// by the file plan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/file_paths.h"
#include "analysis/routine_catalogue.h"
#include "generate/form/companion_outputs.h"
#include "generate/gen_harness.h"
#include "support/test_files.h"
#include "vb/cp932.h"

namespace korvale::generate::form {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using test_support::GenHarness;
using test_support::ReadFileBytes;

bool read_only(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) == fs::perms::none;
}

void write_sjis(const fs::path& file, const std::string& utf8) {
    std::ofstream(file, std::ios::binary) << vb::utf8_to_cp932(utf8);
}

struct Companions : ::testing::Test {
    Companions() : h(test_support::FreshTestDir("korvale_comp_")) {
        h.counts(2, 0, 0, 0, 0, 1);
        h.item(0, "HD_Code", {analysis::kFlagOpen});
        h.item(1, "HD_Kokyaku", {analysis::kFlagOpen});
        h.item(0, "TL_Total");
        h.row("HD", "Code");
        h.row("HD", "Kokyaku");
        h.row("TL", "Total");
        // The form's developer wrote the routines the library otherwise
        // advises, so the log holds only what these tests are about.
        for (const char* event : {"Current", "Last", "Next"})
            analysis::RtnInsertSorted(h.a.catalogue, analysis::RtnEntryMake("f", "Order", event, ",", "/p/A.BAS"),
                                      std::string("Order_") + event);
    }
    ~Companions() override {
        std::error_code ec;
        fs::permissions(h.dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(h.dir);
    }

    // The log lines after the run's first, without the icon and button.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const std::string& l : h.log_lines()) out.push_back(l.substr(3));
        return out;
    }

    GenHarness h;
};

TEST_F(Companions, WithoutModelCodingOnlyTheLibraryIsWritten) {
    WriteCompanionOutputs(h.ctx);
    ASSERT_EQ(h.ctx.g.outputs.size(), 1u);
    const OutputSink& lib = *h.ctx.g.outputs[0];
    EXPECT_EQ(lib.path(), h.dir / "FR_Order.FPR");
    EXPECT_TRUE(lib.lock);
    EXPECT_EQ(GenHarness::lines_of(lib).front(), "Attribute VB_Name = \"Order0001\"");
    EXPECT_THAT(h.check({"FR_Order.FPR"}), IsEmpty());
    EXPECT_FALSE(h.a.G_SeriousErr);
    EXPECT_THAT(h.log_lines(), IsEmpty());
    const std::string shown = h.a.project.G_ProjPath + "(FR_Order.FPR)";
    EXPECT_THAT(h.help_texts, ElementsAre(shown + " の構成要素を生成しています。"));
    EXPECT_THAT(h.status_texts, ElementsAre(shown + " の生成中です(40)。"));
}

TEST_F(Companions, AReadOnlyLibraryIsRewrittenAndReadOnlyAgain) {
    const fs::path fpr = h.dir / "FR_Order.FPR";
    write_sjis(fpr, "Attribute VB_Name = \"Old0001\"\r\n");
    fs::permissions(fpr, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    WriteCompanionOutputs(h.ctx);
    h.commit();
    EXPECT_EQ(ReadFileBytes(fpr).substr(0, 31), "Attribute VB_Name = \"Order0001\"");
    EXPECT_TRUE(read_only(fpr));
    EXPECT_THAT(h.log_lines(), IsEmpty());
}

TEST_F(Companions, ALibraryThatCannotBeOpenedKeepsTheFormAsItWas) {
    h.a.folders.G_ModPath = (h.dir / "nosuch").string() + "\\";
    h.a.G_ModBase = (h.dir / "nosuch" / "FR_Order").string();
    WriteCompanionOutputs(h.ctx);
    const std::string file = h.a.G_ModBase + ".FPR";
    EXPECT_THAT(h.log_lines(), ElementsAre("!0 " + file + "がオープンできません。INI ファイルの ModPath の指定 " + file +
                                           " の誤りかもしれません。"));
    EXPECT_TRUE(h.a.G_SeriousErr);
    EXPECT_THAT(h.ctx.g.outputs, IsEmpty());
}

// Beside the form, where ModPath is not set, the file and the reason are
// named, not the INI key.
TEST_F(Companions, ALibraryBesideTheFormThatCannotBeOpenedIsNamedWithTheReason) {
    fs::create_directory(h.dir / "FR_Order.FPR");
    WriteCompanionOutputs(h.ctx);
    const std::string file = (h.dir / "FR_Order.FPR").string();
    EXPECT_THAT(h.log_lines(), ElementsAre("!0 " + file + "がオープンできません。(ファイルではなくフォルダです)"));
    EXPECT_TRUE(h.a.G_SeriousErr);
    EXPECT_THAT(h.ctx.g.outputs, IsEmpty());
}

TEST_F(Companions, RandomFileModelCodeByTheFilePlan) {
    h.a.settings.G_CheckOpt = "010";
    // HD_Code also has a selection-list routine; TL_Total a selection-list kind.
    h.a.items.G_Item[0][analysis::kItemFlagsOffset + analysis::kFlagSList - 1] = '1';
    h.qnvb.CP[7 + 15 * 2 + 14].CuVal = vb::Variant(std::string("F"));
    WriteCompanionOutputs(h.ctx);

    std::vector<std::string> written;
    for (const auto& out : h.ctx.g.outputs) written.push_back(out->path().filename().string());
    EXPECT_THAT(written, ElementsAre("FR_Order.FPR", "FR_Order.Dxx", "Order.des", "Code.DBS", "Kokyaku.DBS",
                                     "Code.FRS", "Total.FRS"));
    EXPECT_EQ(GenHarness::lines_of(*h.output("FR_Order.Dxx")).front(), "Attribute VB_Name = \"Order0100\"");
    EXPECT_EQ(GenHarness::lines_of(*h.output("Order.des")).front(), "Attribute VB_Name = \"Order0200\"");
    EXPECT_EQ(GenHarness::lines_of(*h.output("Kokyaku.DBS")).front(), "Attribute VB_Name = \"Kokyaku0200\"");
    // The form's own data get every routine, a further data name five.
    auto subs = [&](const std::string& name) {
        int n = 0;
        for (const std::string& l : GenHarness::lines_of(*h.output(name))) n += l.rfind("Sub ", 0) == 0;
        return n;
    };
    EXPECT_EQ(subs("Order.des"), 14);
    EXPECT_EQ(subs("Code.DBS"), 5);
    EXPECT_FALSE(h.output("Order.des")->lock);
    EXPECT_EQ(h.ctx.g.G_OutNo, h.output("FR_Order.FPR"));
    EXPECT_THAT(h.check(written), IsEmpty());
    // The selection-list forms: a standard list for the routine without a
    // kind, the row's kind otherwise.  The library first: a selection list
    // with no Slist button, menu entry or key.
    EXPECT_THAT(GenHarness::lines_of(*h.output("Code.FRS")), ::testing::Contains("Begin VB.Form frmCode"));
    EXPECT_THAT(GenHarness::lines_of(*h.output("Total.FRS")),
                ::testing::Contains("      FR_Order.SetFocus"));  // kind F gives the focus back
    EXPECT_THAT(messages(), ElementsAre("CS ボタンがない項目には、Slist に関する指示コントロールが必要です。"));
    EXPECT_FALSE(h.a.G_SeriousErr);
}

// A Jet or ODBC form is generated whole: its database screen parts, the
// access module of its data and one per further item with an Open routine.
TEST_F(Companions, DatabaseModelCodeByTheFilePlan) {
    h.a.settings.G_CheckOpt = "010";
    struct Kind {
        const char* file_sys;
        const char* screen_parts_line;  // a line only that kind's screen parts hold
        const char* access_line;        // likewise for its access modules
        std::vector<std::string> written;
    };
    const std::vector<std::string> files = {"FR_Order.FPR", "FR_Order.Dxx", "Order.des", "Code.DBS", "Kokyaku.DBS"};
    std::vector<std::string> odbc_files = files;
    odbc_files.push_back("ODBC0000.DBS");  // what the ODBC modules share, once
    for (const Kind& kind : {Kind{"1", "Sub Order_BeginTrans() 'Generated.", "Public KokyakuDB1 As Database", files},
                             Kind{"2", "Public FD_Order_HD_SQL As String '現画面表示データのSQL", "'条件の付いていないSQL文",
                                  odbc_files}}) {
        SCOPED_TRACE(kind.file_sys);
        h.a.settings.G_FileSys = kind.file_sys;
        h.ctx.g.outputs.clear();
        WriteCompanionOutputs(h.ctx);
        EXPECT_THAT(messages(), IsEmpty());
        EXPECT_FALSE(h.a.G_SeriousErr);
        std::vector<std::string> written;
        for (const auto& out : h.ctx.g.outputs) written.push_back(out->path().filename().string());
        EXPECT_THAT(written, ElementsAreArray(kind.written));
        const std::vector<std::string> parts = GenHarness::lines_of(*h.output("FR_Order.Dxx"));
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.front(), "Attribute VB_Name = \"Order0100\"");
        EXPECT_THAT(parts, ::testing::Contains(kind.screen_parts_line));
        EXPECT_THAT(GenHarness::lines_of(*h.output("Kokyaku.DBS")), ::testing::Contains(kind.access_line));
        EXPECT_EQ(h.ctx.g.G_OutNo, h.output("FR_Order.FPR"));
        EXPECT_THAT(h.check(written), IsEmpty());
    }
    EXPECT_THAT(GenHarness::lines_of(*h.output("ODBC0000.DBS")), ::testing::Contains("Public RecCnt As Long"));
}

// The shared ODBC module serves every form of its folder: its column buffer
// is the larger of what the form needs and what the module on disk, written
// for another form, holds.
TEST_F(Companions, TheSharedOdbcModuleKeepsTheLargerColumnBuffer) {
    h.a.settings.G_CheckOpt = "010";
    h.a.settings.G_FileSys = "2";
    WriteCompanionOutputs(h.ctx);
    const auto buffer_line = [&] {
        for (const std::string& l : GenHarness::lines_of(*h.output("ODBC0000.DBS")))
            if (l.rfind("Dim Data As String * ", 0) == 0) return l;
        return std::string();
    };
    const std::string own = buffer_line();
    ASSERT_FALSE(own.empty());
    const std::filesystem::path shared = h.output("ODBC0000.DBS")->path();
    for (const auto& [on_disk, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Dim Data As String * 4000", "Dim Data As String * 4000"}, {"Dim Data As String * 1", own}}) {
        SCOPED_TRACE(on_disk);
        std::ofstream(shared, std::ios::binary | std::ios::trunc)
            << "Attribute VB_Name = \"ODBC0000\"\r\n" << on_disk << "\r\n";
        h.ctx.g.outputs.clear();
        WriteCompanionOutputs(h.ctx);
        EXPECT_EQ(buffer_line(), expected);
    }
}

// Whether the model code goes to the folder the INI file's MdlPath names
// (the form's folder here too) or, with no key set, beside the form.
struct ModelFolder : Companions, ::testing::WithParamInterface<bool> {
    ModelFolder() {
        if (from_ini) h.a.folders.G_MdlPath = h.dir.string() + "\\";
    }
    const bool from_ini = GetParam();
};

// The data-access module is made writable and replaced; the screen-parts
// module and the per-item modules are not: a read-only one is reported and
// kept.  In a folder the INI file names the message points at its key;
// beside the form, which no key names, at the file and the reason.
TEST_P(ModelFolder, ReadOnlyModelCodeFiles) {
    h.a.settings.G_CheckOpt = "010";
    for (const char* name : {"Order.des", "FR_Order.Dxx", "Code.DBS"}) {
        write_sjis(h.dir / name, "old\r\n");
        fs::permissions(h.dir / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    WriteCompanionOutputs(h.ctx);
    auto failure = [&](const std::string& name) {
        const std::string file = (h.dir / name).string();
        if (!from_ini) return file + "がオープンできません。(アクセスが拒否されました)";
        return file + "がオープンできません。INI ファイルの ModPath または MdlPath の指定 " + file + " の誤りかもしれません。";
    };
    EXPECT_THAT(messages(), ElementsAre(failure("FR_Order.Dxx"), failure("Code.DBS")));
    EXPECT_FALSE(h.a.G_SeriousErr);
    h.commit();
    EXPECT_EQ(ReadFileBytes(h.dir / "Order.des").substr(0, 31), "Attribute VB_Name = \"Order0200\"");
    EXPECT_FALSE(read_only(h.dir / "Order.des"));
    EXPECT_EQ(ReadFileBytes(h.dir / "FR_Order.Dxx"), "old\r\n");
    EXPECT_EQ(ReadFileBytes(h.dir / "Code.DBS"), "old\r\n");
    ASSERT_NE(h.output("Kokyaku.DBS"), nullptr);
}

TEST_P(ModelFolder, ADataAccessModuleThatCannotBeOpenedSaysWhy) {
    h.a.settings.G_CheckOpt = "010";
    fs::create_directory(h.dir / "Order.des");  // a folder where the file should be
    WriteCompanionOutputs(h.ctx);
    const std::vector<std::string> log = messages();
    ASSERT_FALSE(log.empty());
    const std::string file = (h.dir / "Order.des").string();
    if (from_ini) {
        EXPECT_EQ(log[0], file + "がオープンできません。(" + analysis::file_fault(EISDIR, file).text +
                              ") INI ファイルの ModPath または MdlPath の指定 " + file + " の誤りかもしれません。");
    } else {
        EXPECT_EQ(log[0], file + "がオープンできません。(ファイルではなくフォルダです)");
    }
    EXPECT_EQ(h.output("Order.des"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(IniOrBesideTheForm, ModelFolder, ::testing::Bool());

// ORACLE through ODBC: the key item's module and one per further item with
// an Open routine, each an ODBC access module named after its data name.
TEST_F(Companions, OdbcAccessModules) {
    h.a.settings.G_CheckOpt = "010";
    h.a.settings.G_FileSys = "2";
    h.a.form.G_HdC = 2;
    WriteCompanionOutputs(h.ctx);
    for (const char* name : {"Order.des", "Code.DBS", "Kokyaku.DBS"}) {
        ASSERT_NE(h.output(name), nullptr) << name;
        EXPECT_FALSE(h.output(name)->lock) << name;
    }
    EXPECT_EQ(GenHarness::lines_of(*h.output("Order.des")).front(), "Attribute VB_Name = \"Order0200\"");
    EXPECT_EQ(GenHarness::lines_of(*h.output("Code.DBS")).front(), "Attribute VB_Name = \"Code0200\"");
    EXPECT_THAT(GenHarness::lines_of(*h.output("Kokyaku.DBS")),
                ::testing::Contains("Function DB_Kokyaku_Built_SQL(ByVal Mode, Optional ByVal KeyData) 'Generated."));
    EXPECT_FALSE(h.ctx.g.G_DesWritten);
    EXPECT_EQ(h.ctx.g.G_OutNo, h.output("FR_Order.FPR"));
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
}

TEST_F(Companions, TheKeyItemNamesTheDataAccessModuleAndHasNoDbsOfItsOwn) {
    h.a.settings.G_CheckOpt = "010";
    h.qnvb.CP[7 + 15 * 1 + 14].CuVal = vb::Variant(std::string("K"));
    h.a.folders.G_MdlPath = (h.dir / "MDL").string() + "\\";
    fs::create_directories(h.dir / "mdl");
    WriteCompanionOutputs(h.ctx);
    EXPECT_THAT(messages(), IsEmpty());
    std::vector<std::string> written;
    for (const auto& out : h.ctx.g.outputs) written.push_back(out->path().string());
    EXPECT_THAT(written, ElementsAre(h.a.G_ModBase + ".FPR", (h.dir / "mdl" / "FR_Order.Dxx").string(),
                                     (h.dir / "mdl" / "Kokyaku.des").string(), (h.dir / "mdl" / "Code.DBS").string(),
                                     (h.dir / "mdl" / "Kokyaku.FRS").string()));
    // The select routine of the screen parts opens the key item's list.
    EXPECT_THAT(GenHarness::lines_of(*h.output("FR_Order.Dxx")), ::testing::Contains("    frmKokyaku.Show VbModal"));
}

TEST_F(Companions, SelectionListAdviceWithACmSlistButton) {
    h.a.settings.G_CheckOpt = "010";
    analysis::CtrlRec button;
    button.ObjName = "CM_SList";
    button.ObjClass = "COMMANDBUTTON";
    h.a.controls.G_Obj.push_back(button);
    h.qnvb.CP[7 + 15 * 2 + 14].CuVal = vb::Variant(std::string("F"));
    WriteCompanionOutputs(h.ctx);
    const std::vector<std::string> log = h.log_lines();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log.back(), "*0 もしも TL_Total の選択リストの表示をモードレスにするのであれば、CM_SList は使用できません。");
    ASSERT_NE(h.output("Total.FRS"), nullptr);
}

TEST_F(Companions, ValuesThatWouldLeaveTheOutputFolderAreRefused) {
    h.a.settings.G_CheckOpt = "010";
    h.qnvb.CP[7 + 15 * 1 + 1].CuVal = vb::Variant(std::string("..\\..\\x"));
    h.qnvb.CP[7 + 15 * 1 + 14].CuVal = vb::Variant(std::string("K"));
    WriteCompanionOutputs(h.ctx);
    const std::vector<std::string> log = messages();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], "ファイル名に使うキー項目の略称 \"..\\..\\x\" にフォルダを示す文字 (..  \\  /  :) が含まれているため、"
                      "..\\..\\x.des は生成しません。");
    EXPECT_TRUE(h.a.G_SeriousErr);
    for (const char* value : {"a/b", "c:", "..", "x\ny"}) EXPECT_FALSE(NameStaysInFolder(value)) << value;
    for (const char* value : {"Kokyaku", "受注", "A.B"}) EXPECT_TRUE(NameStaysInFolder(value)) << value;
}

struct Skeletons : Companions {
    Skeletons() {
        h.a.settings.G_CheckOpt = "010";
        h.a.settings.G_SpecVarnok = true;
        h.a.settings.G_ModelNo = "0";
        fs::create_directories(h.dir / "skl");
        h.a.folders.G_SkltnPath = (h.dir / "SKL").string() + "\\";
        write_sjis(h.dir / "skl" / "Skeleton.D00",
                   "Attribute VB_Name = \"フォーム略称D00\"\r\nCall QN_Init_フォーム略称(フォーム略称)\r\n' ①\r\n");
        write_sjis(h.dir / "skl" / "Skeleton.G00", "' G\r\n");
    }
};

TEST_F(Skeletons, CopiedWithTheFormBaseAndTheDCopyKeptReadOnly) {
    const fs::path d = h.dir / "FR_Order.D01";
    write_sjis(d, "old\r\n");
    fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove);
    WriteCompanionOutputs(h.ctx);

    const std::string template_e = h.a.folders.G_SkltnPath + "Skeleton.E00";
    EXPECT_THAT(messages(), ElementsAre("スケルトン " + template_e +
                                        " をオープンできません。INI ファイルの SkltnPath の指定に誤りがあるかもしれません。"));
    EXPECT_TRUE(h.ctx.g.G_SkltnWritten);
    EXPECT_TRUE(h.ctx.g.G_DesWritten);
    ASSERT_NE(h.output("FR_Order.D01"), nullptr);
    ASSERT_NE(h.output("FR_Order.G0x"), nullptr);
    EXPECT_EQ(h.output("FR_Order.E0x"), nullptr);
    EXPECT_EQ(h.ctx.g.G_OutNo, h.output("FR_Order.FPR"));
    EXPECT_TRUE(h.output("FR_Order.D01")->lock);
    EXPECT_FALSE(h.output("FR_Order.G0x")->lock);

    h.commit();
    EXPECT_EQ(ReadFileBytes(d), vb::utf8_to_cp932("Attribute VB_Name = \"OrderD00\"\r\nCall QN_Init_Order(Order)\r\n' ①\r\n"));
    EXPECT_TRUE(read_only(d));
    EXPECT_EQ(ReadFileBytes(h.dir / "FR_Order.G0x"), "' G\r\n");
}

TEST_F(Skeletons, WithoutTheSkeletonFolderOneWarning) {
    h.a.folders.G_SkltnPath = "\\";
    WriteCompanionOutputs(h.ctx);
    EXPECT_THAT(messages(), ElementsAre("スケルトンのパスを示す INI ファイルの SkltnPath パラメタが指定されていません。"));
    EXPECT_FALSE(h.ctx.g.G_SkltnWritten);
    EXPECT_EQ(h.ctx.g.outputs.size(), 3u);  // the library, the message buffer and its layout
}

// The VARNOK id writes the host-message buffer module in place of the data
// access module, kept read-only, and its layout beside it.
TEST_F(Skeletons, TheMessageBufferAndItsLayout) {
    h.qnvb.CP[7 + 15 * 0 + 5].CuVal = vb::Variant(std::string("6"));   // Code: length 6
    h.qnvb.CP[7 + 15 * 0 + 12].CuVal = vb::Variant(std::string("1"));  // in block 1
    const fs::path des = h.dir / "Order.des";
    write_sjis(des, "old\r\n");
    fs::permissions(des, fs::perms::owner_write, fs::perm_options::remove);
    WriteCompanionOutputs(h.ctx);

    ASSERT_NE(h.output("Order.des"), nullptr);
    ASSERT_NE(h.output("Order.csv"), nullptr);
    EXPECT_TRUE(h.output("Order.des")->lock);
    EXPECT_FALSE(h.output("Order.csv")->lock);
    EXPECT_TRUE(h.ctx.g.G_DesWritten);
    EXPECT_EQ(h.ctx.g.G_OutNo, h.output("FR_Order.FPR"));
    EXPECT_EQ(h.ctx.g.G_OutNo2, nullptr);
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
    EXPECT_EQ(GenHarness::lines_of(*h.output("Order.des")).front(), "Attribute VB_Name = \"Order0200\"");

    h.commit();
    EXPECT_TRUE(read_only(des));
    EXPECT_EQ(ReadFileBytes(h.dir / "Order.csv"),
              vb::utf8_to_cp932("\"Ｏｒｄｅｒブロック１\",\"\",,,\"0\",\"Code\",\"X\",6,,\"0\"\r\n"
                                "\"Ｏｒｄｅｒブロック１\",\"\",,,\"0\",\"アトリビュート\",\"\",,,\"0\",\"CodeC\",\"X\",1,,\"0\"\r\n"));
}

// A module that cannot be opened is reported with the system's reason, and
// the layout is still tried; a read-only layout cannot be opened.
TEST_F(Skeletons, MessageBufferOutputsThatCannotBeOpened) {
    h.a.folders.G_SkltnPath = "\\";
    h.a.folders.G_MdlPath = (h.dir / "missing").string() + "\\";
    WriteCompanionOutputs(h.ctx);
    const std::string des = (h.dir / "missing" / "Order.des").string();
    const std::string csv = (h.dir / "missing" / "Order.csv").string();
    EXPECT_THAT(messages(),
                ElementsAre("スケルトンのパスを示す INI ファイルの SkltnPath パラメタが指定されていません。",
                            des + "がオープンできません。(" + analysis::OutputOpenFault(des, true).text +
                                ") INI ファイルの ModPath または MdlPath の指定 " + des + " の誤りかもしれません。",
                            csv + "がオープンできません。INI ファイルの ModPath または MdlPath の指定 " + csv +
                                " の誤りかもしれません。"));
    EXPECT_FALSE(h.ctx.g.G_DesWritten);
    EXPECT_EQ(h.ctx.g.outputs.size(), 1u);
}

}  // namespace
}  // namespace korvale::generate::form
