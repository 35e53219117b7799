// The desktop's services that a person sees the effect of: opening files,
// folders and links with their programs, and the clipboard. Everything goes
// through here so that tests can record the calls instead of starting programs.
#pragma once

#include <string>

namespace qx {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a file with the program the desktop associates with it; the
    // program starts in `workDir`. Paths are byte strings, passed on exactly.
    virtual bool OpenFile(const std::string& path, const std::string& workDir) = 0;
    // Shows a folder in the desktop's file manager.
    virtual bool OpenFolder(const std::string& folder) = 0;
    // Opens a web or "mailto:" link.
    virtual bool OpenUrl(const std::string& url) = 0;
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Puts plain text (locale bytes) on the clipboard.
    virtual void SetText(const std::string& text) = 0;
};

// The services in use; Set...(nullptr) restores the desktop's own.
ShellService& Shell();
void SetShell(ShellService* shell);
ClipboardService& Clipboard();
void SetClipboard(ClipboardService* clipboard);

}  // namespace qx
