// No output over an input, and no two outputs on one file. Every file that
// the run will write (the per-waterbody outputs that are on, the kinetic-flux,
// time-series, withdrawal-output and restart files, and the run's own error,
// warning and dump files) is held against the control file, the fixed inputs
// of every run, every input file named on the cards and every other output,
// before anything is opened for writing. Names are compared as the run opens
// them, as paths from the run's directory: "./met.npt", "met.npt" and the same
// name given with its whole path are one file, and so are two names of one
// existing file (a link); letter case counts, as it does for the file system.
// A clash is refused at the later of the two cards in the file, naming the
// line and value of the other.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/output_file_names.h"
#include "common/run_state.h"
#include "input/cards.h"
#include "input/reader_state.h"

namespace tv {

namespace {

// A file of the run.
struct RunFile {
  std::string path;           // as the run opens it
  std::string key;            // the file it opens (key_of)
  bool output = false;        // written by the run
  bool made_up = false;       // the run builds the name; the card holds no name
  bool restart_days = false;  // every scheduled restart file rso<day>.opt
  std::string value;          // the name of the value that names it
  CardField where;            // line 0: a file of every run, named by `fixed`
  std::string fixed;
  std::string found;          // the text of its field, for the message
  std::size_t order = 0;      // the order in which it was listed
};

// The name in columns 9-80 of a line of the control file, without its
// trailing blanks.
std::string name_on_card(const CardField& where) {
  std::string s = card_field_text(where);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const std::string ON = "      ON";

// The file a name opens, as one text: the name made absolute, with its links
// and its "." and ".." resolved as far as the path exists.
std::string key_of(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  if (ec) return std::filesystem::path(path).lexically_normal().string();
  std::filesystem::path p = std::filesystem::weakly_canonical(whole, ec);
  if (ec) p = whole.lexically_normal();
  return p.string();
}

// Whether a name opens one of the scheduled restart files, rso<day>.opt in
// the directory of the run.
bool restart_file_name(const RunFile& f) {
  const std::string here = key_of(".");
  const std::filesystem::path k(f.key);
  return k.parent_path().string() == here && is_restart_out_file_name(k.filename().string());
}

RunFile fixed_file(const std::string& path, bool output, std::string what) {
  RunFile f;
  f.path = path;
  f.key = key_of(path);
  f.output = output;
  f.fixed = std::move(what);
  return f;
}

void add_named(std::vector<RunFile>& files, const std::string& path, bool output, std::string_view value,
               const CardField& where, bool made_up = false) {
  if (path.empty() || where.line < 1) return;
  RunFile f;
  f.path = path;
  f.key = key_of(path);
  f.output = output;
  f.made_up = made_up;
  f.value = std::string(value);
  f.where = where;
  // A name on a file-name card is quoted as written; a name that the run
  // builds, by the field it is built from.
  f.found = where.first_column == 9 && where.last_column == 80 ? name_on_card(where) : card_field_text(where);
  files.push_back(std::move(f));
}

// The name on item j of a file-name card.
void add_card_name(std::vector<RunFile>& files, int card, int32_t item, const Text<72>& name, std::string_view value,
                   bool output) {
  add_named(files, name.trimmed(), output, value, CardField{card_item_line(card, item), 9, 80});
}

void add_card_names(std::vector<RunFile>& files, int card, int32_t n, const Array<Text<72>, 1>& names) {
  for (int32_t j = 1; j <= n; ++j) add_card_name(files, card, j, names(j), names.name(), false);
}

// Where an existing file stands on its device, so that two names of one file
// (a link) are found without comparing every pair of names.
struct FileId {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
};

FileId id_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileId{};
  return FileId{true, st.st_dev, st.st_ino};
}

bool same_file(const RunFile& a, const FileId& ia, const RunFile& b, const FileId& ib) {
  if (a.restart_days) return !b.restart_days && restart_file_name(b);
  if (b.restart_days) return restart_file_name(a);
  return a.key == b.key || (ia.exists && ib.exists && ia.device == ib.device && ia.inode == ib.inode);
}

// The other file of a clash, as the message names it.
std::string described(const RunFile& f, const RunFile& seen_from) {
  if (!f.fixed.empty()) return f.fixed;
  std::string s = f.output ? "the output file " : "the input file ";
  if (f.restart_days)
    s = "the restart file " + seen_from.path + " ";
  else if (f.made_up)
    s += f.path + " ";
  return s + "of line " + std::to_string(f.where.line) + " (" + f.value + ")";
}

[[noreturn]] void refuse_clash(const RunFile& f, const RunFile& other) {
  std::string what;
  if (f.output) {
    if (f.restart_days)
      what = "the restart file " + other.path;
    else if (f.made_up)
      what = "the output file " + f.path;
    else
      what = "this output file";
    what += (other.output ? " is also " : " would overwrite ") + described(other, f);
  } else {
    what = "this input file would be overwritten by " + described(other, f);
  }
  raise_input_error(CONTROL_FILE_NAME, f.where.line, f.where.first_column, f.where.last_column, f.value, what,
                    f.found);
}

// The inputs that the cards name; the restart file only when the run starts
// from it (it is meant to be written over by the restart files of the run).
void add_inputs(std::vector<RunFile>& files) {
  if (RESTART_IN_WORD == ON) add_card_name(files, 158, 1, RESTART_IN_FILE, "RESTART_IN_FILE", false);
  add_card_name(files, 159, 1, WITHDRAWAL_FILE, "WITHDRAWAL_FILE", false);
  add_card_name(files, 160, 1, GATE_FILE, "GATE_FILE", false);
  add_card_name(files, 161, 1, WIND_SHELTER_FILE, "WIND_SHELTER_FILE", false);
  add_card_name(files, 162, 1, SHADE_FILE, "SHADE_FILE", false);
  add_card_names(files, 163, NWATERBODIES, BATHYMETRY_FILE);
  add_card_names(files, 164, NWATERBODIES, METEOROLOGY_FILE);
  add_card_names(files, 165, NWATERBODIES, EXTINCTION_FILE);
  add_card_names(files, 166, NWATERBODIES, VERTICAL_PROFILE_FILE);
  add_card_names(files, 167, NWATERBODIES, LONGITUDINAL_PROFILE_FILE);
  add_card_names(files, 168, NBRANCHES, INFLOW_FILE);
  add_card_names(files, 169, NBRANCHES, INFLOW_TEMPERATURE_FILE);
  add_card_names(files, 170, NBRANCHES, INFLOW_CONCENTRATION_FILE);
  add_card_names(files, 171, NBRANCHES, OUTFLOW_FILE);
  add_card_names(files, 172, NTRIBUTARIES, TRIBUTARY_FILE);
  add_card_names(files, 173, NTRIBUTARIES, TRIBUTARY_TEMPERATURE_FILE);
  add_card_names(files, 174, NTRIBUTARIES, TRIBUTARY_CONCENTRATION_FILE);
  add_card_names(files, 175, NBRANCHES, DISTRIBUTED_TRIBUTARY_FILE);
  add_card_names(files, 176, NBRANCHES, DISTRIBUTED_TRIBUTARY_TEMPERATURE_FILE);
  add_card_names(files, 177, NBRANCHES, DISTRIBUTED_TRIBUTARY_CONCENTRATION_FILE);
  add_card_names(files, 178, NBRANCHES, PRECIPITATION_FILE);
  add_card_names(files, 179, NBRANCHES, PRECIPITATION_TEMPERATURE_FILE);
  add_card_names(files, 180, NBRANCHES, PRECIPITATION_CONCENTRATION_FILE);
  add_card_names(files, 181, NBRANCHES, UPSTREAM_HEAD_FILE);
  add_card_names(files, 182, NBRANCHES, UPSTREAM_HEAD_TEMPERATURE_FILE);
  add_card_names(files, 183, NBRANCHES, UPSTREAM_HEAD_CONCENTRATION_FILE);
  add_card_names(files, 184, NBRANCHES, DOWNSTREAM_HEAD_FILE);
  add_card_names(files, 185, NBRANCHES, DOWNSTREAM_HEAD_TEMPERATURE_FILE);
  add_card_names(files, 186, NBRANCHES, DOWNSTREAM_HEAD_CONCENTRATION_FILE);
}

// The outputs that the run writes, with the switches that the initialisation
// decodes from the same words.
void add_outputs(std::vector<RunFile>& files) {
  const bool constituents = CONSTITUENTS_WORD == ON;
  // The kinetic-flux file of a waterbody goes with its flux table.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    if (constituents && FLUX_OUTPUT_SWITCH(jw) == ON)
      add_named(files, kinetic_flux_file_name(jw), true, "FLUX_OUTPUT_SWITCH", card_item_field(79, jw, 1), true);
  // Withdrawal outputs: four files per segment, the concentrations with the
  // constituents, the derived values when some derived output is on.
  if (WITHDRAWAL_OUTPUT_WORD == ON) {
    bool derived = false;
    for (const Text<8>& word : DERIVED_OUTPUT_SWITCH) derived = derived || word == ON;
    for (int j = 1; j <= WITHDRAWAL_OUTPUT_SEGMENT_COUNT; ++j)
      for (int kind = 1; kind <= 4; ++kind)
        if (kind <= 2 || (constituents && (kind == 3 || derived)))
          add_named(files, withdrawal_output_file_name(kind, WITHDRAWAL_OUTPUT_SEGMENTS(j)), true,
                    "WITHDRAWAL_OUTPUT_SEGMENTS", card_list_field(90, 1, j), true);
  }
  if (RESTART_OUTPUT_WORD == ON) {
    RunFile f;
    f.path = "rso<day>.opt";
    f.key = f.path;
    f.output = true;
    f.restart_days = true;
    f.value = "RESTART_OUTPUT_WORD";
    f.where = card_field(91, 1);
    f.found = card_field_text(f.where);
    if (f.where.line >= 1) files.push_back(std::move(f));
  }
  struct Kind {
    int card;
    const Array<Text<8>, 1>& sw;
    const Array<Text<72>, 1>& names;
  };
  const Kind kinds[] = {{187, SNAPSHOT_OUTPUT_SWITCH, SNAPSHOT_FILE},       {188, PROFILE_OUTPUT_SWITCH, PROFILE_FILE},
                        {189, VECTOR_PLOT_OUTPUT_SWITCH, VECTOR_PLOT_FILE}, {190, CONTOUR_OUTPUT_SWITCH, CONTOUR_FILE},
                        {191, SPREADSHEET_OUTPUT_SWITCH, SPREADSHEET_FILE}, {192, FLUX_OUTPUT_SWITCH, FLUX_TABLE_FILE}};
  for (const Kind& k : kinds)
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (k.sw(jw) == ON && (k.card != 192 || constituents))
        add_card_name(files, k.card, jw, k.names(jw), k.names.name(), true);
  // The time-series files, named from the base name of card 193.
  if (TIME_SERIES_OUTPUT_WORD == ON && TIME_SERIES_SEGMENT_COUNT > 0) {
    std::vector<int32_t> segments;
    for (int j = 1; j <= TIME_SERIES_SEGMENT_COUNT; ++j) segments.push_back(TIME_SERIES_SEGMENTS(j));
    for (const std::string& name : time_series_file_names(TIME_SERIES_FILE, segments))
      add_named(files, name, true, "TIME_SERIES_FILE", CardField{card_item_line(193, 1), 9, 80}, true);
  }
}

}  // namespace

void VALIDATE_FILE_NAMES() {
  // The files of every run: the inputs that no card names and the run's own outputs.
  std::vector<RunFile> fixed;
  fixed.push_back(fixed_file(CONTROL_FILE_NAME, false, "the control file tv_con.npt"));
  fixed.push_back(fixed_file("graph.npt", false, "the output-variable list graph.npt"));
  fixed.push_back(fixed_file("el_obs.npt", false, "the observed elevations el_obs.npt"));
  fixed.push_back(fixed_file("tv.err", true, "the error file tv.err"));
  fixed.push_back(fixed_file("tv.wrn", true, "the warning file tv.wrn"));
  fixed.push_back(fixed_file("TVErrordump.opt", true, "the error dump TVErrordump.opt"));
  fixed.push_back(fixed_file("rso.opt", true, "the restart file rso.opt of a stopped run"));
  if (NPIPES > 0) fixed.push_back(fixed_file("culvert.wrn", true, "the pipe warning file culvert.wrn"));

  std::vector<RunFile> files;
  add_inputs(files);
  add_outputs(files);
  // File order; a line of several files (the four withdrawal outputs of a
  // segment, the time-series files) keeps them in the order they were added.
  for (std::size_t n = 0; n < files.size(); ++n) files[n].order = n;
  std::sort(files.begin(), files.end(), [](const RunFile& a, const RunFile& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.order < b.order;
  });

  // In file order, each file against the run's own files and the files of the
  // lines before it; a clash needs an output on one side. The restart file
  // that the run starts from is the one file that a stop may write over.
  std::vector<FileId> fixed_ids;
  for (const RunFile& g : fixed) fixed_ids.push_back(id_of(g.path));
  using Id = std::pair<dev_t, ino_t>;
  std::map<std::string, std::size_t> first_input_key, first_output_key;
  std::map<Id, std::size_t> first_input_id, first_output_id;
  std::size_t restart_days = files.size();
  for (std::size_t n = 0; n < files.size(); ++n) {
    const RunFile& f = files[n];
    const FileId id = f.restart_days ? FileId{} : id_of(f.path);
    const bool restart_in = f.value == "RESTART_IN_FILE";
    for (std::size_t m = 0; m < fixed.size(); ++m) {
      const RunFile& g = fixed[m];
      if ((f.output || g.output) && !(restart_in && g.path == "rso.opt") && same_file(f, id, g, fixed_ids[m]))
        refuse_clash(f, g);
    }
    // The first earlier file of the same name, or of the same file, that may clash.
    std::size_t other = files.size();
    auto earliest = [&](const auto& map, const auto& k) {
      const auto it = map.find(k);
      if (it != map.end()) other = std::min(other, it->second);
    };
    if (f.restart_days) {
      for (std::size_t m = 0; m < n && other == files.size(); ++m)
        if (files[m].value != "RESTART_IN_FILE" && restart_file_name(files[m])) other = m;
      restart_days = n;
    } else {
      earliest(first_output_key, f.key);
      if (id.exists) earliest(first_output_id, Id{id.device, id.inode});
      if (f.output) {
        earliest(first_input_key, f.key);
        if (id.exists) earliest(first_input_id, Id{id.device, id.inode});
      }
      if (restart_days < n && !restart_in && restart_file_name(f)) other = std::min(other, restart_days);
    }
    if (other < files.size()) refuse_clash(f, files[other]);
    if (!f.restart_days) {
      auto& keys = f.output ? first_output_key : first_input_key;
      auto& ids = f.output ? first_output_id : first_input_id;
      keys.emplace(f.key, n);
      if (id.exists) ids.emplace(Id{id.device, id.inode}, n);
    }
  }
}

}  // namespace tv
