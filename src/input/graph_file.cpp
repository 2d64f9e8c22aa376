// graph.npt, the output-variable list: for every hydrodynamic field, state
// variable and derived variable its long name (name, comma, blank, unit), its
// print format, its print multiplier, two further reals and a switch word.
// The state-variable names are split into a short name, a unit, an
// underscored name and the mass and concentration units printed with them;
// the derived names are cut at their comma and underscored. The print formats
// are kept as texts for the edit-descriptor layer of the outputs.
//
// Then the control-file values that say how each initial condition is given
// (a uniform value, a vertical-profile file or a longitudinal-profile file)
// and which macrophyte groups are computed become the flags that the
// initialisation and the outputs test.
#include <string>
#include <string_view>

#include "common/dimensions.h"
#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/output_names.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "input/cards.h"
#include "input/input_lines.h"

namespace tv {

namespace {

constexpr int LONG_NAME_LENGTH = 43;

// The fields of one variable line of graph.npt.
struct VariableLine {
  Text<43> long_name;    // columns 1-43
  Text<9> format;        // columns 45-53
  double multiplier;     // columns 54-61
  double real_2;         // columns 62-69
  double real_3;         // columns 70-77
  Text<8> line_switch;   // columns 78-85
};

VariableLine read_variable_line(InputLines& f, const char* long_name, const char* multiplier,
                                const char* real_2, const char* real_3) {
  const LineSource& src = f.next(long_name, 1, LONG_NAME_LENGTH);
  VariableLine v;
  v.long_name = field_text(src.text, 1, LONG_NAME_LENGTH);
  v.format = field_text(src.text, 45, 9);
  v.multiplier = read_real_field(src, 54, 8, multiplier);
  v.real_2 = read_real_field(src, 62, 8, real_2);
  v.real_3 = read_real_field(src, 70, 8, real_3);
  v.line_switch = read_word_field(src, 78);
  return v;
}

// Position (from 1) of the first occurrence of s in t, 0 when there is none.
int32_t position_of(std::string_view t, std::string_view s) {
  const std::size_t p = t.find(s);
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p) + 1;
}

// Columns a..b (from 1) of t; empty when b < a.
std::string columns(std::string_view t, int32_t a, int32_t b) {
  if (b < a) return "";
  return std::string(t.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)));
}

// Short name, unit, underscored name, mass unit and printed unit of state
// variable j from its long name.
void split_constituent_name(int32_t j) {
  const std::string l = CONSTITUENT_LONG_NAME(j).str();

  // The unit begins after the comma and its blank and ends at the first pair
  // of blanks after it. A comma in column 42 or 43 leaves no column of the
  // name for a unit: it is blank.
  NAME_UNITS_START = position_of(l, ",") + 2;
  const std::string_view rest =
      NAME_UNITS_START <= LONG_NAME_LENGTH ? std::string_view(l).substr(static_cast<std::size_t>(NAME_UNITS_START - 1))
                                           : std::string_view();
  NAME_UNITS_END = NAME_UNITS_START + position_of(rest, "  ");
  CONSTITUENT_UNIT(j) = NAME_UNITS_START <= LONG_NAME_LENGTH ? columns(l, NAME_UNITS_START, NAME_UNITS_END) : "";

  // The short name is what stands before the comma.
  CONSTITUENT_SHORT_NAME(j) = columns(l, 1, NAME_UNITS_START - 3);

  // Underscores for the blanks of the name; the column just before the comma is not examined.
  Text<43> underscored(CONSTITUENT_SHORT_NAME(j).view());
  for (int32_t q = 1; q <= NAME_UNITS_START - 4; ++q)
    if (l[static_cast<std::size_t>(q - 1)] == ' ') underscored[static_cast<std::size_t>(q - 1)] = '_';
  CONSTITUENT_NAME_UNDERSCORED(j) = underscored;

  // Mass unit of the integrated masses and unit of the printed concentrations.
  const std::string unit = CONSTITUENT_UNIT(j).str();
  CONSTITUENT_MASS_UNIT(j) = unit.substr(0, 1);
  CONSTITUENT_OUTPUT_UNIT(j) = CONSTITUENT_UNIT(j);
  if (unit.compare(0, 2, "mg") == 0) {
    CONSTITUENT_MASS_UNIT(j) = "g";
    CONSTITUENT_OUTPUT_UNIT(j) = "g/m^3";
  }
  if (unit.compare(0, 2, "g/") != 0 && unit.compare(0, 2, "mg") != 0) CONSTITUENT_MASS_UNIT(j) = "";
}

// Underscored name of derived variable d: its long name cut before the comma
// (at least 4 columns), blanks turned into underscores but in the last column.
void split_derived_name(int32_t d) {
  const std::string l = DERIVED_LONG_NAME(d).str();
  int32_t n = position_of(l, ",") - 1;
  if (n < 4) n = 4;
  NAME_UNITS_END = n;
  Text<43> underscored(columns(l, 1, n));
  for (int32_t q = 1; q <= n - 1; ++q)
    if (l[static_cast<std::size_t>(q - 1)] == ' ') underscored[static_cast<std::size_t>(q - 1)] = '_';
  DERIVED_NAME_UNDERSCORED(d) = underscored;
}

