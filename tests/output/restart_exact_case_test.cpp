// A restart is no event of the simulation: a run stopped at any step (in the
// middle of a day, at a step without a kinetics pass, before a step whose
// first attempt is rejected) and continued from its restart file writes the
// same bytes in every output file as the run that was never stopped, and
// holds the same model state, bit for bit, after the first and the tenth step
// after the restart. Only the lines with the processor time of the run
// differ, and the flux table, which starts a new page with its title block
// after a restart, is compared by its data lines. A chain of pieces continues
// each from the restart file of the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "driver/run_model.h"
#include "kinetics/kinetics_work.h"
#include "structures/pipe_flow.h"
#include "support/example_restart.h"
#include "support/hydro_run.h"
#include "support/restart_cases.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The model state as bytes, array by array: every real and integer array of
// the model tables and of the kinetics unit (texts are the outputs' own
// buffers).
using State = std::map<std::string, std::vector<char>>;

// Set for a case whose grid has shrunk (one waterbody, whose first branch
// alone may have lost segments): the cells above the surface layer and of
// the segments upstream of the first active one hold what they held when
// they left the grid, which no step reads, and only the cells of the active
// grid are compared.
bool active_grid_only = false;

template <class T, int N>
void mask_outside_grid(const Array<T, N>& a, std::vector<char>& bytes) {
  const int64_t kt = KT, cus = CUS(1);
  const auto clear = [&bytes](int64_t e) { std::memset(bytes.data() + e * static_cast<int64_t>(sizeof(T)), 0, sizeof(T)); };
  const bool by_layer = N >= 2 && a.lbound(1) == 1 && a.extent(1) == NLAYERS && a.lbound(2) == 1;
  if (by_layer && a.extent(2) == NSEGMENTS) {
    for (int64_t e = 0; e < a.size(); ++e) {
      const int64_t k = e % NLAYERS + 1, i = (e / NLAYERS) % NSEGMENTS + 1;
      if (k < kt || i < cus) clear(e);
    }
  } else if (by_layer && (a.extent(2) == NBRANCHES || (N == 3 && a.extent(3) == NBRANCHES))) {
    for (int64_t e = 0; e < a.size(); ++e)
      if (e % NLAYERS + 1 < kt) clear(e);
  } else if (N == 1 && a.lbound(1) == 1 && a.extent(1) == NSEGMENTS) {
    for (int64_t e = 0; e + 1 < cus; ++e) clear(e);
  }
}

template <class T, int N>
void keep(State& s, const Array<T, N>& a) {
  if constexpr (std::is_arithmetic_v<T>) {
    if (!a.allocated() || a.is_view()) return;
    const std::string name = a.name();
    // The snapshot's and the withdrawal outputs' work values are refilled on
    // each output date; the screen schedule advances after the output pass,
    // after the scheduled restart file was written, and moves no output.
    if (name == "SNAPSHOT_FIRST_ACTIVE_POSITION" || name == "SCREEN_NEXT_OUTPUT_DAY" ||
        name.rfind("WITHDRAWAL_OUTPUT_", 0) == 0 || name.rfind("WITHDRAWN_", 0) == 0 ||
        name == "WITHDRAWAL_DERIVED_LAYER_SUM")
      return;
    const char* p = reinterpret_cast<const char*>(a.data());
    std::vector<char> bytes(p, p + a.size() * static_cast<int64_t>(sizeof(T)));
    if (active_grid_only) mask_outside_grid(a, bytes);
    s[name] = std::move(bytes);
  }
}

State model_state() {
  State s;
#define TV_ARRAY(name, type, ...) keep(s, name);
#define TV_ARRAY_LATER(name, type, rank) keep(s, name);
#define TV_ARRAY_UNIT(name, type, ...) keep(s, name);
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
  for (const auto* a : {&OM_DECAY_TEMP_FACTOR, &SEDIMENT_DECAY_TEMP_FACTOR, &NITRIFICATION_TEMP_FACTOR,
                        &DENITRIFICATION_TEMP_FACTOR, &DISSOLVED_ORGANIC_MATTER, &PARTICULATE_ORGANIC_MATTER,
                        &PO4_CBOD_SOURCE, &NH4_CBOD_SOURCE, &TIC_CBOD_SOURCE, &BOTTOM_AREA_PER_VOLUME})
    keep(s, *a);
  // (The light of the macrophyte columns is the kinetics' work space for the
  // segment at hand, filled before each use.)
  for (const auto* a : {&ALGAL_TEMP_FACTOR, &ALGAL_TEMP_RISE_FACTOR, &ALGAL_TEMP_FALL_FACTOR, &EPIPHYTON_TEMP_FACTOR,
                        &EPIPHYTON_TEMP_RISE_FACTOR, &EPIPHYTON_TEMP_FALL_FACTOR})
    keep(s, *a);
  keep(s, PIPE_FIRST_SOLUTION);
  keep(s, PIPE_PROFILE_RESET);
  keep(s, PIPE_MAX_VELOCITY);
  const char* kt = reinterpret_cast<const char*>(&KT);
  s["KT"].assign(kt, kt + sizeof KT);
  return s;
}

