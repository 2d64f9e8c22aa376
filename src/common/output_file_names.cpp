// The made-up names of the output files (see the header).
#include "common/output_file_names.h"

#include <algorithm>
#include <charconv>

namespace tv {

namespace {

constexpr const char* WITHDRAWAL_PREFIX[4] = {"qwo_", "two_", "cwo_", "dwo_"};

}  // namespace

std::string kinetic_flux_file_name(int jw) { return "kflux_jw" + std::to_string(jw) + ".opt"; }

// p counts from 1, so p - 1 characters stand before the dot; 0 or 1 gives an empty prefix. Base
// "ts.opt" with p 3, j 2 and segment 15 gives "ts_2_seg15.opt".
std::string time_series_file_name(const std::string& base, std::size_t p, int j, int segment) {
  const std::string prefix = p > 1 ? base.substr(0, std::min(p - 1, base.size())) : "";
  return prefix + "_" + std::to_string(j) + "_seg" + std::to_string(segment) + ".opt";
}

std::vector<std::string> time_series_file_names(const Text<72>& base, const std::vector<int32_t>& segments) {
  const std::string first = base.trimmed();
  const std::size_t dot = first.find('.');
  const std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  std::vector<std::string> names;
  Text<72> place = base;
  for (std::size_t j = 0; j < segments.size(); ++j) {
    // p stays that of the original base while place changes, so entry 2 cuts "ts_1_seg9.opt" back
    // to "ts" and the suffixes do not pile up.
    place = Text<72>(time_series_file_name(place.trimmed(), p, static_cast<int>(j + 1), segments[j]));
    names.push_back(place.trimmed());
  }
  return names;
}

std::string withdrawal_output_file_name(int kind, int segment) {
  // kind counts from 1 and must lie in 1..4, since it indexes the table directly.
  return WITHDRAWAL_PREFIX[kind - 1] + std::to_string(segment) + ".opt";
}

std::string restart_out_file_name_of_day(int64_t whole_day) { return "rso" + std::to_string(whole_day) + ".opt"; }

bool is_restart_out_file_name(std::string_view name) {
  // Eight characters leave at least one for the day between "rso" and ".opt".
  if (name.size() < 8 || name.substr(0, 3) != "rso" || name.substr(name.size() - 4) != ".opt") return false;
  const std::string_view day = name.substr(3, name.size() - 7);
  int64_t d = 0;
  const auto r = std::from_chars(day.data(), day.data() + day.size(), d);
  // Rebuilding the name rejects other spellings of a number: "rso007.opt" parses as 7, which gives
  // "rso7.opt". A day too large for int64_t fails through r.ec.
  return r.ec == std::errc() && r.ptr == day.data() + day.size() && restart_out_file_name_of_day(d) == name;
}

}  // namespace tv
