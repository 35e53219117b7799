// The program's version: the About page shows it ("V 1.6.2.82"), the
// installation record stores it, and both programs print it for --version.
#pragma once

namespace qx {

inline constexpr const char* kQuorvixVersion = "1.6.2.82";

}  // namespace qx
