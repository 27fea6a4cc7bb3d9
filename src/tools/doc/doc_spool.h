// The documentation a batch run makes for its forms is written at the run's
// end (it describes the project file as the run leaves it).  Rather than
// holding every form's reports in memory until then, the spool keeps them in
// one scratch file without a name (nothing of it outlives the process, however
// the run ends) and reads each back when its file is written.  Where no such
// file can be made or written to, a form's reports stay in memory.
#pragma once

#include <cstdint>
#include <string>

#include "tools/doc/doc_write.h"

namespace korvale::tools {

class DocSpool {
public:
    DocSpool() = default;
    ~DocSpool();
    DocSpool(const DocSpool&) = delete;
    DocSpool& operator=(const DocSpool&) = delete;

    // A form's documentation as the spool holds it: its reports in the
    // scratch file (at offset, before_size and after_size bytes) when
    // spooled, else in doc itself.
    struct Held {
        DocFile doc;
        bool spooled = false;
        std::uint64_t offset = 0;
        std::size_t before_size = 0, after_size = 0;
    };

    // Moves the reports of doc to the scratch file, made at the first call
    // in the folder of doc's own file.
    Held hold(DocFile doc);
    // Gives the documentation held its reports back.  Throws vb::FileError
    // naming the documentation file when the scratch file cannot be read.
    void restore(Held& held);
    // Drops the scratch file and what it held.
    void clear();

private:
    int fd_ = -1;
    bool tried_ = false;  // a scratch file was asked for
    bool full_ = false;   // a write to it failed: it takes no more
    std::uint64_t size_ = 0;
};

}  // namespace korvale::tools
