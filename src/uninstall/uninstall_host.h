// What installing and uninstalling need from the running process: its
// program file, its process identifier, and starting the uninstall program.
// Tests put their own in, so that a test uninstalls a test install and never
// the test program itself.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

class UninstallHost {
public:
    virtual ~UninstallHost() = default;
    // Full path of the program file.
    virtual std::string ProgramFile() = 0;
    // The process the uninstall program waits for before it deletes anything.
    virtual std::uint32_t ProcessId() = 0;
    // Starts the written-out uninstall program with `linkFd`, its end of the
    // link (StartWithLink); false when it could not be started.
    virtual bool StartStub(const std::string& path, int linkFd) = 0;
};

// The host in use; SetUninstallHost(nullptr) restores the real one.
UninstallHost& CurrentUninstallHost();
void SetUninstallHost(UninstallHost* host);

}  // namespace qx
