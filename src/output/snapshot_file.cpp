// The snapshot block: the readable report of a waterbody's state at the end of
// an accepted step. Flows in m^3/s, temperatures in deg C (followed by the
// degree sign of the run), elevations in m, evaporation and precipitation in
// m/s, balances in m^3, kJ (energy as temperature x volume x 4184) and g.
#include "output/snapshot_file.h"

#include <algorithm>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/text_io.h"
#include "output/output_io.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/snapshot_tables.h"
#include "output/snapshot_text.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

// The continuation indents are cut from this text with substr, which shortens a count that runs
// past the end without any error. An indent wider than this constant would therefore come out too
// narrow, so lengthen the text first.
constexpr std::string_view BLANKS = "                                        ";
// An empty tag that stands for the degree sign among the parts given to put. The sign itself is
// read from the run state when the part is written, not when deg() is called.
struct Degrees {};
// " " and the degree sign of the run, after a temperature.
Degrees deg() { return {}; }
// Overload that lets put accept a Degrees part. It is found through the type of its argument, so
// it has to stay in the namespace of Degrees; the same holds for DaysHours and its overload.
void put_part(std::string& s, Degrees) {
  s += ' ';
  s += TEMPERATURE_UNIT_TEXT.view();
}

// "<days> days <hours> hours" of a day value: I10, " days", F6.2, " hours".
struct DaysHours {
  double day;
};
DaysHours days_hours(double day) { return {day}; }
void put_part(std::string& s, const DaysHours& d) {
  put(s, as_I(whole_part(d.day), 10), " days", as_F(hours_of(d.day), 6, 2), " hours");
}

// A percent error whose reference is 0 has no value: it prints as 0.
double percent(double numerator, double reference) { return reference != 0.0 ? numerator / reference : 0.0; }

// Appends the clock and timestep section to s. The steps are cut to whole seconds for printing, so
// a step below one second shows as 0.
void time_parameters(std::string& s, int jw) {
  s += "\n";
  s += " Time Parameters\n";
  put(s, "   Gregorian date      [GDAY] =", as_A(MONTH_NAME.view(), 19), " ", as_I0(GDAY), ", ", as_I0(YEAR), "\n");
  put(s, "   Julian date         [JDAY] =", days_hours(JDAY), "\n");
  put(s, "   Elapsed time      [ELTMJD] =", days_hours(ELTMJD), "\n");
  put(s, "   Timestep             [DLT] =", as_I(whole_part(DLT_DISPLAY), 10), " sec\n");
  put(s, "     at location  [KLOC,ILOC] = (", as_I0(KLOC), ",", as_I0(ILOC), ")\n");
  put(s, "   Minimum timestep  [MINDLT] =", as_I(whole_part(MINDLT), 10), " sec \n");
  put(s, "     at Julian day    [JDMIN] =", days_hours(JDMIN), "\n");
  put(s, "     at location  [KMIN,IMIN] = (", as_I0(KMIN), ",", as_I0(IMIN), ")\n");
  if (LIMITING_TIMESTEP_PRINT_ON(jw)) {
    s += "   Limiting timestep\n";
    put(s, "     at location  [KMIN,IMIN] = (", as_I0(KMIN), ",", as_I0(IMIN), ")\n");
  }
  put(s, "   Average timestep   [DLTAV] =", as_I(whole_part(DLTAV), 10), " sec\n");
  // REPOSITION_SNAPSHOT_FILE finds this line again by position: three blanks and the label put NIT
  // in columns 26-28, and the I10 field fills columns 32-41. Changing the label's length or the
  // field width here means changing the scan there too, or restarts no longer recognise the
  // blocks.
  put(s, "   Number of iterations [NIT] =", as_I(NIT, 10), "\n");
  put(s, "   Number of violations  [NV] =", as_I(NV, 10), "\n");
  s += "\n";
}

