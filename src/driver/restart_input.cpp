// Reading the restart file: the whole dynamic state saved by an earlier run
// replaces the cold start. The file can only be read by a run with the same
// dimensions and state variables. A file of this version says what it was
// written with (record 18), which is compared with the control file before
// anything else, and carries a checksum of every record (record 20); a file
// of an earlier version (sixteen or seventeen records) is checked by its
// record lengths alone. A missing file, a record of another length, a file
// that ends early, a record whose checksum fails or a file written with other
// dimensions or switches is an input error naming the record, the bytes and
// the item. So is a restored value that the model would use as an index, a
// divisor or a time and that lies outside its range, so that no step starts
// from it. The state of record 19 is put in place after the initialisation,
// over what the initialisation computed afresh.
#include "driver/restart_input.h"

#include <algorithm>
#include <array>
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
#include "common/run_state.h"
#include "common/units.h"
#include "input/reader_state.h"
#include "output/restart_records.h"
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

// Each record's CRC-32 from the checksum record, by record number (a file of
// an earlier version has none).
struct RecordChecksums {
  bool present = false;
  std::vector<int> order;  // the record numbers, in file order
  std::array<bool, RESTART_RECORD_COUNT + 1> listed{};
  std::array<uint32_t, RESTART_RECORD_COUNT + 1> crc{};
};

class RestartReader {
 public:
  RestartReader(std::FILE* f, std::string name, const RecordLayout& layout, const RecordChecksums& checksums)
      : f_(f), name_(std::move(name)), layout_(layout), checksums_(checksums) {}

  // The data of record 19, kept for after the initialisation, and its bytes.
  std::vector<char> carried;
  int64_t carried_first = 0, carried_last = 0;

  // The checksum record of a file whose frames did not hold together, read
  // after every other record: the file ends before it or inside it.
  [[noreturn]] void missing_checksum_record() {
    current_ = RESTART_CHECKSUM_RECORD;
    const int64_t start = position_;
    int32_t lead = 0;
    if (!read_bytes(&lead, 4)) fail("RECORD_CHECKSUM", start + 1, start + 4, "the file ends before this record");
    fail("RECORD_CHECKSUM", start + 1, start + 4, "the file ends inside this record");
  }

  // Whether records past the plant record were read from a file without a
  // checksum record: a file of this version cut short.
  bool unsealed = false;

