/*
 * Turns quorvix-find's command-line words into a CliOptions, or into a translated message for the
 * first wrong word, and supplies the usage text. ParseArguments reads the words once, left to
 * right. Plain words and --top values become folders, kept in the order given. Flags set fields,
 * and options that take a value read it after "=" or from the next word. ParseSizeLimit checks the
 * --skip-size value and stores it.
 */
#include "cli/cli_options.h"

#include <cstdint>

#include "platform/format_text.h"
#include "platform/tr_text.h"

namespace qx::cli {

namespace {

// The largest value the window's size-limit field takes; one rule for both.
constexpr std::int64_t kMaxLimitValue = 2147483647;

// The four comparison criteria. Each is also a flag, so it takes no value.
bool IsCriterion(const std::string& name)
{
    return name == "--name" || name == "--size" || name == "--date" || name == "--crc";
}

// Options that need a value, given either as "--opt=value" or as the following word.
bool TakesValue(const std::string& name)
{
    return name == "--top" || name == "--include" || name == "--exclude" || name == "--skip-size";
}

// Words that take no value: a "--help=x" style word is rejected further down.
bool IsFlag(const std::string& name)
{
    return IsCriterion(name) || name == "--skip-hidden" || name == "--skip-system" ||
           name == "--help" || name == "--version";
}

}  // namespace

// Reads OP, then decimal N, then an optional unit. For example "<10kB" gives Less, 10 and unit
// index 1. The options are written only on success, so a rejected text leaves them untouched.
bool ParseSizeLimit(const std::string& text, CliOptions& options)
{
    if (text.empty())
        return false;
    SizeLimitOp op;
    switch (text[0]) {
    case '<': op = SizeLimitOp::Less; break;
    case '>': op = SizeLimitOp::Greater; break;
    case '=': op = SizeLimitOp::Equal; break;
    default: return false;
    }
    std::size_t at = 1;
    std::int64_t value = 0;
    std::size_t digits = 0;
    // The bound is checked after each digit, so value never goes past int64. "=3000000000" fails
    // at its tenth digit. Leading zeros pass: "=007" is 7.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > kMaxLimitValue)
            return false;
        ++at;
        ++digits;
    }
    if (digits == 0)
        return false;
    // Units are case-sensitive: "kb" or "mb" is rejected. The index 0, 1 or 2 is the power of 1024
    // that the usage text names.
    const std::string unit = text.substr(at);
    int unitIndex;
    if (unit.empty() || unit == "B")
        unitIndex = 0;
    else if (unit == "kB")
        unitIndex = 1;
    else if (unit == "MB")
        unitIndex = 2;
    else
        return false;
    options.LimitSize = true;
    options.LimitOp = op;
    options.LimitValue = value;
    options.LimitUnit = unitIndex;
    return true;
}