void meteorology(std::string& s, int jw) {
  // ET and CSHE are held per segment, so one segment has to speak for the waterbody: the
  // downstream segment of its reference branch. The other values of this section are held per
  // waterbody and take jw.
  const int seg = BRANCH_DOWN_SEGMENT(WATERBODY_REFERENCE_BRANCH(jw));
  s += " Meteorological Parameters\n";
  s += "   Input\n";
  put(s, "     Air temperature          [TAIR] =", as_F(TAIR(jw), 9, 2), deg(), "\n");
  put(s, "     Dewpoint temperature     [TDEW] =", as_F(TDEW(jw), 9, 2), deg(), "\n");
  put(s, "     Wind direction            [PHI] =", as_F(PHI(jw), 9, 2), " rad\n");
  put(s, "     Cloud cover             [CLOUD] =", as_F(CLOUD(jw), 9, 2), "\n");
  s += "     Calculated\n";
  put(s, "       Equilibrium temperature    [ET] =", as_F(ET(seg), 9, 2), deg(), "\n");
  put(s, "       Surface heat exchange    [CSHE] =", as_E(CSHE(seg), 9, 2), " m/sec\n");
  put(s, "       Net short wave radiation [SRON] =", as_E(SRON(jw), 9, 2), " W/m^2\n");
  s += "\n";
}

// Appends three lists: upstream inflows and distributed tributaries, both limited to the branches
// of jw, then the tributaries, which are not filtered by waterbody and so appear in the block of
// each one.
void inflows(std::string& s, int jw) {
  s += " Inflows\n";
  s += "   Upstream inflows\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (!BRANCH_UPSTREAM_FLOW_BOUNDARY(jb)) continue;
    put(s, "     Branch ", as_I0(jb), "\n");
    put(s, "       Layer       [KQIN] = ", as_I0(KQIN(jb)), "-", as_I0(INFLOW_BOTTOM_LAYER(jb)), "\n");
    put(s, "       Inflow       [QIN] =", as_F(QIN(jb), 8, 2), " m^3/sec\n");
    put(s, "       Temperature  [TIN] =", as_F(TIN(jb), 8, 2), deg(), "\n");
  }
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (!DISTRIBUTED_TRIBUTARY_ON(jb)) continue;
    s += "\n";
    s += "   Distributed Tributaries\n";
    put(s, "     Branch ", as_I0(jb), "\n");
    put(s, "       Inflow      [QDTR] =", as_F(QDTR(jb), 8, 2), " m^3/sec\n");
    put(s, "       Temperature [TDTR] =", as_F(TDTR(jb), 8, 2), deg(), "\n");
  }
  // This return ends the whole function, so anything added below the tributary lists would also
  // vanish from a run without tributaries.
  if (!TRIBUTARIES_PRESENT) return;
  // Every tributary entry of the model, structure entries included; the
  // continuation lines of the flows and temperatures carry one decimal.
  const int n = NTRIBUTARIES_IN_STEP;
  // The lists are static to keep their room between records, so they still hold the previous
  // record's fields on entry and must be cleared before filling. The four are filled in step, one
  // entry each per tributary, so that the columns of the printed lines match.
  static FieldList segs, layers, flows, temps;
  segs.clear();
  layers.clear();
  flows.clear();
  temps.clear();
  for (int i = 1; i <= n; ++i) {
    // The 11 here, in the blank-padding loop and in the append_field_lines calls is the same
    // number of fields per line and must change together. With 13 tributaries, entries 12 and 13
    // go on the second line with one decimal, and layer pairs 11 and 13 get no trailing blanks.
    const bool first_line = i <= 11;
    append_I(segs.next(), ITR(i), 8);
    put(layers.next(), as_I0(TRIBUTARY_TOP_LAYER(i)), '-', as_I0(TRIBUTARY_BOTTOM_LAYER(i)));
    append_F(flows.next(), QTR(i), 8, first_line ? 2 : 1);
    append_F(temps.next(), TTR(i), 8, first_line ? 2 : 1);
  }
  // Each layer pair is followed by two blanks, which a line's last pair does
  // not write.
  for (int j = 0; j < layers.size(); ++j)
    if ((j + 1) % 11 != 0 && j + 1 < layers.size()) layers[j] += "  ";
  // 24 blanks are the width of the labels "     Segment     [ITR] =" and its flow and temperature
  // counterparts, so continued fields start under the first one.
  const std::string_view cont = BLANKS.substr(0, 24);
  s += "\n";
  s += "   Tributaries\n";
  append_field_lines(s, "     Segment     [ITR] =", segs, 11, cont);
  append_field_lines(s, "     Layer      [KTWB] = ", layers, 11, cont);
  append_field_lines(s, "     Inflow      [QTR] =", flows, 11, cont);
  append_field_lines(s, "     Temperature [TTR] =", temps, 11, cont);
}

