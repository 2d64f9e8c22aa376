// The initial fields of the active cells: temperature (degC), the
// concentrations of the active constituents (g/m^3), epiphyton (g/m^2) and the
// organic sediment with its phosphorus, nitrogen and carbon (g/m^2 in the
// input, g/m^3 in the cells), each per waterbody from a uniform value, a
// vertical profile (one value per layer) or a longitudinal profile (one column
// per segment), then the rest of the cell start state.
//
// A profile file is a title line and then one block per profile read from it:
// two ignored lines and the values, nine to a line in the eight-column fields
// from column 9 (a block of no values still takes a line). A vertical block
// covers the layers from the surface layer to the waterbody's deepest bottom
// layer; a longitudinal block the layers from the surface layer to the
// segment's bottom layer.
#include "setup/initial_conditions.h"

#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "setup/input_places.h"

namespace tv {

namespace {

// One open profile file, read block by block; closed when it goes out of
// scope, also after an input error.
class ProfileFile {
 public:
  ProfileFile() = default;
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;
  ~ProfileFile() { close(); }

  // Open the file named on line jw of the file-name card `card`; a file
  // that cannot be opened is refused at that line.
  void open(int unit, const Text<72>& name, std::string_view name_of_file, int card, int jw) {
    path_ = name.trimmed();
    file_ = units::open(unit, path_, FileMode::read);
    if (!file_) {
      InputPlace where = file_name_card_place(card, jw);
      where.text = path_;
      refuse_input_value(where, name_of_file, "the file cannot be opened");
    }
    unit_ = unit;
    title_to_skip_ = true;
  }

  bool is_open() const { return file_ != nullptr; }

  void close() {
    if (file_) units::close(unit_);
    file_ = nullptr;
  }

  // A block of n values of `name`; store(j, v) keeps value j.
  template <class F>
  void block(int n, std::string_view name, F&& store) {
    if (title_to_skip_) next_line(name, 9);
    title_to_skip_ = false;
    next_line(name, 9);
    next_line(name, 9);
    next_line(name, 9);
    for (int j = 1; j <= n; ++j) {
      const int p = (j - 1) % 9;
      if (j > 1 && p == 0) next_line(name, 9);
      store(j, read_real_field(line_, 9 + 8 * p, 8, name));
    }
  }

 private:
  void next_line(std::string_view name, int first) {
    if (!file_->read_line(text_))
      raise_input_error(path_, file_->line_number() + 1, first, first + 7, name, "the file ends before this value",
                        "");
    line_.file = path_;
    line_.line = file_->line_number();
    line_.text = text_;
  }

  UnitFile* file_ = nullptr;
  int unit_ = 0;
  bool title_to_skip_ = false;
  std::string path_;
  std::string text_;
  LineSource line_{};
};

int first_segment(int b) { return BRANCH_UP_SEGMENT(b); }
int last_segment(int b) { return BRANCH_DOWN_SEGMENT(b); }

// The vertical profiles of waterbody jw, in their block order.
void read_vertical_profiles(ProfileFile& f, int jw, int kt) {
  const int kmax = WATERBODY_MAX_BOTTOM_LAYER(jw);
  const int n = kmax - kt + 1;
  if (TEMPERATURE_INITIAL_VERTICAL_PROFILE(jw))
    f.block(n, "VERTICAL_PROFILE_TEMPERATURE",
            [&](int j, double v) { VERTICAL_PROFILE_TEMPERATURE(kt + j - 1, jw) = v; });
  if (!CONSTITUENTS_ON) return;
  for (int jc = 1; jc <= NCONSTITUENTS; ++jc)
    if (CONSTITUENT_INITIAL_VERTICAL_PROFILE(jc, jw))
      f.block(n, "VERTICAL_PROFILE_CONCENTRATION",
              [&](int j, double v) { VERTICAL_PROFILE_CONCENTRATION(kt + j - 1, jc, jw) = v; });
  for (int je = 1; je <= NEPIPHYTONGROUPS; ++je)
    if (EPIPHYTON_INITIAL_VERTICAL_PROFILE(jw, je))
      f.block(n, "VERTICAL_PROFILE_EPIPHYTON",
              [&](int j, double v) { VERTICAL_PROFILE_EPIPHYTON(kt + j - 1, jw, je) = v; });
  if (SEDIMENT_INITIAL_VERTICAL_PROFILE(jw))
    f.block(n, "VERTICAL_PROFILE_SEDIMENT",
            [&](int j, double v) { VERTICAL_PROFILE_SEDIMENT(kt + j - 1, jw) = v; });
}

// The cell values of a new run for waterbody jw (steps 3.1 to 3.6).
void initial_fields(ProfileFile& lpr, int jw, int kt) {
  auto cells = [&](int i) { return KBOT(i) - kt + 1; };

  // Temperature.
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    for (int i = CUS(jb); i <= last_segment(jb); ++i) {
      if (TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(jw))
        lpr.block(cells(i), "T1", [&](int j, double v) { T1(kt + j - 1, i) = v; });
      for (int k = kt; k <= KBOT(i); ++k) {
        if (TEMPERATURE_INITIAL_UNIFORM(jw)) T1(k, i) = INITIAL_TEMPERATURE(jw);
        if (TEMPERATURE_INITIAL_VERTICAL_PROFILE(jw)) T1(k, i) = VERTICAL_PROFILE_TEMPERATURE(k, jw);
        T2(k, i) = T1(k, i);
      }
    }
  }