ParseResult ParseArguments(const std::vector<std::string>& args)
{
    CliOptions options;
    bool criteriaGiven = false;
    bool sizeLimitGiven = false;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A word after "--", or one not starting with '-', or one shorter than two characters, is
        // a folder searched with its subfolders (true). --top pushes false instead.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // An empty word would silently stand for the working folder.
            if (arg.empty())
                return {std::nullopt, Tr("quorvix-find", "empty folder name")};
            // A lone "-" is a folder name like any other word.
            options.Folders.push_back({arg, true});
            continue;
        }
        // From here on every word is a folder, even one that starts with '-'.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Single-dash words such as "-h" are unknown options.
        if (arg.compare(0, 2, "--") != 0)
            return {std::nullopt, FormatText(Tr("quorvix-find", "unknown option '%s'"), arg.c_str())};

        std::string name = arg;
        std::optional<std::string> value;
        // The split is at the first '=', so "--include=a=b" gives the mask "a=b". "--top=" gives
        // an empty value, which is rejected below.
        if (std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }

        if (IsFlag(name)) {
            if (value)
                return {std::nullopt, FormatText(Tr("quorvix-find", "option '%s' takes no value"), name.c_str())};
            if (IsCriterion(name)) {
                // Any criterion given replaces the default set as a whole.
                if (!criteriaGiven) {
                    // Only the first criterion clears the defaults. Later ones just add, and
                    // repeating one changes nothing: "--crc --crc" leaves Crc alone set.
                    options.Name = options.Size = options.Date = options.Crc = false;
                    criteriaGiven = true;
                }
                if (name == "--name") options.Name = true;
                if (name == "--size") options.Size = true;
                if (name == "--date") options.Date = true;
                if (name == "--crc") options.Crc = true;
            } else if (name == "--skip-hidden") {
                options.SkipHidden = true;
            } else if (name == "--skip-system") {
                options.SkipSystem = true;
            } else if (name == "--help") {
                options.ShowHelp = true;
            } else if (name == "--version") {
                options.ShowVersion = true;
            }
            continue;
        }

        if (!TakesValue(name))
            return {std::nullopt, FormatText(Tr("quorvix-find", "unknown option '%s'"), name.c_str())};
        if (!value) {
            if (i + 1 >= args.size())
                return {std::nullopt, FormatText(Tr("quorvix-find", "option '%s' needs a value"), name.c_str())};
            // The next word is taken whatever it is. "--include --help" makes "--help" the mask,
            // not a flag.
            value = args[++i];
        }

        if (name == "--top") {
            if (value->empty())
                return {std::nullopt, Tr("quorvix-find", "option '--top' needs a folder")};
            options.Folders.push_back({*value, false});
        } else if (name == "--include" || name == "--exclude") {
            // An empty mask would match no name at all; that is a slip, not a wish.
            if (value->empty())
                return {std::nullopt, FormatText(Tr("quorvix-find", "option '%s' needs a mask"), name.c_str())};
            (name == "--include" ? options.IncludeMasks : options.ExcludeMasks).push_back(*value);
        } else if (name == "--skip-size") {
            // Only --skip-size is limited to one use. --top, --include and --exclude may repeat
            // and add up.
            if (sizeLimitGiven)
                return {std::nullopt, Tr("quorvix-find", "option '--skip-size' given more than once")};
            if (!ParseSizeLimit(*value, options))
                return {std::nullopt, FormatText(Tr("quorvix-find", "invalid size limit '%s'"
                                          " (expected <N, >N or =N with N from 0 to 2147483647, "
                                          "optionally followed by B, kB or MB)"), value->c_str())};
            sizeLimitGiven = true;
        }
    }

    // --help or --version needs no folder. Any other run needs at least one, from a plain word or
    // from --top.
    if (!options.ShowHelp && !options.ShowVersion && options.Folders.empty())
        return {std::nullopt, Tr("quorvix-find", "no folder given")};
    return {std::move(options), {}};
}

// The whole text is one translatable string, so a translation replaces it as a unit.
std::string UsageText()
{
    return Tr("quorvix-find", "Usage: quorvix-find [OPTION]... FOLDER...\n"
           "Lists the groups of duplicate files found in the folders.\n"
           "\n"
           "  FOLDER                 searched together with all its subfolders, in the order given\n"
           "  --top FOLDER           searched without its subfolders (keeps its place in the order)\n"
           "  --name --size --date --crc     criteria; default --size --crc; giving any replaces the default\n"
           "  --include MASK  --exclude MASK repeatable; only names matching an include mask are scanned,\n"
           "                                 names matching an exclude mask are left out\n"
           "  --skip-hidden  --skip-system\n"
           "  --skip-size OPN[UNIT]  OP one of < > =, N decimal, UNIT B, kB or MB (default B): leave out\n"
           "                         files smaller than / larger than / equal to N*1024^u bytes\n"
           "  --help  --version\n"
           "\n"
           "MASK is matched against file names alone: * any run of characters, ? one\n"
           "character (a byte that is no character of the locale counts as one), [a-c]\n"
           "one character of a set, [!a-c] one not in it, ranges by character code;\n"
           "ASCII letters match without regard to case, all other characters only exactly.\n"
           "\n"
           "With --crc, files are listed together only when their bytes are the same:\n"
           "a 128-bit digest, seeded afresh for every search, backs the CRC-32 shown.\n"
           "The names of a hard-linked file are one file, listed once under the first\n"
           "name found.\n"
           "\n"
           "Each listed file is one line: the group parity (1 for the first group, then\n"
           "alternating), the check digit 0, then TAB-separated name, folder, size,\n"
           "date-time and, with --crc, the CRC-32; lines end in CR LF.\n"
           "Exit status: 0 when the search ran, 1 when the results could not be\n"
           "written, 2 on bad arguments or folders, 130 when stopped by Ctrl-C.\n");
}

}  // namespace qx::cli