// Appends the structure, total and layer outflows of each branch of jw that has a downstream flow
// boundary, then the withdrawals. The withdrawals are not filtered by waterbody.
void outflows(std::string& s, int jw) {
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  const std::string_view cont = BLANKS.substr(0, 33);
  static FieldList q, layer, flow;
  static std::string label;
  s += "\n";
  s += " Outflows\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (!BRANCH_DOWNSTREAM_FLOW_BOUNDARY(jb)) continue;
    q.clear();
    for (int j = 1; j <= BRANCH_OUTLET_COUNT(jb); ++j) append_F(q.next(), QSTR(j, jb), 8, 2);
    s += "   Structure outflows [QSTR]\n";
    // The branch number makes this label variable, so it is put together in a buffer of its own
    // before the field lines are written.
    label.clear();
    put(label, "     Branch ", as_I0(jb), " = ");
    append_field_lines(s, label, q, 11, BLANKS.substr(0, 15));
    s += "\n";
    put(s, "   Total outflow [QOUT] =", as_F(BRANCH_TOTAL_OUTFLOW(jb), 8, 2), " m^3/s\n");
    s += "     Outlets\n";
    layer.clear();
    flow.clear();
    // Layers run from the waterbody's surface layer to the bottom of the branch's downstream
    // segment. Both lists use fields 7 wide and 12 to a line, which keeps each flow under its
    // layer number.
    for (int k = kt; k <= KBOT(BRANCH_DOWN_SEGMENT(jb)); ++k) {
      append_I(layer.next(), k, 7);
      append_F(flow.next(), QOUT(k, jb), 7, 2);
    }
    append_field_lines(s, "       Layer             [KOUT] =", layer, 12, cont);
    append_field_lines(s, "       Outflow (m^3/sec) [QOUT] =", flow, 12, cont);
  }
  if (!WITHDRAWALS_PRESENT) return;
  for (int i = 1; i <= NWITHDRAWALS_IN_STEP; ++i) {
    s += "     Withdrawals\n";
    // If the branch's current upstream segment lies beyond the withdrawal's own segment, the
    // current one is printed: IWD 4 with CUS 6 shows 6.
    put(s, "       Segment            [IWD] =", as_I(std::max(IWD(i), CUS(WITHDRAWAL_BRANCH(i))), 7), "\n");
    put(s, "       Outflow (m^3/sec)  [QWD] =", as_F(QWD(i), 7, 2), "\n");
    layer.clear();
    flow.clear();
    // A withdrawal without flow has no layers to list: the layer list stays empty and the flow
    // list gets the single value 0.00.
    if (QWD(i) != 0.0) {
      for (int k = WD_TOP_LAYER(i); k <= WD_BOTTOM_LAYER(i); ++k) {
        append_I(layer.next(), k, 7);
        append_F(flow.next(), QSW(k, i), 7, 2);
      }
    } else {
      append_F(flow.next(), QWD(i), 7, 2);
    }
    append_field_lines(s, "       Layer              [KWD] =", layer, 12, cont, true);
    append_field_lines(s, "       Outflow (m^3/sec)  [QSW] =", flow, 12, cont, QWD(i) != 0.0);
  }
}

// One constituent's line. The name is cut to 18 characters, and jc is the constituent's own
// number, not its position in an inflow list.
void concentration_line(std::string& s, int jc, double value) {
  put(s, "     ", CONSTITUENT_SHORT_NAME(jc).view().substr(0, 18), " =", as_F(value, 9, 3), ' ',
      CONSTITUENT_OUTPUT_UNIT(jc).view(), '\n');
}

