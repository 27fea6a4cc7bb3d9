// Writes a synthetic VB project for timing korvale /make: N forms, each with a
// realistic mix of controls (labelled head items, a one-row body of columns
// that the summary file spreads over many data rows, an extended body, tail
// items, an option group in a frame, command buttons and a menu), the
// summary file of each form, and a module of developer routines.  Files are
// Shift-JIS with CR LF, as the VB IDE writes them; the same seed gives the
// same bytes.
//
//   korvale_benchgen <folder> [--forms N] [--controls C] [--seed S]
//
// C is the number of controls on each form (at least 20).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "vb/atomic_replace.h"
#include "vb/text_file.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The name is unique within a form, because plan() numbers the items of all four sections in one
// run. It also ties the outputs together: text box, label, Obj row in the summary file and check
// routine are all named from it, so they must keep using the same string.
struct Item {
    std::string prefix;  // HD, BD, ED, TL
    std::string name;    // short name
    std::string type;    // code, numb, name, date
    int length;
};

// Items a form holds at most here: its item table takes 300 entries.
constexpr int kMaxPairs = 250;

struct Options {
    fs::path folder;
    int forms = 10;
    int controls = 60;
    unsigned seed = 1;
};

// Indents here are relative: font() puts the block's own indent and three more blanks in front, so
// BeginProperty lines up with the neighbouring properties and the inner lines sit one level
// deeper.
const char* const kFontBlock[] = {
    "BeginProperty Font ",         "   Name            =   \"ＭＳ ゴシック\"",
    "   Size            =   12",   "   Charset         =   128",
    "   Weight          =   400",  "   Underline       =   0   'False",
    "   Italic          =   0   'False", "   Strikethrough   =   0   'False",
    "EndProperty"};

// One control's description block at the given depth (3 blanks a level).
struct Block {
    // Nested blocks append to this same vector, so the order of calls is the order of lines in the
    // file. There is no destructor that closes a block: end() has to be called once for each, the
    // inner block before its parent.
    Lines& out;
    std::string pad;
    Block(Lines& o, int depth, const std::string& cls, const std::string& name) : out(o), pad(depth * 3, ' ') {
        out.push_back(pad + "Begin " + cls + " " + name + " ");
    }
    // Pads the key to 16 columns so that the equals signs line up: at depth 1, Caption is written
    // as 6 blanks, the key, 9 blanks and the sign. The resize would also cut a longer key; the
    // longest one used, ClientHeight, has 12 characters.
    void prop(const std::string& key, const std::string& value) {
        std::string k = key;
        k.resize(16, ' ');
        out.push_back(pad + "   " + k + "=   " + value);
    }
    void font() {
        for (const char* line : kFontBlock) out.push_back(pad + "   " + line);
    }
    void end() { out.push_back(pad + "End"); }
};

// Adds the surrounding quotes only. A quote inside the text is not doubled, so callers pass text
// without one.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The constructor settles the whole layout through plan(); form() and summary() then only print
// it, so the two files agree on names and sections however often or in whatever order they are
// called. The entries of placed_ point into items_. A move keeps those addresses, which is what
// happens when main's vector grows, but a copy would still point into the items of its source.
class FormWriter {
public:
    FormWriter(int number, int controls, std::mt19937& rng) : number_(number), rng_(rng) {
        char base[16];
        // Number 7 gives B007. The limit of 999 forms in main keeps the names at three digits, and
        // Project() counts on number 1 giving B001.
        std::snprintf(base, sizeof base, "B%03d", number);
        base_ = base;
        plan(controls);
    }

    const std::string& base() const { return base_; }
    std::string file() const { return base_ + ".FRM"; }
    const std::vector<Item>& items() const { return items_; }

