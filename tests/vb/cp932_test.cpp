#include "vb/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/vb_error_number.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

using test_support::vb_error_number;

std::string bytes_of(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Windows code page 932's mapping, both ways: bytes -> text, and the bytes the text is
// written back in when no form was recorded.
struct Mapping {
    std::string bytes;
    std::string text;
    std::string written;
};

TEST(Cp932Mapping, DecodesAndEncodesTheWindowsTable) {
    const Mapping cases[] = {
        {"\x5C", "\\", "\x5C"},                    // backslash, not the yen sign
        {"\x7E", "~", "\x7E"},                     // tilde, not the overline
        {"\x81\x60", "\uFF5E", "\x81\x60"},        // full-width tilde, not the wave dash
        {"\x81\x5C", "\u2015", "\x81\x5C"},        // horizontal bar
        {"\x81\x7C", "\uFF0D", "\x81\x7C"},        // full-width minus
        {"\x87\x40", "①", "\x87\x40"},            // NEC row 13
        {"\xFA\x40", "ⅰ", "\xFA\x40"},            // IBM rows
        {"\xED\x40", "纊", "\xFA\x5C"},           // NEC-selected IBM, written in the IBM form
        {"\xFA\x4A", "Ⅰ", "\x87\x54"},            // IBM form of an NEC row 13 character
        {"\x87\x90", "≒", "\x81\xE0"},            // NEC row 13 form of a JIS row 2 character
        {"\xB1\xDF", "ｱﾟ", "\xB1\xDF"},           // half-width katakana
        {"\x8A\xBF\x8E\x9A", "漢字", "\x8A\xBF\x8E\x9A"},
        {"\x95\x5C\x83\x5C", "表ソ", "\x95\x5C\x83\x5C"},  // 0x5C as a trail byte
        {std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cp932_to_utf8(c.bytes), c.text);
        EXPECT_EQ(utf8_to_cp932(c.text), c.written);
    }
}

// The conversion as iconv alone makes it: the text, or the byte offset of the
// first sequence that does not convert.
struct IconvResult {
    std::optional<std::string> text;
    std::size_t fail = 0;
    bool operator==(const IconvResult&) const = default;
};

IconvResult iconv_convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(in.size() * 4 + 16, '\0');
    char* ip = const_cast<char*>(in.data());
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    IconvResult r;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
        r.fail = static_cast<std::size_t>(ip - in.data());
    } else {
        out.resize(static_cast<std::size_t>(op - out.data()));
        r.text = out;
    }
    iconv_close(cd);
    return r;
}

IconvResult decoded(std::string_view bytes) {
    try {
        return {cp932_to_utf8(bytes), 0};
    } catch (const Cp932Error& e) {
        return {std::nullopt, e.offset()};
    }
}

IconvResult encoded(std::string_view text) {
    try {
        return {utf8_to_cp932(text), 0};
    } catch (const Cp932Error& e) {
        return {std::nullopt, e.offset()};
    }
}

std::string shown(std::string_view s) {
    std::string hex;
    for (char c : s) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        hex += buf;
    }
    return hex;
}

// A byte of 0x80 or more anywhere in a text of any length (the check takes
// eight bytes at a time) makes it not ASCII; 0x7F and 0x00 are ASCII.
TEST(Cp932Mapping, AsciiIsEveryByteBelow0x80) {
    EXPECT_TRUE(IsAscii(""));
    for (std::size_t length = 1; length <= 70; ++length) {
        const std::string ascii(length, '\x7F');
        EXPECT_TRUE(IsAscii(ascii)) << length;
        EXPECT_TRUE(IsAscii(std::string(length, '\0'))) << length;
        for (std::size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xFF'}) {
                std::string text = ascii;
                text[at] = high;
                EXPECT_FALSE(IsAscii(text)) << length << " " << at;
            }
        }
    }
}

