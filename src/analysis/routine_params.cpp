/*
 * Turns the declared parameter list of a high-level event routine into a list of canonical names.
 * RtnParamAnalyze cuts the text at its commas and hands the non-blank pieces to one Analyzer,
 * which strips ByVal or ByRef, notes the prefix and any type clause, and then takes the by-value
 * or the by-reference path. Item names go through the alias table before the control table is
 * asked about them. A parameter that fits nothing still yields a name, so the list keeps its
 * positions; the caller's event string may change on the way.
 */
#include "analysis/routine_params.h"

#include <initializer_list>
#include <string_view>

#include "analysis/file_paths.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

using vb::Integer;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kHintLine = "あるいは、Rem EQU ステートメントが不足しているか、誤っています。";
constexpr const char* kStarLine = "★このために、文法エラーが含まれたプログラムを生成する場合があります。";
constexpr const char* kChangeTail = "この変更をしないと、プログラムは正しく動作しません｡ ";

std::string q(std::string_view x) { return "\"" + std::string(x) + "\""; }

// Both arguments must already be in upper case. The search may match at position 0 alone, so it is
// a plain test of the head.
bool begins(std::string_view upper_text, std::string_view upper_head) { return upper_text.rfind(upper_head, 0) == 0; }

bool ends(std::string_view upper_text, std::string_view upper_tail) {
    return upper_text.size() >= upper_tail.size() &&
           upper_text.compare(upper_text.size() - upper_tail.size(), upper_tail.size(), upper_tail) == 0;
}

// The comparison is case-sensitive, so a prefix in lower case does not count as a data item.
bool is_data_prefix(std::string_view prefix) {
    for (std::string_view p : {"HD_", "HV_", "BD_", "BV_", "ED_", "EV_", "TL_", "TV_"})
        if (prefix == p) return true;
    return false;
}

// Analysis of one routine's list.
class Analyzer {
public:
    // Keeps references to the caller's strings, which must outlive the object. The event code is
    // copied once, since it is the same for the whole list.
    Analyzer(ParamAnalysis& a, const std::string& text, const std::string& object, std::string& event)
        : a_(a), text_(text), object_(object), event_(event), kind_(a.catalogue.G_RtnKind) {}

    // The parameter as it is to stand in the rewritten list.
    std::string one(const std::string& param) {
        const std::string trimmed = vb::Trim(param);
        const std::string upper = vb::UCase(trimmed);
        bool by_value = false;
        std::string body = trimmed;
        // "BYVAL " and "BYREF " are both six characters long, so the declaration starts at
        // character 7. With neither word the parameter counts as by reference, as in Visual Basic.
        if (begins(upper, "BYVAL ")) {
            by_value = true;
            body = vb::Mid(trimmed, 7);
        } else if (begins(upper, "BYREF ")) {
            body = vb::Mid(trimmed, 7);
        }
        // Sets the three working fields that the two paths read; they are overwritten for the next
        // parameter. "CT_Qty As Control" gives typed_ true and prefix_ "CT_"; a plain "Qty" gives
        // typed_ false and an empty prefix_.
        d_ = vb::Trim(body);
        typed_ = d_.find(' ') != std::string::npos;
        const std::size_t underscore = d_.find('_');
        prefix_ = underscore == std::string::npos ? std::string() : d_.substr(0, underscore + 1);
        return by_value ? by_value_param() : by_reference_param();
    }

private:
    bool data_item(const std::string& name) const { return is_data_prefix(ObjPrefixGet(a_.controls, name)); }
    std::string equ(std::string_view name) const { return EquGet(a_.aliases, name); }
    bool messages_on() const { return a_.messages.state.G_MsgMode == "Msg"; }
    const std::string& lib() const { return a_.messages.shell.G_Lib; }

    // The hint about REM EQU lines: Visual Basic 4 and a name that does not
    // begin with a Latin letter.
    bool hint_applies() const {
        // A first character that takes more than one byte, such as a Japanese one, fails the size
        // test and so counts as not Latin; a digit does too.
        if (a_.messages.shell.G_VbVer != "4") return false;
        const std::string first = vb::UCase(vb::Left(d_, 1));
        return !(first.size() == 1 && first[0] >= 'A' && first[0] <= 'Z');
    }

