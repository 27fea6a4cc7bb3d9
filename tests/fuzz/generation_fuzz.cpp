// The whole batch generation of one small fixed form, from a summary file made
// of the input.  The input is read as the text of a summary file and put into
// the reader's grammar over that form: every line's keyword is one the reader
// knows (an unknown one is replaced by one picked from the input), and every
// item line names an item of the right kind: a control of the form for Obj,
// a name of letters and digits for VObj.  The values stay as the input has
// them, valid or not.  The run is the program's own (a session of /make) in a
// folder of its own.  Rules: no internal error, no exception other than the
// designed end of the run, and every module the run wrote passes the
// generated-module checker.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/session.h"
#include "support/generated_module_check.h"
#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/text_file.h"

namespace {

namespace fs = std::filesystem;
using namespace korvale;

// The form: head, body, extended-body and tail controls of several classes, a
// two-button option group, command buttons, a menu and a procedure of the
// developer's own.
const char* const kForm[] = {
    "VERSION 5.00",
    "Begin VB.Form FR_Fz ",
    "   Caption         =   \"受注入力\"",
    "   ClientHeight    =   4800",
    "   ClientLeft      =   45",
    "   ClientTop       =   330",
    "   ClientWidth     =   8400",
    "   KeyPreview      =   -1  'True",
    "   LinkTopic       =   \"Form1\"",
    "   ScaleHeight     =   4800",
    "   ScaleWidth      =   8400",
    "   Begin VB.TextBox HD_Code ",
    "      Height          =   360",
    "      IMEMode         =   3  'ｵﾌ固定",
    "      Left            =   1440",
    "      TabIndex        =   0",
    "      Text            =   \"A0001\"",
    "      Top             =   240",
    "      Width           =   855",
    "   End",
    "   Begin VB.ComboBox HD_Kind ",
    "      Height          =   300",
    "      Left            =   2400",
    "      TabIndex        =   1",
    "      Text            =   \"通常\"",
    "      Top             =   240",
    "      Width           =   1215",
    "   End",
    "   Begin VB.CheckBox HD_Flag ",
    "      Caption         =   \"至急\"",
    "      Height          =   300",
    "      Left            =   3720",
    "      TabIndex        =   2",
    "      Top             =   240",
    "      Width           =   855",
    "   End",
    "   Begin VB.Frame FM_Sex ",
    "      Caption         =   \"性別\"",
    "      Height          =   615",
    "      Left            =   4560",
    "      TabIndex        =   3",
    "      Top             =   120",
    "      Width           =   1455",
    "      Begin VB.OptionButton HD_Sex ",
    "         Caption         =   \"男\"",
    "         Height          =   300",
    "         Index           =   0",
    "         Left            =   120",
    "         TabIndex        =   4",
    "         Top             =   240",
    "         Width           =   615",
    "      End",
    "      Begin VB.OptionButton HD_Sex ",
    "         Caption         =   \"女\"",
    "         Height          =   300",
    "         Index           =   1",
    "         Left            =   720",
    "         TabIndex        =   5",
    "         Top             =   240",
    "         Width           =   615",
    "      End",
    "   End",
    "   Begin VB.TextBox HD_Date ",
    "      Height          =   360",
    "      Left            =   6120",
    "      TabIndex        =   6",
    "      Text            =   \"1999/12/31\"",
    "      Top             =   240",
    "      Width           =   1335",
    "   End",
    "   Begin VB.TextBox BD_Item ",
    "      Height          =   360",
    "      Index           =   0",
    "      Left            =   240",
    "      TabIndex        =   7",
    "      Text            =   \"X0001\"",
    "      Top             =   960",
    "      Width           =   975",
    "   End",
    "   Begin VB.TextBox BD_Name ",
    "      Height          =   360",
    "      Index           =   0",
    "      Left            =   1320",
    "      TabIndex        =   8",
    "      Text            =   \"鉛筆（赤）\"",
    "      Top             =   960",
    "      Width           =   2415",
    "   End",
    "   Begin VB.TextBox BD_Qty ",
    "      Alignment       =   1  '右揃え",
    "      Height          =   360",
    "      Index           =   0",
    "      Left            =   3840",
    "      TabIndex        =   9",
    "      Text            =   \"1,234\"",
    "      Top             =   960",
    "      Width           =   855",
    "   End",
    "   Begin VB.TextBox ED_Note ",
    "      Height          =   360",
    "      Index           =   0",
    "      Left            =   240",
    "      TabIndex        =   10",
    "      Text            =   \"備考欄\"",
    "      Top             =   3000",
    "      Width           =   3495",
    "   End",
    "   Begin VB.Label TL_Count ",
    "      Alignment       =   1  '右揃え",
    "      Caption         =   \"99\"",
    "      Height          =   360",
    "      Left            =   4800",
    "      TabIndex        =   11",
    "      Top             =   3600",
    "      Width           =   495",
    "   End",
    "   Begin VB.TextBox TL_Total ",
    "      Alignment       =   1  '右揃え",
    "      Height          =   360",
    "      Left            =   5400",
    "      TabIndex        =   12",
    "      Text            =   \"12,345,678\"",
    "      Top             =   3600",
    "      Width           =   1335",
    "   End",
    "   Begin VB.CommandButton CM_Execute ",
    "      Caption         =   \"実行\"",
    "      Height          =   375",
    "      Left            =   5400",
    "      TabIndex        =   13",
    "      Top             =   4200",
    "      Width           =   1095",
    "   End",
    "   Begin VB.CommandButton CM_EndCm ",
    "      Caption         =   \"終了\"",
    "      Height          =   375",
    "      Left            =   6600",
    "      TabIndex        =   14",
    "      Top             =   4200",
    "      Width           =   1095",
    "   End",
    "   Begin VB.Menu MN_Oprt ",
    "      Caption         =   \"操作(&O)\"",
    "      Begin VB.Menu MN_Execute ",
    "         Caption         =   \"実行(&X)\"",
    "      End",
    "      Begin VB.Menu MN_Copy ",
    "         Caption         =   \"コピー(&C)\"",
    "      End",
    "   End",
    "End",
    "Attribute VB_Name = \"FR_Fz\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = False",
    "Attribute VB_PredeclaredId = True",
    "Attribute VB_Exposed = False",
    "Option Explicit",
    "",
    "Private Sub CM_EndCm_Click() 'HANDMADE",
    "    Unload Me",
    "End Sub",
};

const char* const kProject[] = {
    "Type=Exe", "Form=FZ.FRM", "Startup=\"FR_Fz\"", "Title=\"受注\"", "Name=\"FZ\"",
};

constexpr std::string_view kFormBase = "Fz";

// The controls an Obj line may name, by kind.
const std::vector<std::string_view> kControls[] = {
    {"HD_Code", "HD_Kind", "HD_Flag", "HD_Sex", "HD_Date"},
    {"BD_Item", "BD_Name", "BD_Qty"},
    {"ED_Note"},
    {"TL_Count", "TL_Total"},
};
constexpr std::array<std::string_view, 4> kKinds = {"HD_", "BD_", "ED_", "TL_"};
constexpr std::array<std::string_view, 4> kVirtualKinds = {"HV_", "BV_", "EV_", "TV_"};

// Every keyword of a summary file's lines.
const std::vector<std::string_view>& keywords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> w = {
            "Project", "Title",   "MaxDetails", "AppType",  "Height",  "FontName",    "FontSize", "CheckOpt",
            "Auxili",  "Auxil1",  "Auxil2",     "Auxil3",   "SprsBdClr", "TitleStr",  "SpecID",   "FileSys",
            "ModelNo", "WidthDerive", "TabCtrl", "GenEnd",  "ActiveXD", "VirtualCtrl", "InitValDerived",
            "NullZero", "TermCheck", "BrightOn", "LongItemN", "WidCompati", "NotYetInput", "SprsHdClr",
            "InitValTag", "TabKey", "RRelCheck", "BdEdHigher", "ItemColor", "InitValOpt", "HeadInFirst",
            "UniScrl", "NullDeUp", "CursorScrl", "CursorRR", "No2Scroll", "Obj", "Object", "VObj",
            "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
            "SF1", "SF2", "SF3", "SF4", "SF5", "SF6", "SF7", "SF8", "SF9", "SF10", "SF11", "SF12"};
        return w;
    }();
    return words;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

