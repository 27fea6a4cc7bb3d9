// The korvale program: hands the command line to the shell and turns the ways a
// run can end into an exit status.  Nothing below main() ends the process.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "vb/errors.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        std::fprintf(stderr, "korvale: the batch run is not built yet; nothing was generated.\n");
        return 2;
    } catch (const korvale::vb::ProgramEnd& end) {
        return end.status();
    } catch (const korvale::vb::SystemError& error) {
        // An internal error: the run ends with its text told and a non-zero status.
        std::fprintf(stderr, "korvale: %s\n", error.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvale: %s\n", e.what());
        return 1;
    }
}
