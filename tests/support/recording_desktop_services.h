// A shell and a clipboard for tests: they record every call instead of
// starting programs or touching the desktop's clipboard.
#pragma once

#include <string>
#include <vector>

#include "controls/desktop_services.h"

namespace qx::test {

class RecordingShell final : public ShellService {
public:
    RecordingShell() { SetShell(this); }
    ~RecordingShell() override { SetShell(nullptr); }

    // One entry per call: "file <path> in <folder>", "folder <path>", "url <url>".
    std::vector<std::string> calls;
    // The same calls by kind, arguments only.
    std::vector<std::string> files, folders, urls;

    bool OpenFile(const std::string& path, const std::string& workDir) override
    {
        calls.push_back("file " + path + " in " + workDir);
        files.push_back(path);
        return true;
    }
    bool OpenFolder(const std::string& folder) override
    {
        calls.push_back("folder " + folder);
        folders.push_back(folder);
        return true;
    }
    bool OpenUrl(const std::string& url) override
    {
        calls.push_back("url " + url);
        urls.push_back(url);
        return true;
    }
};

class RecordingClipboard final : public ClipboardService {
public:
    RecordingClipboard() { SetClipboard(this); }
    ~RecordingClipboard() override { SetClipboard(nullptr); }

    std::vector<std::string> texts;

    void SetText(const std::string& text) override { texts.push_back(text); }
};

}  // namespace qx::test
