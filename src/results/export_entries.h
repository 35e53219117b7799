// Exporting result rows into a text file: the entry lines, each ending in
// CR LF, nothing before or after.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "results/result_list.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr const char* kExportDialogTitle = QX_TRANSLATE_NOOP("Quorvix", "Choose a file to export the entries to");
inline constexpr const char* kFmtExportError = QX_TRANSLATE_NOOP("Quorvix", "Could not export entries (I/O-Error %d occured).");

// What the save dialog gave.
struct ExportChoice {
    std::string Path;
    bool TextFilter = true;  // the first filter entry ("Text files") was selected
};

// What an export needs from the window.
class ExportUi {
public:
    virtual ~ExportUi() = default;
    // The save dialog; nothing when cancelled.
    virtual std::optional<ExportChoice> ChooseExportFile() = 0;
    // The busy cursor (arrow with hourglass) on, or back to the default.
    virtual void SetBusyCursor(bool on) = 0;
    // An error box of the message service.
    virtual void ShowError(const std::string& text) = 0;
};

// The file name an export writes: with the text filter selected, a name
// without extension gets ".txt", unless a file of that name exists already
// (then the name stays as typed).
std::string ExportFileName(const ExportChoice& choice, const std::function<bool(const std::string&)>& exists);

// The error text for an errno value, with its mapped error number.
std::string ExportErrorText(int err);

// Export selected: nothing at all (no dialog) when no row is selected.
// Export all: every row from first to last. Both ask for the file, create or
// truncate it, and write the lines; a failure shows one error and keeps
// what was written. True when every line reached the file.
bool ExportSelectedEntries(const ResultList& list, const std::vector<std::size_t>& selected, ExportUi& ui);
bool ExportAllEntries(const ResultList& list, ExportUi& ui);

}  // namespace qx
