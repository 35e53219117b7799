// Where the options live in the registry and the names of their values.
#pragma once

namespace qx {

// The settings key below HKEY_CURRENT_USER, in the three steps start-up
// opens it, and as one absolute path.
inline constexpr const char* kKeySoftware = "Software";
inline constexpr const char* kKeyMaker = "Plenarch";
inline constexpr const char* kKeyProduct = "Quorvix";
inline constexpr const char* kSettingsKeyPath = "\\Software\\Plenarch\\Quorvix";
inline constexpr const char* kMakerKeyPath = "\\Software\\Plenarch";

namespace regval {
inline constexpr const char* ProgPath = "ProgPath";
inline constexpr const char* Version = "Version";
inline constexpr const char* NamesIdentical = "NamesIdentical";
inline constexpr const char* SizesIdentical = "SizesIdentical";
inline constexpr const char* DatesIdentical = "DatesIdentical";
inline constexpr const char* CRC32Identical = "CRC32Identical";
inline constexpr const char* LeaveOutReadOnly = "LeaveOutReadOnly";
inline constexpr const char* LeaveOutHidden = "LeaveOutHidden";
inline constexpr const char* LeaveOutArchive = "LeaveOutArchive";
inline constexpr const char* LeaveOutSystem = "LeaveOutSystem";
inline constexpr const char* LeaveOutSizeLimitActivated = "LeaveOutSizeLimitActivated";
inline constexpr const char* LeaveOutBiggerSmaller = "LeaveOutBiggerSmaller";
inline constexpr const char* LeaveOutSizeUnit = "LeaveOutSizeUnit";
inline constexpr const char* LeaveOutSizeLimit = "LeaveOutSizeLimit";
inline constexpr const char* HideStatus = "HideStatus";
// Not in settings of older releases: off when missing.
inline constexpr const char* MoveToTrash = "MoveToTrash";
inline constexpr const char* Folders = "Folders";
inline constexpr const char* FoldersRecursively = "FoldersRecursively";
inline constexpr const char* MaskLimit = "MaskLimit";
inline constexpr const char* MaskLimitChecked = "MaskLimitChecked";
inline constexpr const char* MaskExclude = "MaskExclude";
inline constexpr const char* MaskExcludeChecked = "MaskExcludeChecked";
// The window's place and size (the toolkit's geometry record), the widths
// of the result list's columns ("138,124,66,84,76") and the sort state of
// the list. Older settings lack them; the window then keeps its defaults.
inline constexpr const char* WindowPlacement = "WindowPlacement";
inline constexpr const char* ColumnWidths = "ColumnWidths";
inline constexpr const char* SortState = "SortState";
// Flags of the older release, converted into exclude masks at start-up.
inline constexpr const char* LeaveOutDll = "LeaveOutDll";
inline constexpr const char* LeaveOutSys = "LeaveOutSys";
}  // namespace regval

// The exclude masks a first start gets, in this order.
inline constexpr const char* kDefaultExcludeMasks[] = {"*.dll", "*.sys", "*.vxd", "*.inf"};

}  // namespace qx
