/*
 * Stores and looks up the routines written for item and screen events. Two fixed tables turn an
 * upper-case event word, English or Japanese, into its event record, and a separate list
 * recognises database events. Each routine is packed by RtnEntryMake into one string, which
 * RtnInsertSorted files in G_RtnKey with its name at the same index of G_RtnName. The lookups scan
 * those keys by their beginning, past the kind, and the RtnEntry readers cut the fields back out.
 * The two lists must therefore stay the same length and order.
 */
#include "analysis/routine_catalogue.h"

#include <algorithm>
#include <array>

#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

// One event under all its spellings: the English word in ev and up to two Japanese ones, so "OPEN"
// and "開設" both give code 1 in the item table.
struct EventRow {
    RoutineEvent ev;
    std::array<std::string_view, 2> japanese;  // empty when none
};

// Item events: the code is the routine flag number of the item table.
constexpr EventRow kItemEvents[] = {
    {{1, "OPEN"}, {"開設"}},
    {{2, "INITVAL"}, {"初期値"}},
    {{3, "SKIP"}, {"スキップ"}},
    {{4, "PROMPT"}, {"案内表示開始"}},
    {{5, "HELP"}, {"ヘルプ表示"}},
    {{6, "SLIST"}, {"選択リスト"}},
    {{7, "RELINF"}, {"関連情報表示"}},
    {{8, "MASTER"}, {"マスタ保守"}},
    {{9, "CHECK"}, {"入力チェック"}},
    {{10, "DERIVED"}, {"派生値"}},
    {{11, "TERM"}, {"後処理"}},
    {{12, "CLOSE"}, {"閉鎖"}},
    {{13, "BEGINPRG"}, {"実行開始処理", "開設開始処理"}},
    {{14, "INIT"}, {"前処理"}},
    {{15, "NEXTCTRL"}, {"次項目"}},
    {{16, "UNPROMPT"}, {"案内表示終了"}},
    {{17, "GETEVENT"}, {"イベント処理"}},
    {{18, "CHECKC"}, {}},
    {{19, "DERIVEDC"}, {}},
    {{20, "DBLCLICK"}, {}},
    {{21, "KEYPREVIEW"}, {}},
    {{22, "FURIGANA"}, {"振り仮名"}},
};

// Codes here are not row positions: some numbers are skipped, and NEXT and NEXTCM share 118. The
// same word can stand in both tables, as OPEN does with 1 and 101, so the caller must choose the
// right lookup.
constexpr EventRow kScreenEvents[] = {
    {{101, "OPEN"}, {"開設"}},
    {{102, "ERRORMSG"}, {"エラー表示"}},
    {{103, "SELECT"}, {"選択モード"}},
    {{104, "INDICATE"}, {"表示モード"}},
    {{105, "UPDATE"}, {"更新処理"}},
    {{106, "APPENDC"}, {"追加モード"}},
    {{107, "APPEND"}, {"追加処理"}},
    {{108, "DERIVED"}, {"派生値"}},
    {{110, "CLOSE"}, {"閉鎖"}},
    {{112, "DELETE"}, {"削除処理"}},
    {{113, "BEGINPRG"}, {"実行開始処理"}},
    {{114, "INIT"}, {"前処理"}},
    {{115, "TERM"}, {"後処理"}},
    {{116, "FIRST"}, {"先頭画面"}},
    {{117, "LAST"}, {"最終画面"}},
    {{118, "NEXT"}, {"次画面"}},
    {{118, "NEXTCM"}, {}},
    {{119, "PREV"}, {"前画面"}},
    {{120, "CURRENT"}, {"現画面"}},
    {{121, "UPDATEC"}, {"更新モード"}},
    {{122, "BATCH"}, {"バッチ処理"}},
    {{123, "SETDEINO"}, {}},
    {{125, "SELECTE"}, {}},
    {{126, "TIMER"}, {}},
    {{127, "DELETEDR"}, {}},
    {{128, "UPDATEE"}, {}},
    {{129, "SCROLL"}, {}},
    {{130, "TABCLICK"}, {}},
    {{131, "ESCROLL"}, {}},
    {{132, "EACHITEM"}, {"項目別制御"}},
    {{133, "KEYPREVIEW"}, {}},
    {{134, "PAGEUP"}, {}},
    {{135, "PAGEDOWN"}, {}},
};

constexpr std::string_view kDbInterfaceEvents[] = {
    "FROMDB",     "FROMDBTOBD",  "FROMDBTOED", "FROMDBTOHD", "FROMDBTOTL", "TODB",
    "TODBFROMBD", "TODBFROMED",  "TODBFROMHD", "TODBFROMTL", "BEGINTRANS", "COMMITTRANS",
    "ROLLBACK",   "DBSIZE",      "INITDB",     "組立DB",     "分解DB",
};

// Compares exactly, so the caller must upper-case the event first. The pointer returned points
// into a constant table: it stays valid and must not be freed.
template <std::size_t N>
const RoutineEvent* find_event(const EventRow (&rows)[N], std::string_view upper_event) {
    for (const EventRow& row : rows) {
        if (row.ev.event == upper_event) return &row.ev;
        // Unused Japanese slots are empty; without the empty test, an empty event word would match
        // the first row that has one.
        for (std::string_view j : row.japanese)
            if (!j.empty() && j == upper_event) return &row.ev;
    }
    return nullptr;
}

// The entry text from its third character (after kind and "_").
std::string_view after_kind(std::string_view entry) { return entry.size() > 2 ? entry.substr(2) : std::string_view(); }

bool begins_upper(std::string_view text, std::string_view upper_key) { return vb::StartsUpper(text, upper_key); }

}  // namespace

