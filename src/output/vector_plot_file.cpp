// The vector-plot file of a waterbody: the velocity field of its longitudinal
// section in free form. The header gives the title and the grid of the whole
// model (layer heights and segment lengths in m, bottom layers at the start of
// the run, branch end segments); each date gives the day and calendar date,
// the surface layer, the vertical depth of the water surface below the top of
// the surface layer (m), the layer top elevations (m) and the horizontal and
// vertical velocities (m/s) of every segment of the waterbody's range from
// the surface layer down to the grid's last layer. Each record is one
// list-directed line, read back value by value.
#include "output/vector_plot_file.h"

#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"

namespace tv {

namespace {

std::string& record_text() {
  static std::string s;
  s.clear();
  return s;
}

// The items of one record, their storage kept from one date to the next.
std::vector<FormatValue>& record_items() {
  static std::vector<FormatValue> v;
  v.clear();
  return v;
}

void append_record(std::string& s, const std::vector<FormatValue>& items) {
  append_list_directed(s, items.data(), items.size());
  s += '\n';
}

// One record of a cell field over the waterbody's segments, layers KT..NLAYERS
// of each segment, layer varying fastest.
template <class Cell>
void append_cells(std::string& s, int jw, int kt, Cell cell) {
  std::vector<FormatValue>& v = record_items();
  for (int i = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)); i <= BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)); ++i)
    for (int k = kt; k <= NLAYERS; ++k) v.emplace_back(cell(k, i));
  append_record(s, v);
}

// "New date" and the day that follows it, the date record's marker.
bool date_record_day(std::string_view line, double& day) {
  line = line.substr(0, 72);
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line.substr(first, 8) != "New date") return false;
  const std::string_view rest = line.substr(first + 8);
  const std::size_t b = rest.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  const std::size_t e = rest.find(' ', b);
  const std::string_view token = rest.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
  return read_day_field(token, 1, static_cast<int>(token.size()), day);
}

}  // namespace

void WRITE_VECTOR_PLOT_HEADER(int jw) {
  std::string& s = record_text();
  // 1. Title: eleven texts, each a record of its own.
  for (int t = 1; t <= 11; ++t) {
    std::vector<FormatValue>& v = record_items();
    v.emplace_back(TITLE(t).str());
    append_record(s, v);
  }
  // 2. Grid of the whole model.
  std::vector<FormatValue>& v = record_items();
  for (int w = 1; w <= NWATERBODIES; ++w)
    for (int k = 1; k <= NLAYERS; ++k) v.emplace_back(LAYER_HEIGHT(k, w));
  for (int i = 1; i <= NSEGMENTS; ++i) v.emplace_back(int64_t{KBOT(i)});
  for (int b = 1; b <= NBRANCHES; ++b) v.emplace_back(int64_t{BRANCH_UP_SEGMENT(b)});
  for (int b = 1; b <= NBRANCHES; ++b) v.emplace_back(int64_t{BRANCH_DOWN_SEGMENT(b)});
  for (int i = 1; i <= NSEGMENTS; ++i) v.emplace_back(SEGMENT_LENGTH(i));
  append_record(s, v);
  write_output(VECTOR_PLOT_UNIT(jw), s);
}

void REPOSITION_VECTOR_PLOT_FILE(int jw) {
  UnitFile* f = units::get(VECTOR_PLOT_UNIT(jw));
  if (!f) return;
  // The day reads back exactly as the list-directed form wrote it.
  const int64_t offset = cut_offset(f->path(), 11, [](std::string_view line) {
    return date_record_day(line, REPOSITION_DAY) && REPOSITION_DAY > JDAY;
  });
  cut_back(VECTOR_PLOT_UNIT(jw), offset);
}

void WRITE_VECTOR_PLOT(int jw) {
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  const int bs = FIRST_BRANCH(jw);
  std::string& s = record_text();
  // 1. Date.
  {
    std::vector<FormatValue>& v = record_items();
    v.emplace_back(std::string("New date "));
    v.emplace_back(JDAY);
    std::string& date = std::get<std::string>(v.emplace_back(std::in_place_type<std::string>));
    put(date, MONTH_NAME.view(), as_I(GDAY, 3), ',');
    v.emplace_back(int64_t{YEAR});
    v.emplace_back(int64_t{kt});
    for (int b = bs; b <= LAST_BRANCH(jw); ++b) v.emplace_back(int64_t{BRANCH_UP_SEGMENT(b)});
    append_record(s, v);
  }
  // 2. Surface, every segment with the slope of the first branch.
  {
    std::vector<FormatValue>& v = record_items();
    for (int i = BRANCH_UP_SEGMENT(bs); i <= BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)); ++i)
      v.emplace_back(Z(i) * SLOPE_COSINE(bs));
    append_record(s, v);
  }
  // 3-5. Layer elevations, horizontal and vertical velocities.
  append_cells(s, jw, kt, [](int k, int i) { return LAYER_TOP_ELEVATION(k, i); });
  append_cells(s, jw, kt, [](int k, int i) { return U(k, i); });
  append_cells(s, jw, kt, [](int k, int i) { return W(k, i); });
  write_output(VECTOR_PLOT_UNIT(jw), s);
}

}  // namespace tv