// A format text with its leading blanks moved to its end.
Text<9> left_adjusted(const Text<9>& t) {
  const std::string s = t.str();
  const std::size_t p = s.find_first_not_of(' ');
  return p == std::string::npos ? Text<9>() : Text<9>(s.substr(p));
}

// How an initial value is given: 0 or more a uniform value, exactly -1 the
// vertical-profile file, below -1 the longitudinal-profile file; values
// between -1 and 0 select nothing.
bool uniform_code(double v) { return v >= 0.0; }
bool vertical_code(double v) { return v == -1.0; }
bool longitudinal_code(double v) { return v < -1.0; }

void read_list(InputLines& f) {
  // 2. Hydrodynamic fields.
  f.skip(3, "HYDRO_LONG_NAME", 1, LONG_NAME_LENGTH);
  for (int32_t j = 1; j <= NHYDRODYNAMIC_FIELDS; ++j) {
    const VariableLine v = read_variable_line(f, "HYDRO_LONG_NAME", "HYDRO_OUTPUT_MULTIPLIER", "HYDRO_OUTPUT_REAL_2",
                                              "HYDRO_OUTPUT_REAL_3");
    HYDRO_LONG_NAME(j) = v.long_name;
    HYDRO_OUTPUT_FORMAT(j) = v.format;
    HYDRO_OUTPUT_MULTIPLIER(j) = v.multiplier;
    HYDRO_OUTPUT_REAL_2(j) = v.real_2;
    HYDRO_OUTPUT_REAL_3(j) = v.real_3;
    HYDRO_OUTPUT_LINE_SWITCH(j) = v.line_switch;
  }

  // 3. State variables, in layout order.
  f.skip(2, "CONSTITUENT_LONG_NAME", 1, LONG_NAME_LENGTH);
  for (int32_t j = 1; j <= NCONSTITUENTS; ++j) {
    const VariableLine v = read_variable_line(f, "CONSTITUENT_LONG_NAME", "CONSTITUENT_OUTPUT_MULTIPLIER",
                                              "CONSTITUENT_OUTPUT_REAL_2", "CONSTITUENT_OUTPUT_REAL_3");
    CONSTITUENT_LONG_NAME(j) = v.long_name;
    CONSTITUENT_OUTPUT_FORMAT(j) = v.format;
    CONSTITUENT_OUTPUT_MULTIPLIER(j) = v.multiplier;
    CONSTITUENT_OUTPUT_REAL_2(j) = v.real_2;
    CONSTITUENT_OUTPUT_REAL_3(j) = v.real_3;
    CONSTITUENT_OUTPUT_LINE_SWITCH(j) = v.line_switch;
  }

  // 4. Derived variables.
  f.skip(2, "DERIVED_LONG_NAME", 1, LONG_NAME_LENGTH);
  for (int32_t d = 1; d <= NDERIVED_CONSTITUENTS; ++d) {
    const VariableLine v = read_variable_line(f, "DERIVED_LONG_NAME", "DERIVED_OUTPUT_MULTIPLIER",
                                              "DERIVED_OUTPUT_REAL_2", "DERIVED_OUTPUT_REAL_3");
    DERIVED_LONG_NAME(d) = v.long_name;
    DERIVED_OUTPUT_FORMAT(d) = v.format;
    DERIVED_OUTPUT_MULTIPLIER(d) = v.multiplier;
    DERIVED_OUTPUT_REAL_2(d) = v.real_2;
    DERIVED_OUTPUT_REAL_3(d) = v.real_3;
    DERIVED_OUTPUT_LINE_SWITCH(d) = v.line_switch;
  }
}

