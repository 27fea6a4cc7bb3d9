// The INI file: a few keys read, one written.  Rule: every line that does not
// hold the key written keeps its bytes, in its order.
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "shell/ini_file.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {


std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    const auto input = fuzz::parts(data, size, 1);
    const std::filesystem::path folder = fuzz::scratch() / "ini";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "KORVALE.INI";
    std::error_code ec;
    // The folder is kept from one input to the next, so a file an earlier input left under this
    // name is removed first.
    std::filesystem::remove(folder / "KORVALE.I@I", ec);
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before IniGet opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(input[0].data(), static_cast<std::streamsize>(input[0].size()));
    }
    std::ostringstream diagnostics;
    shell::IniState ini;
    ini.diagnostics = &diagnostics;
    fuzz::run_reader("IniGet", [&] {
        for (const char* key : {"Spec", "Lib", "Project", "ModPath"}) shell::IniGet(ini, key, "<none>", folder.string());
    });
    fuzz::run_reader("IniPut", [&] { shell::IniPut(ini, "Project", "C:\\新\\Ⅰ.vbp", folder.string()); });
    const std::vector<std::string> after = fuzz::raw_lines(file_bytes(path));
    std::size_t at = 0;
    for (const std::string& line : fuzz::raw_lines(input[0])) {
        std::string text;
        // A line that is not valid CP932 leaves text empty, so it never counts as the key's line
        // and must survive byte for byte.
        try {
            text = vb::UCase(vb::Trim(vb::cp932_to_utf8(line)));
        } catch (const vb::Cp932Error&) {
        }
        if (text.rfind("PROJECT=", 0) == 0) continue;  // may be the key's line
        while (at < after.size() && after[at] != line) ++at;
        if (at == after.size()) fuzz::fail("a line IniPut did not change lost its bytes: " + line);
        ++at;
    }
    return 0;
}