  void record(int r) {
    // A file of an earlier version ends after its plant record; one that
    // goes on is a file of this version whose end is missing.
    skip_ = r == 0 || (r >= RESTART_IDENTITY_RECORD && !checksums_.present && at_end());
    if (skip_) return;
    if (r >= RESTART_IDENTITY_RECORD && !checksums_.present) unsealed = true;
    current_ = r;
    const auto& items = layout_.records[static_cast<std::size_t>(r)];
    int64_t expected = 0;
    for (const auto& it : items) expected += it.bytes;
    const int64_t start = position_;
    // Record 19 holds arrays that the initialisation sizes (the outlets at
    // their raised capacity): its length is checked when it is put in place.
    const bool sized_later = r == RESTART_CARRIED_RECORD;
    data_.clear();
    // Gather the record's subrecords.
    for (;;) {
      int32_t lead = 0;
      if (!read_bytes(&lead, 4)) fail(items.empty() ? "" : items.front().name, start + 1, start + 4,
                                        "the file ends before this record");
      const int64_t n = lead < 0 ? -static_cast<int64_t>(lead) : lead;
      if (!sized_later && static_cast<int64_t>(data_.size()) + n > expected) {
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
    if (!sized_later && static_cast<int64_t>(data_.size()) != expected)
      fail(item_at(static_cast<int64_t>(data_.size())), start + 1, position_,
           "the record holds " + std::to_string(data_.size()) + " bytes where this run's dimensions give " +
               std::to_string(expected) + "; the file was written by a run of other dimensions");
    if (checksums_.present &&
        restart_crc32(0, data_.data(), static_cast<int64_t>(data_.size())) != checksums_.crc[static_cast<std::size_t>(r)])
      throw InputError::record(name_, r, start + 1, position_, "RECORD_CHECKSUM",
                               "the record's data do not match its checksum; the file is damaged");
    offset_ = 0;
    if (r == RESTART_CARRIED_RECORD) {
      carried = data_;
      carried_first = start + 1;
      carried_last = position_;
    }
  }

  template <class T>
  void operator()(const char*, T& item) {
    // Record 18 was compared with the control file before; record 19 is
    // put in place after the initialisation.
    if (skip_ || current_ == RESTART_IDENTITY_RECORD || current_ == RESTART_CARRIED_RECORD) return;
    offset_ += restart_decode(data_.data() + offset_, item);
  }

 private:
  bool at_end() const {
    const int c = std::fgetc(f_);
    if (c == EOF) return true;
    std::ungetc(c, f_);
    return false;
  }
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
  const RecordChecksums& checksums_;
  std::vector<char> data_;
  bool skip_ = false;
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

// The records of the file as its frames give them: where each starts and
// the file offsets and lengths of its data pieces (one per subrecord).
struct FileRecord {
  int64_t start = 0, end = 0, bytes = 0;
  std::vector<std::pair<int64_t, int64_t>> pieces;
};

// Walks the frames of the whole file without reading its data. Returns false
// when the frames do not hold together; the record-by-record read then says
// where.
bool scan_records(std::FILE* f, std::vector<FileRecord>& records) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const int64_t size = std::ftell(f);
  int64_t at = 0;
  FileRecord r;
  r.start = 0;
  while (at < size) {
    int32_t lead = 0, trail = 0;
    if (size - at < 8 || std::fseek(f, at, SEEK_SET) != 0 || std::fread(&lead, 1, 4, f) != 4) return false;
    const int64_t n = lead < 0 ? -static_cast<int64_t>(lead) : lead;
    if (n > size - at - 8 || std::fseek(f, at + 4 + n, SEEK_SET) != 0 || std::fread(&trail, 1, 4, f) != 4)
      return false;
    const int64_t m = trail < 0 ? -static_cast<int64_t>(trail) : trail;
    if (m != n) return false;
    r.pieces.emplace_back(at + 4, n);
    r.bytes += n;
    at += n + 8;
    if (lead >= 0) {
      r.end = at;
      records.push_back(r);
      r = FileRecord{};
      r.start = at;
    }
  }
  std::rewind(f);
  return r.pieces.empty();
}

std::vector<char> record_data(std::FILE* f, const FileRecord& r) {
  std::vector<char> data(static_cast<std::size_t>(r.bytes));
  std::size_t at = 0;
  for (const auto& [offset, n] : r.pieces) {
    if (std::fseek(f, offset, SEEK_SET) != 0 ||
        std::fread(data.data() + at, 1, static_cast<std::size_t>(n), f) != static_cast<std::size_t>(n)) {
      std::rewind(f);
      return {};
    }
    at += static_cast<std::size_t>(n);
  }
  std::rewind(f);
  return data;
}

// File bytes (1-based) of data byte `offset` of a record.
int64_t file_byte(const FileRecord& r, int64_t offset) {
  for (const auto& [at, n] : r.pieces) {
    if (offset < n) return at + offset + 1;
    offset -= n;
  }
  return r.end;
}

// The checksum record, the last of a file of this version: the mark, the
// number of records n, n pairs of record number and CRC-32, and the CRC-32
// of all that comes before it. Returns false when the last record is not a
// checksum record (a file of an earlier version).
bool read_checksums(const std::string& name, std::FILE* f, const std::vector<FileRecord>& records,
                    RecordChecksums& out) {
  if (records.empty()) return false;
  const FileRecord& last = records.back();
  if (last.bytes < 12) return false;
  const std::vector<char> data = record_data(f, last);
  if (data.empty()) return false;
  int32_t mark = 0, n = 0;
  restart_decode(data.data(), mark);
  if (mark != RESTART_CHECKSUM_MARK) return false;
  auto damaged = [&](const std::string& what) {
    throw InputError::record(name, RESTART_CHECKSUM_RECORD, last.start + 1, last.end, "RECORD_CHECKSUM", what);
  };
  restart_decode(data.data() + 4, n);
  uint32_t own = 0;
  if (n < 0 || last.bytes != 12 + 8 * static_cast<int64_t>(n)) damaged("the record is damaged");
  restart_decode(data.data() + last.bytes - 4, own);
  if (restart_crc32(0, data.data(), last.bytes - 4) != own)
    damaged("the checksums do not match their own checksum; the file is damaged");
  if (static_cast<std::size_t>(n) + 1 != records.size())
    damaged("the record lists " + std::to_string(n) + " records where the file holds " +
            std::to_string(records.size() - 1) + " before it; the file is damaged");
  out.present = true;
  int previous = 0;
  for (int32_t j = 0; j < n; ++j) {
    int32_t r = 0;
    uint32_t crc = 0;
    restart_decode(data.data() + 8 + 8 * j, r);
    restart_decode(data.data() + 12 + 8 * j, crc);
    if (r <= previous || r >= RESTART_CHECKSUM_RECORD) damaged("the record numbers it lists are not those of a restart file");
    previous = r;
    out.order.push_back(r);
    out.listed[static_cast<std::size_t>(r)] = true;
    out.crc[static_cast<std::size_t>(r)] = crc;
  }
  return true;
}

std::string option_text(const Text<8>& t) {
  std::string text(1, '"');
  text.append(t.c, 8);
  text.push_back('"');
  return text;
}

// Compares record 18 of the file, item by item, with what this run was set
// up with; the first difference is refused, naming the item and its bytes.
class IdentityCheck {
 public:
  IdentityCheck(const std::string& file, const FileRecord& where, const std::vector<char>& data)
      : file_(file), where_(where), data_(data) {}

  void record(int r) { active_ = r == RESTART_IDENTITY_RECORD; }

  template <class T>
  void operator()(const char* name, const T& item) {
    if (!active_) return;
    if constexpr (requires { item.size(); item.data(); }) {
      using E = std::remove_cvref_t<decltype(*item.data())>;
      for (int64_t n = 0; n < item.size(); ++n) element(name, item.data()[n], n, restart_element_bytes<E>());
    } else {
      element(name, item, 0, restart_element_bytes<T>());
    }
  }

  void finish() const {
    if (offset_ != static_cast<int64_t>(data_.size()))
      refuse("RESTART_FILE_LAYOUT", 0, static_cast<int64_t>(data_.size()),
             "the record holds " + std::to_string(data_.size()) + " bytes where this run's dimensions give " +
                 std::to_string(offset_) + "; the file was written by a run of other dimensions");
  }

 private:
  template <class T>
  void element(const char* name, const T& here, int64_t n, int64_t bytes) {
    const int64_t at = offset_;
    offset_ += bytes;
    if (stopped_) return;
    if (offset_ > static_cast<int64_t>(data_.size())) {
      // fewer state-variable switches than this run has: the counts before
      // them already differ, so this is a damaged record
      refuse(name, at, static_cast<int64_t>(data_.size()) - at,
             "the record ends before this item; the file was written by a run of other dimensions");
    }
    T there{};
    restart_decode(data_.data() + at, there);
    if (std::memcmp(&there, &here, sizeof(T)) == 0 || (std::is_same_v<T, bool> && there == here)) return;
    const std::string item = name;
    if constexpr (std::is_same_v<T, bool>) {
      refuse(name, at, bytes,
             there ? "the file was written by a run that computes macrophytes; this control file computes none"
                   : "the file was written by a run without macrophytes; this control file computes them");
    } else if constexpr (std::is_same_v<T, Text<8>>) {
      refuse(name, at, bytes,
             "state variable " + std::to_string(n + 1) + " is " + option_text(there) + " in the file and " +
                 option_text(here) + " in this control file");
    } else if (item == "RESTART_FILE_LAYOUT") {
      refuse(name, at, bytes,
             "layout " + std::to_string(there) + " is not the layout " + std::to_string(here) +
                 " of this program's restart files");
      stopped_ = true;
    } else {
      refuse(name, at, bytes,
             "the file was written with " + item + " = " + std::to_string(there) + " where this control file gives " +
                 std::to_string(here));
    }
  }
  [[noreturn]] void refuse(const char* item, int64_t at, int64_t bytes, const std::string& what) const {
    const int64_t first = file_byte(where_, at);
    throw InputError::record(file_, RESTART_IDENTITY_RECORD, first, first + std::max<int64_t>(bytes, 1) - 1, item,
                             what);
  }

  const std::string& file_;
  const FileRecord& where_;
  const std::vector<char>& data_;
  bool active_ = false, stopped_ = false;
  int64_t offset_ = 0;
};

// Which records a file holds and whether they are those of this run: for a
// file of this version its checksums, checked against its own checksum, and
// its record 18, checked against the control file; for a file of an earlier
// version the number of its records (the lengths are checked as they are
// read).
RecordChecksums check_file(const std::string& name, std::FILE* f, const RecordLayout& layout) {
  RecordChecksums checksums;
  std::vector<FileRecord> records;
  if (!scan_records(f, records)) {
    std::rewind(f);
    return checksums;
  }
  const int base = MACROPHYTES_ON ? RESTART_PLANT_RECORD : RESTART_PLANT_RECORD - 1;
  if (!read_checksums(name, f, records, checksums)) {
    const int held = static_cast<int>(records.size());
    if (held > base) {
      const FileRecord& extra = records[static_cast<std::size_t>(base)];
      const std::string item = base == RESTART_PLANT_RECORD - 1 ? "MACROPHYTE_COLUMN_MASS" : "";
      throw InputError::record(name, base + 1, extra.start + 1, extra.start + 4, item,
                               held == RESTART_PLANT_RECORD
                                   ? "the file holds the plants of a run that computes macrophytes; this control "
                                     "file computes none"
                                   : "the file holds " + std::to_string(held) + " records where this run reads " +
                                         std::to_string(base));
    }
    return checksums;
  }
  // Record 18 is compared with the control file before any record is read,
  // so that a file of another grid or other switches is named as such.
  std::size_t place = 0;
  while (place < checksums.order.size() && checksums.order[place] != RESTART_IDENTITY_RECORD) ++place;
  if (place == checksums.order.size()) {
    const FileRecord& last = records.back();
    throw InputError::record(name, RESTART_CHECKSUM_RECORD, last.start + 1, last.end, "RECORD_CHECKSUM",
                             "record 18 is missing; the file is damaged");
  }
  const FileRecord& identity = records[place];
  const std::vector<char> data = record_data(f, identity);
  if (restart_crc32(0, data.data(), static_cast<int64_t>(data.size())) != checksums.crc[RESTART_IDENTITY_RECORD])
    throw InputError::record(name, RESTART_IDENTITY_RECORD, identity.start + 1, identity.end, "RECORD_CHECKSUM",
                             "the record's data do not match its checksum; the file is damaged");
  IdentityCheck check(name, identity, data);
  visit_restart_records(check);
  check.finish();
  // The records the file lists are those that this run reads.
  for (int r = 1; r < RESTART_CHECKSUM_RECORD; ++r) {
    const bool read = !layout.records[static_cast<std::size_t>(r)].empty();
    if (read != checksums.listed[static_cast<std::size_t>(r)]) {
      const FileRecord& last = records.back();
      throw InputError::record(name, RESTART_CHECKSUM_RECORD, last.start + 1, last.end, "RECORD_CHECKSUM",
                               "record " + std::to_string(r) + (read ? " is missing" : " is not one this run reads") +
                                   "; the file is damaged");
    }
  }
  std::rewind(f);
  return checksums;
}

// The data of record 19 between the restart read and the end of the
// initialisation.
std::vector<char>& carried_state() {
  static std::vector<char> data;
  return data;
}
// Whether the last restart read put record 19 in place.
bool carried_state_restored = false;
// The file and the bytes of record 19, for the check of its length.
std::string carried_file;
int64_t carried_first = 0, carried_last = 0;

struct CarriedStateDecoder {
  const std::vector<char>& data;
  bool active = false;
  int64_t offset = 0;
  void record(int r) { active = r == RESTART_CARRIED_RECORD; }
  template <class T>
  void operator()(const char*, T& item) {
    if (active) offset += restart_decode(data.data() + offset, item);
  }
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
  carried_state().clear();
  carried_state_restored = false;
  try {
    const RecordChecksums checksums = check_file(name, f->handle(), layout);
    RestartReader reader(f->handle(), name, layout, checksums);
    visit_restart_records(reader);
    if (reader.unsealed) reader.missing_checksum_record();
    RestoredValueChecks(name, layout).run();
    carried_state() = std::move(reader.carried);
    carried_file = name;
    carried_first = reader.carried_first;
    carried_last = reader.carried_last;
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

namespace tv {

bool RESTART_STATE_CARRIED() { return !carried_state().empty() || carried_state_restored; }

void RESTORE_CARRIED_STATE() {
  std::vector<char>& data = carried_state();
  carried_state_restored = !data.empty();
  if (data.empty()) return;
  RecordLayout layout;
  visit_restart_records(layout);
  int64_t expected = 0;
  for (const auto& it : layout.records[RESTART_CARRIED_RECORD]) expected += it.bytes;
  if (static_cast<int64_t>(data.size()) != expected) {
    const std::size_t held = data.size();
    data.clear();
    throw InputError::record(carried_file, RESTART_CARRIED_RECORD, carried_first, carried_last,
                             layout.records[RESTART_CARRIED_RECORD].front().name,
                             "the record holds " + std::to_string(held) + " bytes where this run's dimensions give " +
                                 std::to_string(expected) + "; the file was written by a run of other dimensions");
  }
  CarriedStateDecoder d{data};
  visit_restart_records(d);
  data.clear();
  data.shrink_to_fit();
}

}  // namespace tv