    Lines form() {
        Lines out;
        out.push_back("VERSION 5.00");
        Block form(out, 0, "VB.Form", "FR_" + base_);
        form.prop("BorderStyle", "1  '固定(実線)");
        form.prop("Caption", Quoted("ベンチマーク画面 " + base_));
        form.prop("ClientHeight", std::to_string(height_));
        form.prop("ClientLeft", "45");
        form.prop("ClientTop", "330");
        form.prop("ClientWidth", "9600");
        form.font();
        form.prop("KeyPreview", "-1  'True");
        form.prop("MaxButton", "0   'False");
        form.prop("ScaleHeight", std::to_string(height_));
        form.prop("ScaleWidth", "9600");
        // Tab numbers follow the order of writing across labels, boxes, notes, frame, options and
        // buttons, so a control inserted in between shifts the ones after it. Menu entries take
        // none.
        int tab = 0, note = 0;
        for (const Placed& p : placed_) {
            if (p.item) {
                Block label(out, 1, "VB.Label", "LB_" + p.item->name);
                label.prop("Caption", Quoted(caption(*p.item)));
                label.font();
                // The label is 255 high and starts 60 below the top of its box, which is 360 high,
                // so the two appear roughly centred on one line.
                geometry(label, 255, p.label_left, tab++, p.top + 60, 1095);
                label.end();
                Block box(out, 1, "VB.TextBox", p.item->prefix + "_" + p.item->name);
                if (p.item->type == "numb") box.prop("Alignment", "1  '右揃え");
                box.font();
                box.prop("Height", "360");
                box.prop("IMEMode", p.item->type == "name" ? "4  'ひらがな" : "3  'ｵﾌ固定");
                // An Index property makes the box element 0 of a VB control array. Body and
                // extended body columns get it because they are repeated over rows, whereas head
                // and tail boxes stay single controls.
                if (p.item->prefix == "BD" || p.item->prefix == "ED") box.prop("Index", "0");
                box.prop("Left", std::to_string(p.label_left + 1200));
                box.prop("TabIndex", std::to_string(tab++));
                box.prop("Text", Quoted(sample(*p.item)));
                box.prop("Top", std::to_string(p.top));
                // Width grows with the item's length. The longest, 12, gives 1560; in the right
                // column that box runs from 3840 + 1200 = 5040 to 6600 and so ends before the
                // frame, which starts at 7200.
                box.prop("Width", std::to_string(120 * p.item->length + 120));
                box.end();
            } else {
                const std::string n = std::to_string(++note);
                Block label(out, 1, "VB.Label", "LB_Note" + n);
                label.prop("Caption", Quoted("注記" + n));
                geometry(label, 255, p.label_left, tab++, p.top, 2295);
                label.end();
            }
        }
        // The option group: a frame holding three option buttons.
        {
            Block frame(out, 1, "VB.Frame", "FM_Kbn");
            frame.prop("Caption", Quoted("区分"));
            geometry(frame, 1200, 7200, tab++, 240, 2000);
            const char* const captions[] = {"通常", "至急", "保留"};
            for (int i = 0; i < 3; ++i) {
                // All three share one name and differ by Index, forming a control array; summary()
                // therefore lists the group in a single row. Left and Top count from the frame's
                // corner, and the last button ends at 800 + 255 = 1055, inside the frame's 1200.
                Block option(out, 2, "VB.OptionButton", "HD_Kbn");
                option.prop("Caption", Quoted(captions[i]));
                option.prop("Height", "255");
                option.prop("Index", std::to_string(i));
                option.prop("Left", "100");
                option.prop("TabIndex", std::to_string(tab++));
                option.prop("Top", std::to_string(200 + 300 * i));
                option.prop("Width", "900");
                option.end();
            }
            frame.end();
        }
        const char* const buttons[][2] = {{"CM_Execute", "登録"}, {"CM_Cancel", "取消"}, {"CM_EndCm", "終了"}};
        for (int i = 0; i < 3; ++i) {
            Block button(out, 1, "VB.CommandButton", buttons[i][0]);
            button.prop("Caption", Quoted(buttons[i][1]));
            button.font();
            // Placed from the bottom edge: plan() leaves at least 900 below the last line of
            // controls, so the buttons start at least 300 under it.
            geometry(button, 420, 240 + 1200 * i, tab++, height_ - 600, 1095);
            button.end();
        }
        {
            // The operation menu: its commands forward to the buttons.
            Block menu(out, 1, "VB.Menu", "MN_Ctrl");
            menu.prop("Caption", Quoted("処理(&P)"));
            const char* const entries[][2] = {{"MN_Execute", "登録(&E)"}, {"MN_EndCm", "終了(&X)"}};
            for (const auto& entry : entries) {
                Block command(out, 2, "VB.Menu", entry[0]);
                command.prop("Caption", Quoted(entry[1]));
                command.end();
            }
            menu.end();
        }
        // The form's block has to be closed before the Attribute lines, since in a VB form file
        // the attributes and the code follow the description of the controls.
        form.end();
        out.push_back("Attribute VB_Name = \"FR_" + base_ + "\"");
        out.push_back("Attribute VB_GlobalNameSpace = False");
        out.push_back("Attribute VB_Creatable = False");
        out.push_back("Attribute VB_PredeclaredId = True");
        out.push_back("Attribute VB_Exposed = False");
        out.push_back("Option Explicit");
        out.push_back("'手で書いた処理");
        out.push_back("");
        // VB ties an event routine to its control by name, so this must name a label written
        // above. The first item is a head item numbered 1, which makes it LB_HItem1 on each form.
        out.push_back("Private Sub LB_" + items_.front().name + "_DblClick() 'HANDMADE");
        out.push_back("    MsgBox \"" + base_ + " の見出しです。\", vbInformation, Me.Caption");
        out.push_back("End Sub");
        return out;
    }

