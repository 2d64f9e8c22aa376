// The restart file: the dynamic state of the run after an accepted step,
// sixteen framed records written whole, so that a later run continues from
// that moment. The file is written under a temporary name beside the target
// and renamed over it only when complete, so that a failed or interrupted
// write never replaces a good restart file.
#include "output/restart_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    if (open_) end_frame();
    open_ = r != 0;
    if (!open_) return;
    total_ = sizes_.bytes[r];
    done_ = 0;
    begin_frame();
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
  int64_t total_ = 0, done_ = 0, frame_ = 0, frame_left_ = 0;
};

std::string reason(int err) { return err != 0 ? std::strerror(err) : "unknown cause"; }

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
