// The restart file: the dynamic state of the run after an accepted step,
// sixteen framed records written whole, so that a later run continues from
// that moment.
#include "output/restart_file.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/restart_codec.h"
#include "common/restart_records.h"
#include "common/units.h"

namespace tv {

namespace {

// Frame one record: leading count, data, trailing count, split into
// subrecords when longer than the largest frame.
void write_framed(UnitFile* f, const std::vector<char>& data) {
  const int64_t total = static_cast<int64_t>(data.size());
  int64_t done = 0;
  do {
    const int64_t n = std::min<int64_t>(total - done, RESTART_LARGEST_FRAME);
    const bool continued = done + n < total;
    const bool continues = done > 0;
    const int32_t lead = static_cast<int32_t>(continued ? -n : n);
    const int32_t trail = static_cast<int32_t>(continues ? -n : n);
    f->write(std::string_view(reinterpret_cast<const char*>(&lead), 4));
    f->write(std::string_view(data.data() + done, static_cast<std::size_t>(n)));
    f->write(std::string_view(reinterpret_cast<const char*>(&trail), 4));
    done += n;
  } while (done < total);
}

struct RecordWriter {
  UnitFile* file;
  std::vector<char> data;
  bool open = false;
  void record(int) {
    if (open) write_framed(file, data);
    data.clear();
    open = true;
  }
  template <class T>
  void operator()(const char*, const T& item) {
    restart_encode(data, item);
  }
};

}  // namespace

void WRITE_RESTART(const std::string& name) {
  UnitFile* f = units::open(RESTART_OUT_UNIT, name, FileMode::write_binary);
  if (!f) {
    model_error("Could not create the restart file " + name);
    return;
  }
  RecordWriter w{f, {}, false};
  visit_restart_records(w);
  const bool written = f->flush();
  if (!units::close(RESTART_OUT_UNIT) || !written) model_error("Could not write the restart file " + name);
}

}  // namespace tv