std::size_t hash(std::string_view s) {
    std::size_t h = 5381;
    for (unsigned char c : s) h = h * 33 + c;
    return h;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Cuts the first word (up to a blank or "=") off text.
std::string_view cut_word(std::string_view& text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    std::size_t n = 0;
    while (n < text.size() && !blank(text[n]) && text[n] != '=') ++n;
    std::string_view word = text.substr(0, n);
    text.remove_prefix(n);
    return word;
}

// An item's name of the right kind: a control of the form for a real item
// (the one of that name, else the next of its part in turn, so that the
// items of a summary file of another form fall on different controls),
// letters and digits for a virtual one.
std::string item_name(std::string_view name, bool is_virtual, std::array<std::size_t, 4>& next) {
    const std::string kind = upper(name.substr(0, 3));
    const auto& kinds = is_virtual ? kVirtualKinds : kKinds;
    std::size_t k = static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
    if (k == kinds.size()) k = hash(name) % kinds.size();
    if (!is_virtual) {
        const auto& controls = kControls[k];
        for (std::string_view c : controls)
            if (upper(c) == upper(name)) return std::string(c);
        return std::string(controls[next[k]++ % controls.size()]);
    }
    std::string abbr;
    for (char c : name.substr(std::min<std::size_t>(3, name.size()))) {
        const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (word && abbr.size() < 24) abbr += c;
    }
    if (abbr.empty() || !((abbr[0] >= 'A' && abbr[0] <= 'Z') || (abbr[0] >= 'a' && abbr[0] <= 'z'))) abbr = "V" + abbr;
    return std::string(kinds[k]) + abbr;
}

// One line of the input in the reader's grammar.
std::string grammar_line(std::string_view line, std::array<std::size_t, 4>& next) {
    std::string_view rest = line;
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() == '*' || rest.front() == '\'') return std::string(line);
    std::string_view word = cut_word(rest);
    const auto& words = keywords();
    std::string_view key;
    for (std::string_view w : words)
        if (upper(w) == upper(word)) key = w;
    if (key.empty()) key = words[hash(word) % words.size()];
    const std::string k = upper(key);
    if (k != "OBJ" && k != "OBJECT" && k != "VOBJ") return std::string(key) + std::string(rest);
    std::string_view values = rest;
    while (!values.empty() && (blank(values.front()) || values.front() == '=')) values.remove_prefix(1);
    const std::string_view name = cut_word(values);
    return std::string(key) + " = " + item_name(name, k == "VOBJ", next) + std::string(values);
}

