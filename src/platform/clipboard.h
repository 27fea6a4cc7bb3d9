// The clipboard in text form, as the edit menus use it (Clipboard.Clear,
// SetText, GetText, GetFormat).  The headless clipboard keeps the text in
// memory; the graphical front end puts the desktop's clipboard behind the same
// interface.
#pragma once

#include <optional>
#include <string>

namespace korvale::platform {

// Clipboard formats (ClipboardConstants): text.
inline constexpr int vbCFText = 1;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(const std::string& text) = 0;
    // The text held; "" when the clipboard holds none.
    virtual std::string GetText() = 0;
    // Whether the clipboard holds data of the format.
    virtual bool GetFormat(int format) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    void Clear() override { text_.reset(); }
    void SetText(const std::string& text) override { text_ = text; }
    std::string GetText() override { return text_.value_or(std::string()); }
    bool GetFormat(int format) override { return format == vbCFText && text_.has_value(); }

private:
    std::optional<std::string> text_;
};

}  // namespace korvale::platform
