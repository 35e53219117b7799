#include "platform/ui_language.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/catalogue.h"
#include "platform/tr_text.h"

namespace qx {

namespace embedded {
// Made at build time from i18n/*.ts (see cmake/embed-bytes.cmake).
extern const unsigned char catalogue_zh_CN[];
extern const std::size_t catalogue_zh_CN_size;
extern const unsigned char catalogue_en[];
extern const std::size_t catalogue_en_size;
}  // namespace embedded

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The next part of a locale name, up to one of Qt's separators "_-.@";
// empty when the part holds anything but ASCII letters and digits.
std::string_view NextTag(std::string_view& name, bool& separated)
{
    const std::size_t end = name.find_first_of("_-.@");
    const std::string_view tag = name.substr(0, end);
    separated = end != std::string_view::npos;
    name.remove_prefix(separated ? end + 1 : name.size());
    for (char c : tag) {
        if (!IsAsciiLetterOrDigit(c))
            return {};
    }
    return tag;
}

// A locale name as Qt splits it: usable when it starts with a language of
// two or three letters or digits; then "language[-next part]", where the
// next part is a script or territory ("zh_CN.UTF-8" gives "zh-CN").
bool UsableLanguage(std::string_view name, std::string& language)
{
    bool separated = false;
    const std::string_view lang = NextTag(name, separated);
    if (lang.size() != 2 && lang.size() != 3)
        return false;
    language = std::string(lang);
    if (separated) {
        const std::string_view next = NextTag(name, separated);
        if (!next.empty())
            language += "-" + std::string(next);
    }
    return true;
}

// The locale's messages variable: LC_ALL, then LC_MESSAGES, then LANG.
const std::string& MessagesVariable(const LocaleEnvironment& env)
{
    return !env.LcAll.empty() ? env.LcAll : !env.LcMessages.empty() ? env.LcMessages : env.Lang;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

UiLanguage LanguageFor(const std::vector<std::string>& uiLanguages)
{
    if (uiLanguages.empty())
        return UiLanguage::AsWritten;
    const std::string lower = Lower(Trimmed(uiLanguages.front()));
    const std::string_view l = lower;
    if (l.empty() || l == "c" || l == "posix" || l.starts_with("c.") || l.starts_with("c-") || l.starts_with("posix."))
        return UiLanguage::AsWritten;
    // "zh", "zh-CN", "zh_TW", "zh-Hant-HK": every Chinese language.
    if (l == "zh" || l.starts_with("zh-") || l.starts_with("zh_"))
        return UiLanguage::Chinese;
    return UiLanguage::English;
}

LocaleEnvironment LocaleEnvironment::OfProcess()
{
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), Variable("LANGUAGE")};
}

std::vector<std::string> DesktopLanguages(const LocaleEnvironment& env)
{
    // Qt's system locale on Unix lists LANGUAGE's entries, or without it
    // the messages variable alone, leaving out the names it cannot split.
    // An empty entry of LANGUAGE stands for the locale itself: the
    // messages variable's language, left out when it has none. (Qt also
    // leaves it out when it does not know the language, by a table of
    // languages not repeated here: such a name counts as a language.)
    std::vector<std::string_view> entries;
    if (env.Language.empty()) {
        entries.push_back(MessagesVariable(env));
    } else {
        std::string_view rest = env.Language;
        for (;;) {
            const std::size_t colon = rest.find(':');
            entries.push_back(rest.substr(0, colon));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    std::vector<std::string> languages;
    for (std::string_view entry : entries) {
        std::string language;
        if (UsableLanguage(entry.empty() ? std::string_view(MessagesVariable(env)) : entry, language))
            languages.push_back(std::move(language));
    }
    if (languages.empty())
        languages.push_back("C");  // nothing usable: the C locale
    return languages;
}

UiLanguage LanguageOf(const LocaleEnvironment& env)
{
    // Qt lets LANGUAGE override even the C locale; gettext does not, and
    // neither do we: LC_ALL=C shows the texts as written whatever LANGUAGE
    // says, so scripts and tests see the same texts everywhere.
    const std::string& messages = MessagesVariable(env);
    if (messages.empty() || LanguageFor({messages}) == UiLanguage::AsWritten)
        return UiLanguage::AsWritten;  // no locale at all is the C locale
    return LanguageFor(DesktopLanguages(env));
}

UiLanguage SystemLanguage()
{
    return LanguageOf(LocaleEnvironment::OfProcess());
}

std::span<const unsigned char> BuiltInCatalogue(UiLanguage language)
{
    switch (language) {
    case UiLanguage::Chinese:
        return {embedded::catalogue_zh_CN, embedded::catalogue_zh_CN_size};
    case UiLanguage::English:
        return {embedded::catalogue_en, embedded::catalogue_en_size};
    case UiLanguage::AsWritten:
        break;
    }
    return {};
}

bool UseCatalogue(UiLanguage language)
{
    SetTextTranslator({});
    if (language == UiLanguage::AsWritten)
        return true;
    auto catalogue = std::make_shared<const Catalogue>(Catalogue::Read(BuiltInCatalogue(language)));
    if (catalogue->Size() == 0)
        return false;
    SetTextTranslator([catalogue](const char* context, const char* text, std::string& translated) {
        return catalogue->Translate(context, text, translated);
    });
    return true;
}

}  // namespace qx
