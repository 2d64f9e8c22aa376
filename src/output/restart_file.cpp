// The restart file: the dynamic state of the run after an accepted step,
// framed records written whole, so that a later run continues from that
// moment, and a last record with the checksum of every other. The file is
// written under a temporary name beside the target and renamed over it only
// when complete, so that a failed or interrupted write never replaces a good
// restart file; the temporaries that an interrupted write left are removed
// when the next restart file is written.
#include "output/restart_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/restart_codec.h"
#include "output/restart_records.h"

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

// The bytes of the file go out in blocks of this size: the small items of
// the state are copied into one block buffer of static storage and written
// when it is full, an array of a block or more straight from its storage, so
// that a restart write costs a few system calls per megabyte and allocates
// nothing.
constexpr std::size_t RESTART_BLOCK_BYTES = 1u << 18;
char restart_block[RESTART_BLOCK_BYTES];

// The temporary file being written, through its descriptor: no stream of the
// C library (which allocates its buffer), the block buffer instead.
class BlockFile {
 public:
  bool open(const char* path) {
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }
  void write(const char* p, std::size_t n) {
    // A piece of a block or more goes out as it stands, after what the
    // buffer holds.
    if (n >= RESTART_BLOCK_BYTES) {
      drain();
      put_out(p, n);
      return;
    }
    while (n > 0) {
      if (used_ == RESTART_BLOCK_BYTES) drain();
      const std::size_t m = std::min(n, RESTART_BLOCK_BYTES - used_);
      std::memcpy(restart_block + used_, p, m);
      used_ += m;
      p += m;
      n -= m;
    }
  }
  // Everything written on disk; false (errno set) after any failed write.
  bool sync() {
    drain();
    if (failed_) {
      errno = error_;
      return false;
    }
    return ::fsync(fd_) == 0;
  }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }
  ~BlockFile() { close(); }

 private:
  void drain() {
    put_out(restart_block, used_);
    used_ = 0;
  }
  void put_out(const char* p, std::size_t n) {
    while (n > 0 && !failed_) {
      const ssize_t r = ::write(fd_, p, n);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        failed_ = true;
        error_ = r < 0 ? errno : ENOSPC;
        return;
      }
      p += r;
      n -= static_cast<std::size_t>(r);
    }
  }
  int fd_ = -1;
  std::size_t used_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

// Streams each record's items to the file between their frame counts,
// splitting a record longer than the largest frame into subrecords; nothing
// of the state is copied but into the block buffer on its way out.
class RecordStream {
 public:
  RecordStream(BlockFile& f, const RecordSizes& sizes) : f_(f), sizes_(sizes) {}

  void record(int r) {
    if (open_) {
      end_frame();
      checksums_[count_++] = {current_, crc_};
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
    char data[4 * (3 + 2 * (RESTART_RECORD_COUNT + 1))];
    std::size_t n = 0;
    auto encode = [&](auto v) {
      std::memcpy(data + n, &v, sizeof v);
      n += sizeof v;
    };
    encode(RESTART_CHECKSUM_MARK);
    encode(static_cast<int32_t>(count_));
    for (int j = 0; j < count_; ++j) {
      encode(static_cast<int32_t>(checksums_[j].first));
      encode(checksums_[j].second);
    }
    encode(restart_crc32(0, data, static_cast<int64_t>(n)));
    count(static_cast<int32_t>(n));
    f_.write(data, n);
    count(static_cast<int32_t>(n));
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
  void count(int32_t n) { f_.write(reinterpret_cast<const char*>(&n), 4); }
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
      f_.write(p, static_cast<std::size_t>(m));
      p += m;
      n -= m;
      frame_left_ -= m;
      done_ += m;
    }
  }

  BlockFile& f_;
  const RecordSizes& sizes_;
  bool open_ = false;
  int current_ = 0;
  uint32_t crc_ = 0;
  std::pair<int, uint32_t> checksums_[RESTART_RECORD_COUNT + 1];
  int count_ = 0;
  int64_t total_ = 0, done_ = 0, frame_ = 0, frame_left_ = 0;
};

std::string reason(int err) { return err != 0 ? std::strerror(err) : "unknown cause"; }

// Remove the temporaries of restart writes that were interrupted (a killed
// run leaves its "rso....opt.tmp"), beside the file about to be written.
// Only regular files of that pattern go; a failure to remove one is no
// reason to stop the run. The directory is read through its descriptor into
// a buffer on the stack, which allocates nothing.
void remove_leftover_temporaries(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) char entries[8192];
  for (;;) {
    const ssize_t got = ::getdents64(fd, entries, sizeof entries);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(entries + at);
      at += e->d_reclen;
      const std::string_view file(e->d_name);
      constexpr std::string_view tail = ".opt.tmp";
      if (file.size() < 3 + tail.size() || file.substr(0, 3) != "rso" ||
          file.substr(file.size() - tail.size()) != tail)
        continue;
      bool regular = e->d_type == DT_REG;
      if (e->d_type == DT_UNKNOWN) {
        struct stat st {};
        regular = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
      }
      if (regular) ::unlinkat(fd, e->d_name, 0);
    }
  }
  ::close(fd);
}

}  // namespace

void WRITE_RESTART(const std::string& name) {
  const std::string temporary = name + ".tmp";
  auto fail = [&](const std::string& what, int err) {
    // Only a temporary that this write made is removed; the target stays as it was.
    if (what != "created") std::remove(temporary.c_str());
    model_error("Could not write the restart file " + name + ": the temporary file " + temporary + " could not be " +
                what + " (" + reason(err) + ")");
  };

  remove_leftover_temporaries(name);
  errno = 0;
  BlockFile f;
  if (!f.open(temporary.c_str())) {
    fail("created", errno);
    return;
  }
  RecordSizes sizes;
  visit_restart_records(sizes);
  RecordStream stream(f, sizes);
  visit_restart_records(stream);
  stream.checksum_record();
  // On disk before it replaces the target, so that a crash leaves either file whole.
  errno = 0;
  if (!f.sync()) {
    const int err = errno;
    f.close();
    fail("written", err);
    return;
  }
  errno = 0;
  if (!f.close()) {
    fail("closed", errno);
    return;
  }
  errno = 0;
  if (std::rename(temporary.c_str(), name.c_str()) != 0) fail("renamed to " + name, errno);
}

}  // namespace tv
