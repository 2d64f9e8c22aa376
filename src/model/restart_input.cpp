// Reading the restart file: the whole dynamic state saved by an earlier run
// replaces the cold start. The file can only be read by a run with the same
// dimensions; a missing file, a record of another length or a file that ends
// early is an input error naming the record, the bytes and the item. So is a
// restored value that the model would use as an index, a divisor or a time
// and that lies outside its range, so that no step starts from it.
#include "model/restart_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/restart_codec.h"
#include "common/restart_records.h"
#include "common/run_state.h"
#include "common/units.h"
#include "input/reader_state.h"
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

// File bytes (1-based, first and last) of element n (0-based) of an item,
// counting the frames of the records before it and of the subrecords of its own.
struct ElementPlace {
  int record;
  int64_t first, last;
};

ElementPlace element_place(const RecordLayout& layout, const char* item, int64_t n, int64_t element_bytes) {
  int64_t start = 0;  // file offset of the record's first frame
  for (int r = 1; r <= RESTART_RECORD_COUNT; ++r) {
    int64_t size = 0;
    for (const auto& it : layout.records[static_cast<std::size_t>(r)]) size += it.bytes;
    for (const auto& it : layout.records[static_cast<std::size_t>(r)]) {
      if (it.name != item) continue;
      const int64_t o = it.first + n * element_bytes;
      const int64_t at = start + 4 + o + 8 * (o / RESTART_LARGEST_FRAME);
      return ElementPlace{r, at + 1, at + element_bytes};
    }
    const int64_t frames = std::max<int64_t>(1, (size + RESTART_LARGEST_FRAME - 1) / RESTART_LARGEST_FRAME);
    start += size + 8 * frames;
  }
  return ElementPlace{0, 0, 0};
}

std::string value_text(int64_t v) { return std::to_string(v); }
std::string value_text(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// The restored values that index arrays, divide or set the clock, each
// tested against the range of this run's control file.
class RestoredValueChecks {
 public:
  RestoredValueChecks(const std::string& file, const RecordLayout& layout) : file_(file), layout_(layout) {}

  void run() const {
    if (!(DLT_INTERVAL >= 1 && DLT_INTERVAL <= DLT_DATE_COUNT))
      refuse("DLT_INTERVAL", 0, 4,
             value_text(int64_t{DLT_INTERVAL}) + " is not an interval from 1 to DLT_DATE_COUNT = " +
                 value_text(int64_t{DLT_DATE_COUNT}));
    if (KINETICS_INTERVAL < 1)
      refuse("KINETICS_INTERVAL", 0, 4, value_text(int64_t{KINETICS_INTERVAL}) + " is not an interval of 1 step or more");
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      const int32_t kt = WATERBODY_SURFACE_LAYER(jw);
      if (!(kt >= 2 && kt <= NLAYERS - 1))
        refuse("WATERBODY_SURFACE_LAYER", jw - 1, 4,
               value_text(int64_t{kt}) + " of waterbody " + value_text(int64_t{jw}) +
                   " is not a layer from 2 to NLAYERS-1 = " + value_text(int64_t{NLAYERS - 1}));
    }
    // Every segment of a branch, its boundary segments included.
    const std::pair<const char*, const Array<Integer, 1>*> surface_layers[] = {
        {"KTI", &KTI}, {"SAVED_SEGMENT_SURFACE_LAYER", &SAVED_SEGMENT_SURFACE_LAYER}};
    for (const auto& [name, layer] : surface_layers) {
      const Array<Integer, 1>& a = *layer;
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        for (int i = BRANCH_UP_SEGMENT(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i) {
          if (i < 1 || i > NSEGMENTS) continue;
          if (!(a(i) >= 1 && a(i) <= NLAYERS))
            refuse(name, i - 1, 4,
                   value_text(int64_t{a(i)}) + " of segment " + value_text(int64_t{i}) + " is not " + layers());
        }
    }
    if (!(KMIN >= 1 && KMIN <= NLAYERS)) refuse("KMIN", 0, 4, value_text(int64_t{KMIN}) + " is not " + layers());
    if (!(IMIN >= 1 && IMIN <= NSEGMENTS))
      refuse("IMIN", 0, 4,
             value_text(int64_t{IMIN}) + " is not a segment from 1 to NSEGMENTS = " + value_text(int64_t{NSEGMENTS}));
    if (NIT < 0) refuse("NIT", 0, 4, value_text(int64_t{NIT}) + " is not a step count of 0 or more");
    finite("JDAY", JDAY);
    finite("ELAPSED_SECONDS", ELAPSED_SECONDS);
    if (!(std::isfinite(DLT) && DLT > 0.0))
      refuse("DLT", 0, 8, value_text(DLT) + " is not a finite time step above 0 s");
    finite("DLT_STABLE", DLT_STABLE);
  }

 private:
  std::string layers() const { return "a layer from 1 to NLAYERS = " + value_text(int64_t{NLAYERS}); }
  void finite(const char* name, double v) const {
    if (!std::isfinite(v)) refuse(name, 0, 8, value_text(v) + " is not a finite number");
  }
  [[noreturn]] void refuse(const char* item, int64_t n, int64_t element_bytes, const std::string& what) const {
    const ElementPlace p = element_place(layout_, item, n, element_bytes);
    throw InputError::record(file_, p.record, p.first, p.last, item, what);
  }

  const std::string& file_;
  const RecordLayout& layout_;
};

}  // namespace

void READ_RESTART_INPUT() {
  const std::string name = RESTART_IN_FILE.trimmed();
  UnitFile* f = units::open(RESTART_IN_UNIT, name, FileMode::read_binary);
  // The control file's restart file is refused at the card that names it; a
  // Restart press reads rso.opt, which no card names.
  if (!f) {
    if (!RESTART_REQUESTED.load()) refuse_named_file("RESTART_IN_FILE", 1, name, "the restart file cannot be opened");
    throw InputError::whole_file(name, "RESTART_IN_FILE", "the restart file cannot be opened");
  }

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
    RestoredValueChecks(name, layout).run();
  } catch (...) {
    units::close(RESTART_IN_UNIT);
    throw;
  }
  units::close(RESTART_IN_UNIT);

  // A step rejected right after the restart starts again from the plants the
  // file restored, not from the copies of a cold start.
  if (MACROPHYTES_ON) {
    std::copy(MACROPHYTE_COLUMN_MASS.begin(), MACROPHYTE_COLUMN_MASS.end(), MACROPHYTE_COLUMN_MASS_SAVED.begin());
    std::copy(MACROPHYTE_COLUMN_CONCENTRATION.begin(), MACROPHYTE_COLUMN_CONCENTRATION.end(),
              MACROPHYTE_COLUMN_CONCENTRATION_SAVED.begin());
    std::copy(MAC.begin(), MAC.end(), MACROPHYTE_CONCENTRATION_SAVED.begin());
  }
}

}  // namespace tv
