// The checker every generator test runs over the modules a generation wrote:
// it fails on what the VB editor or compiler would refuse.
//  - blocks that do not balance: Sub, Function, Property, If, Select, Do,
//    With, For, While;
//  - a procedure defined twice in one module;
//  - a physical line of 1024 characters or more;
//  - a call of a generated routine of the screen (QN_<Name>_<FormBase>,
//    QN_<Name>_<FormBase>_<Item>) that no module defines.
// A form module is checked from its first "Attribute" line on (its
// description is not code).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvale::test_support {

struct ModuleText {
    std::string name;                 // file name, for the problems reported
    std::vector<std::string> lines;   // UTF-8, without line ends
};

// A module as written on disk (Shift-JIS, CR LF).
ModuleText ReadModule(const std::filesystem::path& path);

// The problems found, each "<module>(<line>): <what>"; empty when the modules
// would load.  form_bases are the <FormBase>s whose generated routines must be
// defined by one of the modules.
std::vector<std::string> CheckGeneratedModules(const std::vector<ModuleText>& modules,
                                               const std::vector<std::string>& form_bases);

}  // namespace korvale::test_support
