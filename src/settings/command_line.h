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

// The arguments as a whole (without the program's own path): --help and
// --version, the design's switches (-page N, -uninstall, also with "/"),
// and folders to start with. Anything else that starts with "-" is an
// unknown option; "--" ends the options.
struct StartArguments {
    enum Outcome { Run, Help, Version, Refused } What = Run;
    std::vector<std::string> Folders;  // as given, in order
    std::string Error;                 // for Refused: what was wrong
};
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// The folders made absolute against `currentFolder` and cleaned ("a/../b"
// resolved as text, no trailing "/"), each once. Returns the first argument
// that names no existing folder in `bad` and nothing else, when there is one.
std::vector<std::string> StartFolders(const std::vector<std::string>& given, const std::string& currentFolder,
                                      std::string& bad);

// What --help prints.
std::string StartUsageText();

}  // namespace qx