// Two flags, G_HasFurigana and G_ProcPublic, go back to true rather than false.
void RoutineCatalogue::clear() {
    G_RtnKey.clear();
    G_RtnName.clear();
    G_HasNextCtrl = false;
    G_HasSkip = false;
    G_HasKeyPreview = false;
    G_HasFurigana = true;
    G_RtnKind = 0;
    G_RtnFullName.clear();
    G_ProcKind.clear();
    G_ProcPublic = true;
    G_ProcStatic = false;
}

// Looks up backwards, from value to name, ignoring case. The first matching value wins, and a word
// with no match comes back unchanged. G_EquName must be at least as long as G_EquValue.
std::string EquGet(const AliasTable& aliases, std::string_view name) {
    const std::string key = vb::UCase(name);
    for (std::size_t i = 0; i < aliases.G_EquValue.size(); ++i)
        if (vb::UCase(aliases.G_EquValue[i]) == key) return aliases.G_EquName[i];
    return std::string(name);
}

const RoutineEvent* ItemEventFind(std::string_view upper_event) {
    return find_event(kItemEvents, upper_event);
}

const RoutineEvent* ScreenEventFind(std::string_view upper_event) {
    return find_event(kScreenEvents, upper_event);
}

bool IsDbInterfaceEvent(std::string_view upper_event) {
    return std::find(std::begin(kDbInterfaceEvents), std::end(kDbInterfaceEvents), upper_event) !=
           std::end(kDbInterfaceEvents);
}

// With kind "I", object "ITEM1", event "CHECK", params "A,B" and path "C:\x.bas" the entry is
// "I_ITEM1;CHECK:A,B?C:\x.bas". The kind must be one character, because the readers skip exactly
// two. The path comes last, so its own colon does no harm: the readers split at the first
// separator.
std::string RtnEntryMake(std::string_view kind, std::string_view object, std::string_view event,
                         std::string_view params, std::string_view module_path) {
    std::string entry;
    entry.reserve(kind.size() + object.size() + event.size() + params.size() + module_path.size() + 4);
    entry += kind;
    entry += '_';
    entry += object;
    entry += ';';
    entry += event;
    entry += ':';
    entry += params;
    entry += '?';
    entry += module_path;
    return entry;
}

// An entry with no semicolon gives back everything after the kind.
std::string RtnEntryObject(std::string_view entry) {
    const std::string_view rest = after_kind(entry);
    return std::string(rest.substr(0, rest.find(';')));
}

std::string RtnEntryEvent(std::string_view entry) {
    const std::size_t semi = entry.find(';');
    if (semi == std::string_view::npos) return {};
    const std::size_t colon = entry.find(':', semi + 1);
    // In "I_ITEM1;CHECK:A,B?C:\x.bas" the semicolon is at 7 and the colon at 13, so 13 - 7 - 1 = 5
    // characters are taken: "CHECK".
    return std::string(entry.substr(semi + 1, colon == std::string_view::npos ? std::string_view::npos
                                                                              : colon - semi - 1));
}

std::string RtnEntryParams(std::string_view entry) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return {};
    const std::size_t question = entry.find('?', colon + 1);
    return std::string(entry.substr(colon + 1, question == std::string_view::npos ? std::string_view::npos
                                                                                  : question - colon - 1));
}

std::string RtnEntryModule(std::string_view entry) {
    const std::size_t question = entry.find('?');
    return question == std::string_view::npos ? std::string() : std::string(entry.substr(question + 1));
}

// Matches on the beginning of the entry, so "ITEM1" also finds "ITEM10;CHECK"; ending the key with
// ";" restricts it to one object. Gives the first index in list order, or -1.
vb::Integer RtnFind(const RoutineCatalogue& catalogue, std::string_view key) {
    const std::string upper_key = vb::UCase(key);
    for (std::size_t i = 0; i < catalogue.G_RtnKey.size(); ++i)
        if (begins_upper(after_kind(catalogue.G_RtnKey[i]), upper_key)) return static_cast<vb::Integer>(i);
    return -1;
}

// Walks back from the end past keys that sort higher, ignoring case, so an entry equal to an
// existing one lands after it and the earlier one is still found first.
void RtnInsertSorted(RoutineCatalogue& catalogue, std::string entry, std::string name) {
    std::vector<std::string>& keys = catalogue.G_RtnKey;
    std::vector<std::string>& names = catalogue.G_RtnName;
    // Must be taken before entry is moved into the list below.
    const std::string upper = vb::UCase(entry);
    std::size_t at = keys.size();
    while (at > 0 && vb::UCase(keys[at - 1]) > upper) --at;
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), std::move(name));
}

// Always sets name, even on failure. The "\NO" result tells a missing routine from one whose
// parameters are empty.
std::string RtnParamGet(const RoutineCatalogue& catalogue, std::string& name, std::string_view key) {
    const std::string upper_key = vb::UCase(key);
    for (std::size_t i = 0; i < catalogue.G_RtnKey.size(); ++i) {
        const std::string& entry = catalogue.G_RtnKey[i];
        if (!begins_upper(after_kind(entry), upper_key)) continue;
        name = catalogue.G_RtnName[i];
        return RtnEntryParams(entry);
    }
    name = "No_Routine";
    return "\\NO";
}

std::string RtnModuleGet(const RoutineCatalogue& catalogue, std::string_view search) {
    const std::string upper_search = vb::UCase(search);
    std::string result;
    bool found = false;
    for (const std::string& entry : catalogue.G_RtnKey) {
        if (!begins_upper(after_kind(entry), upper_search)) continue;
        const std::string module = RtnEntryModule(entry);
        // A separate flag is needed because the first match may have an empty module, which must
        // still count as different from a later named one.
        if (!found) {
            result = module;
            found = true;
        } else if (module != result) {
            return "X.???";
        }
    }
    return result;
}

}  // namespace korvale::analysis