std::string differing(const State& expected, const State& actual) {
  std::string names;
  for (const auto& [name, bytes] : expected) {
    auto it = actual.find(name);
    if (it == actual.end() || it->second != bytes) names += name + " ";
  }
  return names;
}

// One run in the current directory. It stops after the first step for which
// `stop` holds (none: runs to its end), presses Restart when `restart` is
// set, and keeps the model state after the steps that bring NIT to the
// entries of `watch`.
struct Piece {
  std::string status;
  int32_t last_nit = 0;
  int attempts = 0, first_decision = -1;
  std::map<int32_t, State> states;
};

Piece run_piece(const std::function<bool()>& stop, bool restart, const std::set<int32_t>& watch) {
  Piece p;
  run_operations() = default_run_operations();
  RunOperations& ops = run_operations();
  ops.end_of_step_update = [&p, &stop, &watch] {
    END_OF_STEP_UPDATE();
    if (watch.count(NIT) != 0) p.states[NIT] = model_state();
    if (stop && stop()) STOP_REQUESTED = true;
  };
  after_decision(ops, [&p](StepDecision d) {
    if (p.attempts++ == 0) p.first_decision = static_cast<int>(d);
  });
  STOP_REQUESTED = false;
  RESTART_REQUESTED = restart;
  Dialog dialog;
  RUN_MODEL(&dialog);
  RESTART_REQUESTED = false;
  STOP_REQUESTED = false;
  run_operations() = default_run_operations();
  p.status = STATUS_TEXT.trimmed();
  p.last_nit = NIT;
  ERROR_STOP = false;
  return p;
}

// The text of an output file as the comparison takes it: without the lines
// of the processor time and of the run's stamp, and for the flux table its
// data lines alone (the file opens with an empty line and the title block,
// whose lines stand again at the head of every page).
std::string comparable(const std::string& name, const std::string& text) {
  const bool flux_table = name == "flx.opt";
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::set<std::string> titles(lines.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(lines.size())),
                                     lines.begin() + std::min<std::ptrdiff_t>(11, static_cast<std::ptrdiff_t>(lines.size())));
  std::string out;
  for (const std::string& line : lines) {
    if (line.find("CPU runtime") != std::string::npos) continue;
    // the run's stamp in a title block: the clock time at its start, and
    // "restarted" after a restart
    const std::size_t lead = line.find_first_not_of(' ');
    if (lead != std::string::npos &&
        (line.compare(lead, 13, "Model run at ") == 0 || line.compare(lead, 19, "Model restarted at ") == 0))
      continue;
    if (flux_table && (line.empty() || titles.count(line) != 0 || line.rfind("Model r", 0) == 0)) continue;
    out += line + "\n";
  }
  return out;
}

// Every file the runs wrote (not the inputs, not the restart files).
std::map<std::string, std::string> outputs(const std::set<std::string>& inputs) {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(".")) {
    const std::string name = f.path().filename().string();
    // tv.wrn holds the warnings of the run that last ended (a restarted run
    // without warnings of its own leaves none), no output of the model.
    if (inputs.count(name) != 0 || name.rfind("rso", 0) == 0 || name == "tv.wrn") continue;
    files[name] = comparable(name, read_file(name));
  }
  return files;
}

std::set<std::string> present_files() {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(".")) names.insert(f.path().filename().string());
  return names;
}

// A case: its files, and the rules after which the chain's pieces stop (each
// piece after the first continues by Restart from the rso.opt of the one
// before, or through the control file from a scheduled restart file).
struct ExactCase {
  std::string name;
  std::function<void()> write;
  std::vector<std::function<bool()>> stops;
  std::function<void()> use_scheduled_file;  // when set, the second piece reads the scheduled file
  bool first_attempt_rejected = false;       // in the piece after the first stop
  std::function<void(const State&)> shows;   // what the state after the first stop must show
  bool active_grid_only = false;             // compare the state of the active grid alone
};

std::function<bool()> at_step(int32_t nit) {
  return [nit] { return NIT == nit; };
}
std::function<bool()> at_day(double day) {
  return [day] { return JDAY >= day; };
}


