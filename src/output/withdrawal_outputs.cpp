// The withdrawal-output files of every listed segment n: qwo_n.opt the total
// outflow (m^3/s), two_n.opt its flow-weighted temperature (deg C), cwo_n.opt
// its constituent concentrations (g/m^3) and dwo_n.opt its derived values,
// one record per due step, each opened by three header lines. A restarted run
// keeps the records up to the restored day and replaces the later ones.
#include "output/withdrawal_outputs.h"

#include "common/model_arrays.h"
#include "common/output_file_names.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/withdrawal_outflow_mixing.h"

namespace tv {

namespace {

constexpr const char* LABEL[4] = {"Flow file for segment ", "Temperature file for segment ",
                                  "Concentration file for segment ", "Derived constituent file for segment "};

std::string file_name(int kind, int segment) { return withdrawal_output_file_name(kind, segment); }

bool kind_on(int kind) {
  if (kind == 3) return CONSTITUENTS_ON;
  if (kind == 4) return DERIVED_CONSTITUENTS_ON;
  return true;
}

// Line 3 of a concentration or derived header: "    JDAY" and the names,
// 100 eight-character texts to a line.
template <class Name>
std::string name_lines(int n, Name name) {
  std::string s = "    JDAY";
  int on_line = 1;
  for (int j = 1; j <= n; ++j) {
    if (on_line == 100) {
      s += '\n';
      on_line = 0;
    }
    s += name(j);
    ++on_line;
  }
  return s + '\n';
}

std::string header(int kind, int segment) {
  std::string s = std::string(LABEL[kind - 1]) + text_I0(segment) + "\n\n";
  if (kind == 1) return s + "    JDAY     QWD\n";
  if (kind == 2) return s + "    JDAY       T\n";
  if (kind == 3)
    return s + name_lines(NACTIVE_CONSTITUENTS, [](int j) { return CONSTITUENT_NAME(ACTIVE_CONSTITUENT_LIST(j)).str(); });
  // A segment outside every waterbody is refused by the input checks.
  const int jw = WATERBODY_OF_SEGMENT(segment);
  const int n = jw > 0 ? DERIVED_OUTPUT_COUNT(jw) : 0;
  return s + name_lines(n, [jw](int j) { return DERIVED_NAME(DERIVED_OUTPUT_LIST(j, jw)).str(); });
}

// The decimals with which a record's day was printed: those after its point.
int printed_decimals(std::string_view field) {
  const std::size_t dot = field.find('.');
  if (dot == std::string_view::npos) return 0;
  std::size_t n = 0;
  for (std::size_t c = dot + 1; c < field.size() && field[c] >= '0' && field[c] <= '9'; ++c) ++n;
  return static_cast<int>(n);
}

}  // namespace

std::string withdrawal_value_text(double v) {
  if (v < 0.0) {
    // A negative value does not fit: four asterisks where the magnitude takes
    // the fixed form (which ends in four blanks), eight in the exponent form.
    const std::string m = edit_G(-v, 8, 3);
    ++TEXT_FIELD_OVERFLOWS;
    return m.substr(4) == "    " ? "    ****" : "********";
  }
  return right_justified(edit_G(v, 8, 3));
}

namespace {
// The day of a record appended: F8.3, or F8.2 from day 10000 on.
void append_day(std::string& s, double jday) { append_F(s, jday, 8, jday < 10000.0 ? 3 : 2); }
}  // namespace

std::string withdrawal_day_text(double jday) {
  std::string s;
  append_day(s, jday);
  return s;
}

void OPEN_WITHDRAWAL_OUTPUTS() {
  for (int e = 1; e <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++e) {
    const int segment = WITHDRAWAL_OUTPUT_SEGMENTS(e);
    for (int kind = 1; kind <= 4; ++kind) {
      if (!kind_on(kind)) continue;
      const int unit = WITHDRAWAL_OUTPUT_UNIT(e, kind);
      if (!open_output_file(unit, file_name(kind, segment), false)) return;
      if (!write_output(unit, header(kind, segment))) return;
    }
  }
}

void REOPEN_WITHDRAWAL_OUTPUTS() {
  for (int e = 1; e <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++e) {
    const int segment = WITHDRAWAL_OUTPUT_SEGMENTS(e);
    for (int kind = 1; kind <= 4; ++kind) {
      if (!kind_on(kind)) continue;
      const int unit = WITHDRAWAL_OUTPUT_UNIT(e, kind);
      UnitFile* f = open_output_file(unit, file_name(kind, segment), true);
      if (!f) return;
      // Each record is kept when its day, compared at the decimals it was
      // printed with, is not after the restored day; a line whose day field
      // is not a number (a further header line) stays.
      const int64_t offset = cut_offset(f->path(), 3, [](std::string_view line) {
        if (!read_day_field(line, 1, 8, REPOSITION_DAY)) return false;
        const int decimals = printed_decimals(line.substr(0, std::min<std::size_t>(8, line.size())));
        return REPOSITION_DAY > printed_day(JDAY, 8, decimals);
      });
      if (!cut_back(unit, offset)) return;
    }
  }
}

void WRITE_WITHDRAWAL_OUTPUTS() {
  for (int e = 1; e <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++e) {
    MIX_WITHDRAWAL_OUTFLOW(e);
    const int jw = WATERBODY_OF_SEGMENT(WITHDRAWAL_OUTPUT_SEGMENTS(e));
    const int nd = jw > 0 ? DERIVED_OUTPUT_COUNT(jw) : 0;
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int j = ACTIVE_CONSTITUENT_LIST(n);
      WITHDRAWAL_OUTPUT_CONCENTRATION_TEXT(j) = withdrawal_value_text(WITHDRAWAL_OUTPUT_CONCENTRATION(j, e));
    }
    for (int n = 1; n <= nd; ++n) {
      const int d = DERIVED_OUTPUT_LIST(n, jw);
      WITHDRAWAL_OUTPUT_DERIVED_TEXT(d) = withdrawal_value_text(WITHDRAWAL_OUTPUT_DERIVED(d, e));
    }

    // Each line in a buffer that keeps its room from record to record.
    static std::string s;
    auto day = [] {
      s.clear();
      append_day(s, JDAY);
    };
    day();
    put(s, as_F(WITHDRAWAL_OUTPUT_FLOW(e), 8, 2), '\n');
    if (!write_output(WITHDRAWAL_OUTPUT_UNIT(e, 1), s)) return;
    day();
    put(s, as_F(WITHDRAWAL_OUTPUT_TEMPERATURE(e), 8, 2), '\n');
    if (!write_output(WITHDRAWAL_OUTPUT_UNIT(e, 2), s)) return;
    if (CONSTITUENTS_ON) {
      day();
      for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n)
        s += WITHDRAWAL_OUTPUT_CONCENTRATION_TEXT(ACTIVE_CONSTITUENT_LIST(n)).view();
      s += '\n';
      if (!write_output(WITHDRAWAL_OUTPUT_UNIT(e, 3), s)) return;
    }
    if (DERIVED_CONSTITUENTS_ON) {
      day();
      for (int n = 1; n <= nd; ++n) s += WITHDRAWAL_OUTPUT_DERIVED_TEXT(DERIVED_OUTPUT_LIST(n, jw)).view();
      s += '\n';
      if (!write_output(WITHDRAWAL_OUTPUT_UNIT(e, 4), s)) return;
    }
  }
}

}  // namespace tv
