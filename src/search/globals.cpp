/*
 * Defines two search-wide globals, the abort flag and the comparison criteria.
 */
#include "search/abort_flag.h"
#include "search/file_table.h"

namespace qx {

// Starts cleared; being atomic, it can be set and read across threads.
std::atomic<bool> AbortFlag{false};
CompareCriteriaSet CompareCriteria = 0;

}  // namespace qx
