// Method words that the model does not know, through the program: each
// mistyped word (a misspelling, lower case, a left-justified word, an
// equation its reaeration type does not list) writes its one line to tv.wrn,
// and the run writes otherwise the same files as the run with the fallback
// spelled right; every accepted word, and a blank field, writes no line. The
// case is the fixture's small branch for two steps, with heat exchange, ice
// and dissolved oxygen on and warm water flowing in (and for the ice method
// 0.1 m of ice at the start), so that every word decides something: another
// accepted word in the same field changes the outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/boundary_files.h"
#include "support/read_case.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr int HEAT = 17, ICE = 18, TRANSPORT = 19, CLOSURE = 21, REAERATION = 157;
constexpr int DO_LINE = 12;  // dissolved oxygen on card 95 with no groups

struct Word {
  int card, field;
  std::string text;
};

ControlFile word_case(const std::vector<Word>& words) {
  ControlFile f;
  f.set(5, 1, 2, "60.05");  // two steps
  f.set(HEAT, 1, 1, "      ET");
  f.set(ICE, 1, 1, "      ON").set(ICE, 1, 2, "  SIMPLE");
  f.set(94, 1, 1, "      ON").set(95, DO_LINE, 1, "      ON");
  f.set(98, DO_LINE, 1, "8.0");
  // The snapshot and a time series of the middle segment, every step.
  f.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "1");
  f.lines(59, list_lines("SNP DATE", {"60.0"})).lines(60, list_lines("SNP FREQ", {"0.01"}));
  f.lines(61, list_lines("SNP SEG", {"3"}));
  f.set(82, 1, 1, "      ON").set(82, 1, 2, "1").set(82, 1, 3, "1");
  f.lines(83, list_lines("TSR DATE", {"60.0"})).lines(84, list_lines("TSR FREQ", {"0.01"}));
  f.lines(85, list_lines("TSR SEG", {"3"})).lines(86, list_lines("TSR LAYE", {"2"}));
  for (const Word& w : words) f.set(w.card, 1, w.field, w.text);
  return f;
}

struct WordRun {
  int exit_status = -1;
  std::string warnings;
  std::map<std::string, std::string> outputs;  // every file the run wrote but tv.wrn
};

WordRun run_words_once(const std::vector<Word>& words) {
  ScratchDir dir;
  const ControlFile f = word_case(words);
  write_case(f);
  put_surface_inside_layer_2(f);
  write_boundary_files(f.shape());
  write_file("el_obs.npt", observed_elevations());
  const std::string header = "boundary file written by the tests\n\n\n";
  write_file("qin_br1.npt", header + "     0.0     5.0\n 99999.0     5.0\n");
  write_file("tin_br1.npt", header + "     0.0    20.0\n 99999.0    20.0\n");
  std::vector<std::string> inputs;
  for (const auto& e : std::filesystem::directory_iterator(".")) inputs.push_back(e.path().filename().string());
  WordRun r;
  r.exit_status = run_program(TV_PROGRAM).exit_status;
  if (exists("tv.wrn")) r.warnings = read_file("tv.wrn");
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name == "tv.wrn" || std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
    r.outputs[name] = read_file(name);
  }
  return r;
}

// Rows that share a run (the same fallback, the same other word) run it once.
WordRun run_words(const std::vector<Word>& words) {
  static std::map<std::string, WordRun> runs;
  std::string key;
  for (const Word& w : words) key += std::to_string(w.card) + "/" + std::to_string(w.field) + "/" + w.text + ";";
  auto found = runs.find(key);
  if (found == runs.end()) found = runs.emplace(key, run_words_once(words)).first;
  return found->second;
}