    // Outside message mode "Msg" this returns before anything else, so G_SeriousErr is left as it
    // was. Inside it, star adds the warning about syntax errors in the generated program and sets
    // the flag together with it.
    void fault(const std::string& x, const std::string& what, bool hint, bool star) {
        if (!messages_on()) return;
        std::string text = "高級イベントルーチン " + q(a_.catalogue.G_RtnFullName) + " のパラメタ " + q(x) + " " + what;
        if (hint && hint_applies()) text += std::string(kCrLf) + kHintLine;
        if (star) {
            text += std::string(kCrLf) + kStarLine;
            a_.G_SeriousErr = true;
        }
        MsgBoxLog(a_.messages, text, 48);
    }
    // A by-value declaration with a type, or a declaration that fits nothing.
    void fault_a() { fault(CommaCut(text_), "の書き方に誤りがあります。", false, true); }
    // No control for the name.
    void fault_b() { fault(d_, "に対応するコントロールがありません。", true, false); }
    // A by-reference declaration of the wrong form.
    void fault_c(const std::string& what, bool hint = false) { fault(d_, what, hint, true); }

    // Asks for a newer type name but does not set G_SeriousErr: the callers accept the parameter
    // all the same. An old_type of "CP" asks for As QN_CP to become As clsCP.
    void change_request(const std::string& x, std::string_view old_type) {
        if (!messages_on()) return;
        MsgBoxLog(a_.messages,
                  "申しわけありませんが、高級イベントルーチン " + q(a_.catalogue.G_RtnFullName) + " のパラメタ " + q(x) +
                      " の中の As QN_" + std::string(old_type) + " を As cls" + std::string(old_type) +
                      " に変更してください。" + kCrLf + kChangeTail,
                  48);
    }

    std::string by_value_param() {
        if (typed_) {
            fault_a();
            return d_;
        }
        const std::string upper = vb::UCase(d_);
        const bool item_event = kind_ >= 1 && kind_ < kScreenEventBase;
        // The special names are taken for particular event codes. Under another code they fall
        // through and are looked up like an ordinary item name.
        if (upper == "DE_INDEX" &&
            ((item_event && kind_ != 1 && kind_ != 12 && kind_ != 13) || kind_ == kEventGetEvent ||
             kind_ == kEventRelCheck || kind_ == 127 || kind_ == 132))
            return d_;
        if (upper == "CD_ERROR" && kind_ == 102) return d_;
        if (upper == "JI_FURIGANA" && kind_ == 22) return d_;

        // An item reference with a qualifying prefix: previous value, sum, identity.
        const std::string upper_prefix = vb::UCase(prefix_);
        // The Latin and the Japanese spelling of a qualifier lead to the same canonical prefix:
        // "前_Qty" and "ex_Qty" both become "EX_Qty" when Qty has no alias. The length test sends a
        // bare prefix with no name behind it on to the plain lookup.
        std::string qualifier;
        if (upper_prefix == "EX_" || prefix_ == "前_") qualifier = "EX_";
        if (upper_prefix == "SU_" || prefix_ == "計_") qualifier = "SU_";
        if (upper_prefix == "CX_" || prefix_ == "識_") qualifier = "CX_";
        if (!qualifier.empty() && vb::Len(d_) > vb::Len(prefix_)) {
            // The alias is looked up for the name without its qualifier, because the alias table
            // holds item names alone.
            const std::string resolved = equ(vb::Mid(d_, vb::Len(prefix_) + 1));
            if (!data_item(resolved)) fault_b();
            return qualifier + resolved;
        }

        // What is allowed depends on the control behind the name: data items pass under any event,
        // "CM_" and "MN_" controls under codes 10, 19 and from 100 up, and the rest under code
        // 133.
        const std::string resolved = equ(d_);
        const std::string x = ObjPrefixGet(a_.controls, resolved);
        bool accepted;
        if (is_data_prefix(x))
            accepted = true;
        else if (x == "CM_" || x == "MN_")
            accepted = kind_ == 10 || kind_ == 19 || kind_ >= kScreenEventBase;
        else
            accepted = kind_ == 133;
        // A refused name is reported and still returned in its resolved form, so the list keeps
        // its number of parameters.
        if (!accepted) fault_b();
        return resolved;
    }

    // The name between the prefix and a type clause of type_length characters.
    std::string name_before_type(vb::Long type_length) const {
        // For "CT_Qty As Control" the whole is 17 characters, the prefix 3 and the type clause 11,
        // which leaves 3 characters from the fourth on: "Qty". The type length must count the
        // space before As.
        const vb::Long prefix_length = vb::Len(prefix_);
        const vb::Long length = vb::Len(d_) - prefix_length - type_length;
        return vb::Trim(vb::Mid(d_, prefix_length + 1, length < 0 ? 0 : length));
    }