// The conversion gives iconv's text, or fails where iconv fails, for every byte and
// pair of bytes and every character of the BMP, alone and between other text.
TEST(Cp932Mapping, EveryByteAndCharacterConvertsAsIconvDoes) {
    for (unsigned lead = 0; lead < 256; ++lead) {
        const std::string one(1, static_cast<char>(lead));
        for (const std::string& bytes : {one, one + "A", "\x8A\xBF" + one, "\xB1" + one + "\x82"}) {
            ASSERT_EQ(decoded(bytes), iconv_convert("UTF-8", "CP932", bytes)) << shown(bytes);
        }
        if (lead < 0x80) continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string two = one + static_cast<char>(trail);
            for (const std::string& bytes : {two, "a" + two + "\xB1z"}) {
                ASSERT_EQ(decoded(bytes), iconv_convert("UTF-8", "CP932", bytes)) << shown(bytes);
            }
        }
    }
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string text = utf8_encode(c);
        for (const std::string& in : {text, "A" + text + "漢ｱ" + text}) {
            ASSERT_EQ(encoded(in), iconv_convert("CP932", "UTF-8", in)) << std::hex << static_cast<unsigned>(c);
        }
    }
}

// Mixed text: ASCII runs, double-byte and half-width characters, and faults
// after good text, each as iconv converts it.
TEST(Cp932Mapping, MixedTextConvertsAsIconvDoes) {
    const std::string bytes[] = {
        "Dim a As String ' \x8A\xBF\x8E\x9A\xB1\xDF\r\n",  // ASCII, kanji, half-width katakana
        "\x87\x40\xFA\x40\xED\x40\x81\x60\x5C",                // NEC, IBM, NEC-selected IBM, full-width tilde
        "abc\x8A\xBF\x80",                                    // a byte that is no character
        "\xB1\xB2\x82",                                       // a lead byte at the end
        "\x82\xA0\x82\x20xyz",                                // a trail byte below 0x40
        "\x8A\xBF\x85\x40",                                   // an undefined row
        std::string("\0\x8A\xBF\0", 4),
    };
    for (const std::string& b : bytes) {
        SCOPED_TRACE(shown(b));
        EXPECT_EQ(decoded(b), iconv_convert("UTF-8", "CP932", b));
    }
    const std::string texts[] = {
        "Dim a As String ' 漢字ｱﾟ\r\n", "①ⅰ纊～\\¥‾〜−", "abc漢\xC3", "漢\xED\xA0\x80z", "ｱｲ😀", "漢\u00A6", "表\xE6\xBC",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(encoded(t), iconv_convert("CP932", "UTF-8", t));
    }
}

TEST(Cp932Mapping, WritesTheCustomaryNeighboursAsWindowsDoes) {
    EXPECT_EQ(utf8_to_cp932("\u00A5"), "\x5C");
    EXPECT_EQ(utf8_to_cp932("\u301C"), "\x81\x60");
    EXPECT_EQ(utf8_to_cp932("\u2212"), "\x81\x7C");
}

// Every character that decodes from two or more double-byte codes, found by decoding
// each code on its own.
std::map<char32_t, std::vector<std::uint16_t>> duplicated_characters() {
    std::map<char32_t, std::vector<std::uint16_t>> all;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            std::string text;
            try {
                text = cp932_to_utf8(bytes_of(code));
            } catch (const Cp932Error&) {
                continue;
            }
            std::size_t pos = 0;
            all[utf8_next_char(text, pos)].push_back(code);
        }
    }
    std::erase_if(all, [](const auto& entry) { return entry.second.size() < 2; });
    return all;
}

TEST(Cp932Forms, EveryDuplicatedCharacterRoundTripsInEachForm) {
    auto duplicates = duplicated_characters();
    // NEC row 13 / IBM, NEC-selected IBM / IBM, NEC row 13 / JIS row 2.
    EXPECT_GT(duplicates.size(), 390u);
    const std::map<char32_t, std::vector<std::uint16_t>> known = {
        {U'Ⅰ', {0x8754, 0xFA4A}}, {U'№', {0x8782, 0xFA59}},         {U'㈱', {0x878A, 0xFA58}},
        {U'纊', {0xED40, 0xFA5C}}, {U'ⅰ', {0xEEEF, 0xFA40}},         {U'≒', {0x81E0, 0x8790}},
        {U'￢', {0x81CA, 0xEEF9, 0xFA54}}, {U'∵', {0x81E6, 0x879A, 0xFA5B}},
    };
    for (const auto& [c, forms] : known) {
        SCOPED_TRACE(utf8_encode(c));
        EXPECT_EQ(duplicates[c], forms);
    }
    for (const auto& [c, forms] : duplicates) {
        SCOPED_TRACE(utf8_encode(c));
        EXPECT_EQ(cp932_byte_forms(c), forms);
        for (std::uint16_t code : forms) {
            std::string bytes = "A" + bytes_of(code) + "B";
            Cp932Forms record;
            std::string text = cp932_to_utf8(bytes, &record);
            ASSERT_EQ(text, "A" + utf8_encode(c) + "B");
            ASSERT_EQ(record.code.size(), 1u);
            EXPECT_EQ(record.code[c], code);
            EXPECT_EQ(utf8_to_cp932(text, &record), bytes);
        }
    }
    EXPECT_TRUE(cp932_byte_forms(U'漢').empty());
}

