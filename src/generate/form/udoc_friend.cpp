/*
 * Writes ready-made VB wrapper procedures into a user document's module at the places where they
 * belong by name. The caller passes the key of its current position again and again; each call
 * prints the table entries that sort before the key and marks them in the caller's flags, so none
 * is printed twice. The table and the flags share one index, so their orders must agree.
 */
#include "generate/form/udoc_friend.h"

#include <string_view>

namespace korvale::generate::form {

namespace {

struct Wrapper {
    std::string_view key;  // the wrapper's name in upper case
    std::array<std::string_view, 7> lines;  // "" ends the list, except the blank between Get and Let
    // The count is needed because MousePointer has a blank line inside its seven lines, so the
    // first empty string can't serve as the end.
    int count;
};

// Keep the entries in ascending key order: one call may print several, and they come out in table
// order.
constexpr std::array<Wrapper, 6> kWrappers{{
    {"ACTIVECONTROL",
     {"Friend Property Get ActiveControl() As Object 'Generated.",
      "    Set ActiveControl = UserDocument.ActiveControl", "End Property"},
     3},
    {"CONTROLS",
     {"Friend Property Get Controls(ControlName As String) As Object 'Generated.",
      "    Set Controls = UserDocument.Controls(ControlName)", "End Property"},
     3},
    {"HWND", {"Friend Property Get hwnd() As Long 'Generated.", "    hwnd = UserDocument.hwnd", "End Property"}, 3},
    {"HYPERLINK",
     {"Friend Property Get HyperLink() As Object 'Generated.", "    Set HyperLink = UserDocument.HyperLink",
      "End Property"},
     3},
    {"MOUSEPOINTER",
     {"Friend Property Get MousePointer() As Integer 'Generated.", "    MousePointer = UserDocument.MousePointer",
      "End Property", "", "Friend Property Let MousePointer(NewPointer As Integer) 'Generated.",
      "    UserDocument.MousePointer = NewPointer", "End Property"},
     7},
    {"PRINTFORM", {"Friend Sub PrintForm() 'Generated.", "    UserDocument.PrintForm", "End Sub"}, 3},
}};

}  // namespace

void GenUDocFriend(GenContext& ctx, UDocFriendFlags& written, const std::string& key) {
    if (!ctx.a.form.G_UserDoc) return;
    // Key "FORM_LOAD" releases ACTIVECONTROL and CONTROLS but not HWND. The closing key "___"
    // releases all that remain, since "_" sorts after the capital letters.
    for (std::size_t i = 0; i < kWrappers.size(); ++i) {
        const Wrapper& w = kWrappers[i];
        // Byte order of UTF-8 is the order of the characters' codes.
        if (written[i] || !(std::string_view(key) > w.key)) continue;
        written[i] = true;
        for (int n = 0; n < w.count; ++n) ctx.out().print(w.lines[static_cast<std::size_t>(n)]);
        ctx.out().print("");
    }
}

}  // namespace korvale::generate::form
