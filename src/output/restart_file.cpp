// The restart file: the dynamic state of the run after an accepted step,
// framed records written whole, so that a later run continues from that
// moment, and a last record with the checksum of every other. The file is
// written under a temporary name beside the target and renamed over it only
// when complete, so that a failed or interrupted write never replaces a good
// restart file; the temporaries that an interrupted write left are removed
// when the next restart file is written.
#include "output/restart_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/restart_codec.h"
#include "common/restart_records.h"
#include "common/units.h"

namespace tv {

namespace {

// Bytes of every record's data for this run's dimensions.
struct RecordSizes {
  int64_t bytes[RESTART_RECORD_COUNT + 1] = {};
  int current = 0;
  void record(int r) { current = r; }
  template <class T>
  void operator()(const char*, const T& item) {
    bytes[current] += restart_item_bytes(item);
  }
};

// Streams each record's items straight to the file between their frame
// counts, splitting a record longer than the largest frame into subrecords;
// nothing of the state is copied into a buffer of its own.
class RecordStream {
 public:
  RecordStream(UnitFile* f, const RecordSizes& sizes) : f_(f), sizes_(sizes) {}

  void record(int r) {
    if (open_) {
      end_frame();
      checksums_.emplace_back(current_, crc_);
    }
    open_ = r != 0;
    if (!open_) return;
    current_ = r;
    crc_ = 0;
    total_ = sizes_.bytes[r];
    done_ = 0;
    begin_frame();
  }

  // The checksum record: the mark, the number of records, each record's
  // number and the CRC-32 of its data, in file order, and the CRC-32 of all
  // of these.
  void checksum_record() {
    std::vector<char> data;
    restart_encode(data, RESTART_CHECKSUM_MARK);
    restart_encode(data, static_cast<int32_t>(checksums_.size()));
    for (const auto& [r, crc] : checksums_) {
      restart_encode(data, static_cast<int32_t>(r));
      restart_encode(data, crc);
    }
    restart_encode(data, restart_crc32(0, data.data(), static_cast<int64_t>(data.size())));
    const int32_t n = static_cast<int32_t>(data.size());
    count(n);
    f_->write(std::string_view(data.data(), data.size()));
    count(n);
  }
  template <class T, int N>
  void operator()(const char*, const Array<T, N>& a) {
    if constexpr (std::is_same_v<T, bool>) {
      // Logicals are 4 bytes in the file: convert a slice at a time.
      int32_t slice[256];
      int64_t n = 0;
      while (n < a.size()) {
        const int64_t m = std::min<int64_t>(a.size() - n, 256);
        for (int64_t j = 0; j < m; ++j) slice[j] = a.data()[n + j] ? -1 : 0;
        put(reinterpret_cast<const char*>(slice), m * 4);
        n += m;
      }
    } else {
      put(reinterpret_cast<const char*>(a.data()), a.size() * static_cast<int64_t>(sizeof(T)));
    }
  }
  template <class T>
  void operator()(const char*, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      const int32_t e = v ? -1 : 0;
      put(reinterpret_cast<const char*>(&e), 4);
    } else {
      put(reinterpret_cast<const char*>(&v), static_cast<int64_t>(sizeof(T)));
    }
  }

 private:
  void count(int32_t n) { f_->write(std::string_view(reinterpret_cast<const char*>(&n), 4)); }
  // Leading count: negated when another subrecord follows.
  void begin_frame() {
    frame_ = std::min<int64_t>(total_ - done_, RESTART_LARGEST_FRAME);
    frame_left_ = frame_;
    count(static_cast<int32_t>(done_ + frame_ < total_ ? -frame_ : frame_));
  }
  // Trailing count: negated when the subrecord continues an earlier one.
  void end_frame() { count(static_cast<int32_t>(done_ - frame_ > 0 ? -frame_ : frame_)); }
  void put(const char* p, int64_t n) {
    while (n > 0) {
      if (frame_left_ == 0) {
        end_frame();
        begin_frame();
      }
      const int64_t m = std::min(n, frame_left_);
      crc_ = restart_crc32(crc_, p, m);
      f_->write(std::string_view(p, static_cast<std::size_t>(m)));
      p += m;
      n -= m;
      frame_left_ -= m;
      done_ += m;
    }
  }

  UnitFile* f_;
  const RecordSizes& sizes_;
  bool open_ = false;
  int current_ = 0;
  uint32_t crc_ = 0;
  std::vector<std::pair<int, uint32_t>> checksums_;
  int64_t total_ = 0, done_ = 0, frame_ = 0, frame_left_ = 0;
};

std::string reason(int err) { return err != 0 ? std::strerror(err) : "unknown cause"; }

// Remove the temporaries of restart writes that were interrupted (a killed
// run leaves its "rso....opt.tmp"), beside the file about to be written.
// Only regular files of that pattern go; a failure to remove one is no
// reason to stop the run.
void remove_leftover_temporaries(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::path(name).parent_path();
  if (dir.empty()) dir = ".";
  fs::directory_iterator it(dir, ec), end;
  std::vector<fs::path> leftovers;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::string tail = ".opt.tmp";
    if (file.size() < 3 + tail.size() || file.compare(0, 3, "rso") != 0 ||
        file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && !it->is_symlink(type_ec)) leftovers.push_back(it->path());
  }
  for (const fs::path& p : leftovers) fs::remove(p, ec);
}

}  // namespace

void WRITE_RESTART(const std::string& name) {
  const std::string temporary = name + ".tmp";
  auto fail = [&](const std::string& what, int err) {
    units::close(RESTART_OUT_UNIT);
    // Only a temporary that this write made is removed; the target stays as it was.
    if (what != "created") std::remove(temporary.c_str());
    model_error("Could not write the restart file " + name + ": the temporary file " + temporary + " could not be " +
                what + " (" + reason(err) + ")");
  };

  remove_leftover_temporaries(name);
  errno = 0;
  UnitFile* f = units::open(RESTART_OUT_UNIT, temporary, FileMode::write_binary);
  if (!f) {
    fail("created", errno);
    return;
  }
  RecordSizes sizes;
  visit_restart_records(sizes);
  RecordStream stream(f, sizes);
  errno = 0;
  visit_restart_records(stream);
  stream.checksum_record();
  // On disk before it replaces the target, so that a crash leaves either file whole.
  if (!f->flush() || ::fsync(::fileno(f->handle())) != 0) {
    fail("written", errno);
    return;
  }
  errno = 0;
  if (!units::close(RESTART_OUT_UNIT)) {
    fail("closed", errno);
    return;
  }
  errno = 0;
  if (std::rename(temporary.c_str(), name.c_str()) != 0) fail("renamed to " + name, errno);
}

}  // namespace tv
