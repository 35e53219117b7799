// The command line of quorvix-find, parsed into plain data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "search/walk.h"

namespace qx::cli {

struct FolderArgument {
    std::string Text;        // as the user typed it
    bool Recursive = true;   // false for --top
};

struct CliOptions {
    std::vector<FolderArgument> Folders;  // in the order given
    bool Name = false;
    bool Size = true;   // the default criteria: size and CRC-32
    bool Date = false;
    bool Crc = true;
    std::vector<std::string> IncludeMasks;
    std::vector<std::string> ExcludeMasks;
    bool SkipHidden = false;
    bool SkipSystem = false;
    bool LimitSize = false;
    SizeLimitOp LimitOp = SizeLimitOp::Less;
    std::int64_t LimitValue = 0;
    int LimitUnit = 0;  // 0 B, 1 kB, 2 MB
    bool ShowHelp = false;
    bool ShowVersion = false;
};

struct ParseResult {
    std::optional<CliOptions> Options;
    std::string Error;  // one line, without the program name, when Options is empty
};

// Parses argv[1..]. Options and folders may be mixed; "--" ends the options;
// "--opt=value" and "--opt value" are both accepted for options with a value.
ParseResult ParseArguments(const std::vector<std::string>& args);

// Parses the value of --skip-size ("<10kB", ">5", "=0B") into `options`.
bool ParseSizeLimit(const std::string& text, CliOptions& options);

// The --help text.
std::string UsageText();

}  // namespace qx::cli