    std::string by_reference_param() {
        const std::string upper = vb::UCase(d_);
        const std::string upper_prefix = vb::UCase(prefix_);
        const vb::Long length = vb::Len(d_);
        const bool old = lib() == "old";

        if (upper_prefix == "CT_" || prefix_ == "項_") {
            // The clause " As Control" is 11 characters, so a declaration must be longer than that
            // to hold a name as well. Shorter text is reported as malformed, longer text as
            // lacking the clause.
            if (ends(upper, " AS CONTROL") && length > 11) {
                const std::string resolved = equ(name_before_type(11));
                if (!data_item(resolved)) fault_b();
                return "CT_" + resolved;
            }
            fault_c(length < 12 ? "が異常です。" : "に As Control の指定がありません。");
            return d_;
        }

        if (upper_prefix == "CP_" || prefix_ == "詳_") {
            // As QN_CP is accepted with both libraries, but with a library other than "old" the
            // user is asked to change it.
            if (ends(upper, " AS QN_CP") && length > 9) {
                const std::string resolved = equ(name_before_type(9));
                if (!data_item(resolved)) fault_b();
                if (!old) change_request(vb::Left(d_, length - 9), "CP");
                return "CP_" + resolved;
            }
            // As clsCP is known to the newer library alone; with "old" it ends in the fault below.
            // The result is the same "CP_" name either way, so later steps need not know which
            // type was written.
            if (ends(upper, " AS CLSCP") && length > 9 && !old) {
                const std::string resolved = equ(name_before_type(9));
                if (!data_item(resolved)) fault_b();
                return "CP_" + resolved;
            }
            if (length > 9)
                fault_c(std::string("に ") + (old ? "As QN_CP" : "As clsCP") + " の指定がありません。");
            else
                fault_c("が異常です。");
            return d_;
        }

        // The added comma closes the text, so a head that ends in a comma matches the complete
        // declaration: "PP As QN_PPX" is not taken for "PP As QN_PP".
        const std::string with_comma = upper + ",";
        if (begins(with_comma, "PR_PROP AS QN_PP,") || begins(with_comma, "PP AS QN_PP,")) {
            if (!old) change_request(d_, "PP");
            return "PP";
        }
        if ((begins(with_comma, "PR_PROP AS CLSPP,") || begins(with_comma, "PP AS CLSPP,")) && !old) return "PP";
        if (begins(with_comma, "ME_FORM AS FORM,")) return "Me_Form";
        if (begins(with_comma, "ME_USERDOCUMENT AS USERDOCUMENT,")) return "Me_UserDocument";
        if (begins(with_comma, "PM_KEYCODE AS INTEGER")) return "Pm_KeyCode";
        if (begins(with_comma, "PM_SHIFT AS INTEGER")) return "Pm_Shift";

        const std::string resolved = equ(d_);
        if (typed_) {
            fault_a();
            return d_;
        }
        // The routine's own item declared without ByVal means that the check may set the value,
        // which the event name has to record. After the change the event reads "CHECKSET" or
        // "CHECKCS" and matches neither test, so a second such parameter in the same list is
        // reported as a fault.
        if (vb::UCase(resolved) == vb::UCase(object_)) {
            const std::string event = vb::UCase(event_);
            if (event == "CHECK") {
                event_ = "CheckSet";
                return resolved;
            }
            if (event == "CHECKC") {
                event_ = "CheckCS";
                return resolved;
            }
        }
        fault_c("に ByVal の指定が足りません。", true);
        return d_;
    }

    ParamAnalysis& a_;
    const std::string& text_;
    const std::string& object_;
    // The caller's own string: assigning to it is how the changed event gets back to the
    // registration.
    std::string& event_;
    const Integer kind_;
    std::string d_;       // the declaration without ByVal / ByRef
    bool typed_ = false;  // it holds an As clause
    std::string prefix_;  // up to and including its first "_"
};

}  // namespace

// For object Qty, event CHECK and the text "Qty, ByVal Price," the first piece changes the event
// to "CheckSet" and gives "Qty,"; the second adds "Price,". With no aliases the result is
// "Qty,Price,".
std::string RtnParamAnalyze(ParamAnalysis& a, const std::string& text, const std::string& object, std::string& event) {
    Analyzer analyzer(a, text, object, event);
    std::string result;
    std::string rest = vb::Trim(text);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string param = rest.substr(0, comma);
        // A blank piece between two commas is not analysed but still gets its comma, so the
        // parameters after it keep their position.
        if (!vb::Trim(param).empty()) result += analyzer.one(param);
        result += ',';
        // The comma that ends the text leaves an empty rest, which stops the loop without adding a
        // further parameter.
        rest = comma == std::string::npos ? std::string() : vb::Trim(rest.substr(comma + 1));
    }
    return result.empty() ? std::string(",") : result;
}

}  // namespace korvale::analysis