TEST(Cp932Forms, RecordKeepsEachCharacterInTheFormItsFileUsed) {
    // 纊 in the NEC-selected form, Ⅰ in the IBM form, ≒ in the NEC row 13 form.
    const std::string file = "\xED\x40=\xFA\x4A,\x87\x90\r\n";
    Cp932Forms record;
    std::string text = cp932_to_utf8(file, &record);
    EXPECT_EQ(text, "纊=Ⅰ,≒\r\n");
    EXPECT_EQ(utf8_to_cp932(text, &record), file);
    EXPECT_EQ(utf8_to_cp932(text), "\xFA\x5C=\x87\x54,\x81\xE0\r\n");

    // New text: recorded characters keep their form, others take the usual one.
    EXPECT_EQ(utf8_to_cp932("漢Ⅰ①ⅰ纊", &record), "\x8A\xBF\xFA\x4A\x87\x40\xFA\x40\xED\x40");

    // A character used in two forms keeps the first one.
    Cp932Forms mixed;
    cp932_to_utf8("\xFA\x4A\x87\x54", &mixed);
    EXPECT_EQ(mixed.code.at(U'Ⅰ'), 0xFA4A);

    // A record that is not a form of its character is ignored.
    Cp932Forms wrong;
    wrong.code[U'Ⅰ'] = 0x8ABF;
    EXPECT_EQ(utf8_to_cp932("Ⅰ", &wrong), "\x87\x54");
}

TEST(Cp932Forms, BytesWithoutSeveralFormsAreToldApart) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"Dim a ' \x8A\xBF\x87\x40\xB1", false},  // kanji, ① (one form), half-width katakana
        {"x\xFA\x4A", true},                        // the IBM form of Ⅰ
        {"\x87\x54y", true},                        // its NEC row 13 form
        {"\x8A\xFA\x4A", false},                    // 0xFA as a trail byte, then J
        {"ab\xFA", false},                            // a lead byte at the end
        {"\x81\xCA", true},                          // ￢ in its JIS form
    };
    for (const auto& [bytes, several] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(cp932_has_several_forms(bytes), several);
        Cp932Forms record;
        try {
            cp932_to_utf8(bytes, &record);
        } catch (const Cp932Error&) {
        }
        EXPECT_EQ(!record.code.empty(), several);
    }
}

struct DecodeFault {
    std::string bytes;
    std::size_t offset;
    std::string detail;
};

TEST(Cp932Errors, InvalidBytesGiveTheirOffset) {
    const DecodeFault cases[] = {
        {"AB\x80", 2, "0x80"},           {"\xA0", 0, "0xA0"},
        {"\xFD", 0, "0xFD"},             {"a\x82\x20", 1, "0x82 0x20"},   // trail byte below 0x40
        {"\x82\x7F", 0, "0x82 0x7F"},     {"\x85\x40", 0, "0x85 0x40"},   // undefined row
        {"\x82\xA0\x82", 2, "0x82"},      {"x\xFC\x4C", 1, "0xFC 0x4C"},  // lead byte at the end; past the IBM rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        try {
            cp932_to_utf8(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const Cp932Error& e) {
            EXPECT_TRUE(e.decoding());
            EXPECT_EQ(e.offset(), c.offset);
            EXPECT_EQ(e.detail(), c.detail);
            EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
        }
    }
}

