/*
 * Turns a routine's comma-terminated parameter list into VB source text, either as call arguments
 * (ConvArgParmL) or as parameter declarations (ConvDclParmL). Both hand a per-name converter to
 * convert_list, which splits the list and joins the results. On the argument side the converter is
 * an ArgBuilder, which tests prefixes and reserved words first and looks the bare name up among
 * the form's items last. In a declaration-matching call the two sides have to drop the same names,
 * or the call no longer fits the declaration. GetItemTypeNm supplies the data type that picks the
 * null conversion.
 */
#include "generate/routines/call_builder.h"

#include <string_view>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/summary_load.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Both conversions report this same text; the number, 860 for arguments and 850 for declarations,
// tells which kind of list was malformed.
const char* const kListError = "ConvDclParmL$ に";
constexpr int kArgListError = 860;
constexpr int kDclListError = 850;

bool same_name(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

std::string decimal(vb::Long n) { return std::to_string(n); }

// Walks a parameter list: each name before its comma, converted by convert,
// joined by ", "; an empty conversion after the first is left out.  A list
// whose rest (other than a lone comma) has no comma or begins with one is
// internal error `number`.
template <typename Convert>
std::string convert_list(const std::string& params, int number, Convert convert) {
    std::string result;
    std::string rest = params;
    while (!rest.empty() && rest != ",") {
        // InStr counts from 1 and gives 0 for no match, so one test covers a missing comma (0) and
        // an empty name (1). "A,B," yields A and then B, while "A,B" ends in the error at B.
        const vb::Long comma = vb::InStr(rest, ",");
        if (comma <= 1) runtime::QN_SystemError(kListError, number);
        const std::string arg = convert(vb::Left(rest, comma - 1));
        // Testing result instead of the position lets the first non-empty conversion start the
        // list, so dropped leading names leave no stray ", ".
        if (result.empty()) {
            result = arg;
        } else if (!arg.empty()) {
            result += ", " + arg;
        }
        rest = vb::Mid(rest, comma + 1);
    }
    return result;
}

// Converts the parameters of one call.
class ArgBuilder {
public:
    // ctx_ and fb_ refer into the context, so a builder must not outlive it. Mid from 4 strips the
    // three-character prefix: "HD_Abc" gives the short name "Abc".
    ArgBuilder(GenContext& ctx, const std::string& own_item, vb::Integer flags, bool matching)
        : ctx_(ctx),
          fb_(ctx.a.form.G_FormBase),
          own_short_(vb::Mid(own_item, 4)),
          own_is_control_(IsControlItemKind(NamePrefix(own_item))),
          flags_(flags),
          matching_(matching) {}

    // The order of the tests is the precedence: a reserved word such as PP wins over an item with
    // the same short name.
    std::string operator()(const std::string& name) {
        const std::string prefix = NamePrefix(name);
        const std::string x = vb::Mid(name, 4);
        const std::string upper = vb::UCase(name);

        if (prefix == "PM_") return x;
        if (prefix == "CX_") {
            const std::string item = control_item(x);
            return item.empty() ? undefined(name) : control_index(item);
        }
        if (prefix == "CT_") {
            const std::string item = control_item(x);
            return item.empty() ? undefined(name) : ctx_.g.calls.G_CtlExpr + "+ " + control_index(item) + ")";
        }
        // Has to precede the general EX_ case. It returns without looking the item up, so no
        // message is raised here; a type other than 数値, including the empty one of an unknown
        // name, gives the empty string literal.
        if (prefix == "EX_" && ctx_.shell.G_Spec == "pqm" && (flags_ & kArgPqmExConst)) {
            return GetItemTypeNm(ctx_, x) == "数値" ? "0" : "\"\"";
        }
        if (prefix == "EX_") {
            const std::string item = data_item(x);
            if (item.empty()) return undefined(name);
            return null_conv(x, "CP_" + fb_ + "(" + cell_index(item) + ").ExVal");
        }
        if (prefix == "CP_") {
            const std::string item = data_item(x);
            return item.empty() ? undefined(name) : "CP_" + fb_ + "(" + cell_index(item) + ")";
        }
        // Unlike a plain item name, SU_ ignores matching_: ConvDclParmL declares it as ByVal x, so
        // the call must keep supplying a value.
        if (prefix == "SU_") {
            if (is_own_item(x)) return own_value();
            const std::string item = data_item(x);
            return item.empty() ? undefined(x) : current_value(x, item);
        }
        if (upper == "DE_INDEX") return "PP_" + fb_ + ".De2";
        if (upper == "JI_FURIGANA") {
            if (flags_ & kArgKanaKeyAscii) return "Chr$(KeyAscii)";
            if (flags_ & kArgKanaSpace) return "Space$(1)";
            if (flags_ & kArgKanaEmpty) return "\"\"";
            if (flags_ & kArgKanaWkString) return "Wk_String$";
            return name;
        }
        if (upper == "PP" || upper == "PR_PROP") return "PP_" + fb_;
        if (upper == "CD_ERROR") return "Ck_Error";
        if (upper == "ME_FORM" || upper == "ME_USERDOCUMENT") return ctx_.a.form.G_FormName;
        // The empty string makes convert_list drop the argument. The own item has to be caught
        // before the lookup below, which would pass the stored .CuVal in place of CC_NewVal.
        if (is_own_item(name)) return matching_ ? std::string() : own_value();

        const std::string item = analysis::ObjItemNameGet(ctx_.g.controls, name);
        const std::string kind = NamePrefix(item);
        if (IsDataItemKind(kind)) return matching_ ? std::string() : current_value(name, item);
        // Compares with own_short_ directly, since is_own_item() also demands a control item kind.
        // With flag 16 in the call for command Print, the parameter Print becomes Index (0 if flag
        // 32 is set too) and any other command becomes -1.
        if (kind == "CM_" || kind == "MN_") {
            if (!(flags_ & kArgCommandIndex)) return name;
            if (!same_name(name, own_short_)) return "-1";
            return (flags_ & kArgOwnCommandZero) ? "0" : "Index";
        }
        return undefined(name);
    }

private:
    bool is_own_item(std::string_view name) const { return own_is_control_ && same_name(name, own_short_); }

    // The full name of the item with short name x when it has a control, of
    // any data item; "" otherwise.
    std::string control_item(const std::string& x) const {
        const std::string item = analysis::ObjItemNameGet(ctx_.g.controls, x);
        return IsControlItemKind(NamePrefix(item)) ? item : std::string();
    }
    std::string data_item(const std::string& x) const {
        const std::string item = analysis::ObjItemNameGet(ctx_.g.controls, x);
        return IsDataItemKind(NamePrefix(item)) ? item : std::string();
    }

    // Builds the index of an item's cell as VB text. HD_ and TL_ kinds give a constant, row kinds
    // add the row at run time: item number 2 with G_BdPx 10 and G_BdNStr "5" gives "12 + 5 *
    // PP_<FormBase>.De".
    std::string cell_index(const std::string& item) const {
        const analysis::PartCounts& c = ctx_.a.counts;
        const vb::Long n = analysis::ItemNoGet(ctx_.a.items, item);
        const std::string kind = NamePrefix(item);
        if (kind == "HD_" || kind == "HV_") return decimal(n + c.G_HdPx);
        if (kind == "TL_" || kind == "TV_") return decimal(n + c.G_TlPx);
        if (kind == "BD_" || kind == "BV_") return decimal(n + c.G_BdPx) + " + " + c.G_BdNStr + " * PP_" + fb_ + ".De";
        return decimal(n + c.G_EdPx) + " + " + c.G_EdNStr + " * PP_" + fb_ + ".De";
    }

    // Same scheme as cell_index, but a row's control is counted from the top row: with De 7 and
    // TopDe 5 the factor is 2. Under kArgEventIndex the handler's Index takes the place of that
    // difference.
    std::string control_index(const std::string& item) const {
        const analysis::PartCounts& c = ctx_.a.counts;
        const vb::Long n = analysis::ItemNoGet(ctx_.a.items, item);
        const std::string kind = NamePrefix(item);
        const bool by_index = (flags_ & kArgEventIndex) != 0;
        if (kind == "HD_") return decimal(n + c.G_HdTx);
        if (kind == "TL_") return decimal(n + c.G_TlTx);
        if (kind == "BD_") {
            return decimal(n + c.G_BdTx) + " + " + c.G_BdCStr +
                   (by_index ? " * Index" : " * (PP_" + fb_ + ".De - PP_" + fb_ + ".TopDe)");
        }
        return decimal(n + c.G_EdTx) + " + " + c.G_EdCStr +
               (by_index ? " * Index" : " * (PP_" + fb_ + ".De - PP_" + fb_ + ".TopEDe)");
    }

    // An item value, wrapped in the null conversion of its data type when the
    // form asks for it.
    std::string null_conv(const std::string& short_name, const std::string& value) const {
        if (!NullZeroOn(ctx_)) return value;
        const bool numeric = analysis::NumClassFun(GetItemTypeNm(ctx_, short_name));
        return (numeric ? "QN_NullCnv1_" : "QN_NullCnv2_") + fb_ + "(" + value + ")";
    }

    // A by-reference routine must get the bare variable. Wrapped in a conversion call it would be
    // an expression, and VB would drop whatever the routine assigns to it.
    std::string own_value() const {
        if (flags_ & kArgNewValByRef) return "CC_NewVal";
        return null_conv(own_short_, "CC_NewVal");
    }

    std::string current_value(const std::string& short_name, const std::string& item) const {
        return null_conv(short_name, "CP_" + fb_ + "(" + cell_index(item) + ").CuVal");
    }

    // Reports the parameter but still returns an argument, so the list keeps its length and
    // generation goes on.
    std::string undefined(const std::string& param) {
        analysis::MsgBoxLog(ctx_.messages,
                            "高級イベントルーチンのパラメタ \"" + param + "\" の書き方に誤りがあります。" +
                                ctx_.shell.G_CrLf + "このプログラムを実行させると \"" + param +
                                "\" には、Empty 値が設定されることになります。",
                            48);
        return "QN_UnDefine";
    }

    GenContext& ctx_;
    const std::string& fb_;
    const std::string own_short_;
    const bool own_is_control_;
    const vb::Integer flags_;
    const bool matching_;
};

}  // namespace

