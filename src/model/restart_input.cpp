// Reading the restart file: the whole dynamic state saved by an earlier run
// replaces the cold start. The file can only be read by a run with the same
// dimensions; a missing file, a record of another length or a file that ends
// early is an input error naming the record, the bytes and the item.
#include "model/restart_input.h"

#include <vector>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/restart_codec.h"
#include "common/restart_records.h"
#include "common/run_state.h"
#include "common/units.h"
#include "setup/initial_conditions.h"

namespace tv {

namespace {

struct ItemSpan {
  std::string name;
  int64_t first;  // byte offset of the item within its record's data
  int64_t bytes;
};

// The items of every record and their sizes for this run's dimensions.
struct RecordLayout {
  std::vector<std::vector<ItemSpan>> records = std::vector<std::vector<ItemSpan>>(RESTART_RECORD_COUNT + 1);
  int current = 0;
  int64_t size = 0;
  void record(int r) {
    current = r;
    size = 0;
  }
  template <class T>
  void operator()(const char* name, const T& item) {
    const int64_t n = restart_item_bytes(item);
    records[static_cast<std::size_t>(current)].push_back(ItemSpan{name, size, n});
    size += n;
  }
};

class RestartReader {
 public:
  RestartReader(std::FILE* f, std::string name, const RecordLayout& layout)
      : f_(f), name_(std::move(name)), layout_(layout) {}

  void record(int r) {
    if (r == 0) return;
    current_ = r;
    const auto& items = layout_.records[static_cast<std::size_t>(r)];
    int64_t expected = 0;
    for (const auto& it : items) expected += it.bytes;
    const int64_t start = position_;
    data_.clear();
    // Gather the record's subrecords.
    for (;;) {
      int32_t lead = 0;
      if (!read_bytes(&lead, 4)) fail(items.empty() ? "" : items.front().name, start + 1, start + 4,
                                        "the file ends before this record");
      const int64_t n = lead < 0 ? -static_cast<int64_t>(lead) : lead;
      if (static_cast<int64_t>(data_.size()) + n > expected) {
        fail(item_at(static_cast<int64_t>(data_.size())), start + 1, start + 4,
             "the record holds more bytes than this run's dimensions give (" + std::to_string(expected) +
                 "); the file was written by a run of other dimensions");
      }
      const std::size_t at = data_.size();
      const int64_t data_start = position_;
      data_.resize(at + static_cast<std::size_t>(n));
      if (n > 0 && !read_bytes(data_.data() + at, n))
        fail(item_at(static_cast<int64_t>(at) + position_ - data_start), position_ + 1, data_start + n,
             "the file ends inside this record");
      int32_t trail = 0;
      if (!read_bytes(&trail, 4)) fail(items.back().name, position_ + 1, position_ + 4, "the file ends inside this record");
      if (lead >= 0) break;
    }
    if (static_cast<int64_t>(data_.size()) != expected)
      fail(item_at(static_cast<int64_t>(data_.size())), start + 1, position_,
           "the record holds " + std::to_string(data_.size()) + " bytes where this run's dimensions give " +
               std::to_string(expected) + "; the file was written by a run of other dimensions");
    offset_ = 0;
  }

  template <class T>
  void operator()(const char*, T& item) {
    offset_ += restart_decode(data_.data() + offset_, item);
  }

 private:
  bool read_bytes(void* into, int64_t n) {
    const std::size_t got = std::fread(into, 1, static_cast<std::size_t>(n), f_);
    position_ += static_cast<int64_t>(got);
    return static_cast<int64_t>(got) == n;
  }
  std::string item_at(int64_t offset) const {
    for (const auto& it : layout_.records[static_cast<std::size_t>(current_)])
      if (offset < it.first + it.bytes) return it.name;
    const auto& items = layout_.records[static_cast<std::size_t>(current_)];
    return items.empty() ? "" : items.back().name;
  }
  [[noreturn]] void fail(const std::string& item, int64_t a, int64_t b, const std::string& what) const {
    throw InputError::record(name_, current_, a, b, item, what);
  }

  std::FILE* f_;
  std::string name_;
  const RecordLayout& layout_;
  std::vector<char> data_;
  int current_ = 0;
  int64_t position_ = 0;
  int64_t offset_ = 0;
};

}  // namespace

void READ_RESTART_INPUT() {
  const std::string name = RESTART_IN_FILE.trimmed();
  UnitFile* f = units::open(RESTART_IN_UNIT, name, FileMode::read_binary);
  if (!f) throw InputError::whole_file(name, "RESTART_IN_FILE", "the restart file cannot be opened");

  // The pressure ratio holds for the whole run from the initial water surface
  // of the bathymetry, which the restored ELWS is about to replace.
  INITIAL_PRESSURE_RATIO();

  RecordLayout layout;
  visit_restart_records(layout);
  // Each record is checked whole before its items are decoded, so a refused
  // record leaves its items as they were; the run then ends with the error.
  RestartReader reader(f->handle(), name, layout);
  try {
    visit_restart_records(reader);
  } catch (...) {
    units::close(RESTART_IN_UNIT);
    throw;
  }
  units::close(RESTART_IN_UNIT);
}

}  // namespace tv
