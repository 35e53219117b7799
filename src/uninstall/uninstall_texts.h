// The uninstall procedure's questions.
#pragma once

namespace qx {

inline constexpr const char* kUninstallingTitle = "Uninstalling Quorvix";
inline constexpr const char* kMsgUninstallQuestion =
    "This will uninstall Quorvix and all of its components.\r\n"
    "All its registry entries will be removed as well as\r\n"
    "Quorvix.exe and its help file qx-help.rtf, if installed.\r\n"
    "If Quorvix was running, make sure to close it\r\n"
    "before proceding. Do you want to continue?";
inline constexpr const char* kFmtUninstallerNotRun =
    "Quorvix's entries into the Windows registry have\r\n"
    "been removed, but the uninstaller could not be extracted\r\n"
    "and run properly.\r\n"
    "To uninstall Quorvix completely, you have to delete\r\n"
    "\"%s\" manually.\r\n"
    "Open its directory now?";

}  // namespace qx
