// Building blocks of the snapshot file's records: lists of values that fill
// a line and continue on further lines.
#pragma once

#include <string>
#include <vector>

namespace tv {

// A list written k to a line: the first line is `label` and up to k fields,
// each further line `continuation` and up to k fields; every line ends after
// its last field. With no field at all the label stands alone. When
// `empty_line_after_full_first` is set, a list of exactly k fields is followed
// by an empty line (the list starts its continuation line before it notices
// that no field is left).
std::string field_lines(const std::string& label, const std::vector<std::string>& fields, int k,
                        const std::string& continuation, bool empty_line_after_full_first = false);

}  // namespace tv