TEST(Cp932Errors, UnencodableCharacterIsNamed) {
    struct Case {
        std::string text;
        std::size_t offset;
        char32_t character;
        std::string named;
    };
    const Case cases[] = {
        {"漢字😀", 6, U'😀', "\"😀\" (U+1F600)"},
        {"A\u00A6", 1, U'\u00A6', "(U+00A6)"},
        {"表\u4E02", 3, U'\u4E02', "(U+4E02)"},  // a kanji outside JIS
        {"ab\xC3", 2, 0, "0xC3"},                   // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        for (bool with_record : {false, true}) {
            Cp932Forms record;
            record.code[U'纊'] = 0xED40;
            try {
                utf8_to_cp932("纊" + c.text, with_record ? &record : nullptr);
                ADD_FAILURE() << "encoded";
            } catch (const Cp932Error& e) {
                EXPECT_EQ(e.offset(), c.offset + 3);
                EXPECT_EQ(e.character(), c.character);
                EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            }
        }
    }
}

TEST(Cp932Codes, AscAndChrAreInverse) {
    struct Case {
        std::string text;
        Integer asc;
    };
    const Case cases[] = {
        {"A", 65},        {"\\", 92},        {"ｱ", 177},       {"ﾟ", 223},     {std::string(1, '\0'), 0},
        {"漢", -30017},   {"①", -30912},    {"ⅰ", -1472},     {"纊", -1444},  {"～", -32416},
        {"漢字", -30017},  // the first character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Asc(c.text), c.asc);
        EXPECT_EQ(Asc(Chr(c.asc)), c.asc);
        std::size_t first = 0;
        utf8_next_char(c.text, first);
        EXPECT_EQ(Chr(c.asc), c.text.substr(0, first));
    }
    EXPECT_EQ(Chr(0x8ABF), "漢");          // the unsigned form of the code
    EXPECT_EQ(Chr(0xED40), "纊");          // either form of a duplicated character
    EXPECT_EQ(Asc("\u00A5"), 92);          // written as the backslash
    EXPECT_EQ(Asc("😀"), 63);              // not in code page 932: "?" as VB's conversion gives
}

TEST(Cp932Codes, InvalidArgumentsRaiseError5) {
    EXPECT_EQ(vb_error_number([] { Asc(""); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { AscW(""); }), kErrInvalidCall);
    for (Long code : {0x80, 0xA0, 0x81, 0xFF, 0x4142, 0x8540, 0x8220, 65536, -32769}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(vb_error_number([code] { Chr(code); }), kErrInvalidCall);
    }
    for (Long code : {0xD800, 0xDFFF, -10240, 65536, -32769}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(vb_error_number([code] { ChrW(code); }), kErrInvalidCall);
    }
}

TEST(Cp932Codes, AscWAndChrWUseSigned16BitUnits) {
    EXPECT_EQ(AscW("漢"), 0x6F22);
    EXPECT_EQ(AscW("ｱ"), -143);
    EXPECT_EQ(AscW("😀"), static_cast<Integer>(0xD83D - 0x10000));
    EXPECT_EQ(ChrW(-143), "ｱ");
    EXPECT_EQ(ChrW(0xFF71), "ｱ");
    EXPECT_EQ(ChrW(0x6F22), "漢");
    EXPECT_EQ(ChrW(0), std::string(1, '\0'));
}

TEST(Cp932Width, SingleByteCharactersAreExactlyThoseWrittenInOneByte) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        std::size_t length = 0;
        try {
            length = utf8_to_cp932(utf8_encode(c)).size();
        } catch (const Cp932Error&) {
            length = 2;  // not in code page 932: counted double-byte
        }
        ASSERT_EQ(is_single_byte(c), length == 1) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(is_single_byte(U'😀'));
}

TEST(Cp932Width, LengthCountsCodePageBytes) {
    const std::pair<std::string, Long> cases[] = {
        {"", 0}, {"A", 1}, {"漢字A", 5}, {"ｱｲｳ", 3}, {"ﾃﾞｰﾀ", 4}, {"データ", 6}, {"～\\", 3}, {"😀", 2},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cp932_length(text), length);
    }
}

}  // namespace
}  // namespace korvale::vb