    Lines summary() const {
        Lines out;
        std::string project = base_;
        project.resize(42, ' ');
        out.push_back("Project = " + project);
        // Form 7 has 10 + 7 % 11 = 17 body rows, and its line reads 17 8 3 3 1 1 17 3 0 0; the
        // halving rounds down.
        out.push_back("MaxDetails = " + std::to_string(body_rows_) + " " + std::to_string(body_rows_ / 2) + " " +
                      std::to_string(ext_rows_) + " " + std::to_string(ext_rows_) + " 1 1 " +
                      std::to_string(body_rows_) + " " + std::to_string(ext_rows_) + " 0 0");
        for (const char* line : {"AppType = ﾃﾞｰﾀｴﾝﾄﾘ    ", "Height = 360", "FontName = ＭＳ ゴシック", "FontSize = 12",
                                 "CheckOpt = 100", "VirtualCtrl = 0", "InitValDerived = 0", "NullZero = 0",
                                 "TermCheck = 0", "BrightOn = 0", "LongItemN = 1", "WidCompati = 1",
                                 "NotYetInput = 0", "SprsHdClr = 0", "InitValTag = 0", "Auxili = 0101110010",
                                 "TabKey = 0", "RRelCheck = 0", "BdEdHigher = 1", "ItemColor = 0", "InitValOpt = 1",
                                 "HeadInFirst = 1", "UniScrl = 0", "NullDeUp = 1", "CursorScrl = 1", "CursorRR = 1",
                                 "No2Scroll = 0"})
            out.push_back(line);
        out.push_back("TitleStr = \"ベンチマーク\"");
        out.push_back("SpecID = \"KORVALE\"");
        out.push_back("FileSys = \"0\"");
        // The row is written when the first item outside the head turns up. That works because
        // plan() puts the head items first and adds at least one body item; with head items alone
        // the group would get no row.
        bool option_row = false;
        for (const Item& item : items_) {
            // The option group is a head item: its row closes the head rows.
            if (item.prefix != "HD" && !option_row) {
                out.push_back("Obj = HD_Kbn 0003 code 1 - A L N 0 - - - -");
                option_row = true;
            }
            std::string tail;
            if (item.type == "numb") tail = "A R N 0 #,##0 - N 1";
            else if (item.type == "date") tail = "A L Y 0 YYYY/MM/DD - N 1";
            else if (item.type == "name") tail = "M L N N - - N 1";
            else tail = "A L N U - - N 1";
            // Prefix and name must spell the text box's name exactly as form() does, for instance
            // HD_HItem1. A body column gets one row here, however many data rows it has.
            out.push_back("Obj = " + item.prefix + "_" + item.name + " 2202 " + item.type + " " +
                          std::to_string(item.length) + " - " + tail);
        }
        return out;
    }

private:
    // A null item marks a note, for which form() writes a label without a text box.
    struct Placed {
        const Item* item;
        int label_left;
        int top;
    };

