/*
 * Keeps the open files in one map from unit number to file, guarded by a mutex. Opening adds an
 * entry, a lookup lends a pointer that the map still owns, and closing takes the entry out and
 * destroys the file, so a pointer obtained earlier must not be used after that. The mutex covers
 * the map alone; reading and writing through a file take no lock. A failed write is remembered in
 * the file and makes its later writes, flushes and close report false.
 */
#include "common/units.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace tv {

UnitFile::~UnitFile() {
  if (f_) std::fclose(f_);
}

bool UnitFile::read_line(std::string& line) {
  line.clear();
  if (!f_) return false;
  int ch;
  // Tells an empty line from the end of the file: a lone LF sets it, and so does a last line
  // without LF, which is still returned and counted.
  bool any = false;
  while ((ch = std::fgetc(f_)) != EOF) {
    any = true;
    if (ch == '\n') break;
    line.push_back(static_cast<char>(ch));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_;
  return true;
}

bool UnitFile::write(std::string_view text) {
  if (!f_) return false;
  if (text.empty()) return !failed_;
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) failed_ = true;
  return !failed_;
}

bool UnitFile::write_line(std::string_view text) {
  // This result can be dropped, since a failure here makes the next write return false too.
  write(text);
  return write("\n");
}

bool UnitFile::flush() {
  if (f_ && std::fflush(f_) != 0) failed_ = true;
  return !failed_;
}

bool UnitFile::close() {
  bool ok = !failed_;
  if (f_) {
    if (std::fclose(f_) != 0) ok = false;
    f_ = nullptr;
  }
  return ok;
}

namespace units {
namespace {
std::mutex registry_mutex;
// Callers hold registry_mutex while they use the returned map.
std::map<int, std::unique_ptr<UnitFile>>& registry() {
  static std::map<int, std::unique_ptr<UnitFile>> r;
  return r;
}
// The b in each mode keeps the C library from translating line endings, so text is written with
// the LF it was given.
const char* mode_text(FileMode m) {
  switch (m) {
    case FileMode::read: return "rb";
    case FileMode::write: return "wb";
    case FileMode::append: return "ab";
    case FileMode::read_binary: return "rb";
    case FileMode::write_binary: return "wb";
    case FileMode::update_binary: return "r+b";
  }
  return "rb";
}
}  // namespace

bool reserved(int n) {
  return n == CONTROL_UNIT || n == RESTART_IN_UNIT || n == RESTART_OUT_UNIT || n == WRN_UNIT ||
         n == ERR_UNIT || n == CULVERT_WARNING_UNIT || n == OBSERVED_ELEVATION_UNIT;
}

// With no unit open, a counter at 390 yields 390 and is left at 392, because 391 is fixed. The
// mutex must not be held here, as is_open locks it.
int take_next(int& counter) {
  while (reserved(counter) || is_open(counter)) ++counter;
  int unit = counter;
  ++counter;
  while (reserved(counter) || is_open(counter)) ++counter;
  return unit;
}

UnitFile* open(int unit, const std::string& path, FileMode mode) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  auto& r = registry();
  if (r.count(unit)) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), mode_text(mode));
  if (!f) return nullptr;
  auto file = std::make_unique<UnitFile>(unit, path, f, mode);
  UnitFile* p = file.get();
  r[unit] = std::move(file);
  return p;
}

UnitFile* get(int unit) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  auto& r = registry();
  auto it = r.find(unit);
  return it == r.end() ? nullptr : it->second.get();
}

bool is_open(int unit) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  return registry().count(unit) != 0;
}

bool close(int unit) {
  std::unique_ptr<UnitFile> file;
  {
    std::lock_guard<std::mutex> lock(registry_mutex);
    auto& r = registry();
    auto it = r.find(unit);
    if (it == r.end()) return true;
    file = std::move(it->second);
    r.erase(it);
  }
  return file->close();
}

bool close_and_delete(int unit) {
  std::string path;
  {
    UnitFile* f = get(unit);
    if (!f) return true;
    path = f->path();
  }
  // The path was copied first because this destroys the UnitFile that holds it.
  close(unit);
  return std::remove(path.c_str()) == 0;
}

void close_all() {
  std::map<int, std::unique_ptr<UnitFile>> all;
  {
    std::lock_guard<std::mutex> lock(registry_mutex);
    // Empties the registry in one step, so the files are closed without holding the lock.
    all.swap(registry());
  }
  for (auto& [u, f] : all) f->close();
}

int open_count() {
  std::lock_guard<std::mutex> lock(registry_mutex);
  return static_cast<int>(registry().size());
}

}  // namespace units
}  // namespace tv
