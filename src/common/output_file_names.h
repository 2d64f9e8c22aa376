// The names of the output files that the run makes up itself rather than
// taking from a file-name card: the kinetic-flux file of a waterbody, the
// time-series file of each entry, the four withdrawal-output files of a
// segment and the scheduled restart files. The output writers open these
// names, and the input reader holds them against the input files before
// anything is opened for writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"

namespace tv {

// "kflux_jw" + the waterbody + ".opt".
std::string kinetic_flux_file_name(int jw);

// The file name of entry j from the base name with its first "." at p (0 when
// it has none): the base before it, "_", j, "_seg", the segment, ".opt".
std::string time_series_file_name(const std::string& base, std::size_t p, int j, int segment);

// The names of the time-series entries 1..segments.size(), from the base name
// of the time-series card: each entry's name is built in the place of the one
// before it (kept to 72 characters), with the prefix of the base's first ".".
std::vector<std::string> time_series_file_names(const Text<72>& base, const std::vector<int32_t>& segments);

// Withdrawal-output file `kind` (1 flow, 2 temperature, 3 concentrations,
// 4 derived values) of a segment: "qwo_", "two_", "cwo_" or "dwo_" + the
// segment + ".opt".
std::string withdrawal_output_file_name(int kind, int segment);

// The scheduled restart file of a whole day: "rso" + the day + ".opt"; and
// whether a name is one of these, for some whole day.
std::string restart_out_file_name_of_day(int64_t whole_day);
bool is_restart_out_file_name(std::string_view name);

}  // namespace tv
