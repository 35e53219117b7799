#include "controls/one_line_text.h"

namespace qx {

namespace {

bool BreaksOneLine(char16_t c, bool keepTabs)
{
    if (c == u'\t')
        return !keepTabs;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

QString OneLineText(const QString& text, bool keepTabs)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (BreaksOneLine(c.unicode(), keepTabs))
            c = QChar(kControlStandIn);
    }
    return shown;
}

}  // namespace qx
