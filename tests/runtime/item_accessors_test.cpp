/*
 * Stores texts into item cells and reads them back. A DP_ routine parses the text into CuVal,
 * formats it into TpStr, sets the statuses and, for a row on screen, also fills the control; the
 * VL_ and SD_ routines read from the cell. Head items are cells 0 to 6, and column k of row r is
 * cell 7 + 15 * r + k for rows 0 to 299. The function-key screen has its own fixture, which must
 * set load values and register the screen before a store.
 */
#include "runtime/item_accessors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime_screen_fixture.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using vb::Currency;

// cell() counts through all 300 rows, item() only through the controls on screen. The numbers
// agree here for rows 0 to 9 because nothing is scrolled: row 3, column 5 is 57 in both.
struct Accessors : ::testing::Test {
    testing::MainScreenOnForm main;
    QN_PP& pp() { return main.pp(); }
    QN_CP& cell(int px) { return main.cell(px); }
    platform::Control& item(int tx) { return *main.items[static_cast<std::size_t>(tx)]; }
};

TEST_F(Accessors, StoreParsesFormatsAndShowsTheValue) {
    // The flag is set beforehand so that the check below can see the store turn it off.
    pp().MaskMode = true;
    DP_QNVB_Length1(main.rsmr, main.sound, main.screen, 3, "12");
    const QN_CP& cp = cell(57);
    // Currency is held in ten-thousandths, so 12 is 120000.
    EXPECT_EQ(cp.CuVal, Variant(Currency{120000}));
    EXPECT_EQ(cp.StatusC, 6);
    EXPECT_EQ(cp.StatusF, 6);
    EXPECT_EQ(cp.TpStr, "  12");
    EXPECT_FALSE(pp().MaskMode);
    // Row 3 is on screen (rows 0-9): its control shows the text in the checked colours.
    EXPECT_EQ(item(7 + 15 * 3 + 5).Text(), "  12");
    EXPECT_EQ(item(7 + 15 * 3 + 5).ForeColor(), 0x0);
    EXPECT_EQ(item(7 + 15 * 3 + 5).BackColor(), 0xFFFFFF);
    EXPECT_EQ(VL_QNVB_BD_Length1(main.screen, 3), Variant(Currency{120000}));
    EXPECT_EQ(pp().LastDe, 0);  // the caller keeps the row counters
}

TEST_F(Accessors, AnUnchangedValueAndStatusKeepTheStatus) {
    DP_QNVB_Length1(main.rsmr, main.sound, main.screen, 3, "12", 7);
    EXPECT_EQ(cell(57).StatusC, 7);
    // StatusF is changed by hand as a marker. " 12 " parses to the same 12 with the same status 7,
    // so the store skips the statuses and the 3 stays; "13" is a new value and overwrites it with
    // 7.
    cell(57).StatusF = 3;
    DP_QNVB_Length1(main.rsmr, main.sound, main.screen, 3, " 12 ", 7);
    EXPECT_EQ(cell(57).StatusF, 3);
    DP_QNVB_Length1(main.rsmr, main.sound, main.screen, 3, "13", 7);
    EXPECT_EQ(cell(57).StatusF, 7);
    // The value is unchanged, but a missing status counts as 6, which differs from 7 and is
    // therefore written.
    DP_QNVB_Length1(main.rsmr, main.sound, main.screen, 3, "13");
    EXPECT_EQ(cell(57).StatusC, 6);
}

TEST_F(Accessors, AnEmptyTextStoresNullAndSetsTheStatus) {
    DP_QNVB_Prefix(main.rsmr, main.sound, main.screen, 0, "BD", 8);
    EXPECT_EQ(VL_QNVB_BD_Prefix(main.screen, 0), Variant("BD"));
    // An empty text is stored as Null, not as an empty string, and is shown as blanks in the
    // item's width of two. The status goes from the given 8 to the default 6.
    DP_QNVB_Prefix(main.rsmr, main.sound, main.screen, 0, "");
    EXPECT_TRUE(VL_QNVB_BD_Prefix(main.screen, 0).is_null());
    EXPECT_EQ(cell(7).StatusC, 6);
    EXPECT_EQ(cell(7).TpStr, "  ");
}