void derive_flags() {
  // 1. No profile file and no macrophytes until a value asks for them.
  VERTICAL_PROFILE_FILE_ON.fill(false);
  LONGITUDINAL_PROFILE_FILE_ON.fill(false);
  MACROPHYTES_ON = false;

  // 2. Constituents computed at all.
  CONSTITUENTS_ON = CONSTITUENTS_WORD == "      ON";

  // 3. Per waterbody.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    // Temperature.
    const double t = INITIAL_TEMPERATURE(jw);
    TEMPERATURE_INITIAL_UNIFORM(jw) = uniform_code(t);
    TEMPERATURE_INITIAL_VERTICAL_PROFILE(jw) = vertical_code(t);
    TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(jw) = longitudinal_code(t);

    // Sediment, epiphyton and state variables, only when constituents are
    // computed; otherwise they stay cleared.
    bool vertical = false, longitudinal = false;
    if (CONSTITUENTS_ON) {
      const bool s = SEDIMENT_SWITCH(jw) == "      ON";
      const double c = INITIAL_SEDIMENT(jw);
      SEDIMENT_INITIAL_UNIFORM(jw) = s && uniform_code(c);
      SEDIMENT_INITIAL_VERTICAL_PROFILE(jw) = s && vertical_code(c);
      SEDIMENT_INITIAL_LONGITUDINAL_PROFILE(jw) = s && longitudinal_code(c);
      vertical = vertical || SEDIMENT_INITIAL_VERTICAL_PROFILE(jw);
      longitudinal = longitudinal || SEDIMENT_INITIAL_LONGITUDINAL_PROFILE(jw);

      for (int32_t je = 1; je <= EPIPHYTON_GROUP_EXTENT; ++je) {
        const bool e = EPIPHYTON_SWITCH(jw, je) == "      ON";
        const double c0 = INITIAL_EPIPHYTON(jw, je);
        EPIPHYTON_INITIAL_UNIFORM(jw, je) = e && uniform_code(c0);
        EPIPHYTON_INITIAL_VERTICAL_PROFILE(jw, je) = e && vertical_code(c0);
        EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(jw, je) = e && longitudinal_code(c0);
        vertical = vertical || EPIPHYTON_INITIAL_VERTICAL_PROFILE(jw, je);
        longitudinal = longitudinal || EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(jw, je);
      }

      for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
        const bool active = CONSTITUENT_ACTIVE_KEYWORD(jc) == "      ON";
        const double c0 = INITIAL_CONCENTRATION(jc, jw);
        CONSTITUENT_INITIAL_UNIFORM(jc, jw) = uniform_code(c0);  // whatever the state variable's switch
        CONSTITUENT_INITIAL_VERTICAL_PROFILE(jc, jw) = active && vertical_code(c0);
        CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(jc, jw) = active && longitudinal_code(c0);
        vertical = vertical || CONSTITUENT_INITIAL_VERTICAL_PROFILE(jc, jw);
        longitudinal = longitudinal || CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(jc, jw);
      }
    } else {
      SEDIMENT_INITIAL_UNIFORM(jw) = false;
      SEDIMENT_INITIAL_VERTICAL_PROFILE(jw) = false;
      SEDIMENT_INITIAL_LONGITUDINAL_PROFILE(jw) = false;
      for (int32_t je = 1; je <= EPIPHYTON_GROUP_EXTENT; ++je) {
        EPIPHYTON_INITIAL_UNIFORM(jw, je) = false;
        EPIPHYTON_INITIAL_VERTICAL_PROFILE(jw, je) = false;
        EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(jw, je) = false;
      }
      for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) {
        CONSTITUENT_INITIAL_UNIFORM(jc, jw) = false;
        CONSTITUENT_INITIAL_VERTICAL_PROFILE(jc, jw) = false;
        CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(jc, jw) = false;
      }
    }

    // The profile files that the waterbody's initial conditions need.
    vertical = vertical || TEMPERATURE_INITIAL_VERTICAL_PROFILE(jw);
    longitudinal = longitudinal || TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(jw);
    if (vertical) VERTICAL_PROFILE_FILE_ON(jw) = true;
    if (longitudinal) LONGITUDINAL_PROFILE_FILE_ON(jw) = true;

    // Macrophyte groups computed and printed.
    for (int32_t jm = 1; jm <= NMACROPHYTEGROUPS; ++jm) {
      MACROPHYTE_GROUP_ON(jw, jm) = MACROPHYTE_SWITCH(jw, jm) == " ON" && CONSTITUENTS_ON;
      MACROPHYTE_OUTPUT_ON(jw, jm) = MACROPHYTE_OUTPUT_SWITCH(jw, jm) == " ON" && MACROPHYTE_GROUP_ON(jw, jm);
      if (MACROPHYTE_GROUP_ON(jw, jm)) MACROPHYTES_ON = true;
    }
  }
}

}  // namespace

void READ_GRAPH_FILE() {
  // 1-5. Read the list on its unit.
  {
    UnitFile* unit = units::open(GRAPH_FILE_UNIT, "graph.npt", FileMode::read);
    if (!unit) throw InputError::whole_file("graph.npt", "HYDRO_LONG_NAME", "the file cannot be opened");
    UnitCloser closer(GRAPH_FILE_UNIT);
    InputLines f(unit, "graph.npt");
    read_list(f);
  }

  // Names and units of the state variables and derived variables.
  for (int32_t j = 1; j <= NCONSTITUENTS; ++j) split_constituent_name(j);
  for (int32_t d = 1; d <= NDERIVED_CONSTITUENTS; ++d) split_derived_name(d);

  // Hydrodynamic formats left-adjusted; the others stay as read.
  for (int32_t j = 1; j <= NHYDRODYNAMIC_FIELDS; ++j) HYDRO_OUTPUT_FORMAT(j) = left_adjusted(HYDRO_OUTPUT_FORMAT(j));

  derive_flags();
}

}  // namespace tv
