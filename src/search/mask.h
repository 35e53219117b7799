// Wildcard masks: "*" any run of bytes, "?" one byte, "[set]" one byte of a
// set ("[!set]" not in it, "a-z" ranges), everything else itself with ASCII
// letters compared without regard to case. A mask matches whole names only.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// A mask text that does not compile: the text and the one-based position at
// which the fault was found.
class EMaskException : public std::runtime_error {
public:
    EMaskException(std::string mask, int position);
    const std::string& Mask() const { return mask_; }
    int Position() const { return position_; }

private:
    std::string mask_;
    int position_;
};

class TMask {
public:
    // Compiles `mask`; throws EMaskException when it is invalid.
    explicit TMask(std::string_view mask);
    // Whether `name` matches. Never throws, never allocates.
    bool Matches(std::string_view name) const;

    struct Element;  // defined in mask.cpp's terms; public for the matcher

private:
    std::vector<Element> elements_;
};

// Whether `mask` compiles.
bool IsValidMask(std::string_view mask);

// The compiled checked masks of one list, in list order.
class TMaskList {
public:
    // Empties the list, then compiles every text in order (they are the
    // checked items of a list box). Throws EMaskException on an invalid one.
    void LoadChecked(const std::vector<std::string>& checkedTexts);
    // True when at least one mask matches; a list without masks matches nothing.
    bool MatchesAny(std::string_view name) const;
    std::size_t Count() const { return masks_.size(); }

private:
    std::vector<TMask> masks_;
};

}  // namespace qx
