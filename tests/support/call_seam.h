// A file layer that does something at chosen calls of a run, as a person or
// another program meets the run there: at the n-th call of a kind (an open,
// a plain rename, an exchange, a rename that refuses to replace, a link, an
// unlink) whose path (either path of a rename or link) names a file, before
// the call is made or right after it.  Several such moments may be set; each
// acts once.  It can also refuse every exchange and no-replace rename as a
// file system without them does (EINVAL), so that a test reaches the
// replacement steps made without them, and fail a chosen call.
#pragma once

#include <linux/fs.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vb/file_layer.h"

namespace korvale::test_support {

enum class Call { Open, Rename, Exchange, NoReplace, Link, Unlink };

class CallSeam final : public vb::FileLayer {
public:
    struct Moment {
        Call call;
        std::string name;  // the file name either path of the call ends in
        int nth = 1;       // the n-th such call (1: the first)
        bool before = true;
        std::function<void()> act;
        int seen = 0;
        bool done = false;
        bool fail = false;  // the call fails (EIO) instead of being made
    };
    CallSeam() = default;
    // One moment at once.
    CallSeam(Call call, std::string name, bool before, std::function<void()> act, int nth = 1) {
        at(call, std::move(name), before, std::move(act), nth);
    }
    CallSeam& at(Call call, std::string name, bool before, std::function<void()> act, int nth = 1) {
        moments_.push_back({call, std::move(name), nth, before, std::move(act)});
        return *this;
    }
    // The n-th such call fails with an input/output error, unmade.
    CallSeam& fail_at(Call call, std::string name, int nth = 1) {
        moments_.push_back({call, std::move(name), nth, true, [] {}});
        moments_.back().fail = true;
        return *this;
    }
    // Every exchange and no-replace rename fails as unsupported.
    CallSeam& without_exchange() {
        no_exchange_ = true;
        return *this;
    }
    bool all_done() const {
        for (const Moment& m : moments_)
            if (!m.done) return false;
        return true;
    }

    int open(const char* path, int flags, mode_t mode) override {
        return around(Call::Open, path, "", [&] { return FileLayer::open(path, flags, mode); });
    }
    int rename(const char* from, const char* to) override {
        return around(Call::Rename, from, to, [&] { return FileLayer::rename(from, to); });
    }
    int rename_with(const char* from, const char* to, unsigned flags) override {
        const Call call = (flags & RENAME_EXCHANGE) != 0 ? Call::Exchange : Call::NoReplace;
        return around(call, from, to, [&] {
            if (no_exchange_) {
                errno = EINVAL;
                return -1;
            }
            return FileLayer::rename_with(from, to, flags);
        });
    }
    int link(const char* from, const char* to) override {
        return around(Call::Link, from, to, [&] { return FileLayer::link(from, to); });
    }
    int unlink(const char* path) override {
        return around(Call::Unlink, path, "", [&] { return FileLayer::unlink(path); });
    }

private:
    static bool names(const char* path, const std::string& name) {
        return *path != '\0' && std::filesystem::path(path).filename() == name;
    }
    int around(Call call, const char* a, const char* b, const std::function<int()>& make) {
        std::vector<Moment*> here;
        for (Moment& m : moments_) {
            if (m.done || m.call != call || !(names(a, m.name) || names(b, m.name))) continue;
            if (++m.seen == m.nth) here.push_back(&m);
        }
        bool fail = false;
        for (Moment* m : here) {
            if (!m->before) continue;
            m->done = true;
            m->act();
            fail = fail || m->fail;
        }
        if (fail) {
            errno = EIO;
            return -1;
        }
        const int result = make();
        const int e = errno;
        for (Moment* m : here) {
            if (m->before) continue;
            m->done = true;
            m->act();
        }
        errno = e;
        return result;
    }
    std::vector<Moment> moments_;
    bool no_exchange_ = false;
};

}  // namespace korvale::test_support
