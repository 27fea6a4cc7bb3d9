// The function-key table FuncKey.TXT.  Rule: the records in use are read to
// the end, each once, and the end is told again at every later call.
#include "fuzz_support.h"
#include "tools/funckey/funckey_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    const auto input = fuzz::parts(data, size, 1);
    const std::string path = fuzz::put("FuncKey.TXT", input[0]).string();
    fuzz::run_reader("FuncKeyFile", [&] {
        tools::FuncKeyFile file;
        vb::Integer code = 0;
        tools::FuncKeyFileOpen(file, code, path);
        if (code != tools::kFuncKeyOk) {
            if (code != tools::kFuncKeyCannotOpen) fuzz::fail("open gives an unknown code");
            return;
        }
        const long long records = static_cast<long long>(input[0].size()) / tools::kFuncKeyRecordLength;
        long long reads = 0;
        do {
            tools::FuncKeyFileRead(file, code);
            if (++reads > records + 1) fuzz::fail("more records read than the file holds");
        } while (code == tools::kFuncKeyOk);
        if (code == tools::kFuncKeyEnd) {
            tools::FuncKeyFileRead(file, code);
            if (code != tools::kFuncKeyEnd) fuzz::fail("a read after the end is not the end");
        }
        tools::FuncKeyFileClose(file);
    });
    return 0;
}