// Each inflow has a list of the constituents it carries. The loops run over positions j in that
// list and translate them to the constituent number jc, which indexes the concentrations; a list
// holding 2 and 7 prints constituents 2 and 7, not 1 and 2. Inflows with an empty list get no
// heading. Tributaries are again those of the whole model.
void inflow_concentrations(std::string& s, int jw) {
  if (!CONSTITUENTS_ON) return;
  s += "\n";
  s += "1Constituent Inflow Concentrations\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (BRANCH_UPSTREAM_FLOW_BOUNDARY(jb) && INFLOW_CONSTITUENT_COUNT(jb) > 0) {
      put(s, "   Branch ", as_I0(jb), " [CIN]\n");
      for (int j = 1; j <= INFLOW_CONSTITUENT_COUNT(jb); ++j) {
        const int jc = INFLOW_CONSTITUENT_LIST(j, jb);
        concentration_line(s, jc, CIN(jc, jb));
      }
    }
    if (DISTRIBUTED_TRIBUTARY_ON(jb) && DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(jb) > 0) {
      put(s, "   Distributed tributary ", as_I0(jb), " [CDT]\n");
      for (int j = 1; j <= DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(jb); ++j) {
        const int jc = DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST(j, jb);
        concentration_line(s, jc, CDT(jc, jb));
      }
    }
  }
  for (int i = 1; i <= NTRIBUTARIES; ++i) {
    if (TRIBUTARY_CONSTITUENT_COUNT(i) <= 0) continue;
    put(s, "   Tributary ", as_I0(i), " [CTR]\n");
    for (int j = 1; j <= TRIBUTARY_CONSTITUENT_COUNT(i); ++j) {
      const int jc = TRIBUTARY_CONSTITUENT_LIST(j, i);
      concentration_line(s, jc, CTR(jc, i));
    }
  }
}

// The section heading appears when either process is on for the waterbody, and each process then
// prints its own part.
void surface_calculations(std::string& s, int jw) {
  if (!EVAPORATION_ON(jw) && !PRECIPITATION_ON(jw)) return;
  s += "\n";
  s += "Surface calculations\n";
  if (EVAPORATION_ON(jw)) {
    s += "   Evaporation rate [EV]\n";
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      put(s, "     Branch ", as_I0(jb), " = ", as_E(EV(jb), 10, 3), " m/s\n");
    s += "   Cumulative evaporation [VOLEV]\n";
    // The sign is turned for printing, so a VOLEV of -1250 appears as 1250.0. Width 0 lets the
    // number take just the room it needs.
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      put(s, "     Branch ", as_I0(jb), " = ", as_F(-VOLEV(jb), 0, 1), " m^3\n");
  }
  if (PRECIPITATION_ON(jw)) {
    s += "   Precipitation [PR]\n";
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      put(s, "     Branch ", as_I0(jb), " = ", as_F(PR(jb), 8, 6), " m/s\n");
  }
}

// The two ends of a branch are tested separately, so a branch with an external head at both ends
// gets its heading twice, once before each elevation.
void head_boundaries(std::string& s, int jw) {
  if (!WATERBODY_EXTERNAL_HEAD(jw)) return;
  s += "\n";
  s += " External head boundary elevations\n";
  s += "\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    if (BRANCH_UPSTREAM_EXTERNAL_HEAD(jb)) {
      put(s, "   Branch ", as_I0(jb), "\n");
      put(s, "     Upstream elevation   [ELUH] =", as_F(ELUH(jb), 8, 3), " m\n");
    }
    if (BRANCH_DOWNSTREAM_EXTERNAL_HEAD(jb)) {
      put(s, "   Branch ", as_I0(jb), "\n");
      put(s, "     Downstream elevation [ELDH] =", as_F(ELDH(jb), 8, 3), " m\n");
    }
  }
}

