/*
 * Splits a line at its first blank in place, so that repeated calls walk through its tokens.
 */
#include "runtime/smr_get_prm.h"

#include "runtime/system_error.h"

namespace korvale::runtime {

void SmrGetPrm(std::string& token, std::string& line, int leading_blank_error) {
    const std::size_t p = line.find(' ');
    if (p == std::string::npos) {
        // The last word stays in line, where the caller reads it.
        token.clear();
        return;
    }
    if (p == 0) QN_SystemError("SmrGetPrm に", leading_blank_error);
    token = line.substr(0, p);
    const std::size_t rest = line.find_first_not_of(' ', p);
    if (rest == std::string::npos) {
        line.clear();
    } else {
        line.erase(0, rest);
    }
}

}  // namespace korvale::runtime
