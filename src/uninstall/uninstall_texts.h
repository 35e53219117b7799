// The uninstall procedure's questions.
#pragma once

#include "platform/tr_text.h"

namespace qx {

inline constexpr const char* kUninstallingTitle = QX_TRANSLATE_NOOP("Quorvix", "Uninstalling Quorvix");
inline constexpr const char* kMsgUninstallQuestion =
    QX_TRANSLATE_NOOP("Quorvix", "This will uninstall Quorvix and all of its components.\r\n"
    "All its registry entries will be removed as well as\r\n"
    "Quorvix.exe and its help file qx-help.rtf, if installed.\r\n"
    "If Quorvix was running, make sure to close it\r\n"
    "before proceding. Do you want to continue?");
inline constexpr const char* kFmtUninstallerNotRun =
    QX_TRANSLATE_NOOP("Quorvix", "Quorvix's entries into the Windows registry have\r\n"
    "been removed, but the uninstaller could not be extracted\r\n"
    "and run properly.\r\n"
    "To uninstall Quorvix completely, you have to delete\r\n"
    "\"%s\" manually.\r\n"
    "Open its directory now?");
// When the uninstall program could not be started, or ended before it
// answered: nothing has been deleted yet, the settings included.
inline constexpr const char* kFmtUninstallerNotStarted =
    QX_TRANSLATE_NOOP("Quorvix", "The uninstaller could not be extracted and run properly, so nothing\r\n"
    "has been removed: Quorvix's settings and files are as they were.\r\n"
    "To uninstall Quorvix by hand, delete the files listed in\r\n"
    "\"%s\".\r\n"
    "Open its directory now?");
// A program with no install manifest beside it: a build tree, or a copy a
// package manager installed.
inline constexpr const char* kFmtNotInstalledByInstallStep =
    QX_TRANSLATE_NOOP("Quorvix", "Quorvix was not installed by its own install step: there is no install\r\n"
    "manifest beside \"%s\".\r\n"
    "Nothing has been removed. If a package manager installed Quorvix,\r\n"
    "remove it with the package manager; a copy in a build folder goes\r\n"
    "with that folder when you delete it.");

}  // namespace qx
