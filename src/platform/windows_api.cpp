/*
 * Checks the length before looking at the two leading characters.
 */
#include "platform/windows_api.h"

namespace korvale::platform {

bool is_network_path(std::string_view path) {
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

}  // namespace korvale::platform
