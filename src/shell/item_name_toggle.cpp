/*
 * Switches the name column between a narrow and a wide layout and adapts the header, the cursor
 * and the input codes of the columns underneath. The current layout is read back from the first
 * row's width, so the rows, the header and the codes have to change together in one call.
 */
#include "shell/item_name_toggle.h"

#include <array>

#include "runtime/commands.h"
#include "runtime/control_display.h"

namespace korvale::shell {

namespace {

// The covered columns by short name, in the order their codes are set.
constexpr std::array<const char*, 7> kCovered = {"InOutM", "TypeNm", "Length1", "Length2",
                                                 "AutoEnt", "Align", "Fixed"};
constexpr int kClassColumn = 10;
constexpr int kFirstUncovered = 9;  // columns from here on stay in the partial layout

}  // namespace

vb::Variant ItemNameDspToggle(runtime::ScreenContext& sc, MainScreen& screen) {
    platform::Form& form = screen.form();
    platform::Control& entry = form.control("MN_DetailF");
    if (!entry.Enabled()) {
        sc.sound.Beep();
        return vb::Variant();
    }
    runtime::QN_PP& pp = sc.pp();
    // Narrow now means the switch goes to full; any other width leads back to the partial layout.
    const bool to_full = screen.body(0, 1).Width() == kNameNarrow;
    const int z = to_full ? 0 : 1;  // the wide column lies over its neighbours

    form.control("CS_TypeNm").Visible(!to_full);
    platform::Control& header = form.control("CM_DetailF");
    header.Width(to_full ? kDetailWide : kDetailNarrow);
    header.ZOrder(z);
    screen.head(0).Width(to_full ? kProjectWide : kNameNarrow);
    // MaxDspC is the last displayed row, not a count, hence <=.
    for (int i = 0; i <= pp.MaxDspC; ++i) {
        platform::Control& name = screen.body(i, 1);
        name.Width(to_full ? kNameWide : kNameNarrow);
        name.ZOrder(z);
        name.SelStart(0);
        name.SelLength(1);
    }
    if (to_full && pp.Tx >= pp.BodyTx && pp.Tx < pp.TailTx) {
        // Tab positions run row by row, so the remainder is the column: from column 4 the cursor
        // moves to Tx - 4 + 10, six tabs on in the same row. Column 1, the name itself, keeps the
        // cursor.
        const int column = (pp.Tx - pp.BodyTx) % pp.BodyN;
        if (column < kFirstUncovered && column != 1) {
            runtime::QN_CursorSet(sc.rsmr, pp, static_cast<vb::Integer>(pp.Tx - column + kClassColumn));
        }
    }
    for (const char* name : kCovered) {
        const bool decimals = std::string_view(name) == "Length2";
        runtime::QN_InOutModeM(sc, name, to_full ? (decimals ? "0000" : "0001") : (decimals ? "0002" : "0003"));
    }
    entry.Caption(to_full ? kDetailShowPartial : kDetailShowFull);
    return vb::Variant(vb::Boolean(true));
}

}  // namespace korvale::shell
