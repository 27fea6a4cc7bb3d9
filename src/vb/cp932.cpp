#include "vb/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::vb {

namespace {

constexpr const char* kInvalidCallText = "プロシージャの呼び出し、または引数が不正です。";

bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string hex_byte(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

std::string code_point_name(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// One iconv conversion descriptor, closed on scope exit.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to + ": " +
                                     std::strerror(errno));
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the conversion of in to out.  Returns true on success; on failure
    // sets fail_offset to the offset in `in` of the sequence that did not convert.
    bool convert(std::string_view in, std::string& out, std::size_t& fail_offset) {
        char* ip = const_cast<char*>(in.data());  // iconv does not write its input
        std::size_t il = in.size();
        std::size_t start = out.size();
        out.resize(start + in.size() * 3 + 16);
        char* op = out.data() + start;
        std::size_t ol = out.size() - start;
        while (il > 0) {
            std::size_t r = iconv(cd_, &ip, &il, &op, &ol);
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                std::size_t used = static_cast<std::size_t>(op - out.data());
                out.resize(out.size() * 2);
                op = out.data() + used;
                ol = out.size() - used;
                continue;
            }
            fail_offset = static_cast<std::size_t>(ip - in.data());
            out.resize(static_cast<std::size_t>(op - out.data()));
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
        out.resize(static_cast<std::size_t>(op - out.data()));
        return true;
    }

private:
    iconv_t cd_;
};

// The two converters of a thread, opened once: opening a converter costs far more
// than converting a line.  A failed conversion resets its state before returning.
Converter& decoder() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& encoder() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

// No character: a byte or code that does not decode, a character without a code.
constexpr char32_t kNoChar = 0xFFFFFFFF;

// Code page 932 both ways as iconv maps it, learnt from iconv once per process:
// converting text through tables costs a small part of a call of iconv per file,
// which fills a buffer three times the size of its input first.  What the tables
// do not hold (a fault, or a character iconv writes though no code decodes to it)
// goes to iconv itself, so the result and any fault are exactly iconv's.
struct Tables {
    std::array<char32_t, 256> single{};  // the character of a byte read alone
    std::vector<char32_t> pair;          // of (lead - 0x80) * 256 + trail
    std::vector<std::uint16_t> code_of;  // the code written for a BMP character (a byte below 0x100); 0: ask iconv
    // The characters that code page 932 can write in more than one byte form.
    std::unordered_map<std::uint16_t, char32_t> char_of;  // every code that is one of several forms
    std::unordered_map<char32_t, std::vector<std::uint16_t>> forms_of;
};

// The character that bytes decode to when they are exactly one, else kNoChar.
char32_t decode_one(Converter& decode, std::string_view bytes, std::string& out) {
    out.clear();
    std::size_t fail = 0;
    if (!decode.convert(bytes, out, fail)) return kNoChar;
    std::size_t pos = 0;
    const char32_t c = out.empty() ? kNoChar : utf8_next_char(out, pos);
    return pos == out.size() ? c : kNoChar;
}

Tables build_tables() {
    Converter& decode = decoder();
    Tables t;
    t.pair.assign(128 * 256, kNoChar);
    t.code_of.assign(0x10000, 0);
    std::string out;
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        t.single[b] = b < 0x80 ? b : is_lead_byte(static_cast<unsigned char>(b)) ? kNoChar
                                                                                  : decode_one(decode, {&byte, 1}, out);
        if (b >= 0x80 && t.single[b] < 0x10000) t.code_of[t.single[b]] = static_cast<std::uint16_t>(b);
    }
    std::unordered_map<char32_t, std::vector<std::uint16_t>> all;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!is_lead_byte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char32_t c = decode_one(decode, {bytes, 2}, out);
            if (c == kNoChar) continue;
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            t.pair[(lead - 0x80) * 256 + trail] = c;
            all[c].push_back(code);
            if (c < 0x10000) t.code_of[c] = code;
        }
    }
    for (auto& [c, codes] : all) {
        if (codes.size() < 2) continue;
        for (std::uint16_t code : codes) t.char_of.emplace(code, c);
        if (c < 0x10000) t.code_of[c] = 0;  // iconv's choice among the forms, asked below
        t.forms_of.emplace(c, std::move(codes));
    }
    Converter& encode = encoder();
    for (const auto& [c, codes] : t.forms_of) {
        if (c >= 0x10000) continue;
        out.clear();
        std::size_t fail = 0;
        if (!encode.convert(utf8_encode(c), out, fail) || out.size() != 2) continue;
        t.code_of[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                  static_cast<unsigned char>(out[1]));
    }
    return t;
}

const Tables& tables() {
    static const Tables t = build_tables();
    return t;
}