void check_case(const ExactCase& c) {
  SCOPED_TRACE(c.name);
  active_grid_only = c.active_grid_only;
  // The chain, each piece keeping the state after the first and the tenth
  // step after the stop before it.
  ScratchDir chain_dir;
  c.write();
  const std::set<std::string> inputs = present_files();
  std::set<int32_t> watch;
  std::map<int32_t, State> states;
  for (std::size_t n = 0; n <= c.stops.size(); ++n) {
    const bool last = n == c.stops.size();
    bool restart = n > 0;
    if (n == 1 && c.use_scheduled_file) {
      c.use_scheduled_file();
      restart = false;
    }
    const Piece p = run_piece(last ? std::function<bool()>() : c.stops[n], restart, watch);
    if (!last) {
      ASSERT_EQ(p.status.rfind("Execution stopped at ", 0), 0u) << p.status << " at step " << p.last_nit << ", day " << JDAY << "\n"
                                                               << (exists("tv.err") ? read_file("tv.err") : "");
      watch = {p.last_nit + 1, p.last_nit + 10};
    } else {
      ASSERT_TRUE(normal_termination(p.status)) << p.status;
    }
    if (n == 1 && c.first_attempt_rejected) {
      EXPECT_EQ(p.first_decision, static_cast<int>(StepDecision::rejected));
    }
    for (const auto& [nit, s] : p.states) states[nit] = s;
  }
  const std::map<std::string, std::string> actual = outputs(inputs);

  ScratchDir whole_dir;
  c.write();
  std::set<int32_t> all;
  for (const auto& [nit, s] : states) all.insert(nit);
  const Piece whole = run_piece({}, false, all);
  ASSERT_TRUE(normal_termination(whole.status)) << whole.status;
  ASSERT_EQ(whole.states.size(), 2 * c.stops.size());
  if (c.shows) c.shows(whole.states.begin()->second);
  for (const auto& [nit, s] : whole.states) {
    SCOPED_TRACE("state after step " + std::to_string(nit));
    EXPECT_EQ(differing(s, states.at(nit)), "");
  }
  active_grid_only = false;
  const std::map<std::string, std::string> expected = outputs(inputs);
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(actual.count(name), 1u);
    EXPECT_TRUE(actual.at(name) == text) << "the restarted run's " << name << " differs first at\n"
                                         << first_difference(text, actual.at(name), "run that was not stopped");
  }
}

// The example reservoir from its files, over a short span (day 60 to 62.5),
// with `edit` applied to its control file.
void write_example(const std::function<void(std::string&)>& edit) {
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), f.path().filename());
  std::string control = read_file("tv_con.npt");
  replace_card_line(control, "TIME CON    60.0   120.0", "TIME CON    60.0    62.5");
  replace_card_line(control, "RSO DATE    90.0", "RSO DATE    61.0");
  edit(control);
  write_file("tv_con.npt", control);
}

TEST(CaseRestartExact, EveryCaseContinuesExactlyFromItsRestartFile) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  const auto no_plants = [](std::string& c) { replace_card_line(c, "MACROPHY      ON", "MACROPHY     OFF"); };
  const std::vector<ExactCase> cases = {
      // Its scheduled file of day 90, after the spring flood has added two
      // surface layers over the spillway crest and the falling water has
      // taken one of them away again, the spillway having run (the plants
      // are left to the short span below). The cells of the removed layer
      // keep what they held, which no step reads: the active grid is
      // compared.
      {"the example without plants, continued from rso90.opt through the control file",
       [&] {
         write_example([&](std::string& c) {
           no_plants(c);
           replace_card_line(c, "TIME CON    60.0    62.5", "TIME CON    60.0    91.0");
           replace_card_line(c, "RSO DATE    61.0", "RSO DATE    90.0");
         });
       },
       {at_day(90.0)},
       [] {
         std::string c = read_file("tv_con.npt");
         replace_card_line(c, "RESTART       ON       1     OFF", "RESTART       ON       1      ON");
         write_file("tv_con.npt", c);
       },
       false,
       {},
       true},
      // Stopped at the step that wrote rso61.opt on its schedule, continued
      // from that file through the control file, stopped at step 37 (no
      // kinetics pass follows: every second step has one) and continued by
      // Restart.
      {"the example without plants, a chain of three pieces",
       [&] { write_example(no_plants); },
       {at_day(61.0), at_step(37)},
       [] {
         ASSERT_TRUE(exists("rso61.opt"));
         std::string c = read_file("tv_con.npt");
         replace_card_line(c, "RESTART       ON       1     OFF", "RESTART       ON       1      ON");
         replace_card_line(c, "RSI FILErso90.opt", "RSI FILErso61.opt");
         write_file("tv_con.npt", c);
       },
       false,
       {}},
      {"the example as shipped, stopped at a step without a kinetics pass",
       [] { write_example([](std::string&) {}); },
       {at_step(37)},
       {},
       false,
       {}},
      // At midday of day 5 the step that follows the stop is first tried
      // too long and redone.
      {"the moving channel, the first attempt after the restart rejected",
       [] { moving_channel(1.0, 6.0, 5.0).write(); },
       {at_day(5.5)},
       {},
       true,
       {}},
  };
  for (const ExactCase& c : cases) check_case(c);
  fix_clock_for_tests(std::nullopt);
}

