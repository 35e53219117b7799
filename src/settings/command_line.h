// The start-up switches: "-page N" (or "/page N") opens a page, "-uninstall"
// (or "/uninstall") runs the uninstall procedure. The scan works on the whole
// command line as one text, the program's own path included.
#pragma once

#include <string>
#include <vector>

namespace qx {

// The command line as one text: the arguments joined by spaces, each one
// that contains a space wrapped in double quotes.
std::string RebuildCommandLine(const std::vector<std::string>& arguments);

// What the scan found, in the order it found it. A page switch ends the scan,
// so it can only be the last action.
struct CommandLineAction {
    enum Kind { Uninstall, Page } What;
    int PageNumber = 0;  // 1 to 9, for Page
    bool operator==(const CommandLineAction&) const = default;
};

std::vector<CommandLineAction> ScanCommandLineText(const std::string& line);

}  // namespace qx
