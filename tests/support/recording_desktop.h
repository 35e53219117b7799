// Shell and clipboard services that record what they were asked to do
// instead of starting programs or touching the real clipboard. They install
// themselves for their lifetime.
#pragma once

#include <string>
#include <vector>

#include "controls/desktop_services.h"

namespace qx::test {

class RecordingShell final : public ShellService {
public:
    RecordingShell() { SetShell(this); }
    ~RecordingShell() override { SetShell(nullptr); }
    bool OpenFile(const std::string& path, const std::string& /*workDir*/) override
    {
        files.push_back(path);
        return true;
    }
    bool OpenFolder(const std::string& folder) override
    {
        folders.push_back(folder);
        return true;
    }
    bool OpenUrl(const std::string& url) override
    {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> files, folders, urls;
};

class RecordingClipboard final : public ClipboardService {
public:
    RecordingClipboard() { SetClipboard(this); }
    ~RecordingClipboard() override { SetClipboard(nullptr); }
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace qx::test
