// Lists of fields spread over lines, as the snapshot's inflow, outflow and
// withdrawal sections write them.
#include "output/snapshot_text.h"

namespace tv {

void append_field_lines(std::string& s, std::string_view label, const FieldList& fields, int k,
                        std::string_view continuation, bool empty_line_after_full_first) {
  s += label;
  const int n = fields.size();
  for (int j = 0; j < n; ++j) {
    if (j > 0 && j % k == 0) {
      s += '\n';
      s += continuation;
    }
    s += fields[j];
  }
  s += '\n';
  if (empty_line_after_full_first && n == k) s += '\n';
}

}  // namespace tv