    void plan(int controls) {
        // Three buttons, a frame with three options and three menu entries are
        // fixed; the rest are items of a label and a text box each, as many as
        // a form may hold, and notes (labels of their own) beyond that.
        const int pairs = std::clamp((controls - 10) / 2, 4, kMaxPairs);
        notes_ = std::max(0, controls - 10 - 2 * pairs);
        // Shares are 30, 40 and 15 percent, rounded down, and the tail takes what is left: 25
        // pairs split into 7, 10, 3 and 5. The floor of one keeps each section present, which
        // summary() needs.
        const int head = std::max(1, pairs * 3 / 10), body = std::max(1, pairs * 4 / 10);
        const int ext = std::max(1, pairs * 15 / 100), tail = std::max(1, pairs - head - body - ext);
        const char* const types[] = {"code", "numb", "name", "date", "numb", "code"};
        std::uniform_int_distribution<int> pick(0, 5), len(4, 12);
        auto add = [&](const std::string& prefix, int count) {
            for (int i = 0; i < count; ++i) {
                Item item;
                item.prefix = prefix;
                item.name = prefix.substr(0, 1) + "Item" + std::to_string(items_.size() + 1);
                // The type is drawn before the length, and a date draws no length at all. Adding,
                // dropping or swapping a draw changes what follows for a given seed, on this form
                // and on later ones, since the forms share one generator.
                item.type = types[pick(rng_)];
                item.length = item.type == "date" ? 10 : len(rng_);
                items_.push_back(item);
            }
        };
        add("HD", head);
        add("BD", body);
        add("ED", ext);
        add("TL", tail);
        body_rows_ = 10 + number_ % 11;
        ext_rows_ = 3;
        // Two items a line: head first, then the body row, extended body and tail.
        int top = 240;
        // Runs after the last add(), because a growing items_ would move its elements and leave
        // the stored pointers dangling. The second half of the line test closes a last line that
        // holds a single item.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            placed_.push_back({&items_[i], i % 2 == 0 ? 240 : 3840, top});
            if (i % 2 == 1 || i + 1 == items_.size()) top += 480;
        }
        for (int i = 0; i < notes_; ++i) {
            placed_.push_back({nullptr, i % 4 * 2400 + 240, top});
            if (i % 4 == 3 || i + 1 == notes_) top += 300;
        }
        // With 25 items there are 13 lines, so top ends at 240 + 13 * 480 = 6480 and the height is
        // 7380. The minimum serves forms with few items.
        height_ = std::max(4920, top + 900);
    }

    // Writes the properties in alphabetical order, as VB does. The text box has IMEMode, Index and
    // Text in between and therefore writes its own.
    static void geometry(Block& b, int height, int left, int tab, int top, int width) {
        b.prop("Height", std::to_string(height));
        b.prop("Left", std::to_string(left));
        b.prop("TabIndex", std::to_string(tab));
        b.prop("Top", std::to_string(top));
        b.prop("Width", std::to_string(width));
    }

    static std::string caption(const Item& item) {
        // The first five characters are the section letter and the word Item, so substr(5) leaves
        // the number: BItem12 gives 12.
        if (item.type == "numb") return "数量" + item.name.substr(5);
        if (item.type == "date") return "日付" + item.name.substr(5);
        if (item.type == "name") return "名称" + item.name.substr(5);
        return "コード" + item.name.substr(5);
    }

    static std::string sample(const Item& item) {
        if (item.type == "numb") return "9,999";
        if (item.type == "date") return "1999/12/31";
        if (item.type == "name") return "山田商事";
        // Starts with a capital letter, so it passes the check routine that Module() writes for
        // code items.
        return "A0001";
    }

    int number_;
    std::mt19937& rng_;
    std::string base_;
    std::vector<Item> items_;
    std::vector<Placed> placed_;
    int body_rows_ = 10, ext_rows_ = 3, height_ = 4920, notes_ = 0;
};

// The startup form is fixed as FR_B001, which exists because main numbers the forms from 1. The
// module names must match the files that main and WriteSupportModules() write.
Lines Project(const std::vector<std::string>& forms) {
    Lines out{"Type=Exe"};
    for (const std::string& form : forms) out.push_back("Form=" + form);
    for (const char* module : {"QN_PROC", "QN_RSMR", "QN_MSGL0"})
        out.push_back(std::string("Module=") + module + "; " + module + ".BAS");
    out.push_back("Module=BENCH; BENCH.BAS");
    out.push_back("IconForm=\"FR_B001\"");
    out.push_back("Startup=\"FR_B001\"");
    out.push_back("Title=\"ベンチマーク\"");
    out.push_back("ExeName32=\"BENCH.exe\"");
    out.push_back("Name=\"BENCH\"");
    return out;
}

