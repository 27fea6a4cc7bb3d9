// What the end-to-end tests expect of a regenerated form: the description
// blocks of the standard controls that a form without them gains, and the
// generated routines that the checker may not yet find defined.
#pragma once

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "support/form_text.h"
#include "support/generated_module_check.h"

namespace korvale::test_support {

// The measures of the message line and the mode box, and the first tab index
// the added text boxes take.
struct StdCtrlMeasures {
    int first_tab_index;
    int message_height;
    int message_left;
    int message_top;
    int message_width;
    std::string font_name = "ＭＳ ゴシック";
    std::string font_size = "12";
    std::string mode_height = "360";
};

// The timer, the cursor-rest box, the message line and the mode box, as a
// form of version 5 or 6 gets them before its first control.
inline std::vector<std::string> StandardControlBlocks(const StdCtrlMeasures& m) {
    std::vector<std::string> font = DefaultFontBlock();
    font[1] = "         Name            =   \"" + m.font_name + "\"";
    font[2] = "         Size            =   " + m.font_size;
    auto tab = [&](int k) { return "      TabIndex        =   " + std::to_string(m.first_tab_index + k); };
    std::vector<std::string> l = {
        "   Begin VB.Timer TM_StartUp",
        "      Enabled         =   0   'False",
        "      Interval        =   1",
        "      Left            =   30120",
        "      Top             =   30120",
        "   End",
        "   Begin VB.TextBox TX_CursorRest",
        "      Appearance      =   0  'ﾌﾗｯﾄ",
        "      BorderStyle     =   0  'なし",
    };
    l.insert(l.end(), font.begin(), font.end());
    for (const std::string& s : {std::string("      Height          =   405"),
                                 std::string("      ImeMode         =   3  'オフ 固定"),
                                 std::string("      Left            =   30120"), tab(0),
                                 std::string("      Top             =   30120"),
                                 std::string("      Width           =   255"), std::string("   End"),
                                 std::string("   Begin VB.TextBox TX_Message"),
                                 std::string("      Appearance      =   0  'ﾌﾗｯﾄ"),
                                 std::string("      BackColor       =   &H00FFFFFF&")})
        l.push_back(s);
    l.insert(l.end(), font.begin(), font.end());
    for (const std::string& s :
         {std::string("      ForeColor       =   &H000000C0&"),
          "      Height          =   " + std::to_string(m.message_height),
          "      Left            =   " + std::to_string(m.message_left),
          std::string("      MultiLine       =   -1  'True"), tab(1),
          std::string("      Text            =   \"エラーやプロンプトのメッセージが出力されるところです。\""),
          "      Top             =   " + std::to_string(m.message_top),
          "      Width           =   " + std::to_string(m.message_width), std::string("   End"),
          std::string("  Begin VB.TextBox TX_Mode"), std::string("      Appearance      =   0  'ﾌﾗｯﾄ")})
        l.push_back(s);
    l.insert(l.end(), font.begin(), font.end());
    for (const std::string& s :
         {"      Height          =   " + m.mode_height, std::string("      Left            =   0"), tab(2),
          std::string("      Text            =   \"ﾓｰﾄﾞ\""), std::string("      Top             =   0"),
          std::string("      Width           =   615"), std::string("   End")})
        l.push_back(s);
    return l;
}

// The form's own lines in the ITEM fixtures.
inline std::vector<std::string> ItemFormHead() {
    return {
        "VERSION 5.00",
        "Begin VB.Form FR_ITEM ",
        "   Caption         =   \"商品マスタ\"",
        "   ClientHeight    =   3000",
        "   ClientLeft      =   45",
        "   ClientTop       =   330",
        "   ClientWidth     =   6000",
        "   LinkTopic       =   \"Form1\"",
        "   ScaleHeight     =   3000",
        "   ScaleWidth      =   6000",
    };
}

// The head text boxes HD_Code, HD_Name and HD_Price of the ITEM fixtures,
// regenerated from their summary rows "HD_Code 2202 code 4 - A L N U",
// "HD_Name 2202 name 20 - M L N N", "HD_Price 2202 numb 7 - A R N 0" with the
// form's font "ＭＳ ゴシック" 12 and item height 360: the alignment of the row,
// the font before the height (360 stays one row of 360), the input method of
// the character class (N: 4, others 3) before Left and the display length
// plus 4 as MaxLength before TabIndex.
inline std::vector<std::string> ItemHeadTextBoxes() {
    std::vector<std::string> l;
    struct Box {
        const char* name;
        const char* alignment;
        const char* ime;
        const char* max_length;
        const char* tab_index;
        const char* text;
        const char* top;
        const char* width;
    };
    for (const Box& b : {Box{"HD_Code", "0  '左揃え", "3", "8", "0", "A001", "240", "735"},
                         Box{"HD_Name", "0  '左揃え", "4", "24", "1", "鉛筆", "720", "2775"},
                         Box{"HD_Price", "1  '右揃え", "3", "11", "2", "1,200", "1200", "1095"}}) {
        for (const std::string& s : {std::string("   Begin VB.TextBox ") + b.name + " ",
                                     std::string("      Alignment       =   ") + b.alignment,
                                     std::string("      FontName        =   \"ＭＳ ゴシック\""),
                                     std::string("      FontSize        =   12"),
                                     std::string("      Height          =   360"),
                                     std::string("      ImeMode         =   ") + b.ime,
                                     std::string("      Left            =   1800"),
                                     std::string("      MaxLength       =   ") + b.max_length,
                                     std::string("      TabIndex        =   ") + b.tab_index,
                                     std::string("      Text            =   \"") + b.text + "\"",
                                     std::string("      Top             =   ") + b.top,
                                     std::string("      Width           =   ") + b.width, std::string("   End")})
            l.push_back(s);
    }
    return l;
}

// Library routines whose writers are still to come: the generated form calls
// them already.  The modules are checked (CheckGeneratedModules) and the
// calls of these routines that no module defines are excused; a call of any
// other generated routine that no module defines is still a problem.  So is
// an excuse gone stale: a listed routine that a module now defines must come
// off the list.
inline const std::vector<std::string>& PendingLibraryRoutines() {
    static const std::vector<std::string> pending = {
    };
    return pending;
}

inline std::vector<std::string> WithoutPendingLibraryCalls(const std::vector<ModuleText>& modules,
                                                          const std::vector<std::string>& form_bases,
                                                          const std::vector<std::string>& pending = PendingLibraryRoutines()) {
    const auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return s;
    };
    std::set<std::string> excused;
    std::set<std::string> routines;  // QN_<NAME>_<BASE> of every listed name
    for (const std::string& base : form_bases) {
        for (const std::string& r : pending) {
            const std::string routine = "QN_" + r + "_" + upper(base);
            routines.insert(routine);
            excused.insert(routine + " を定義するモジュールがありません");
        }
    }
    std::vector<std::string> left;
    for (const std::string& p : CheckGeneratedModules(modules, form_bases)) {
        const std::size_t at = p.find("): ");
        if (at == std::string::npos || !excused.count(p.substr(at + 3))) left.push_back(p);
    }
    // A Sub or Function header of a listed routine: the scope and Static
    // words, the kind, the name up to its parameter list.
    for (const ModuleText& m : modules) {
        for (const std::string& line : m.lines) {
            std::string u = upper(line);
            u.erase(0, std::min(u.size(), u.find_first_not_of(' ')));
            for (bool more = true; more;) {
                more = false;
                for (const char* word : {"PUBLIC ", "PRIVATE ", "FRIEND ", "STATIC "})
                    if (u.rfind(word, 0) == 0) {
                        u.erase(0, std::char_traits<char>::length(word));
                        more = true;
                    }
            }
            for (const char* kind : {"SUB ", "FUNCTION "}) {
                if (u.rfind(kind, 0) != 0) continue;
                const std::size_t from = std::char_traits<char>::length(kind);
                const std::string name = u.substr(from, u.find_first_of("( ", from) - from);
                if (routines.count(name))
                    left.push_back(m.name + ": " + name + " is defined now: take it off the pending library calls");
            }
        }
    }
    return left;
}

}  // namespace korvale::test_support
