#include "platform/ui_language.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// The choice by the locale's variables. The desktop's languages follow what
// Qt 6 gives for QLocale::system().uiLanguages() on Linux; the C locale
// keeps the texts as written whatever LANGUAGE says.
TEST(LanguageChoice, FollowsTheLocaleVariablesAsQtDoes)
{
    const struct {
        LocaleEnvironment env;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
        UiLanguage expected;
    } cases[] = {
        {{"", "", "", ""}, UiLanguage::AsWritten},
        {{"", "", "", "zh_CN"}, UiLanguage::AsWritten},  // LANGUAGE alone is no locale
        {{"", "", "zh_CN.UTF-8", ""}, UiLanguage::Chinese},
        {{"", "", "en_US.UTF-8", ""}, UiLanguage::English},
        {{"", "", "de_DE.UTF-8", ""}, UiLanguage::English},
        {{"", "", "C", ""}, UiLanguage::AsWritten},
        {{"", "", "POSIX", ""}, UiLanguage::AsWritten},
        {{"", "", "c", ""}, UiLanguage::AsWritten},
        {{"", "", "posix.UTF-8", ""}, UiLanguage::AsWritten},
        {{"", "", "C.UTF-8", "zh_CN"}, UiLanguage::AsWritten},
        {{"", "", "C-x", "zh"}, UiLanguage::AsWritten},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"C", "", "zh_CN.UTF-8", ""}, UiLanguage::AsWritten},
        {{"zh_CN.UTF-8", "", "C", ""}, UiLanguage::Chinese},
        {{"", "zh_CN.UTF-8", "en_US.UTF-8", ""}, UiLanguage::Chinese},
        {{"", "en_US.UTF-8", "zh_CN.UTF-8", ""}, UiLanguage::English},
        {{"", "C", "zh_CN.UTF-8", ""}, UiLanguage::AsWritten},
        // Locale names as Qt splits them: a language of two or three
        // letters or digits, then script, territory, code set, modifier.
        {{"", "", "zh_TW.UTF-8@latin", ""}, UiLanguage::Chinese},
        {{"", "", "zh_Hant_TW", ""}, UiLanguage::Chinese},
        {{"", "", "ZH_cn", ""}, UiLanguage::Chinese},
        {{"", "", "zh.UTF-8", ""}, UiLanguage::Chinese},
        {{"", "", "zh_C$N", ""}, UiLanguage::Chinese},
        {{"", "", "zho_CN", ""}, UiLanguage::English},
        {{"", "", "xx_YY", ""}, UiLanguage::English},
        {{"", "", "garbage_XY", ""}, UiLanguage::AsWritten},
        {{"", "", "zh$", ""}, UiLanguage::AsWritten},
        // LANGUAGE's first usable entry decides.
        {{"", "", "de_DE.UTF-8", "zh_CN:de"}, UiLanguage::Chinese},
        {{"", "", "zh_CN", "en_US.UTF-8"}, UiLanguage::English},
        {{"", "", "en", "C.UTF-8:zh"}, UiLanguage::Chinese},
        {{"", "", "en", "zh-Hant-HK"}, UiLanguage::Chinese},
        {{"", "", "zh_CN.UTF-8", "xx:zh"}, UiLanguage::English},
        {{"", "", "en_US", "zz$:zh"}, UiLanguage::Chinese},
        {{"", "", "fr_FR", "@zh:de"}, UiLanguage::English},
        {{"", "", "fr_FR", "_:zh"}, UiLanguage::Chinese},
        // ... none usable: the C locale.
        {{"", "", "zh_CN.UTF-8", "C"}, UiLanguage::AsWritten},
        {{"", "", "de", "POSIX"}, UiLanguage::AsWritten},
        {{"", "", "fr_FR", "-zh"}, UiLanguage::AsWritten},
        // ... an empty entry is the locale itself, left out when unusable.
        {{"", "", "zh_CN.UTF-8", ":"}, UiLanguage::Chinese},
        {{"", "", "zh_CN.UTF-8", "::en"}, UiLanguage::Chinese},
        {{"", "", "en_US", ":zh$"}, UiLanguage::English},
        {{"", "", "garbage", ":zh"}, UiLanguage::Chinese},
        {{"", "", "garbage", "zh::"}, UiLanguage::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOf(c.env), c.expected) << "LC_ALL=" << c.env.LcAll << " LC_MESSAGES=" << c.env.LcMessages
                                                 << " LANG=" << c.env.Lang << " LANGUAGE=" << c.env.Language;
}

}  // namespace
}  // namespace qx