void append_code(std::string& out, std::uint16_t code) {
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// Appends the run of ASCII bytes of s that starts at pos, and moves pos past it.
void append_ascii_run(std::string& out, std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) ++pos;
    out.append(s.data() + start, pos - start);
}

[[noreturn]] void throw_decode_error(std::string_view bytes, std::size_t offset) {
    auto b = static_cast<unsigned char>(bytes[offset]);
    std::string detail = hex_byte(b);
    if (is_lead_byte(b) && offset + 1 < bytes.size())
        detail += " " + hex_byte(static_cast<unsigned char>(bytes[offset + 1]));
    throw Cp932Error(offset, 0, detail,
                     "Shift-JIS として読めないバイト " + detail + " があります (" +
                         std::to_string(offset + 1) + " バイト目)");
}

[[noreturn]] void throw_encode_error(std::string_view text, std::size_t offset) {
    std::size_t pos = offset;
    char32_t c = utf8_next_char(text, pos);
    if (c == kNotUtf8) {
        std::string detail = hex_byte(static_cast<unsigned char>(text[offset]));
        throw Cp932Error(offset, 0, detail,
                         "UTF-8 として読めないバイト " + detail + " があります (" +
                             std::to_string(offset + 1) + " バイト目)");
    }
    std::string detail = "\"" + std::string(text.substr(offset, pos - offset)) + "\" (" + code_point_name(c) + ")";
    throw Cp932Error(offset, c, detail, "文字 " + detail + " は Shift-JIS で書けません");
}

// Shift-JIS bytes of one character, or empty when code page 932 cannot hold it.
std::string encode_char(char32_t c) {
    if (c == kNotUtf8) return {};
    std::string out;
    std::size_t fail = 0;
    if (!encoder().convert(utf8_encode(c), out, fail)) return {};
    return out;
}

}  // namespace

char32_t utf8_next_char(std::string_view text, std::size_t& pos) {
    const char32_t c = next_code_point(text, pos);
    return is_raw_byte(c) ? kNotUtf8 : c;
}

std::string utf8_encode(char32_t c) {
    std::string s;
    append_code_point(s, c);
    return s;
}

namespace {

// Records the form of each duplicated character in decoded bytes (the first
// form met of each).
void record_forms(std::string_view bytes, Cp932Forms& forms) {
    const auto& dup = tables().char_of;
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (!is_lead_byte(b)) {
            ++i;
            continue;
        }
        auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
        if (auto it = dup.find(code); it != dup.end()) forms.code.emplace(it->second, code);
        i += 2;
    }
}

// The whole text through iconv: the way for what the tables do not hold, and
// the one that names a fault.
std::string cp932_to_utf8_iconv(std::string_view bytes, Cp932Forms* forms) {
    std::string out;
    std::size_t fail = 0;
    if (!decoder().convert(bytes, out, fail)) throw_decode_error(bytes, fail);
    if (forms) record_forms(bytes, *forms);
    return out;
}

std::string utf8_to_cp932_iconv(std::string_view text, const Cp932Forms* preferred) {
    Converter& encode = encoder();
    std::string out;
    std::size_t fail = 0;
    if (!preferred || preferred->code.empty()) {
        if (!encode.convert(text, out, fail)) throw_encode_error(text, fail);
        return out;
    }
    // Convert the runs between recorded characters in bulk, and write each recorded
    // character in its recorded form.
    const auto& dup = tables().char_of;
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t here = pos;
        char32_t c = utf8_next_char(text, pos);
        if (c < 0x80) continue;
        auto it = preferred->code.find(c);
        if (it == preferred->code.end()) continue;
        auto known = dup.find(it->second);
        if (known == dup.end() || known->second != c) continue;  // not a form of c: ignore the record
        if (!encode.convert(text.substr(run, here - run), out, fail)) throw_encode_error(text, run + fail);
        out += static_cast<char>(it->second >> 8);
        out += static_cast<char>(it->second & 0xFF);
        run = pos;
    }
    if (!encode.convert(text.substr(run), out, fail)) throw_encode_error(text, run + fail);
    return out;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
    // Eight bytes at a time, four words before each test of their high bits.
    constexpr std::uint64_t kNotAscii = 0x8080808080808080ULL;
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    const auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    for (; n >= 32; p += 32, n -= 32)
        if (((word(p) | word(p + 8) | word(p + 16) | word(p + 24)) & kNotAscii) != 0) return false;
    for (; n >= 8; p += 8, n -= 8)
        if ((word(p) & kNotAscii) != 0) return false;
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

