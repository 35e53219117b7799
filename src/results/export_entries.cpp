/*
 * Writes result rows to a file the user picks. Export asks for the file, keeps the busy cursor on
 * while it creates the file and streams the entry lines in blocks, and reports the first error
 * through the window. The two public commands differ only in which rows they pass. ExportFileName
 * takes the existence test as a parameter, so its choice can be checked without a file system.
 */
#include "results/export_entries.h"

#include "platform/errno_map.h"
#include "platform/format_text.h"
#include "platform/output_file.h"
#include "results/entry_line.h"

namespace qx {

namespace {

// Lines go out in blocks of this size: one write per line would cost a
// system call per row.
constexpr std::size_t kBlockBytes = 256 * 1024;

// The busy cursor for as long as the object lives or until Release().
class BusyCursor {
public:
    explicit BusyCursor(ExportUi& ui) : ui_(ui) { ui_.SetBusyCursor(true); }
    ~BusyCursor() { Release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void Release()
    {
        // Release turns the cursor off only once, so the destructor does nothing after an explicit
        // Release.
        if (on_)
            ui_.SetBusyCursor(false);
        on_ = false;
    }

private:
    ExportUi& ui_;
    bool on_ = true;
};

bool HasExtension(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Only a dot after the last slash counts: "a.b/name" has no extension, while ".hidden" has
    // one.
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.find('.', name) != std::string::npos;
}

// `rows` null: all rows.
bool Export(const ResultList& list, const std::vector<std::size_t>* rows, ExportUi& ui)
{
    const std::optional<ExportChoice> choice = ui.ChooseExportFile();
    if (!choice)
        return false;
    BusyCursor cursor(ui);
    OutputFile file;
    if (const int err = file.Create(ExportFileName(*choice, PathEntryExists))) {
        // The cursor goes back to normal before the error box appears.
        cursor.Release();
        ui.ShowError(ExportErrorText(err));
        return false;
    }

    const std::size_t count = rows ? rows->size() : list.Count();
    std::string block;
    // The extra 4096 bytes leave room for the line that pushes the block past kBlockBytes.
    block.reserve(kBlockBytes + 4096);
    int err = 0;
    for (std::size_t k = 0; k < count && err == 0; ++k) {
        AppendEntryLine(block, list.Row(rows ? (*rows)[k] : k));
        if (block.size() >= kBlockBytes) {
            err = file.Write(block);
            block.clear();
        }
    }
    if (err == 0)
        err = file.Write(block);
    // Close runs even after a failed write, but its error is reported only when every write
    // succeeded.
    const int closeErr = file.Close();
    if (err == 0)
        err = closeErr;
    cursor.Release();
    if (err != 0) {
        ui.ShowError(ExportErrorText(err));
        return false;
    }
    return true;
}

}  // namespace

std::string ExportFileName(const ExportChoice& choice, const std::function<bool(const std::string&)>& exists)
{
    if (!choice.TextFilter || HasExtension(choice.Path))
        return choice.Path;
    const std::string withTxt = choice.Path + ".txt";
    // Example: "list" becomes "list.txt"; if "list.txt" already exists, "list" is used as typed.
    return exists(withTxt) ? choice.Path : withTxt;
}

std::string ExportErrorText(int err)
{
    return FormatText(Tr("Quorvix", kFmtExportError), static_cast<int>(ErrnoToCode(err)));
}

bool ExportSelectedEntries(const ResultList& list, const std::vector<std::size_t>& selected, ExportUi& ui)
{
    if (selected.empty())
        return false;
    return Export(list, &selected, ui);
}

bool ExportAllEntries(const ResultList& list, ExportUi& ui)
{
    return Export(list, nullptr, ui);
}

}  // namespace qx