// Row 250 lies below the ten rows on screen, so no control may receive the text; the cell alone
// holds it.
TEST_F(Accessors, RowsOffScreenChangeOnlyTheCell) {
    DP_QNVB_ObjAbbr(main.rsmr, main.sound, main.screen, 250, "Customer");
    EXPECT_EQ(VL_QNVB_BD_ObjAbbr(main.screen, 250), Variant("Customer"));
    for (platform::Control* c : main.items) EXPECT_EQ(c->Text(), "") << c->display_name();
}

TEST_F(Accessors, EveryColumnHasItsCell) {
    using Store = std::function<void(Integer, const std::string&)>;
    using Read = std::function<Variant(Integer)>;
    // The macro below uses these short names, so they must be in scope wherever it is expanded.
    auto& r = main.rsmr;
    auto& s = main.sound;
    auto& sc = main.screen;
    struct Column {
        Store store;
        Read read;
        const char* text;
        Variant value;
    };
// Pastes the column name into its store and its read routine, so an entry cannot pair the routines
// of two columns.
#define COLUMN(Name, text, value)                                                                    \
    Column {                                                                                          \
        [&](Integer de, const std::string& t) { DP_QNVB_##Name(r, s, sc, de, t); },                 \
            [&](Integer de) { return VL_QNVB_BD_##Name(sc, de); }, text, value                        \
    }
    // The order is the order of the columns in a row, since the loop takes the index as the cell
    // offset. Length1 is entry 5 and so must land 5 cells into the row.
    const Column columns[] = {
        COLUMN(Prefix, "BD", Variant("BD")),          COLUMN(ObjAbbr, "Name", Variant("Name")),
        COLUMN(ObjExt, "Dxx", Variant("Dxx")),        COLUMN(InOutM, "3", Variant("3")),
        COLUMN(TypeNm, "numb", Variant("numb")),      COLUMN(Length1, "10", Variant(Currency{100000})),
        COLUMN(Length2, "8", Variant(Currency{80000})), COLUMN(AutoEnt, "A", Variant("A")),
        COLUMN(Align, "R", Variant("R")),             COLUMN(Fixed, "N", Variant("N")),
        COLUMN(Class, "0", Variant("0")),             COLUMN(PreCheck, "Y", Variant("Y")),
        COLUMN(BlockNo, "2", Variant("2")),           COLUMN(FormatCh, "#,##0", Variant("#,##0")),
        COLUMN(SLISTPRM, "K", Variant("K")),
    };
#undef COLUMN
    for (int k = 0; k < 15; ++k) {
        const Column& c = columns[k];
        // Row 299 is the last one, so its final column is cell 7 + 4485 + 14 = 4506. Row 298 has
        // to stay blank, which would expose a store that is off by a row.
        c.store(299, c.text);
        EXPECT_EQ(cell(7 + 15 * 299 + k).CuVal, c.value) << k;
        EXPECT_EQ(c.read(299), c.value) << k;
        EXPECT_TRUE(c.read(298).is_null() || c.read(298).is_empty()) << k;
    }
    // The in/out code is shown with its mask.
    EXPECT_EQ(cell(7 + 15 * 299 + 3).TpStr, "0003");
}

TEST_F(Accessors, HeadStoreRoutines) {
    using Store = void (*)(QN_RSMR&, platform::Sound&, ScreenQNVB&, const std::string&, OptStatus);
    // A null in shown marks the application type, whose text is not compared; its list entry is
    // checked after the loop.
    const struct {
        Store store;
        int px;
        const char* text;
        const char* shown;
    } heads[] = {
        {DP_QNVB_Project, 0, "SALES", "SALES"},  {DP_QNVB_ProjExt, 1, "Dxx", "Dxx"},
        {DP_QNVB_AppTypeN, 2, "一般", nullptr},   {DP_QNVB_DataC, 3, "120", " 120"},
        {DP_QNVB_DenbunC, 4, "40", "  40"},       {DP_QNVB_BodyC, 5, "5", " 5"},
        {DP_QNVB_BodyB, 6, "1", "1"},
    };
    for (const auto& h : heads) {
        h.store(main.rsmr, main.sound, main.screen, h.text, std::nullopt);
        EXPECT_EQ(cell(h.px).StatusC, 6) << h.px;
        if (h.shown) {
            // TpStr may be padded to the item's width, so only its beginning is compared.
            EXPECT_EQ(cell(h.px).TpStr.substr(0, std::string(h.shown).size()), h.shown) << h.px;
            EXPECT_EQ(item(h.px).Text(), cell(h.px).TpStr) << h.px;
        }
    }
    EXPECT_EQ(item(2).ListIndex(), 0);  // the application type selects its list entry
}

TEST_F(Accessors, TailText) {
    // The text starts as "xx" to prove that it is replaced. A cell without a value gives one
    // blank, and 30000 ten-thousandths give "3".
    std::string text = "xx";
    SD_QNVB_TL_MaxBlock(main.screen, text);
    EXPECT_EQ(text, " ");
    cell(4508).CuVal = Variant(Currency{30000});
    SD_QNVB_TL_MaxBlock(main.screen, text);
    EXPECT_EQ(text, "3");
}

// ---- Rows outside the table ------------------------------------------------------------------

TEST_F(Accessors, RowsOutsideTheTableAreInternalErrors) {
    struct Case {
        std::function<void()> call;
        const char* where;
        int number;
    };
    // The row is tried just below 0 and just above 299. Reads report number 191 and stores 192,
    // each with the routine's own name.
    const Case cases[] = {
        {[&] { VL_QNVB_BD_Prefix(main.screen, -1); }, "VL_QNVB_BD_Prefix のパラメタに", 191},
        {[&] { VL_QNVB_BD_SLISTPRM(main.screen, -1); }, "VL_QNVB_BD_SLISTPRM のパラメタに", 191},
        {[&] { VL_QNVB_BD_ObjAbbr(main.screen, 300); }, "VL_QNVB_BD_ObjAbbr のパラメタに", 191},
        {[&] { DP_QNVB_BlockNo(main.rsmr, main.sound, main.screen, -1, "1"); }, "DP_QNVB_BlockNo のパラメタに", 192},
        {[&] { DP_QNVB_Prefix(main.rsmr, main.sound, main.screen, 300, "BD"); }, "DP_QNVB_Prefix のパラメタに", 192},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.where << ": no error";
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.where(), c.where);
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // Nothing was written to the head cells that row -1 would reach.
    for (int px = 0; px < 7; ++px) EXPECT_FALSE(cell(px).CuVal.is_string()) << px;
}

// ---- Function-key screen -------------------------------------------------------------------------

struct FunctionKeys : ::testing::Test {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    platform::RecordingSound sound;
    platform::ScriptedMessageBox box;
    std::string title;

    void SetUp() override {
        // The load values go in before the registration, which builds the cells. If the
        // registration fails, the ASSERT_TRUE in SetUp keeps the test body from running.
        set_load_values(screen);
        ScreenRegistration reg;
        reg.MainForm = "FUNCDEF";
        reg.build_cells = cell_builder_FuncDef(rsmr, ItemLineReport{box, title});
        ASSERT_TRUE(register_screen(rsmr, screen, reg, "/opt"));
    }
};

TEST_F(FunctionKeys, EventNamesAreStoredAndGivenEightWide) {
    DP_FuncDef_EVENTNM(rsmr, sound, screen, 5, "Update");
    // Row 5 is cell 11 on this screen.
    EXPECT_EQ(screen.CP[11].CuVal, Variant("Update"));
    EXPECT_EQ(screen.CP[11].TpStr, "Update  ");
    std::string text;
    SD_FuncDef_BD_EVENTNM(screen, 5, text);
    EXPECT_EQ(text, "Update  ");
    // Row 6 was never stored, yet it still gives eight blanks.
    SD_FuncDef_BD_EVENTNM(screen, 6, text);
    EXPECT_EQ(text, "        ");
    // Row 23 is the last row. Eight is a minimum width, not a limit: the 13 characters come back
    // whole.
    DP_FuncDef_EVENTNM(rsmr, sound, screen, 23, "LongEventName");
    SD_FuncDef_BD_EVENTNM(screen, 23, text);
    EXPECT_EQ(text, "LongEventName");
    EXPECT_THROW(SD_FuncDef_BD_EVENTNM(screen, 24, text), vb::SystemError);
    EXPECT_THROW(DP_FuncDef_EVENTNM(rsmr, sound, screen, -1, "x"), vb::SystemError);
}

}  // namespace
}  // namespace korvale::runtime