// The E15.8 field shared by the balance sections.
FieldE E158(double v) { return as_E(v, 15, 8); }

// The error is the temporal minus the spatial change, and the branch percentage is taken relative
// to the spatial one: VOLTBR 1010 against VOLSBR 1000 gives an error of 10 and 1 %. The
// waterbody's percentage is not worked out here but read from VOLUME_PERCENT_ERROR.
void water_balance(std::string& s, int jw) {
  if (!VOLUME_BALANCE_ON(jw)) return;
  s += "\n";
  s += "Water Balance\n";
  put(s, "   Waterbody ", as_I0(jw), "\n");
  put(s, "     Spatial change  [VOLSR]  = ", E158(VOLSR(jw)), " m^3\n");
  put(s, "     Temporal change [VOLTR]  = ", E158(VOLTR(jw)), " m^3\n");
  put(s, "     Volume error             = ", E158(VOLTR(jw) - VOLSR(jw)), " m^3\n");
  put(s, "     Percent error            = ", E158(VOLUME_PERCENT_ERROR(jw)), " %\n");
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    put(s, "   Branch ", as_I0(jb), "\n");
    put(s, "     Spatial change  [VOLSBR] = ", E158(VOLSBR(jb)), " m^3\n");
    put(s, "     Temporal change [VOLTBR] = ", E158(VOLTBR(jb)), " m^3\n");
    put(s, "     Volume error             = ", E158(VOLTBR(jb) - VOLSBR(jb)), " m^3\n");
    put(s, "     Percent error            = ", E158(percent(100.0 * (VOLTBR(jb) - VOLSBR(jb)), VOLSBR(jb))), " %\n");
  }
}

// The error here is spatial minus temporal, the opposite sign to the water and mass balances. For
// the waterbody, ESR 200 and ETR 198 give 4184 x 2 = 8368 kJ and 1 %; the percentage uses the
// unscaled values, since a common factor would cancel.
void energy_balance(std::string& s, int jw) {
  if (!ENERGY_BALANCE_ON(jw)) return;
  s += "\n";
  s += " Energy Balance\n";
  put(s, "   Waterbody ", as_I0(jw), "\n");
  put(s, "     Spatially integrated energy   [ESR] = ", E158(4184.0 * ESR(jw)), " kJ\n");
  put(s, "     Temporally integrated energy  [ETR] = ", E158(4184.0 * ETR(jw)), " kJ\n");
  put(s, "     Energy error                        = ", E158(4184.0 * (ESR(jw) - ETR(jw))), " kJ\n");
  put(s, "     Percent error                       = ", E158(percent(100.0 * (ESR(jw) - ETR(jw)), ESR(jw))), " %\n");
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    put(s, "   Branch ", as_I0(jb), "\n");
    put(s, "     Spatially integrated energy  [ESBR] = ", E158(4184.0 * ESBR(jb)), " kJ\n");
    put(s, "     Temporally integrated energy [ETBR] = ", E158(4184.3 * ETBR(jb)), " kJ\n");
    put(s, "     Energy error                        = ", E158(4184.3 * (ESBR(jb) - ETBR(jb))), " kJ\n");
    put(s, "     Percent error                       = ", E158(percent(100.0 * (ESBR(jb) - ETBR(jb)), ESBR(jb))),
        " %\n");
  }
}