// Freezing weather over the example: the air and the dew point 35 degrees
// colder than its meteorology, so that ice forms within the first day.
void freeze_example() {
  std::istringstream in(read_file("met.npt"));
  std::string out, line;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n >= 3 && line.size() >= 24) {
      const double air = std::stod(line.substr(8, 8)) - 35.0, dew = std::stod(line.substr(16, 8)) - 35.0;
      line = line.substr(0, 8) + fit8(air) + fit8(dew) + line.substr(24);
    }
    out += line + "\n";
  }
  write_file("met.npt", out);
}

TEST(CaseRestartExact, IceAndTheKineticsCadenceContinueExactly) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  const auto no_plants = [](std::string& c) { replace_card_line(c, "MACROPHY      ON", "MACROPHY     OFF"); };
  const auto ice = [&](const char* method) {
    return [&, method] {
      write_example([&](std::string& c) {
        no_plants(c);
        replace_card_line(c, "ICE COVE     OFF  DETAIL", std::string("ICE COVE      ON") + method);
        // the equilibrium-temperature exchange, whose cold equilibrium the
        // ice grows against; ice once the surface layer is below 6 deg C
        replace_card_line(c, "HEAT EXC    TERM", "HEAT EXC      ET");
        replace_card_line(c, "0.07    0.05     3.0", "0.07    0.05     6.0");
      });
      freeze_example();
    };
  };
  const auto under_ice = [](const State& s) {
    const std::vector<char>& b = s.at("ICETH");
    double thickest = 0.0;
    for (std::size_t n = 0; n + 8 <= b.size(); n += 8) {
      double v = 0.0;
      std::memcpy(&v, b.data() + n, 8);
      thickest = std::max(thickest, v);
    }
    EXPECT_GT(thickest, 0.0);
  };
  const std::vector<ExactCase> cases = {
      // Kinetics every third step, stopped where a step count of 2 mod 3
      // leaves the next step without a kinetics pass.
      {"the example with kinetics every third step",
       [&] {
         write_example([&](std::string& c) {
           no_plants(c);
           replace_card_line(c, "CST COMP      ON     OFF       2", "CST COMP      ON     OFF       3");
         });
       },
       {at_step(38)},
       {},
       false,
       {}},
      {"the example under ice, detailed method", ice("  DETAIL"), {at_step(49)}, {}, false, under_ice},
      {"the example under ice, simple method", ice("  SIMPLE"), {at_step(49)}, {}, false, under_ice},
  };
  for (const ExactCase& c : cases) check_case(c);
  fix_clock_for_tests(std::nullopt);
}

