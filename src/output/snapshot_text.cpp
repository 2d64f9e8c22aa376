// Lists of fields spread over lines, as the snapshot's inflow, outflow and
// withdrawal sections write them.
#include "output/snapshot_text.h"

namespace tv {

std::string field_lines(const std::string& label, const std::vector<std::string>& fields, int k,
                        const std::string& continuation, bool empty_line_after_full_first) {
  std::string s = label;
  const int n = static_cast<int>(fields.size());
  for (int j = 0; j < n; ++j) {
    if (j > 0 && j % k == 0) s += "\n" + continuation;
    s += fields[j];
  }
  s += "\n";
  if (empty_line_after_full_first && n == k) s += "\n";
  return s;
}

}  // namespace tv
