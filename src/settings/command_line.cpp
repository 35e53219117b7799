/*
 * Reads the start-up arguments in two separate ways. ParseStartArguments walks the argument vector
 * for --help, --version, unknown options and folder names. RebuildCommandLine joins the arguments
 * back into one text, and ScanCommandLineText searches that text for "-page N" and "-uninstall".
 * This is why the argument walk only steps over the page number and leaves acting on it to the
 * text scan. StartFolders then turns the collected names into absolute, de-duplicated folders,
 * each of which must exist. WordAt is the case-blind matcher both paths share.
 */
#include "settings/command_line.h"

#include <algorithm>
#include <cctype>

#include "platform/folder_status.h"
#include "platform/path_text.h"

namespace qx {
namespace {

// Whether `word` (lower case) follows at `pos`, letters compared in either case.
bool WordAt(const std::string& line, std::size_t pos, const char* word)
{
    // Only the line's byte is lowered, so `word` must already be lower case; "-PAGE" matches
    // "page" at 1, and running off the end of the line counts as no match.
    for (; *word; ++word, ++pos) {
        if (pos >= line.size())
            return false;
        if (std::tolower(static_cast<unsigned char>(line[pos])) != *word)
            return false;
    }
    return true;
}

// Whether `arg` is "-word" or "/word", letters in either case.
bool IsSwitch(const std::string& arg, const char* word)
{
    // WordAt only checks a prefix, so the length test keeps "-pages" from matching "page";
    // "/Uninstall" has 10 bytes, 1 + 9.
    return arg.size() > 1 && (arg[0] == '-' || arg[0] == '/') && WordAt(arg, 1, word) &&
           arg.size() == 1 + std::char_traits<char>::length(word);
}

}  // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& args)
{
    StartArguments result;
    // Cleared by "--"; from then on every argument, "-x" included, is taken as a folder name.
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg == "--help") {
            result.What = StartArguments::Help;
            return result;
        }
        if (options && arg == "--version") {
            result.What = StartArguments::Version;
            return result;
        }
        if (options && IsSwitch(arg, "page")) {
            // The following argument is skipped whatever it holds; when "-page" is last, the loop
            // ends because `i` reaches the end.
            ++i;  // its number; the switch itself acts through the scan of the whole line
            continue;
        }
        if (options && IsSwitch(arg, "uninstall"))
            continue;
        // Only a leading '-' is refused here, so "/other" and a lone "-" fall through and are
        // collected as folder names.
        if (options && arg.size() > 1 && arg[0] == '-') {
            result.What = StartArguments::Refused;
            result.Error = "unknown option '" + arg + "'";
            return result;
        }
        // Refused also after "--", since the options flag plays no part in this test.
        if (arg.empty()) {
            result.What = StartArguments::Refused;
            result.Error = "an empty folder name";
            return result;
        }
        result.Folders.push_back(arg);
    }
    return result;
}

std::vector<std::string> StartFolders(const std::vector<std::string>& given, const std::string& currentFolder,
                                      std::string& bad)
{
    std::vector<std::string> folders;
    for (const std::string& arg : given) {
        std::string folder = LexicallyAbsolute(arg, currentFolder);
        // A lone "/" is kept by the size test, while "/a/b//" becomes "/a/b".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // The first folder that does not exist ends the work: the list comes back empty and `bad`
        // holds that argument as the user typed it.
        if (!IsExistingDirectory(folder)) {
            bad = arg;
            return {};
        }
        // Compared after cleaning, byte for byte, so "a" and "a/" give one entry but "A" and "a"
        // give two.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    // Cleared on success so the caller can test `bad` for emptiness.
    bad.clear();
    return folders;
}

std::string StartUsageText()
{
    return "Usage: quorvix [OPTION]... [FOLDER]...\n"
           "Finds duplicate files. The window opens with the folders given (each\n"
           "searched together with its subfolders) in its folder list; they are kept\n"
           "only when the settings are saved.\n"
           "\n"
           "  -page N        open on page N: 1 results, 2 options, 3 help, 4 about\n"
           "  -uninstall     remove Quorvix, its settings and its installation record\n"
           "  --help         show this text and end\n"
           "  --version      show the version and end\n"
           "  --             what follows is a folder, also when it starts with \"-\"\n"
           "\n"
           "Exit status: 0, or 2 on an unknown option or a folder that does not exist.\n";
}

std::string RebuildCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& arg : arguments) {
        if (!line.empty())
            line += ' ';
        if (arg.find(' ') != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

std::vector<CommandLineAction> ScanCommandLineText(const std::string& line)
{
    std::vector<CommandLineAction> actions;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            // A quoted span is skipped whole, so a folder named "x -page 3" inside quotes is never
            // read as a switch; a quote that is never closed ends the scan.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                break;
            i = close + 1;
            continue;
        }
        if (c != '-' && c != '/') {
            ++i;
            continue;
        }
        const std::size_t after = i + 1;
        // The number is the first non-space byte after "page " and only one digit counts, so
        // "-page 12" gives page 1. A page switch ends the scan even when no digit 1 to 9 follows.
        if (WordAt(line, after, "page") && after + 4 < line.size() && line[after + 4] == ' ') {
            std::size_t d = after + 5;
            while (d < line.size() && line[d] == ' ')
                ++d;
            if (d < line.size() && line[d] >= '1' && line[d] <= '9')
                actions.push_back({CommandLineAction::Page, line[d] - '0'});
            break;
        }
        // Must end at a space or at the end of the text, so "-uninstalled" is not taken.
        if (WordAt(line, after, "uninstall") && (after + 9 == line.size() || line[after + 9] == ' '))
            actions.push_back({CommandLineAction::Uninstall});
        // Resumes one byte past the dash rather than past the word.
        i = after;
    }
    return actions;
}

}  // namespace qx
