// The bathymetry file of every waterbody: per segment of the waterbody's range
// (its branches' segments and one boundary segment at each end) the length
// (m), the initial water-surface elevation (m), the orientation (rad) and the
// bottom friction (Manning's n or a Chezy coefficient); the layer thicknesses
// of the waterbody (m, top down); and the width (m) of every cell of the
// range. The layer thickness of every segment of the range follows, and the
// working copies of the thickness and width tables are made from them.
//
// A file is blocks of reals, 10 fields of 8 columns a line from column 1, each
// block after a separator and a header line; a block of no values still takes
// one line.
#include <algorithm>
#include <string>

#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/units.h"
#include "input/bathymetry_names.h"
#include "input/cards.h"
#include "input/input_lines.h"

namespace tv {

namespace {

// One block of n values, 10 a line, after its two skipped lines; store(j, v)
// keeps value j.
template <class F>
void read_block(InputLines& f, int64_t n, const char* name, F&& store) {
  f.skip(2, name, 1, 8);
  f.next(name, 1, 8);
  for (int64_t j = 1; j <= n; ++j) {
    const int p = static_cast<int>((j - 1) % 10);
    if (j > 1 && p == 0) f.next(name, 1, 8);
    store(j, read_real_field(f.line(), 1 + 8 * p, 8, name));
  }
}

bool is_segment(int64_t i) { return i >= 1 && i <= NSEGMENTS; }

// A waterbody's branch numbers index the branch tables; the validation of the
// control file refuses them when they do not, this guards the tables anyway.
void require_branch(int32_t jb, const char* name) {
  if (jb < 1 || jb > NBRANCHES)
    throw InputError::whole_file("tv_con.npt", name, "branch " + std::to_string(jb) + " is not one of the branches");
}

}  // namespace

void READ_BATHYMETRY_FILES() {
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    // The segment range: the waterbody's branches and a boundary segment at each end.
    require_branch(FIRST_BRANCH(jw), "FIRST_BRANCH");
    require_branch(LAST_BRANCH(jw), "LAST_BRANCH");
    const int64_t iu = static_cast<int64_t>(BRANCH_UP_SEGMENT(FIRST_BRANCH(jw))) - 1;
    const int64_t id = static_cast<int64_t>(BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw))) + 1;
    const int64_t n = id - iu + 1;

    // 1. Open the file on the waterbody's unit; a missing file is refused at
    // the control-file line that names it.
    const std::string path = BATHYMETRY_FILE(jw).trimmed();
    UnitFile* unit = units::open(BATHYMETRY_UNIT(jw), path, FileMode::read);
    if (!unit) {
      const auto w = static_cast<std::size_t>(jw - 1);
      const int32_t line = w < BATHYMETRY_FILE_LINE.size() ? BATHYMETRY_FILE_LINE[w] : 0;
      raise_input_error("tv_con.npt", line, 9, 80, "BATHYMETRY_FILE", "the file cannot be opened", path);
    }
    UnitCloser closer(BATHYMETRY_UNIT(jw));
    InputLines f(unit, path);

    // 2. The title line.
    f.skip(1, "SEGMENT_LENGTH", 1, 8);

    // 3. Length, water level, orientation and friction of every segment of the range.
    // Values of segments outside the grid are read but have nowhere to go.
    auto per_segment = [&](Array<Real, 1>& a) {
      read_block(f, n, a.name(), [&](int64_t j, double v) {
        if (is_segment(iu + j - 1)) a(iu + j - 1) = v;
      });
    };
    per_segment(SEGMENT_LENGTH);
    per_segment(ELWS);
    per_segment(SEGMENT_ORIENTATION);
    per_segment(BOTTOM_FRICTION);

    // 4. Layer thicknesses of the waterbody.
    read_block(f, NLAYERS, "LAYER_HEIGHT", [&](int64_t k, double v) { LAYER_HEIGHT(k, jw) = v; });

    // 5. Cell widths of every segment, and its layer thicknesses.
    for (int64_t i = iu; i <= id; ++i) {
      read_block(f, NLAYERS, "BATHYMETRY_WIDTH", [&](int64_t k, double v) {
        if (is_segment(i)) BATHYMETRY_WIDTH(k, i) = v;
      });
      if (is_segment(i))
        for (int32_t k = 1; k <= NLAYERS; ++k) H2(k, i) = LAYER_HEIGHT(k, jw);
    }
    // 6. The file is closed by its closer.
  }

  // 7. Working copies of the thickness and width tables.
  std::copy(H2.begin(), H2.end(), H1.begin());
  std::copy(BATHYMETRY_WIDTH.begin(), BATHYMETRY_WIDTH.end(), CELL_WIDTH.begin());
}

}  // namespace tv