// The clock of the run stands in the headers and the snapshot's last lines:
// drop the lines that hold it.
std::string without_clock(const std::string& text) {
  std::string out, line;
  for (std::size_t p = 0; p < text.size();) {
    std::size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    line = text.substr(p, e - p);
    if (line.rfind("Normal termination at ", 0) != 0 && line.find("Model run at ") == std::string::npos &&
        line.find("CPU runtime") == std::string::npos)
      out += line + "\n";
    p = e + 1;
  }
  return out;
}

bool same_outputs(const WordRun& a, const WordRun& b) {
  if (a.outputs.size() != b.outputs.size()) return false;
  for (const auto& [name, text] : a.outputs)
    if (!b.outputs.count(name) || without_clock(b.outputs.at(name)) != without_clock(text)) return false;
  return true;
}

std::string at(int card, int field) {
  const ControlFile f = word_case({});
  const int first = 9 + 8 * (field - 1);
  return "tv_con.npt, line " + std::to_string(f.line_number(card)) + ", columns " + std::to_string(first) + "-" +
         std::to_string(first + 7);
}

TEST(CaseOptionWordNotes, AMistypedWordWritesItsLineAndRunsItsFallback) {
  const std::string q = "the QUICKEST scheme runs instead, as for \"QUICKEST\"";
  const std::string floor = "the transfer velocity takes its floor of 0.6 m/day instead";
  const struct {
    Word wrong, right, other;  // other: an accepted word that runs something else
    std::string line;
    std::vector<Word> base = {};  // for all three runs
  } table[] = {
      {{TRANSPORT, 1, "QUICK"}, {TRANSPORT, 1, "QUICKEST"}, {TRANSPORT, 1, "  UPWIND"},
       "Unknown option word \"   QUICK\" in " + at(TRANSPORT, 1) +
           ", TRANSPORT_SCHEME: it is none of \"QUICKEST\", \"  UPWIND\" or \"ULTIMATE\"; " + q},
      {{TRANSPORT, 1, "ultimate"}, {TRANSPORT, 1, "QUICKEST"}, {TRANSPORT, 1, "ULTIMATE"},
       "Unknown option word \"ultimate\" in " + at(TRANSPORT, 1) +
           ", TRANSPORT_SCHEME: it is none of \"QUICKEST\", \"  UPWIND\" or \"ULTIMATE\"; " + q},
      {{HEAT, 1, "EQUILIB"}, {HEAT, 1, "      ET"}, {HEAT, 1, "    TERM"},
       "Unknown option word \" EQUILIB\" in " + at(HEAT, 1) +
           ", HEAT_EXCHANGE_METHOD: it is none of \"      ET\" or \"    TERM\"; the equilibrium-temperature method "
           "runs instead, as for \"      ET\""},
      {{ICE, 2, "SIMPLE  "}, {ICE, 2, "  SIMPLE"}, {ICE, 2, "  DETAIL"},
       "Unknown option word \"SIMPLE  \" in " + at(ICE, 2) +
           ", ICE_METHOD: it is none of \"  SIMPLE\" or \"  DETAIL\"; the simple ice method runs instead, as for "
           "\"  SIMPLE\"",
       {{13, 2, "0.1"}}},
      {{CLOSURE, 1, "     tke"}, {CLOSURE, 1, "  MIXLEN"}, {CLOSURE, 1, "     TKE"},
       "Unknown option word \"     tke\" in " + at(CLOSURE, 1) +
           ", CLOSURE_KIND: it is none of \"     TKE\", \"    TKE1\", \"    NICK\", \"     RNG\", \"   PARAB\", "
           "\"     TVN\" or \"  MIXLEN\"; the mixing length of the largest layer thickness runs instead, as for "
           "\"  MIXLEN\""},
      {{REAERATION, 1, "RIVER   "}, {REAERATION, 1, "        "}, {REAERATION, 1, "    LAKE"},
       "Unknown option word \"RIVER   \" in " + at(REAERATION, 1) +
           ", REAERATION_TYPE: it is none of \"   RIVER\", \"    LAKE\" or \" ESTUARY\"; " + floor +
           ", as for a blank type"},
      {{REAERATION, 2, "0"}, {REAERATION, 1, "        "}, {REAERATION, 1, "    LAKE"},
       "Unknown reaeration equation \"       0\" in " + at(REAERATION, 2) +
           ", REAERATION_EQUATION: the type \"    LAKE\" lists the equations 1 to 14; " + floor},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.wrong.text);
    auto with = [&](const Word& w) {
      std::vector<Word> words = row.base;
      words.push_back(w);
      return words;
    };
    const WordRun wrong = run_words(with(row.wrong)), right = run_words(with(row.right)),
                  other = run_words(with(row.other));
    EXPECT_EQ(wrong.exit_status, 0);
    EXPECT_EQ(right.exit_status, 0);
    EXPECT_EQ(wrong.warnings, row.line + "\n");
    EXPECT_EQ(right.warnings, "");
    EXPECT_EQ(other.warnings, "");
    ASSERT_EQ(wrong.outputs.size(), right.outputs.size());
    EXPECT_GE(wrong.outputs.size(), 2u);
    for (const auto& [name, text] : right.outputs) {
      ASSERT_TRUE(wrong.outputs.count(name)) << name;
      EXPECT_EQ(without_clock(wrong.outputs.at(name)), without_clock(text)) << name;
    }
    EXPECT_FALSE(same_outputs(other, right)) << row.other.text;
  }
}

