// The checker every generator test runs over the modules a generation wrote:
// it fails on what the VB editor or compiler would refuse.
//  - blocks that do not balance: Sub, Function, Property, If, Select, Do,
//    With, For, While;
//  - a procedure defined twice in one module;
//  - a physical line of 1024 code page 932 bytes or more (a double-byte
//    character counts 2);
//  - a statement of more than 24 line continuations;
//  - a call of a generated routine of the screen (QN_<Name>_<FormBase>,
//    QN_<Name>_<FormBase>_<Item>) that no module defines;
//  - a statement that begins with "&" although the line before it does not
//    end in the continuation " _";
//  - a Public name (variable, constant, type, procedure of a standard
//    module) declared by two of the modules;
//  - with whole_project: a name of the model code and the per-screen library
//    (DB_, DD_, SD_, CP_, CQ_) used but neither defined nor declared by any
//    of the modules.
// A line that carries the advice mark "●" is left for the developer to
// complete: the names it uses need not be defined.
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

struct CheckOptions {
    // The modules are every module a generation wrote for the project: every
    // generated name used must be defined by one of them.
    bool whole_project = false;
};

// The problems found, each "<module>(<line>): <what>"; empty when the modules
// would load.  form_bases are the <FormBase>s whose generated routines must be
// defined by one of the modules.
std::vector<std::string> CheckGeneratedModules(const std::vector<ModuleText>& modules,
                                               const std::vector<std::string>& form_bases,
                                               const CheckOptions& options = {});

}  // namespace korvale::test_support