std::string summary_text(std::string_view input) {
    std::string out;
    int lines = 0;
    std::array<std::size_t, 4> next{};
    while (!input.empty() && lines < 400) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += grammar_line(line, next);
        out += "\r\n";
        ++lines;
    }
    return out;
}

std::string sjis_file(const char* const* lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(lines[i]) + "\r\n";
    return vb::utf8_to_cp932(text);
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files are replaced as always, but not waited for on the disk: the folder is
// thrown away after each input.
class NoWaitLayer : public vb::FileLayer {
public:
    int flush(int) override { return 0; }
    int sync(int) override { return 0; }
};

// Files of the folder that the run writes as modules of the project.
bool is_module(const fs::path& path) {
    const std::string ext = upper(path.extension().string());
    return ext != ".VBP" && ext != ".SMR" && ext != ".LOG" && ext != ".INI" && ext != ".TXT" && ext != ".FRX" &&
           ext != ".DOC" && ext != ".CSV" && ext != ".LCK";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vb::use_file_layer(std::make_unique<NoWaitLayer>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::parts(data, size, 1);
    static const std::string form = sjis_file(kForm, std::size(kForm));
    static const std::string project = sjis_file(kProject, std::size(kProject));
    const fs::path dir = fuzz::scratch() / "run";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    write(dir / "FZ.FRM", form);
    write(dir / "FZ.VBP", project);
    write(dir / "FZ.SMR", summary_text(input[0]));

    std::ostringstream diagnostics;
    int status = -1;
    try {
        auto session = shell::Session::for_program({"/make", (dir / "FZ.VBP").string()},
                                                   shell::ProgramFolder{dir.string(), dir.string()}, diagnostics);
        try {
            status = session->run();
        } catch (const vb::ProgramEnd& end) {
            status = end.status();
        }
        session->close_log();
        (void)session->sync_replaced_folders();
    } catch (const vb::SystemError& e) {
        fuzz::fail(std::string("internal error: ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("an exception escaped the run: ") + e.what() + "\n" + diagnostics.str());
    }

    std::vector<test_support::ModuleText> modules;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file() || !is_module(entry.path())) continue;
        try {
            modules.push_back(test_support::ReadModule(entry.path()));
        } catch (const std::exception& e) {
            fuzz::fail(std::string("a module the run wrote cannot be read: ") + e.what());
        }
    }
    // To see what one input did: KORVALE_FUZZ_SHOW=1 <target> <input>.
    if (std::getenv("KORVALE_FUZZ_SHOW")) {
        std::fprintf(stderr, "status %d; diagnostics:\n%s", status, diagnostics.str().c_str());
        for (const auto& m : modules) std::fprintf(stderr, "module %s: %zu lines\n", m.name.c_str(), m.lines.size());
        std::ifstream log(dir / "KORVALE.LOG", std::ios::binary);
        std::stringstream text;
        text << log.rdbuf();
        std::fprintf(stderr, "log:\n%s\n", vb::cp932_to_utf8(text.str()).c_str());
    }
    const auto problems = test_support::CheckGeneratedModules(modules, {std::string(kFormBase)});
    if (!problems.empty()) {
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        fuzz::fail("the checker refuses a module the run wrote (status " + std::to_string(status) + "):" + all);
    }
    return 0;
}
