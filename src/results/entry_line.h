// The text form of a result row, shared by copying, exporting and the
// command line's output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "results/result_list.h"
#include "search/result_row.h"

namespace qx {

// Parity digit, check digit, then TAB-separated name, folder, size,
// date-time and, when the row carries one (the search had the CRC-32
// criterion), the CRC-32; no line end. Control characters in the name and
// folder are written as "?", so that a name holding a line break or a TAB
// cannot forge or shift a line.
std::string EntryLine(const ResultRow& row);
// Appends the row's entry line followed by CR LF.
void AppendEntryLine(std::string& out, const ResultRow& row);

// The entry lines of the rows at `indices` (in the given order), each
// followed by CR LF.
std::string EntryLines(const ResultList& list, const std::vector<std::size_t>& indices);

}  // namespace qx