  // Active constituents.
  for (int jac = 1; jac <= NACTIVE_CONSTITUENTS; ++jac) {
    const int jc = ACTIVE_CONSTITUENT_LIST(jac);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      for (int i = CUS(jb); i <= last_segment(jb); ++i) {
        if (CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(jc, jw))
          lpr.block(cells(i), "CONSTITUENT_CONCENTRATION",
                    [&](int j, double v) { CONSTITUENT_CONCENTRATION(kt + j - 1, i, jc) = v; });
        for (int k = kt; k <= KBOT(i); ++k) {
          if (CONSTITUENT_INITIAL_UNIFORM(jc, jw)) CONSTITUENT_CONCENTRATION(k, i, jc) = INITIAL_CONCENTRATION(jc, jw);
          if (CONSTITUENT_INITIAL_VERTICAL_PROFILE(jc, jw))
            CONSTITUENT_CONCENTRATION(k, i, jc) = VERTICAL_PROFILE_CONCENTRATION(k, jc, jw);
          CONSTITUENT_CONCENTRATION_NEW(k, i, jc) = CONSTITUENT_CONCENTRATION(k, i, jc);
          CONSTITUENT_CONCENTRATION_OLD(k, i, jc) = CONSTITUENT_CONCENTRATION(k, i, jc);
        }
      }
    }
  }

