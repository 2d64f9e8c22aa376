// Building blocks of the snapshot file's records: lists of values that fill
// a line and continue on further lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The field texts of one list, in strings that keep their room from record
// to record, so that filling the list again allocates nothing.
class FieldList {
 public:
  void clear() { n_ = 0; }
  // A new empty field at the end of the list.
  std::string& next() {
    if (n_ == texts_.size()) texts_.emplace_back();
    std::string& s = texts_[n_++];
    s.clear();
    return s;
  }
  int size() const { return static_cast<int>(n_); }
  std::string& operator[](int j) { return texts_[static_cast<std::size_t>(j)]; }
  const std::string& operator[](int j) const { return texts_[static_cast<std::size_t>(j)]; }

 private:
  std::vector<std::string> texts_;
  std::size_t n_ = 0;
};

// A list written k to a line, appended to s: the first line is `label` and
// up to k fields, each further line `continuation` and up to k fields; every
// line ends after its last field. With no field at all the label stands
// alone. When `empty_line_after_full_first` is set, a list of exactly k
// fields is followed by an empty line (the list starts its continuation line
// before it notices that no field is left).
void append_field_lines(std::string& s, std::string_view label, const FieldList& fields, int k,
                        std::string_view continuation, bool empty_line_after_full_first = false);

}  // namespace tv
