// The program's entry in the machine's list of installed software, written
// when the settings are saved.
#pragma once

namespace qx {

class TRegistry;

// Writes the installation record with `registry` (which it switches to the
// machine's hive). Does nothing yet.
void WriteInstallRecord(TRegistry& registry);

}  // namespace qx
