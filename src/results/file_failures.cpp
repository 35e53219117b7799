/*
 * Turns the failures that a delete or move collected into the text of one message. The program's
 * own reason codes map to translated texts, and any other value is read as an errno value and gets
 * the system's text. The list of files is cut at kListedFailures, and a final line counts the
 * rest.
 */
#include "results/file_failures.h"

#include <cstring>

#include "platform/file_ops.h"
#include "platform/folder_fd.h"
#include "platform/format_text.h"

namespace qx {

std::string FailureReason(int error)
{
    switch (error) {
    case kKeptCopyChanged: return std::string(Tr("Quorvix", kReasonKeptCopyChanged));
    case kKeptCopyDiffers: return std::string(Tr("Quorvix", kReasonKeptCopyDiffers));
    case kKeptCopyUnreadable: return std::string(Tr("Quorvix", kReasonKeptCopyUnreadable));
    case kInUseByAnotherRun: return std::string(Tr("Quorvix", kReasonInUse));
    case kChangedSinceListed: return std::string(Tr("Quorvix", kReasonChanged));
    case kUnsafeTargetFolder: return std::string(Tr("Quorvix", kReasonUnsafeFolder));
    case kNoTrashHere: return std::string(Tr("Quorvix", kReasonNoTrash));
    default: break;
    }
    char buffer[256];
    // The GNU strerror_r gives back where the text is.
    return ::strerror_r(error, buffer, sizeof buffer);
}

bool KeptCopyFailure(int error)
{
    return error == kKeptCopyChanged || error == kKeptCopyDiffers || error == kKeptCopyUnreadable;
}

std::string FailureMessage(std::string_view summary, const std::vector<FileFailure>& failures)
{
    std::string text(summary);
    // With no failures the summary stands alone, without the empty line after it.
    if (failures.empty())
        return text;
    text += "\r\n";
    // Example: with 23 failures, the first 20 are named and a last line counts the 3 that are
    // left.
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i)
        text += "\r\n" + failures[i].Path + ": " + FailureReason(failures[i].Error);
    if (failures.size() > kListedFailures)
        text += "\r\n" + FormatText(Tr("Quorvix", kFmtMoreFailures), failures.size() - kListedFailures);
    return text;
}

}  // namespace qx