// Only whether wrapper is null matters; the text it points to is not read.
std::string ConvArgParmL(GenContext& ctx, const std::string& params, const std::string& own_item,
                         vb::Integer flags, const std::string* wrapper) {
    ArgBuilder convert(ctx, own_item, flags, wrapper != nullptr);
    return convert_list(params, kArgListError, convert);
}

std::string ConvDclParmL(const GenContext& ctx, const std::string& params) {
    const bool old = ctx.shell.G_Lib == "old";
    // With Abc a data item, "PP,Abc,SU_Abc," becomes "PP As clsPP, ByVal Abc": the plain name
    // converts to nothing and is skipped, while the SU_ form is declared under its short name.
    return convert_list(params, kDclListError, [&](const std::string& name) -> std::string {
        const std::string prefix = NamePrefix(name);
        const std::string upper = vb::UCase(name);
        const std::string x = vb::Mid(name, 4);
        if (prefix == "CT_") return x + " As Control";
        if (upper == "PR_PROP" || upper == "PP") return old ? "PP As QN_PP" : "PP As clsPP";
        if (prefix == "CP_") return name + (old ? " As QN_CP" : " As clsCP");
        if (prefix == "SU_") return "ByVal " + x;
        // The body of the routine passes a PM_ parameter on under its name
        // without the prefix, so that is the name it declares.
        if (prefix == "PM_") return "ByVal " + x;
        if (IsDataItemKind(NamePrefix(analysis::ObjItemNameGet(ctx.g.controls, name)))) return {};
        return "ByVal " + name;
    });
}

std::string GetItemTypeNm(const GenContext& ctx, const std::string& short_name) {
    const std::string wanted = vb::UCase(short_name);
    // LastDe is the number of rows in use, so the row with that index is excluded.
    for (vb::Integer De = 0; De < ctx.qnvb.PP.LastDe; ++De) {
        const vb::Variant abbr = runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, De);
        if (abbr.is_null() || abbr.is_empty() || vb::UCase(vb::CStr(abbr)) != wanted) continue;
        const vb::Variant type = runtime::VL_QNVB_BD_TypeNm(ctx.qnvb, De);
        // The first matching row decides even if its type is blank; later rows of the same name
        // are not tried.
        return type.is_null() || type.is_empty() ? std::string() : vb::Trim(vb::CStr(type));
    }
    return {};
}

}  // namespace korvale::generate::routines