std::string cp932_to_utf8(std::string_view bytes, Cp932Forms* forms) {
    // ASCII is the same in both: most lines need no conversion.
    if (IsAscii(bytes)) return std::string(bytes);
    const Tables& t = tables();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    bool several_forms = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            append_ascii_run(out, bytes, i);
            continue;
        }
        char32_t c = kNoChar;
        if (!is_lead_byte(b)) {
            c = t.single[b];
            ++i;
        } else if (i + 1 < bytes.size()) {
            c = t.pair[(b - 0x80) * 256 + static_cast<unsigned char>(bytes[i + 1])];
            if (forms && !several_forms && c != kNoChar) several_forms = t.forms_of.count(c) != 0;
            i += 2;
        }
        if (c == kNoChar) return cp932_to_utf8_iconv(bytes, forms);
        append_code_point(out, c);
    }
    if (several_forms) record_forms(bytes, *forms);
    return out;
}

bool cp932_has_several_forms(std::string_view bytes) {
    const auto& dup = tables().char_of;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || !is_lead_byte(b)) {
            ++i;
            continue;
        }
        if (i + 1 < bytes.size() && dup.count(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1]))))
            return true;
        i += 2;
    }
    return false;
}

std::string utf8_to_cp932(std::string_view text, const Cp932Forms* preferred) {
    if (preferred) {
        if (auto line = preferred->lines.find(text); line != preferred->lines.end()) return line->second;
    }
    if (IsAscii(text)) return std::string(text);
    const Tables& t = tables();
    const bool recorded = preferred && !preferred->code.empty();
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            append_ascii_run(out, text, pos);
            continue;
        }
        const std::size_t here = pos;
        const char32_t c = utf8_next_char(text, pos);
        if (recorded) {
            // A recorded character in its recorded form (a record that is not a form of c is ignored).
            if (auto it = preferred->code.find(c); it != preferred->code.end()) {
                if (auto known = t.char_of.find(it->second); known != t.char_of.end() && known->second == c) {
                    append_code(out, it->second);
                    continue;
                }
            }
        }
        if (c < 0x10000 && t.code_of[c] != 0) {
            append_code(out, t.code_of[c]);
            continue;
        }
        // A character no code decodes to (one of the customary neighbours), or a fault.
        std::size_t fail = 0;
        if (c == kNotUtf8 || !encoder().convert(text.substr(here, pos - here), out, fail))
            return utf8_to_cp932_iconv(text, preferred);
    }
    return out;
}

std::vector<std::uint16_t> cp932_byte_forms(char32_t c) {
    const auto& forms = tables().forms_of;
    auto it = forms.find(c);
    return it == forms.end() ? std::vector<std::uint16_t>{} : it->second;
}

bool is_single_byte(char32_t c) {
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || c == 0x00A5 || c == 0x203E;
}

Long cp932_length(std::string_view text) {
    Long n = 0;
    for (std::size_t pos = 0; pos < text.size();) n += cp932_char_width(utf8_next_char(text, pos));
    return n;
}

Integer Asc(std::string_view text) {
    if (text.empty()) throw VbError(kErrInvalidCall, kInvalidCallText);
    std::size_t pos = 0;
    char32_t c = utf8_next_char(text, pos);
    if (c < 0x80) return static_cast<Integer>(c);
    std::string bytes = encode_char(c);
    if (bytes.size() == 1) return static_cast<Integer>(static_cast<unsigned char>(bytes[0]));
    if (bytes.size() == 2)
        return static_cast<Integer>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                               static_cast<unsigned char>(bytes[1])));
    return '?';
}

Integer AscW(std::string_view text) {
    if (text.empty()) throw VbError(kErrInvalidCall, kInvalidCallText);
    std::size_t pos = 0;
    char32_t c = utf8_next_char(text, pos);
    if (c == kNotUtf8) c = 0xFFFD;
    if (c >= 0x10000) c = 0xD800 + ((c - 0x10000) >> 10);  // VB sees the high surrogate first
    return static_cast<Integer>(static_cast<std::uint16_t>(c));
}

std::string Chr(Long code) {
    if (code < -32768 || code > 65535) throw VbError(kErrInvalidCall, kInvalidCallText);
    if (code < 0) code += 65536;
    std::string bytes;
    if (code > 255) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    std::string text;
    try {
        text = cp932_to_utf8(bytes);
    } catch (const Cp932Error&) {
        throw VbError(kErrInvalidCall, kInvalidCallText);
    }
    // Two bytes that are two single-byte characters ("AB" for 0x4142) are no character code.
    std::size_t pos = 0;
    utf8_next_char(text, pos);
    if (pos != text.size()) throw VbError(kErrInvalidCall, kInvalidCallText);
    return text;
}

std::string ChrW(Long code) {
    if (code < -32768 || code > 65535) throw VbError(kErrInvalidCall, kInvalidCallText);
    if (code < 0) code += 65536;
    if (code >= 0xD800 && code <= 0xDFFF) throw VbError(kErrInvalidCall, kInvalidCallText);
    return utf8_encode(static_cast<char32_t>(code));
}

}  // namespace korvale::vb