// The masses are reported per branch, without a waterbody total: first the active constituents,
// then the macrophyte groups switched on for jw.
void mass_balance(std::string& s, int jw) {
  if (!MASS_BALANCE_ON(jw)) return;
  s += "\n";
  s += " Mass Balance\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
    put(s, "   Branch ", as_I0(jb), "\n");
    for (int j = 1; j <= NACTIVE_CONSTITUENTS; ++j) {
      const int jc = ACTIVE_CONSTITUENT_LIST(j);
      const std::string_view unit = CONSTITUENT_MASS_UNIT(jc).view();
      const double error = CMBRT(jc, jb) - CMBRS(jc, jb);
      // A spatial mass of exactly 0 gives 0 %, even when the mass error above it is not 0. The
      // 1.0e-20 in the divisor is lost in rounding for masses of ordinary size.
      const double pct = CMBRS(jc, jb) != 0.0 ? 100.0 * (CMBRT(jc, jb) - CMBRS(jc, jb)) / (CMBRS(jc, jb) + 1.0e-20) : 0.0;
      put(s, "     ", CONSTITUENT_SHORT_NAME(jc).view(), "\n");
      put(s, "       Spatially integrated mass  [CMBRS] = ", E158(CMBRS(jc, jb)), ' ', unit, "\n");
      put(s, "       Temporally integrated mass [CMBRT] = ", E158(CMBRT(jc, jb)), ' ', unit, "\n");
      put(s, "       Mass error                         = ", E158(error), ' ', unit, "\n");
      put(s, "       Percent error                      = ", E158(pct), " %\n");
    }
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      // Groups that are off are skipped, but m stays the model's group number, so the printed
      // numbers may have gaps.
      if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
      const double error = MACMBRT(jb, m) - MACMBRS(jb, m);
      const double pct =
          MACMBRS(jb, m) != 0.0 ? 100.0 * (MACMBRT(jb, m) - MACMBRS(jb, m)) / (MACMBRS(jb, m) + 1.0e-20) : 0.0;
      put(s, "     Macrophyte spec ", as_I(m, 2), "\n");
      put(s, "       Spatially integrated mass [MACMBRS] = ", as_E(MACMBRS(jb, m), 15, 8, 0, 1), " g \n");
      put(s, "       Temporally integrated mass [MACMBRT] = ", as_E(MACMBRT(jb, m), 15, 8, 0, 1), " g \n");
      put(s, "       Mass error                         = ", as_E(error, 15, 8, 0, 1), " g \n");
      put(s, "       Percent error                      = ", as_E(pct, 15, 8, 0, 1), " %\n");
    }
  }
}

void geometry(std::string& s, int jw) {
  s += "\n";
  s += " Geometry\n";
  put(s, "   Surface layer [KT] = ", as_I0(WATERBODY_SURFACE_LAYER(jw)), "\n");
  put(s, "   Elevation   [ELKT] =", as_F(ELKT(jw), 10, 3), " m\n");
  s += "\n";
  s += "   Current upstream segment [CUS]\n";
  for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
    put(s, "     Branch ", as_I0(jb), " = ", as_I0(CUS(jb)), "\n");
}

}  // namespace

// Builds the block for the waterbody in JW, which must be set beforehand. The order of the calls
// is the order of the sections in the report. The result refers to the static buffer, so the next
// call overwrites it; write or copy it before then.
const std::string& SNAPSHOT_BLOCK_HEAD() {
  const int jw = JW;
  // The block in a buffer that keeps its room from record to record.
  static std::string s;
  // The assignment drops the previous record. REPOSITION_SNAPSHOT_FILE compares whole lines with
  // this exact text to find where a block starts, so both must be changed together.
  s = "TARNVALE V3.6\n";
  // The leading blank also keeps a run title from matching the block's first line or "Runtime
  // statistics" in the restart scan, as those are compared from column 1.
  for (int n = 1; n <= 10; ++n) put(s, ' ', TITLE(n).view(), '\n');
  time_parameters(s, jw);
  meteorology(s, jw);
  inflows(s, jw);
  outflows(s, jw);
  inflow_concentrations(s, jw);
  surface_calculations(s, jw);
  head_boundaries(s, jw);
  water_balance(s, jw);
  energy_balance(s, jw);
  mass_balance(s, jw);
  geometry(s, jw);
  return s;
}

void WRITE_SNAPSHOT() {
  const int unit = SNAPSHOT_UNIT(JW);
  // The tables are built and written only after the head went out, so a failed head does not leave
  // tables without one.
  if (!write_output(unit, SNAPSHOT_BLOCK_HEAD())) return;
  write_output(unit, PRINT_SNAPSHOT_TABLES(JDAY, SNAPSHOT_OUTPUT_SEGMENT_COUNT(JW), SNAPSHOT_MAX_BOTTOM_LAYER(JW),
                                           SNAPSHOT_OUTPUT_SEGMENTS));
}

