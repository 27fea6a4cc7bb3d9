// The worker count a batch run takes from KORVALE_JOBS, and the records a
// worker process writes of the forms it generated ahead: read back whole, a
// text the file already had told without its bytes, and a record cut short
// (a worker that died while writing it) never taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/form_workers.h"

namespace {

using korvale::shell::DecodeFormAhead;
using korvale::shell::EncodeFormAhead;
using korvale::shell::FormAhead;
using korvale::shell::FormFrames;
using korvale::shell::FormJobs;

// A usable setting wins over the core count, even above it ("16" on 2 cores gives 16), and is
// capped at 4096. Unset, empty, zero, negative or non-numeric settings fall back to the cores, and
// 0 cores still gives one worker. A leading blank is accepted (" 4"), trailing text is not ("4x").
TEST(FormJobs, TheSettingOrTheMachinesCores) {
    struct Case {
        const char* setting;
        unsigned cores;
        int jobs;
    };
    const std::vector<Case> cases = {
        {nullptr, 8, 8}, {"", 8, 8},    {"1", 8, 1},      {"4", 8, 4},     {"16", 2, 16},
        {"0", 8, 8},     {"-3", 8, 8},  {"4x", 8, 8},     {"x", 8, 8},     {" 4", 8, 4},
        {nullptr, 0, 1}, {"99999", 8, 4096},
    };
    for (const Case& c : cases) {
        // The null setting is replaced in the message because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(FormJobs(c.setting, c.cores), c.jobs) << (c.setting ? c.setting : "(unset)") << ", " << c.cores;
    }
}

// A record with a distinct value in most fields, so that a mix-up of two fields in the encoding
// shows. Only the form number varies, which lets two records be told apart in one stream.
FormAhead sample(int form) {
    FormAhead f;
    f.form = form;
    f.start = "start";
    // The length is given because the text begins with a NUL and would otherwise be taken as
    // empty: two control bytes and six letters make 8.
    f.start_checks = std::string("\0\1checks", 8);
    f.end = "end";
    f.end_checks = "end checks";
    f.log = "log line\r\n";
    f.errors = "korvale: error\n";
    // In UTF-8 the text takes 63 bytes; the length of 64 takes in the NUL written at its end.
    f.run_messages = std::string("48\tモジュール /p/BAD.BAS がオープンできません。\0", 64);
    korvale::vb::ReplaceCall call;
    call.texts.push_back({"/p/A.FRM", "new bytes", "", true});
    call.texts.push_back({"/p/A.FPR", "the bytes it had", "/p/A.F~M"});
    call.texts.back().mode = 0644;
    // Matches the texts by position: the second one is what its file already had, so its bytes are
    // left out of the record.
    call.same = {false, true};
    f.calls.push_back(call);
    korvale::vb::ReplaceCall ini;
    ini.texts.push_back({"/h/KORVALE.INI", "[KORVALE]\r\n", "/h/KORVALE.I~I"});
    ini.texts.back().at_once = true;
    f.calls.push_back(ini);
    f.docs.push_back({"/p/A.DOC", "A.FRM", "/p/P.VBP", "before", "after"});
    f.taken_whole = true;
    f.min_level = 48;
    return f;
}

// Two records are written one after the other and found again by form number. Form 4 is decoded in
// full; form 3 is decoded with the last argument true, which yields the head fields but no calls.
TEST(FormRecords, ReadBackWholeWithTheTextsAFileHadLeftOut) {
    const std::string bytes = EncodeFormAhead(sample(3)) + EncodeFormAhead(sample(4));
    const auto frames = FormFrames(bytes);
    ASSERT_EQ(frames.size(), 2u);
    FormAhead f;
    ASSERT_TRUE(DecodeFormAhead(frames.at(4), f, false));
    const FormAhead want = sample(4);
    EXPECT_EQ(f.form, 4);
    EXPECT_EQ(f.start, want.start);
    EXPECT_EQ(f.start_checks, want.start_checks);
    EXPECT_EQ(f.end, want.end);
    EXPECT_EQ(f.end_checks, want.end_checks);
    EXPECT_EQ(f.log, want.log);
    EXPECT_EQ(f.errors, want.errors);
    EXPECT_EQ(f.run_messages, want.run_messages);
    EXPECT_EQ(f.min_level, 48);
    ASSERT_EQ(f.calls.size(), 2u);
    ASSERT_EQ(f.calls[0].texts.size(), 2u);
    EXPECT_EQ(f.calls[0].same, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.calls[0].texts[0].bytes, "new bytes");
    EXPECT_TRUE(f.calls[0].texts[0].read_only);
    // The file had these bytes: the record does not carry them.
    EXPECT_EQ(f.calls[0].texts[1].bytes, "");
    // Only the bytes are left out; the work path and the mode still come back.
    EXPECT_EQ(f.calls[0].texts[1].work_path, "/p/A.F~M");
    EXPECT_EQ(f.calls[0].texts[1].mode, 0644);
    EXPECT_TRUE(f.calls[1].same.empty());
    EXPECT_TRUE(f.calls[1].texts[0].at_once);
    EXPECT_EQ(f.calls[1].texts[0].bytes, "[KORVALE]\r\n");
    ASSERT_EQ(f.docs.size(), 1u);
    EXPECT_EQ(f.docs[0].after, "after");

    FormAhead head;
    ASSERT_TRUE(DecodeFormAhead(frames.at(3), head, true));
    EXPECT_EQ(head.form, 3);
    EXPECT_EQ(head.start_checks, want.start_checks);
    EXPECT_TRUE(head.calls.empty());
}

// A shared file's base is recorded by what it has besides the new text's
// first and last bytes, and read back whole; what a form read of the held
// texts comes back as it was.
TEST(FormRecords, ReadBackWithTheProjectFilesBaseAndTheReads) {
    // Besides a line added and a line taken out, the pairs cover shared ends that overlap: "ab"
    // and "aab" share one first byte and two last bytes, three in all, more than the two bytes of
    // the base. The rest are an empty side and two equal texts.
    const std::pair<std::string, std::string> texts[] = {
        {"Form=A.FRM\r\nIconForm\r\n", "Form=A.FRM\r\nA.FPR\r\nIconForm\r\n"},
        {"Form=A.FRM\r\nA.FPR\r\nIconForm\r\n", "Form=A.FRM\r\nIconForm\r\n"},
        {"ab", "aab"}, {"aaa", "aa"}, {"", "x"}, {"xyz", ""}, {"same", "same"},
    };
    for (const auto& [base, now] : texts) {
        FormAhead f = sample(5);
        korvale::vb::ReplaceCall call;
        call.texts.push_back({"/p/P.VBP", now});
        call.texts.back().shared = true;
        call.same = {false};
        call.bases = {base};
        f.calls = {call};
        // One read of a text, with the number seen for it, and one lookup of a folder entry by its
        // folded name.
        f.reads = {{"/p/P.VBP", "", false, 77}, {"/p", "a.fpr", true, 0}};
        const std::string bytes = EncodeFormAhead(f);
        const auto frames = FormFrames(bytes);
        ASSERT_EQ(frames.count(5), 1u);
        FormAhead back;
        ASSERT_TRUE(DecodeFormAhead(frames.at(5), back, false)) << base;
        ASSERT_EQ(back.calls.size(), 1u);
        EXPECT_EQ(back.calls[0].texts[0].bytes, now);
        // The base is compared in full, although the record holds only the part that differs from
        // the new text.
        EXPECT_EQ(back.calls[0].bases, std::vector<std::optional<std::string>>{base});
        ASSERT_EQ(back.reads.size(), 2u);
        EXPECT_EQ(back.reads[0].path, "/p/P.VBP");
        EXPECT_EQ(back.reads[0].seen, 77u);
        EXPECT_TRUE(back.reads[1].entry);
        EXPECT_EQ(back.reads[1].folded, "a.fpr");
    }
}

TEST(FormRecords, ARecordCutShortIsLeftOutWithWhatFollows) {
    const std::string first = EncodeFormAhead(sample(1));
    const std::string second = EncodeFormAhead(sample(2));
    // The cuts leave nothing of the second record, a few bytes of its beginning, half of it, and
    // all but its last byte.
    for (std::size_t keep : {std::size_t{0}, std::size_t{7}, std::size_t{8}, second.size() / 2, second.size() - 1}) {
        const auto frames = FormFrames(first + second.substr(0, keep));
        ASSERT_EQ(frames.size(), 1u) << keep;
        EXPECT_EQ(frames.begin()->first, 1) << keep;
    }
    // The uncut pair gives both records, so it is the cut alone that loses the second one above.
    EXPECT_EQ(FormFrames(first + second).size(), 2u);
}

}  // namespace
