// A temporary folder tree for tests, removed when the object goes.
#pragma once

#include <cstdint>
#include <string>

namespace qx::test {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Root folder, ending in '/'.
    const std::string& Root() const { return root_; }
    // Creates the folders of `relative` below the root; returns the full path with '/'.
    std::string Dir(const std::string& relative);
    // Writes a file (creating its folders); returns the full path.
    std::string File(const std::string& relative, const std::string& content);
    // Sets a file's modification time (seconds since the epoch).
    void SetMtime(const std::string& relative, std::int64_t seconds);

    // Creates `levels` folders each named `name`, one inside the other, below
    // `relative` (which must exist), a level at a time, so the path may grow
    // longer than the system takes at once; returns the full path with '/'.
    std::string DeepDir(const std::string& relative, const std::string& name, int levels);
    // Writes a file into the folder `folder` (a full path of any length).
    std::string FileIn(const std::string& folder, const std::string& name, const std::string& content);

private:
    std::string root_;
};

}  // namespace qx::test