TEST(CaseOptionWordNotes, AcceptedWordsWriteNoLine) {
  // Run n takes the n-th word of each list (the last one when the list is
  // shorter), so that every accepted word and every blank field is run once.
  const std::vector<std::vector<Word>> lists = {
      {{HEAT, 1, "      ET"}, {HEAT, 1, "    TERM"}, {HEAT, 1, "        "}},
      {{ICE, 2, "  SIMPLE"}, {ICE, 2, "  DETAIL"}, {ICE, 2, "        "}},
      {{TRANSPORT, 1, "QUICKEST"}, {TRANSPORT, 1, "  UPWIND"}, {TRANSPORT, 1, "ULTIMATE"}, {TRANSPORT, 1, "        "}},
      {{CLOSURE, 1, "     TKE"}, {CLOSURE, 1, "    TKE1"}, {CLOSURE, 1, "    NICK"}, {CLOSURE, 1, "     RNG"},
       {CLOSURE, 1, "   PARAB"}, {CLOSURE, 1, "     TVN"}, {CLOSURE, 1, "  MIXLEN"}, {CLOSURE, 1, "        "}},
  };
  // Reaeration: each type with its first and last equation, a blank type,
  // and a lake whose equation field is blank.
  const std::vector<std::vector<Word>> reaeration = {
      {{REAERATION, 1, "   RIVER"}, {REAERATION, 2, "0"}},  {{REAERATION, 1, "   RIVER"}, {REAERATION, 2, "10"}},
      {{REAERATION, 1, "    LAKE"}, {REAERATION, 2, "1"}},  {{REAERATION, 1, "    LAKE"}, {REAERATION, 2, "14"}},
      {{REAERATION, 1, " ESTUARY"}, {REAERATION, 2, "0"}},  {{REAERATION, 1, " ESTUARY"}, {REAERATION, 2, "1"}},
      {{REAERATION, 1, "        "}, {REAERATION, 2, "99"}}, {{REAERATION, 1, "    LAKE"}, {REAERATION, 2, "        "}},
  };
  for (std::size_t n = 0; n < reaeration.size(); ++n) {
    std::vector<Word> words = reaeration[n];
    std::string trace;
    for (const auto& l : lists) words.push_back(l[std::min(n, l.size() - 1)]);
    for (const Word& w : words) trace += "[" + w.text + "]";
    SCOPED_TRACE(trace);
    const WordRun r = run_words(words);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.warnings, "");
  }
}

}  // namespace
}  // namespace tv