// The moving channel's control file for a shape with more in it (pipes,
// structures, suspended solids): the cards that the shape sizes as the
// writer gives them, the others as the channel set them.
MovingChannel reshaped(MovingChannel m, const std::function<void(CaseShape&)>& more) {
  CaseShape s = m.hydro.shape();
  more(s);
  ControlFile f(s);
  const std::set<int> sized = {2, 3, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  for (int n = 0; n <= 93; ++n)
    if (sized.count(n) == 0) f.card(n) = m.hydro.control.card(n);
  m.hydro.control = f;
  return m;
}

std::string steady_series(const std::string& what, double v) {
  return what + ", written by the tests\n\n\n" + f8("0.0") + fit8(v) + "\n" + f8("99999.0") + fit8(v) + "\n";
}

double largest(const State& s, const std::string& name) {
  const std::vector<char>& b = s.at(name);
  double most = 0.0;
  for (std::size_t n = 0; n + 8 <= b.size(); n += 8) {
    double v = 0.0;
    std::memcpy(&v, b.data() + n, 8);
    most = std::max(most, v);
  }
  return most;
}

int32_t first_int(const State& s, const std::string& name) {
  int32_t v = 0;
  std::memcpy(&v, s.at(name).data(), sizeof v);
  return v;
}

TEST(CaseRestartExact, PipesDrainedBranchesAndLightAbsorbersContinueExactly) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  const std::vector<ExactCase> cases = {
      // The k-epsilon closure, an outlet of 4 m^3/s in the last segment and
      // a lateral culvert from segment 4 to segment 8, stopped in the middle
      // of day 1.
      {"the moving channel under k-epsilon with an outlet and a pipe",
       [] {
         MovingChannel m = reshaped(moving_channel(1.0, 2.0, 100.0), [](CaseShape& s) {
           s.pipes = 1;
           s.structmax = 1;
         });
         ControlFile& f = m.hydro.control;
         f.set(21, 1, 1, "     TKE");
         f.set(22, 1, 1, "1");
         f.lines(23, {data_line("STR INT", {"     OFF"})});
         f.lines(24, {data_line("STR TOP", {"2"})});
         f.lines(25, {data_line("STR BOT", {"5"})});
         f.lines(26, {data_line("STR SINK", {"    LINE"})});
         f.lines(27, {data_line("STR ELEV", {"100.5"})});
         f.lines(28, {data_line("STR WIDT", {"5.0"})});
         f.lines(29, {data_line("PIPES", {"4", "8", "100.6", "100.5", "0.5", "1000.0", "0.015", "0.5", "     LAT"})});
         m.write();
         write_file("qot_br1.npt", steady_series("Outlet flow", 4.0));
       },
       {at_day(1.43)},
       {},
       false,
       [](const State& s) { EXPECT_NE(s.at("PIPE_PREVIOUS_FLOW"), std::vector<char>(8, 0)); }},
      // Fifteen m^3/s into the channel and its head 1.6 m over the bed: the
      // surface falls into layer 4, and the two upstream segments, which
      // have no layer 5, leave the branch (two layers at the least). From
      // day 1.45 on, 45 m^3/s and the head 2.8 m over the bed bring them
      // and layer 3 back.
      {"a sloped branch whose upstream segments have left it",
       [] {
         MovingChannel m = moving_channel(1.0, 1.9, 100.0);
         m.hydro.control.set(11, 1, 7, "2");
         for (std::size_t i : {1u, 2u}) m.hydro.widths[i][4] = 0.0;
         m.write();
         const double bed = MOVING_BED - MOVING_SLOPE * 0.5 * MOVING_SEGMENT_LENGTH;
         const std::string head = "written by the tests\n\n\n";
         write_file("qin_br1.npt", "Branch inflow, " + head + f8("0.0") + fit8(15.0) + "\n" + f8("1.45") + fit8(45.0) +
                                       "\n" + f8("99999.0") + fit8(45.0) + "\n");
         write_file("edh_br1.npt", "Downstream head, " + head + f8("0.0") + fit8(bed + 1.6) + "\n" + f8("1.45") +
                                       fit8(bed + 2.8) + "\n" + f8("99999.0") + fit8(bed + 2.8) + "\n");
       },
       {at_day(1.37)},
       {},
       false,
       [](const State& s) { EXPECT_GT(first_int(s, "CUS"), 2); },
       true},
      // One suspended solid of 20 g/m^3, in the channel and in its inflow,
      // that settles at 1 m/d and absorbs light, under the term-by-term
      // surface heat exchange, stopped in the middle of day 1.
      {"suspended solids that absorb light, with surface heat exchange",
       [] {
         MovingChannel m = reshaped(moving_channel(1.0, 2.0, 100.0), [](CaseShape& s) { s.suspended_solids = 1; });
         ControlFile& f = m.hydro.control;
         f.set(15, 1, 4, "      ON");
         f.set(94, 1, 1, "      ON");
         f.set(95, 2, 1, "      ON");
         f.set(98, 2, 1, "20.0");
         f.set(99, 2, 1, "      ON");
         f.set(100, 2, 1, "      ON");
         f.set(104, 1, 2, "0.1");
         m.write();
         write_file("cin_br1.npt", steady_series("Branch inflow concentration", 20.0));
         // the downstream head's profile of layers 2-5, should the flow turn
         std::string profile = "Downstream head concentrations, written by the tests\n\n\n";
         for (const char* day : {"0.0", "99999.0"}) profile += f8(day) + fit8(20.0) + fit8(20.0) + fit8(20.0) + fit8(20.0) + "\n";
         write_file("cdh_br1.npt", profile);
       },
       {at_day(1.47)},
       {},
       false,
       // the water's 0.45 /m and 0.1 /m for each g/m^3 of the solids
       [](const State& s) { EXPECT_GT(largest(s, "EXT"), 1.5); }},
  };
  for (const ExactCase& c : cases) check_case(c);
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
