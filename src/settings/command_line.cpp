#include "settings/command_line.h"

#include <cctype>

namespace qx {
namespace {

// Whether `word` (lower case) follows at `pos`, letters compared in either case.
bool WordAt(const std::string& line, std::size_t pos, const char* word)
{
    for (; *word; ++word, ++pos) {
        if (pos >= line.size())
            return false;
        if (std::tolower(static_cast<unsigned char>(line[pos])) != *word)
            return false;
    }
    return true;
}

}  // namespace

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
        if (WordAt(line, after, "page") && after + 4 < line.size() && line[after + 4] == ' ') {
            std::size_t d = after + 5;
            while (d < line.size() && line[d] == ' ')
                ++d;
            if (d < line.size() && line[d] >= '1' && line[d] <= '9')
                actions.push_back({CommandLineAction::Page, line[d] - '0'});
            break;
        }
        if (WordAt(line, after, "uninstall") && (after + 9 == line.size() || line[after + 9] == ' '))
            actions.push_back({CommandLineAction::Uninstall});
        i = after;
    }
    return actions;
}

}  // namespace qx