  // Epiphyton, branch by branch and group by group.
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    for (int je = 1; je <= NEPIPHYTONGROUPS; ++je) {
      if (!EPIPHYTON_ON(jw, je)) continue;
      for (int i = CUS(jb); i <= last_segment(jb); ++i) {
        if (EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(jw, je))
          lpr.block(cells(i), "EPI", [&](int j, double v) { EPI(kt + j - 1, i, je) = v; });
        if (EPIPHYTON_INITIAL_UNIFORM(jw, je))
          for (int k = 1; k <= NLAYERS; ++k) EPI(k, i, je) = INITIAL_EPIPHYTON(jw, je);
        if (EPIPHYTON_INITIAL_VERTICAL_PROFILE(jw, je))
          for (int k = 1; k <= NLAYERS; ++k) EPI(k, i, je) = VERTICAL_PROFILE_EPIPHYTON(k, jw, je);
      }
    }
  }

  // Organic sediment: the decay rate over the whole branch, then the
  // contents per area turned into concentrations of the cells.
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    for (int i = first_segment(jb); i <= last_segment(jb); ++i)
      for (int k = 1; k <= NLAYERS; ++k) CELL_SEDIMENT_DECAY_RATE(k, i) = SEDIMENT_BASE_DECAY_RATE(jw);
    if (!SEDIMENT_ON(jw)) continue;
    for (int i = CUS(jb); i <= last_segment(jb); ++i) {
      if (SEDIMENT_INITIAL_LONGITUDINAL_PROFILE(jw))
        lpr.block(cells(i), "SED", [&](int j, double v) { SED(kt + j - 1, i) = v; });
      for (int k = kt; k <= KBOT(i); ++k) {
        if (SEDIMENT_INITIAL_UNIFORM(jw)) SED(k, i) = INITIAL_SEDIMENT(jw);
        if (SEDIMENT_INITIAL_VERTICAL_PROFILE(jw)) SED(k, i) = VERTICAL_PROFILE_SEDIMENT(k, jw);
      }
      for (int k = kt; k <= KBOT(i); ++k) SED(k, i) = SED(k, i) / H2(k, i);
    }
  }

  // Phosphorus, nitrogen and carbon of the sediment, each in a pass of its own.
  if (SEDIMENT_ON(jw)) {
    const bool any_source = SEDIMENT_INITIAL_UNIFORM(jw) || SEDIMENT_INITIAL_VERTICAL_PROFILE(jw) ||
                            SEDIMENT_INITIAL_LONGITUDINAL_PROFILE(jw);
    auto fraction_of_sediment = [&](Array<Real, 2>& part, double fraction) {
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = CUS(jb); i <= last_segment(jb); ++i)
          for (int k = kt; k <= KBOT(i); ++k)
            if (any_source) part(k, i) = fraction * SED(k, i);
    };
    fraction_of_sediment(SEDP, ORGANIC_P_FRACTION(jw));
    fraction_of_sediment(SEDN, ORGANIC_N_FRACTION(jw));
    fraction_of_sediment(SEDC, ORGANIC_C_FRACTION(jw));
  }

  // The sediment factor, over the whole segment range of the waterbody.
  for (int i = first_segment(FIRST_BRANCH(jw)); i <= last_segment(LAST_BRANCH(jw)); ++i) {
    for (int k = 1; k <= NLAYERS; ++k) {
      SED(k, i) = SED(k, i) * INITIAL_SEDIMENT_FACTOR(jw);
      SEDP(k, i) = SEDP(k, i) * INITIAL_SEDIMENT_FACTOR(jw);
      SEDN(k, i) = SEDN(k, i) * INITIAL_SEDIMENT_FACTOR(jw);
      SEDC(k, i) = SEDC(k, i) * INITIAL_SEDIMENT_FACTOR(jw);
    }
  }
}

}  // namespace

void INITIAL_CONDITIONS() {
  // 1. Base widths.
  INITIAL_BASE_WIDTHS();

  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    const int kt = KT;

    // 2. The profile files; a restarted run takes its fields from the
    // restart file and opens neither.
    ProfileFile vpr, lpr;
    if (VERTICAL_PROFILE_FILE_ON(jw) && !RESTART_IN) {
      vpr.open(VERTICAL_PROFILE_UNIT(jw), VERTICAL_PROFILE_FILE(jw), "VERTICAL_PROFILE_FILE",
               VERTICAL_PROFILE_FILE_CARD, jw);
      read_vertical_profiles(vpr, jw, kt);
    }
    if (LONGITUDINAL_PROFILE_FILE_ON(jw) && !RESTART_IN)
      lpr.open(LONGITUDINAL_PROFILE_UNIT(jw), LONGITUDINAL_PROFILE_FILE(jw), "LONGITUDINAL_PROFILE_FILE",
               LONGITUDINAL_PROFILE_FILE_CARD, jw);

    // 3. New run: the cell fields and the start state.
    if (!RESTART_IN) {
      initial_fields(lpr, jw, kt);
      INITIAL_WATERBODY_STATE();
    }

    // 4. Every start.
    INITIAL_HORIZONTAL_DIFFUSIVITY();
    vpr.close();
    lpr.close();
  }

  // 5. A restarted run took it from the initial surface before the restart
  // file replaced that surface.
  if (!RESTART_IN) INITIAL_PRESSURE_RATIO();
}

}  // namespace tv