// Check routines of the head code items, one per short name (forms share
// item names, as screens of one application share their routines): the
// developer's hand-made module.
Lines Module(const std::vector<FormWriter>& forms) {
    Lines out{"Attribute VB_Name = \"BENCH\"", "Option Explicit", "'ベンチマーク用の高級イベントルーチン", ""};
    std::vector<std::string> done;
    for (const FormWriter& form : forms) {
        for (const Item& item : form.items()) {
            if (item.type != "code" || item.prefix != "HD") continue;
            // Forms of one run have the same item names but draw their types separately, so a name
            // gets its routine at the first form where it is a code item. Without this test the
            // module would define the same function twice.
            if (std::find(done.begin(), done.end(), item.name) != done.end()) continue;
            done.push_back(item.name);
            out.push_back("'" + item.name + " は英大文字で始まる");
            out.push_back("Public Function " + item.name + "_Check(ByVal " + item.name + ") As Integer");
            // Null needs its own branch: Like on Null yields Null, which If takes as false, and an
            // empty item would end up with 101.
            out.push_back("    If IsNull(" + item.name + ") Then");
            out.push_back("        " + item.name + "_Check = 0");
            out.push_back("    ElseIf " + item.name + " Like \"[A-Z]*\" Then");
            out.push_back("        " + item.name + "_Check = 0");
            out.push_back("    Else");
            out.push_back("        " + item.name + "_Check = 101");
            out.push_back("    End If");
            out.push_back("End Function");
            out.push_back("");
        }
    }
    out.push_back("Public Function NzCur(ByVal V) As Currency");
    out.push_back("    If Not IsNull(V) Then NzCur = CCur(V)");
    out.push_back("End Function");
    return out;
}

// Stand-ins for the framework's support modules that every KORVALE project
// lists: their name and version lines are what the generator looks for.
void WriteSupportModules(const fs::path& folder);

void Write(const fs::path& path, const Lines& lines) { korvale::vb::write_text_file(path, lines); }

void WriteSupportModules(const fs::path& folder) {
    Write(folder / "QN_PROC.BAS", {"Attribute VB_Name = \"QN_PROC\"", "Option Explicit",
                                    "'COMMON LIBRARY 1 V5.50  画面制御ライブラリ"});
    Write(folder / "QN_RSMR.BAS",
          {"Attribute VB_Name = \"QN_RSMR\"", "Option Explicit", "'COMMON LIBRARY 2 V5.50  共通データ"});
    Write(folder / "QN_MSGL0.BAS",
          {"Attribute VB_Name = \"QN_MSGL0\"", "Option Explicit", "'MESSAGE LIBRARY V5.50  メッセージライブラリ", "",
           "Public Function QN_MsgLibrary(PP As QN_PP, ByVal MsgCode As String) As Boolean", "End Function"});
}

int Usage() {
    std::cerr << "usage: korvale_benchgen <folder> [--forms N] [--controls C] [--seed S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return Usage();
            // Text that is not a number reads as 0, which the ranges for forms and controls
            // refuse.
            const long value = std::strtol(argv[++i], nullptr, 10);
            if (arg == "--forms" && value > 0 && value <= 999) o.forms = static_cast<int>(value);
            else if (arg == "--controls" && value >= 20 && value <= 5000) o.controls = static_cast<int>(value);
            else if (arg == "--seed" && value >= 0) o.seed = static_cast<unsigned>(value);
            else return Usage();
        } else if (o.folder.empty()) {
            o.folder = arg;
        } else {
            return Usage();
        }
    }
    if (o.folder.empty()) return Usage();
    try {
        fs::create_directories(o.folder);
        // Declared before the forms, which hold a reference to it, so that it outlives them.
        std::mt19937 rng(o.seed);
        std::vector<FormWriter> forms;
        std::vector<std::string> files;
        for (int i = 1; i <= o.forms; ++i) {
            forms.emplace_back(i, o.controls, rng);
            // Valid only until the next emplace_back, which may move the forms; both files are
            // written before that.
            FormWriter& f = forms.back();
            Write(o.folder / f.file(), f.form());
            Write(o.folder / (f.base() + ".SMR"), f.summary());
            files.push_back(f.file());
        }
        Write(o.folder / "BENCH.VBP", Project(files));
        // Needs the items of all forms at once, which is why they are kept until here and not
        // dropped after writing.
        Write(o.folder / "BENCH.BAS", Module(forms));
        WriteSupportModules(o.folder);
    } catch (const std::exception& e) {
        std::cerr << "korvale_benchgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