// Cuts the snapshot file of waterbody JW back to the restart point. NIT must already hold the
// restored count, since every comparison is made against it. With NIT 500, blocks counted 400 and
// 500 stay, and one counted 620 goes from its title line on.
void REPOSITION_SNAPSHOT_FILE() {
  const int unit = SNAPSHOT_UNIT(JW);
  UnitFile* f = units::get(unit);
  if (!f) return;
  // A block is known by its iteration line: "NIT" in columns 26-28 and the
  // count in columns 32-41. The first block counted beyond the restored NIT
  // goes from its title line on, together with everything after it.
  // A stopped run closes its file with the termination text and the run
  // statistics (an empty line, the text, an empty line, "Runtime statistics")
  // after its last block: that closing was written after the restart point
  // and goes too, so that the continued run's blocks follow the kept ones
  // directly, as in an uninterrupted run.
  // The grid changes write their records (an empty line, then a line of
  // stars that carries "NIT = n") between blocks, with n the accepted steps
  // before the step that made the change: a record with n at or beyond the
  // restored NIT was made after the restart point, and the continued run
  // writes it again, so the cut comes at its empty line at the latest.
  int64_t block_start = -1, cut = -1, closing = -1;
  // Oldest first: recent[2] is the line just before the current one. The shift comes after the
  // tests that use these starts; moved ahead of them, each cut would land one line too late.
  int64_t recent[3] = {-1, -1, -1};  // starts of the three lines before this one
  bool previous_empty = false;
  // The callback returns true once the cut is settled and false to go on to the next line.
  scan_lines(f->path(), [&](std::string_view line, int64_t start) {
    // A new block also clears closing: run statistics with another block after them are not the
    // end of the file and must not become the cut.
    if (line == "TARNVALE V3.6") {
      block_start = start;
      closing = -1;
    }
    const bool was_empty = previous_empty;
    previous_empty = line.empty();
    // rfind with position 0 tests whether the line begins with the blank and stars.
    if (line.rfind(" *************", 0) == 0) {
      const std::size_t at = line.find(" NIT = ");
      if (at != std::string_view::npos) {
        int64_t n = 0;
        std::size_t k = at + 7;
        bool digits = false;
        // The digits flag tells a real count of 0 from a line with no number after "NIT = ", which
        // is not treated as a record.
        for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k, digits = true) n = n * 10 + (line[k] - '0');
        // The test is >= here but > for blocks because n counts the steps before the change. With
        // NIT 500, a record with n = 500 belongs to step 501 and goes, while the block counted 500
        // stays.
        if (digits && n >= NIT) {
          cut = was_empty && recent[2] >= 0 ? recent[2] : start;
          return true;
        }
      }
    }
    // The heading is the fourth line of the closing, so the start three lines back is that of the
    // empty line which opens it.
    if (line == "Runtime statistics" && recent[0] >= 0) closing = recent[0];
    recent[0] = recent[1];
    recent[1] = recent[2];
    recent[2] = start;
    // The length test comes first because substr throws when its start lies beyond the end of the
    // line. Offset 25 is column 26.
    if (line.size() < 28 || line.substr(25, 3) != "NIT") return false;
    double count = 0.0;
    if (!read_day_field(line, 32, 10, count)) return false;
    // This is shared run state, not a local: after the scan it keeps the count of the last
    // iteration line read, whether or not that line led to a cut.
    REPOSITION_ITERATION = static_cast<int32_t>(count);
    if (REPOSITION_ITERATION <= NIT) return false;
    // If no title line came before, the cut falls on the iteration line itself.
    cut = block_start >= 0 ? block_start : start;
    return true;
  });
  // The closing counts only when no later block or grid record set the cut, as such a cut already
  // removes everything behind it. If none of them was found, the file keeps its full length.
  if (cut < 0) cut = closing;
  if (cut >= 0) cut_back(unit, cut);
}

}  // namespace tv
