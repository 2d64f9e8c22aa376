// Test helper: the time-varying boundary files of a case written by
// ControlFile, under the names its file-name cards give, so that the program
// can run it. Every series holds two records, on days 0 and 99999, which cover
// any run: a shade factor of 1, wind sheltering 1, steady weather, and zero
// flows, temperatures and concentrations. The head files are not written (a
// profile record's length depends on the grid). Lists over lines are written
// for at most 9 values (withdrawals, outlets of a branch).
#pragma once

#include <string>

#include "support/control_file.h"
#include "test_support.h"

namespace tv::testing {

void write_boundary_files(const CaseShape& s);
#ifdef TV_TEST_SUPPORT_BODIES
void write_boundary_files(const CaseShape& s) {
  const std::string header = "boundary file written by the tests\n\n\n";
  const std::string first = "     0.0", last = " 99999.0";
  // Records of the day alone: every value reads as zero.
  auto zero_series = [&](const std::string& name) { write_file(name, header + first + "\n" + last + "\n"); };

  std::string shade = header;
  for (int i = 1; i <= s.segments(); ++i) shade += "SEG     " + f8("1.0") + "\n";
  write_file("shd.npt", shade);

  std::string shelter = header;
  for (const std::string& day : {first, last}) {
    shelter += day;
    for (int i = 1; i <= s.segments(); ++i) {
      if (i > 1 && (i - 1) % 9 == 0) shelter += "\n        ";
      shelter += f8("1.0");
    }
    shelter += "\n";
  }
  write_file("wsc.npt", shelter);

  const std::string weather = f8("10.0") + f8("5.0") + f8("2.0") + f8("1.0") + f8("5.0") + f8("100.0");
  for (int w = 1; w <= s.waterbodies; ++w) {
    const std::string n = std::to_string(w);
    write_file("met" + n + ".npt", header + first + weather + "\n" + last + weather + "\n");
    zero_series("ext" + n + ".npt");
  }
  zero_series("qwd.npt");
  zero_series("qgt.npt");
  for (int t = 1; t <= s.tributaries; ++t)
    for (const char* stem : {"qtr", "ttr", "ctr"}) zero_series(stem + std::to_string(t) + ".npt");
  for (int b = 1; b <= s.branches; ++b)
    for (const char* stem : {"qin_br", "tin_br", "cin_br", "qot_br", "qdt_br", "tdt_br", "cdt_br", "pre_br",
                             "tpr_br", "cpr_br"})
      zero_series(stem + std::to_string(b) + ".npt");
}
#endif

}  // namespace tv::testing
