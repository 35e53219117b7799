/*
 * Carries out the mask-list and size-limit rules: a mask is checked by compiling it, the extension
 * suggestion is a plain byte test, and the unit maximum comes from shifting the largest signed
 * 32-bit number right.
 */
#include "settings/mask_list_rules.h"

#include <QString>

#include "controls/message_service.h"
#include "search/mask.h"
#include "platform/tr_text.h"
#include "platform/format_text.h"

namespace qx {

bool IsValidMaskOrTell(std::string_view mask)
{
    try {
        // Building the compiled mask is the whole check; only EMaskException is caught, so any
        // other failure reaches the caller.
        TMask compiled(mask);
        return true;
    } catch (const EMaskException&) {
        ShowInvalidMaskNotice(InvalidMaskText(mask));
        return false;
    }
}

void ShowInvalidMaskNotice(std::string_view text)
{
    PlainMessageBox(QString::fromUtf8(kApplicationTitle), text, MB_OK);
}

bool WantsExtensionSuggestion(std::string_view mask)
{
    // ".txt" (4 bytes) and ".jpeg" (5) pass this test, while "." (1) and ".backup" (7) do not.
    if (mask.size() < 2 || mask.size() > 5 || mask[0] != '.')
        return false;
    return mask.substr(1).find_first_of(".*? ") == std::string_view::npos;
}

std::string ExtensionSuggestionText(std::string_view mask)
{
    const std::string m(mask);
    return FormatText(Tr("Quorvix", "You entered a mask \"%1$s\". This mask would only match\r\n"
           "files with exactly this name while \"*%1$s\" would also\r\n"
           "match \"foo%1$s\", \"bar%1$s\" and so on.\r\n"
           "Do you want to add \"*%1$s\" instead of \"%1$s\"?"), m.c_str());
}

int SizeLimitMaximum(int unitIndex)
{
    if (unitIndex < 0)
        unitIndex = 0;
    if (unitIndex > 2)
        unitIndex = 2;
    // An index outside 0..2 is clamped first. For index 1 the result is 2147483647 >> 10 =
    // 2097151, and 2097151 * 1024 = 2147482624 still fits an int.
    return 2147483647 >> (10 * unitIndex);
}

}  // namespace qx
