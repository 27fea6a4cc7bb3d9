// The record transfer routines between the screen and the access module's
// record, per part of the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/database/transfer_routines.h"
#include "generate/gen_harness.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Generates the VB routines that move data between the ORDER screen and a database record, and
// compares the complete output with expected lines. GenToDBfromRtn writes SD_ calls from screen to
// record, GenFromDBtoRtn writes DD_ calls the other way, and each makes one Sub per part of the
// screen that has controls. The fixture opens the output first and lists a head item and two body
// items; tests add items, rows or control counts before generating. Both generators write to the
// sink in slot 0, which lines() reads back.
struct Transfer : ::testing::Test {
    Transfer() : h(test_support::FreshTestDir("korvale_transfer_"), "ORDER") {
        // The returned sink is not kept, because the context holds it as outputs[0], where lines()
        // looks for it. It must be open before a generator is called.
        OpenOutput(h.ctx, h.dir / "FR_ORDER.Dxx");
        // The counts decide whether a part gets a routine; they do not limit the items in it. The
        // body count is 1, yet Price and Qty are both transferred, since the virtual BV_Qty is no
        // control.
        h.a.form.G_HdC = 1;
        h.a.form.G_BdC = 1;
        h.item(0, "HD_Code");
        h.item(0, "BD_Price");
        // The accessor drops the virtual prefix: the expected calls say BD_Qty.
        h.item(1, "BV_Qty");
    }
    // This body runs before h is destroyed, so h.dir is still valid here.
    ~Transfer() override { std::filesystem::remove_all(h.dir); }
    // Returns everything written so far, so after two generator calls the result holds the output
    // of both.
    std::vector<std::string> lines() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[0]); }
    test_support::GenHarness h;
};

// The body routine comes first and opens with the key: the head's Code is stored in the body
// record as Codex, the key name with an x added. That call takes no MeisaiIndex, because the head
// item occurs once, while the body items are read for the given line.
TEST_F(Transfer, ScreenToRecordCarriesTheKeyIntoTheBody) {
    GenToDBfromRtn(h.ctx, "ORDER", "Code", "ORDER");
    // The match is exact and in order, including the empty line that ends each routine.
    EXPECT_THAT(lines(), ElementsAreArray(std::vector<std::string>{
                             "'画面のボディ明細から出力バッファにデータを転送する (toDBfromBD)。",
                             "Sub ORDER_toDBfromBD(ByVal MeisaiIndex As Integer) 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call SD_ORDER_HD_Code(DB_ORDER.Codex) '●特別な生成なので、要チェック。",
                             "    Call SD_ORDER_BD_Price(MeisaiIndex, DB_ORDER.Price)",
                             "    Call SD_ORDER_BD_Qty(MeisaiIndex, DB_ORDER.Qty)",
                             "End Sub",
                             "",
                             "'画面のヘッド部から出力バッファにデータを転送する (toDBfromHD)。",
                             "Sub ORDER_toDBfromHD() 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call SD_ORDER_HD_Code(DB_ORDER.Code)",
                             "End Sub",
                             "",
                         }));
}

// A head item named as the body's copy of the key ("Codex") goes to its own
// member "Codex_"; the key line keeps the copy's member.
TEST_F(Transfer, AnItemNamedAsTheKeyCopyGoesToItsMemberApart) {
    // Two values now compete for the name Codex. The body routine stores the key in DB_ORDER.Codex
    // and the head routine stores this item in DB_ORDER.Codex_; if they shared a member, the later
    // transfer would overwrite the earlier.
    h.item(0, "HV_Codex");
    h.row("HD", "Code");
    h.row("HV", "Codex");
    h.row("BD", "Price");
    GenToDBfromRtn(h.ctx, "ORDER", "Code", "ORDER");
    EXPECT_THAT(lines(), ElementsAreArray(std::vector<std::string>{
                             "'画面のボディ明細から出力バッファにデータを転送する (toDBfromBD)。",
                             "Sub ORDER_toDBfromBD(ByVal MeisaiIndex As Integer) 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call SD_ORDER_HD_Code(DB_ORDER.Codex) '●特別な生成なので、要チェック。",
                             "    Call SD_ORDER_BD_Price(MeisaiIndex, DB_ORDER.Price)",
                             "    Call SD_ORDER_BD_Qty(MeisaiIndex, DB_ORDER.Qty)",
                             "End Sub",
                             "",
                             "'画面のヘッド部から出力バッファにデータを転送する (toDBfromHD)。",
                             "Sub ORDER_toDBfromHD() 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call SD_ORDER_HD_Code(DB_ORDER.Code)",
                             "    Call SD_ORDER_HD_Codex(DB_ORDER.Codex_)",
                             "End Sub",
                             "",
                         }));
}

