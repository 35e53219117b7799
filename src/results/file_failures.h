// The files a delete or move could not handle, and why, for the message
// that follows the loop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include "platform/tr_text.h"

namespace qx {

struct FileFailure {
    std::string Path;
    int Error = 0;  // an errno value or one of the reasons of file_ops.h
};

// Failures listed by name in the message; the rest are counted.
inline constexpr std::size_t kListedFailures = 20;

inline constexpr std::string_view kReasonKeptCopyChanged = QX_TRANSLATE_NOOP("Quorvix", "kept copy changed or removed");
inline constexpr std::string_view kReasonKeptCopyDiffers = QX_TRANSLATE_NOOP("Quorvix", "kept copy differs");
inline constexpr std::string_view kReasonKeptCopyUnreadable = QX_TRANSLATE_NOOP("Quorvix", "kept copy could not be read");
inline constexpr std::string_view kReasonInUse = QX_TRANSLATE_NOOP("Quorvix", "in use by another Quorvix window");
inline constexpr std::string_view kReasonChanged = QX_TRANSLATE_NOOP("Quorvix", "changed or removed after the search");
inline constexpr std::string_view kReasonUnsafeFolder = QX_TRANSLATE_NOOP("Quorvix", "a folder on the way is a link or belongs to another user");
inline constexpr std::string_view kReasonNoTrash = QX_TRANSLATE_NOOP("Quorvix", "no trash can be used on its file system");
inline constexpr const char* kFmtMoreFailures = QX_TRANSLATE_NOOP("Quorvix", "…and %zu more");

// The reason of one failure: the system's error text or one of the above.
std::string FailureReason(int error);

// Whether the failure is about the kept copy rather than the file itself.
bool KeptCopyFailure(int error);

// `summary`, then an empty line and the failed files, one a line as
// "path: reason", at most kListedFailures of them, then how many more.
// Lines end in "\r\n" like the program's other messages.
std::string FailureMessage(std::string_view summary, const std::vector<FileFailure>& failures);

}  // namespace qx