// An item that is no standard control (pre-check "X", a list view) has no
// accessor in the library: its call stands as a comment for the developer.
TEST_F(Transfer, AnItemOfNoStandardControlIsLeftToTheDeveloper) {
    // Listed after the fixture's items, so its commented call is expected last in the body
    // routine.
    h.item(0, "BD_List");
    // Price has to be added first: the cell set below belongs to the second row, and with the
    // order reversed the mark would fall on Price.
    h.row("BD", "Price");
    h.row("BD", "List");
    // Cells start at 7 and each row takes 15, so this is column 11 of row 1, index 33. The same
    // column of Price would be index 18.
    h.qnvb.CP[static_cast<std::size_t>(7 + 15 * 1 + 11)].CuVal = vb::Variant("X");  // its pre-check
    GenFromDBtoRtn(h.ctx, "ORDER", "Code", "ORDER");
    // In this direction the body routine has no key line, as Code is shown by the head routine
    // alone. The two adjacent literals for List form a single expected line, the call and its note
    // together.
    EXPECT_THAT(lines(), ElementsAreArray(std::vector<std::string>{
                             "'入力バッファから画面のボディ明細にデータを転送する (fromDBtoBD)。",
                             "Sub ORDER_fromDBtoBD(ByVal MeisaiIndex As Integer) 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_BD_Price(MeisaiIndex, DB_ORDER.Price)",
                             "    Call DD_ORDER_BD_Qty(MeisaiIndex, DB_ORDER.Qty)",
                             "    'Call DD_ORDER_BD_List(MeisaiIndex, DB_ORDER.List) "
                             "'●標準のコントロールではないので、転送の処理を書いてください。",
                             "End Sub",
                             "",
                             "'入力バッファから画面のヘッド部にデータを転送する (fromDBtoHD)。",
                             "Sub ORDER_fromDBtoHD() 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_HD_Code(DB_ORDER.Code)",
                             "End Sub",
                             "",
                         }));
}

// Every part with controls, in the order body, extended body, head, tail;
// a lower-case prefix is written canonical, an entry that repeats the one
// before it is written once, and the record takes the data alias.
TEST_F(Transfer, RecordToScreenOverEveryPart) {
    // The fixture leaves these two parts out; a count above zero gives the extended body and the
    // tail their own routines.
    h.a.form.G_EdC = 2;
    h.a.form.G_TlC = 1;
    // Written as ED_Memo, this equals the next entry, so the pair yields one call. The comparison
    // therefore works on the canonical name and not on the text as listed.
    h.item(0, "ev_Memo");
    h.item(0, "ED_Memo");
    h.item(0, "TL_Total");
    h.item(0, "HV_Flag");
    // HV_Flag stands between this and the fixture's HD_Code, so it does not repeat the entry
    // before it and is written again.
    h.item(0, "HD_Code");  // the same name further on: a second line
    // Three different names show where each one goes: Uri names the routines and Den the record,
    // while the accessors keep the screen's ORDER.
    GenFromDBtoRtn(h.ctx, "Uri", "Code", "Den");
    EXPECT_THAT(lines(), ElementsAreArray(std::vector<std::string>{
                             "'入力バッファから画面のボディ明細にデータを転送する (fromDBtoBD)。",
                             "Sub Uri_fromDBtoBD(ByVal MeisaiIndex As Integer) 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_BD_Price(MeisaiIndex, DB_Den.Price)",
                             "    Call DD_ORDER_BD_Qty(MeisaiIndex, DB_Den.Qty)",
                             "End Sub",
                             "",
                             "'入力バッファから画面のボディ明細にデータを転送する (fromDBtoED)。",
                             "Sub Uri_fromDBtoED(ByVal MeisaiIndex As Integer) 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_ED_Memo(MeisaiIndex, DB_Den.Memo)",
                             "End Sub",
                             "",
                             "'入力バッファから画面のヘッド部にデータを転送する (fromDBtoHD)。",
                             "Sub Uri_fromDBtoHD() 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_HD_Code(DB_Den.Code)",
                             "    Call DD_ORDER_HD_Flag(DB_Den.Flag)",
                             "    Call DD_ORDER_HD_Code(DB_Den.Code)",
                             "End Sub",
                             "",
                             "'入力バッファから画面のテール部にデータを転送する (fromDBtoTL)。",
                             "Sub Uri_fromDBtoTL() 'Generated.",
                             "'●取捨選択が必要です。そして、足りない項目があれば追加してください。",
                             "    Call DD_ORDER_TL_Total(DB_Den.Total)",
                             "End Sub",
                             "",
                         }));
}

// A part with only virtual items has no controls and no routine.
TEST_F(Transfer, APartWithoutControlsGetsNoRoutine) {
    // The three items stay listed, so the empty result comes from the counts alone.
    h.a.form.G_BdC = 0;
    h.a.form.G_HdC = 0;
    GenFromDBtoRtn(h.ctx, "ORDER", "Code", "ORDER");
    // Both directions run before the single check, which therefore covers them together; not even
    // a heading comment may be written.
    GenToDBfromRtn(h.ctx, "ORDER", "Code", "ORDER");
    EXPECT_THAT(lines(), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::database
