// Test fixture writer: a complete control file, card by card, for a case of a
// given shape, with plausible values that pass the validation; tests change
// single fields to make the case they need. Written from the layout of the
// cards alone: nothing here uses the reader's code. Also the bathymetry file
// and graph.npt that go with such a case. The largest bodies here stand
// behind TV_TEST_SUPPORT_BODIES and are compiled once, in fixture_bodies.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tv::testing {

// The counts of cards 1-4 and the length of every branch; the branches lie one
// after another, each with a boundary segment at both ends.
struct CaseShape {
  // The defaults describe one branch of segments 1 to 5, with segments 2 to 4 between its two
  // boundary segments, and 6 layers. Keep waterbodies at or below branches: otherwise
  // last_branch(1), which is branches - waterbodies + 1, falls below 1.
  int waterbodies = 1, branches = 1, segments_per_branch = 3, layers = 6, threads = 1;
  // structmax goes into the NST field of card 2 and nowhere else. The per-branch lists of cards 23
  // to 28 start out empty whatever its value, so a test that wants an outlet fills them field by
  // field, as Basin::outlet() does.
  int tributaries = 0, structmax = 0, barrier_ranges = 0, withdrawals = 0;
  int gates = 0, spillways = 0, pipes = 0, pumps = 0;
  int generic = 0, suspended_solids = 0, algae = 0, epiphyton = 0, cbod = 0, macrophytes = 0, zooplankton = 0;
  // Written to card 4 as NDAY; no list in build() takes its length from it.
  int datesmax = 10;

  // Each branch takes two segments more than segments_per_branch, one boundary segment at either
  // end, so two branches of 3 give 10 segments.
  int segments() const { return branches * (segments_per_branch + 2); }
  // Branch numbers start at 1 and segment 1 is the first boundary segment, hence the 2. With 3
  // segments per branch, branch 1 runs from 2 to 4 and branch 2 from 7 to 9, leaving 5 and 6 as
  // the boundary segments between them.
  int up_segment(int b) const { return 2 + (b - 1) * (segments_per_branch + 2); }
  int down_segment(int b) const { return up_segment(b) + segments_per_branch - 1; }
  // Waterbody 1 holds the first branches, every later waterbody one branch.
  int first_branch(int w) const { return w == 1 ? 1 : branches - waterbodies + w; }
  // With 4 branches in 3 waterbodies, waterbody 1 holds branches 1 and 2 (4 - 3 + 1 = 2),
  // waterbody 2 holds branch 3 and waterbody 3 holds branch 4.
  int last_branch(int w) const { return w == 1 ? branches - waterbodies + 1 : first_branch(w); }
  // This count sets the number of lines on card 95 and of lists on cards 98 to 103. Epiphyton and
  // macrophytes are left out of it, and each cbod group counts three times; 2 algae and 1 cbod
  // group give 22 + 2 + 3 = 27.
  int constituents() const { return 22 + generic + suspended_solids + 3 * cbod + algae + zooplankton; }
  // For cards that carry a full set of values for one group even when the case has none.
  static int at_least_1(int n) { return n > 0 ? n : 1; }
};

// One card: its header line (the separator line before it is written as a
// blank line) and its data lines.
struct CardText {
  // Empty for the title card, where the resulting blank line is the last of its three skipped
  // lines.
  std::string header;
  std::vector<std::string> lines;
};

// A field of 8 columns, right-justified (a text of 8 or more stays as it is).
inline std::string f8(const std::string& v) { return v.size() >= 8 ? v : std::string(8 - v.size(), ' ') + v; }

// A data line: the label in columns 1-8, then the fields.
inline std::string data_line(const std::string& label, const std::vector<std::string>& fields) {
  // Labels are cut or padded to exactly 8 columns, because the first field has to start in column
  // 9.
  std::string s = label.substr(0, 8);
  s.resize(8, ' ');
  // The columns line up only while each value fits in 8 characters: f8 leaves a longer text whole,
  // and the fields after it on the line move right by the excess.
  for (const auto& v : fields) s += f8(v);
  return s;
}

// Lists of values, 9 a line after the label (per_line for the food cards).
inline std::vector<std::string> list_lines(const std::string& label, const std::vector<std::string>& values,
                                           int per_line = 9) {
  std::vector<std::string> out;
  std::vector<std::string> fields;
  for (const auto& v : values) {
    fields.push_back(v);
    // A line is closed as soon as it is full, so 9 values give one line and 10 give two, with the
    // label repeated on the second.
    if (static_cast<int>(fields.size()) == per_line) {
      out.push_back(data_line(label, fields));
      fields.clear();
    }
  }
  // Writes the partly filled last line. An empty list still gets one line with the label alone, so
  // a card keeps its place in the file and set() has a line to write into.
  if (!fields.empty() || out.empty()) out.push_back(data_line(label, fields));
  return out;
}

inline std::vector<std::string> repeat(int n, const std::string& v) {
  // A negative count is taken as zero; without the clamp the cast to size_t would ask for an
  // enormous vector.
  return std::vector<std::string>(static_cast<std::size_t>(std::max(0, n)), v);
}

// Holds the whole control file as 195 cards of text. The constructor fills them from the shape,
// tests then overwrite fields or lines, and text() joins the cards into the file. Line numbers are
// worked out from the cards as they stand at the time of the call, so they follow such edits.
class ControlFile {
 public:
  // The vector gets its full length before build() runs, because put() assigns by card number and
  // does not grow it.
  explicit ControlFile(const CaseShape& s = {}) : s_(s), cards_(195) { build(); }

  // The shape given at construction. Changing a count on cards 1 to 4 with set() does not alter
  // it, so helpers that take a shape, such as write_boundary_files() and bathymetry_text(), still
  // follow the old counts.
  const CaseShape& shape() const { return s_; }
  // Card numbers run from 0, the title, to 194; at() throws std::out_of_range for any other. The
  // reference gives direct access to the header and lines.
  CardText& card(int n) { return cards_.at(static_cast<std::size_t>(n)); }
  const CardText& card(int n) const { return cards_.at(static_cast<std::size_t>(n)); }

  // Replace field `field` (1-based, from column 9) of data line `line`
  // (1-based) of a card; the value is right-justified in its 8 columns unless
  // it is 8 characters long already.
  ControlFile& set(int card_number, int line, int field, const std::string& value) {
    // The line must exist already: at() throws for a missing one. To add data lines to a card,
    // replace them all with lines().
    std::string& s = card(card_number).lines.at(static_cast<std::size_t>(line - 1));
    // A 0-based offset: field 1 starts at 8, just past the label, and field 3 at 24.
    const std::size_t at = static_cast<std::size_t>(8 + 8 * (field - 1));
    // A short line is padded with blanks first, so a field can be set on a line that holds only
    // its label, as on the empty structure cards, or beyond the last field written so far.
    if (s.size() < at + 8) s.resize(at + 8, ' ');
    s.replace(at, 8, f8(value));
    return *this;
  }
  // Replace a whole data line, or all of a card's data lines.
  ControlFile& line(int card_number, int line, const std::string& text) {
    card(card_number).lines.at(static_cast<std::size_t>(line - 1)) = text;
    return *this;
  }
  ControlFile& lines(int card_number, std::vector<std::string> text) {
    // The new text may have a different number of lines; line_number() then shifts the position of
    // every later card.
    card(card_number).lines = std::move(text);
    return *this;
  }

  // Line number in the file of data line `line` of a card.
  int line_number(int card_number, int line = 1) const {
    int n = 1;  // the title card's first skipped line
    for (int c = 0; c < card_number; ++c) n += skipped(c) + static_cast<int>(cards_[static_cast<std::size_t>(c)].lines.size());
    return n + skipped(card_number) + line - 1;
  }

  std::string text() const {
    std::string t;
    for (int c = 0; c < 195; ++c) {
      const CardText& k = cards_[static_cast<std::size_t>(c)];
      // These two lines and the empty title header make up the three lines that skipped(0) counts.
      // Change them together, or line_number() no longer agrees with the text.
      if (c == 0) t += "Control file written by the tests\n\n";
      // Every card but the title opens with a blank separator and its header, the two lines that
      // skipped() counts for it.
      t += (c == 0 ? "" : "\n") + k.header + "\n";
      for (const auto& l : k.lines) t += l + "\n";
    }
    return t;
  }
  // The first n lines of the file.
  std::string first_lines(int n) const {
    const std::string t = text();
    std::size_t pos = 0;
    // Each pass moves pos just past the next newline. The search always succeeds because text()
    // ends every line with one, and asking for more lines than there are returns the whole file.
    for (int k = 0; k < n && pos < t.size(); ++k) pos = t.find('\n', pos) + 1;
    return t.substr(0, pos);
  }
  // The file up to the last data line of a card.
  std::string text_through(int last_card) const { return first_lines(line_number(last_card + 1) - 3); }
  // Number of lines of the whole file.
  int line_count() const { return line_number(194, static_cast<int>(cards_[194].lines.size())); }

 private:
  // The lines before a card's data: three for the title, two for the others. It must match what
  // text() writes.
  static int skipped(int card) { return card == 0 ? 3 : 2; }

  void put(int n, const std::string& header, std::vector<std::string> lines) {
    // Assigns by card number, so build() may fill cards in any order, and a second put() on the
    // same number replaces the first.
    cards_[static_cast<std::size_t>(n)] = CardText{header, std::move(lines)};
  }
  // One data line per item (at least one line).
  void items(int n, const std::string& header, int count, const std::string& label,
             const std::vector<std::string>& fields) {
    // With a count of 0 the single line has the label and no fields, rather than the default
    // values.
    std::vector<std::string> l;
    for (int j = 0; j < std::max(1, count); ++j) l.push_back(data_line(label, count > 0 ? fields : std::vector<std::string>{}));
    put(n, header, l);
  }
  // nlists lists, each of count values v, each starting on a new line.
  void lists(int n, const std::string& header, int nlists, int count, const std::string& label, const std::string& v,
             int per_line = 9) {
    std::vector<std::string> l;
    // With no lists at all, one label-only line is written. With lists of zero values, each list
    // still gets its own label-only line, so line j of the card belongs to list j.
    for (int j = 0; j < std::max(1, nlists); ++j) {
      auto part = list_lines(label, nlists > 0 ? repeat(count, v) : std::vector<std::string>{}, per_line);
      l.insert(l.end(), part.begin(), part.end());
    }
    put(n, header, l);
  }
  // Cards 96 and 97: a name in columns 1-8, then one word per waterbody, 9 a line.
  void named_switches(int n, const std::string& header, int entries, const std::string& prefix) {
    std::vector<std::string> l;
    for (int e = 1; e <= entries; ++e) {
      std::string first = prefix + std::to_string(e);
      auto part = list_lines(first, repeat(s_.waterbodies, "     OFF"));
      // The name stands on the first line only. Continuation lines lose their 8 label columns and
      // start in column 1, unlike those of lists(). On such a line field 1 of set() is therefore
      // the second value: with 11 waterbodies it is waterbody 11, not 10.
      for (std::size_t p = 1; p < part.size(); ++p) part[p] = part[p].substr(8) ;
      l.insert(l.end(), part.begin(), part.end());
    }
    put(n, header, l);
  }

  // Private and called from the constructor alone; running it again would overwrite every change a
  // test has made.
  void build();

  CaseShape s_;
  std::vector<CardText> cards_;
};

#ifdef TV_TEST_SUPPORT_BODIES
// Fills cards 0 to 194 in file order. Values per waterbody, branch or group come from items(), one
// line each, or from lists() and list_lines(), 9 to a line. Where the shape has none of a thing,
// its card is in general still written with a label-only line, so no card drops out of the
// numbering.
void ControlFile::build() {
  const CaseShape& s = s_;
  const int nwb = s.waterbodies, nbr = s.branches, nc = s.constituents();
  const std::string on = "      ON", off = "     OFF";

  std::vector<std::string> title;
  for (int n = 1; n <= 10; ++n) title.push_back("TITLE C  test case title line " + std::to_string(n));
  put(0, "", title);
  put(1, "GRID         NWB     NBR     IMX     KMX NTHREAD",
      {data_line("GRID", {std::to_string(nwb), std::to_string(nbr), std::to_string(s.segments()),
                          std::to_string(s.layers), std::to_string(s.threads)})});
  put(2, "IN/OUTFL     NTR     NST     NIW     NWD     NGT     NSP     NPI     NPU",
      {data_line("IN/OUTFL", {std::to_string(s.tributaries), std::to_string(s.structmax),
                              std::to_string(s.barrier_ranges), std::to_string(s.withdrawals),
                              std::to_string(s.gates), std::to_string(s.spillways), std::to_string(s.pipes),
                              std::to_string(s.pumps)})});
  put(3, "CONSTITU     NGC     NSS     NAL     NEP    NBOD     NMC     NZP",
      {data_line("CONSTITU", {std::to_string(s.generic), std::to_string(s.suspended_solids),
                              std::to_string(s.algae), std::to_string(s.epiphyton), std::to_string(s.cbod),
                              std::to_string(s.macrophytes), std::to_string(s.zooplankton)})});
  put(4, "MISCELL     NDAY", {data_line("MISCELL", {std::to_string(s.datesmax)})});

  // Time and time step.
  put(5, "TIME CON  TMSTRT   TMEND    YEAR", {data_line("TIME CON", {"60.0", "61.0", "2024"})});
  // NDT is 1 and cards 7 to 9 hold one value each. A test that wants more time-step entries
  // changes the count and all three lists.
  put(6, "DLT CON      NDT  DLTMIN", {data_line("DLT CON", {"1", "1.0"})});
  put(7, "DLT DATE    DLTD", list_lines("DLT DATE", {"60.0"}));
  put(8, "DLT MAX   DLTMAX", list_lines("DLT MAX", {"3600.0"}));
  put(9, "DLT FRN     DLTF", list_lines("DLT FRN", {"0.9"}));
  // One line per waterbody, both limits on.
  items(10, "DLT LIMT  VISC    CELC", nwb, "DLT LIMT", {on, on});

  // Branches and waterbodies.
  {
    std::vector<std::string> l;
    for (int b = 1; b <= nbr; ++b)
      l.push_back(data_line("BRANCH G", {std::to_string(s.up_segment(b)), std::to_string(s.down_segment(b)), "0",
                                         "0", "0", "0", "1", "0.0"}));
    if (l.empty()) l.push_back(data_line("BRANCH G", {}));
    put(11, "BRANCH G     US      DS     UHS     DHS     UQB     DQB   NLMIN   SLOPE", l);
  }
  {
    std::vector<std::string> l;
    // The bottom elevation of 100.0 goes with the initial surface of 104.5 in bathymetry_text():
    // together they give the 4.5 m of water that the water-balance tests reckon with.
    for (int w = 1; w <= nwb; ++w)
      l.push_back(data_line("LOCATION", {"45.0", "-120.0", "100.0", std::to_string(s.first_branch(w)),
                                         std::to_string(s.last_branch(w)), std::to_string(s.first_branch(w))}));
    if (l.empty()) l.push_back(data_line("LOCATION", {}));
    put(12, "LOCATION    LAT    LONG    EBOT      BS      BE    JBDN", l);
  }
  items(13, "INIT CND  T2I   ICETHI    WTYPE   GRID", nwb, "INIT CND", {"10.0", "0.0", "   FRESH", "    RECT"});
  // Evaporation (field 5) and precipitation (field 6) are off by default, so a test of either has
  // to turn its switch on.
  items(14, "CALCULAT  VBC     EBC     MBC     PQC     EVC     PRC", nwb, "CALCULAT", {on, on, on, off, off, off});
  // All four switches are on. The water-balance basin turns HEATC, field 4, off to hold the water
  // at its starting temperature.
  items(15, "DEAD SEA  WINDC   QINC    QOUTC   HEATC", nwb, "DEAD SEA", {on, on, on, on});
  items(16, "INTERPOL  QINIC   DTRIC   HDIC", nbr, "INTERPOL", {off, off, off});
  // AFW, BFW and CFW are the coefficients of the wind function 9.2 + 0.46 W^2. WINDH is 10.0 here;
  // the water-balance basin sets field 9 to 2.0 for wind measured at 2 m.
  items(17, "HEAT EXCH  SLHTC    SROC    RHEVC  METIC    FETCHC      AFW      BFW     CFW   WINDH", nwb,
        "HEAT EXC", {"    TERM", off, off, on, off, "9.2", "0.46", "2.0", "10.0"});
  items(18, "ICE COVE  ICEC    SLICEC  ALBEDO  HWICE   BICE    GICE    ICEMIN  ICET2", nwb, "ICE COVE",
        {off, "  DETAIL", "0.25", "10.0", "0.6", "0.07", "0.05", "3.0"});
  items(19, "TRANSPORT SLTRC   THETA", nwb, "TRANSPOR", {"ULTIMATE", "0.55"});
  items(20, "HYD COEF  AX      DX      CBHE    TSED    FI      TSEDF   FRICC    Z0", nwb, "HYD COEF",
        {"1.0", "1.0", "0.3", "11.5", "0.01", "1.0", "    MANN", "0.001"});
  // The first word, leading blanks included, is also the default word of keps_stand_in_note() in
  // closure_notes.h; the two have to stay the same.
  items(21, "EDDY VISC AZC     AZSLC   AZMAX   TKEBC   EROUGH  ARODI   STRICK  TKELATPRDCONST", nwb, "EDDY VIS",
        {"     TKE", "     IMP", "1.0", "3", "9.535", "0.0", "0.0", "0.0", "     IMP"});

  // Structures.
  items(22, "N STRUC   NSTR", nbr, "N STRUC", {"0"});
  // Cards 23 to 28 get one label-only line per branch. Because the count is 0, the value given
  // last in each call is not written; it shows what a typical entry looks like.
  lists(23, "STR INT   STRIC", nbr, 0, "STR INT", off);
  lists(24, "STR TOP   KTSTR", nbr, 0, "STR TOP", "2");
  lists(25, "STR BOT   KBSTR", nbr, 0, "STR BOT", "5");
  lists(26, "STR SINK  SINKC", nbr, 0, "STR SINK", "    LINE");
  lists(27, "STR ELEV  ESTR", nbr, 0, "STR ELEV", "100.0");
  lists(28, "STR WIDTH WSTR", nbr, 0, "STR WIDT", "10.0");
  // The first and last inner segments of branch 1, "2" and "4" in the default shape. They place
  // every pipe, spillway, gate and pump, and also the barriers, withdrawals and tributaries
  // further down.
  const std::string u = std::to_string(s.up_segment(1)), d = std::to_string(s.down_segment(1));
  items(29, "PIPES     IUPI    IDPI    EUPI    EDPI     WPI   DLXPI     FPI  FMINPI  LATPIC", s.pipes, "PIPES",
        {u, d, "100.0", "99.0", "1.0", "50.0", "0.015", "0.5", "    DOWN"});
  items(30, "UP PIPE   PUPIC   ETUPI   EBUPI   KTUPI   KBUPI", s.pipes, "UP PIPE", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(31, "DN PIPE   PDPIC   ETDPI   EBDPI   KTDPI   KBDPI", s.pipes, "DN PIPE", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(32, "SPILLWAY  IUSP    IDSP     ESP    A1SP    B1SP    A2SP    B2SP  LATSPC", s.spillways, "SPILLWAY",
        {u, d, "104.0", "10.0", "1.5", "10.0", "1.5", "    DOWN"});
  items(33, "SPILL UP  PUSPC   ETUSP   EBUSP   KTUSP   KBUSP", s.spillways, "SPILL UP", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(34, "SPILL DN  PDSPC   ETUSP   EBUSP   KTDSP   KBDSP", s.spillways, "SPILL DN", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(35, "SPILL GAS GASSPC  EQSP   AGASSP  BGASSP  CGASSP", s.spillways, "SPILL GA", {off, "1", "0.0", "0.0", "0.0"});
  items(36, "GATES     IUGT    IDGT     EGT    A1GT    B1GT    G1GT    A2GT    B2GT    G2GT  LATGTC", s.gates,
        "GATES", {u, d, "103.0", "5.0", "1.5", "1.0", "5.0", "1.5", "1.0", "    DOWN"});
  items(37, "GATE WEIR  GTA1    GTB1    GTA2    GTB2  DYNVAR", s.gates, "GATE WEI", {"0.0", "0.0", "0.0", "0.0", "    FLOW"});
  items(38, "GATE UP   PUGTC   ETUGT   EBUGT   KTUGT   KBUGT", s.gates, "GATE UP", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(39, "GATE DN   PDGTC   ETDGT   EBDGT   KTDGT   KBDGT", s.gates, "GATE DN", {" DENSITY", "0.0", "0.0", "2", "5"});
  items(40, "GATE GAS  GASGTC  EQGT   AGASGT  BGASGT  CGASGT", s.gates, "GATE GAS", {off, "1", "0.0", "0.0", "0.0"});
  items(41, "PUMPS 1   IUPU    IDPU     EPU  STRTPU   ENDPU   EONPU  EOFFPU     QPU  LATPUC", s.pumps, "PUMPS 1",
        {u, d, "100.0", "60.0", "61.0", "105.0", "104.0", "1.0", "    DOWN"});
  items(42, "PUMPS 2   PPUC    ETPU    EBPU    KTPU    KBPU", s.pumps, "PUMPS 2", {" DENSITY", "0.0", "0.0", "2", "5"});
  put(43, "WEIR SEG   IWR", list_lines("WEIR SEG", repeat(s.barrier_ranges, u)));
  put(44, "WEIR TOP  KTWR", list_lines("WEIR TOP", repeat(s.barrier_ranges, "2")));
  put(45, "WEIR BOT  KBWR", list_lines("WEIR BOT", repeat(s.barrier_ranges, "5")));

  // Withdrawals and tributaries.
  put(46, "WD INT    WDIC", list_lines("WD INT", repeat(s.withdrawals, off)));
  put(47, "WD SEG    IWD", list_lines("WD SEG", repeat(s.withdrawals, d)));
  put(48, "WD ELEV   EWD", list_lines("WD ELEV", repeat(s.withdrawals, "101.0")));
  // Layers 2 and 5 here and on the structure cards are fixed text. They fit the default 6 layers,
  // whose first and last have zero width in the bathymetry; a shape with fewer layers needs other
  // values.
  put(49, "WD TOP    KTWD", list_lines("WD TOP", repeat(s.withdrawals, "2")));
  put(50, "WD BOT    KBWD", list_lines("WD BOT", repeat(s.withdrawals, "5")));
  put(51, "TRIB PLACE TRC", list_lines("TRIB PLA", repeat(s.tributaries, " DENSITY")));
  put(52, "TRIB INT  TRIC", list_lines("TRIB INT", repeat(s.tributaries, off)));
  put(53, "TRIB SEG  ITR", list_lines("TRIB SEG", repeat(s.tributaries, u)));
  put(54, "TRIB TOP  ELTRT", list_lines("TRIB TOP", repeat(s.tributaries, "0.0")));
  put(55, "TRIB BOT  ELTRB", list_lines("TRIB BOT", repeat(s.tributaries, "0.0")));
  items(56, "DST TRIB  DTRC", nbr, "DST TRIB", {off});

  // Output control.
  lists(57, "HYD PRINT", 15, nwb, "HYD PRIN", off);
  // The pattern of the output cards: the switch is off, the counts are 0 and the date, frequency
  // and segment lists are empty. To turn an output on, a test sets the switch, the counts and the
  // lists together.
  items(58, "SNP PRINT SNPC    NSNP   NISNP", nwb, "SNP PRIN", {off, "0", "0"});
  lists(59, "SNP DATE", nwb, 0, "SNP DATE", "60.0");
  lists(60, "SNP FREQ", nwb, 0, "SNP FREQ", "1.0");
  lists(61, "SNP SEG", nwb, 0, "SNP SEG", u);
  items(62, "SCR PRINT SCRC    NSCR", nwb, "SCR PRIN", {off, "0"});
  lists(63, "SCR DATE", nwb, 0, "SCR DATE", "60.0");
  lists(64, "SCR FREQ", nwb, 0, "SCR FREQ", "1.0");
  items(65, "PRF PLOT  PRFC    NPRF   NIPRF", nwb, "PRF PLOT", {off, "0", "0"});
  lists(66, "PRF DATE", nwb, 0, "PRF DATE", "60.0");
  lists(67, "PRF FREQ", nwb, 0, "PRF FREQ", "1.0");
  lists(68, "PRF SEG", nwb, 0, "PRF SEG", u);
  items(69, "SPR PLOT  SPRC    NSPR   NISPR", nwb, "SPR PLOT", {off, "0", "0"});
  lists(70, "SPR DATE", nwb, 0, "SPR DATE", "60.0");
  lists(71, "SPR FREQ", nwb, 0, "SPR FREQ", "1.0");
  lists(72, "SPR SEG", nwb, 0, "SPR SEG", u);
  items(73, "VPL PLOT  VPLC    NVPL", nwb, "VPL PLOT", {off, "0"});
  lists(74, "VPL DATE", nwb, 0, "VPL DATE", "60.0");
  lists(75, "VPL FREQ", nwb, 0, "VPL FREQ", "1.0");
  items(76, "CPL PLOT  CPLC    NCPL TECPLOT", nwb, "CPL PLOT", {off, "0", off});
  lists(77, "CPL DATE", nwb, 0, "CPL DATE", "60.0");
  lists(78, "CPL FREQ", nwb, 0, "CPL FREQ", "1.0");
  items(79, "FLUXES    FLXC    NFLX", nwb, "FLUXES", {off, "0"});
  lists(80, "FLX DATE", nwb, 0, "FLX DATE", "60.0");
  lists(81, "FLX FREQ", nwb, 0, "FLX FREQ", "1.0");
  // This output has one line for the whole case, not one per waterbody, and so do its lists.
  put(82, "TSR PLOT  TSRC    NTSR    NIKTSR", {data_line("TSR PLOT", {off, "0", "0"})});
  put(83, "TSR DATE", list_lines("TSR DATE", {}));
  put(84, "TSR FREQ", list_lines("TSR FREQ", {}));
  put(85, "TSR SEG", list_lines("TSR SEG", {}));
  put(86, "TSR LAYE", list_lines("TSR LAYE", {}));
  put(87, "WITH OUT  WDOC    NWDO    NIWDO", {data_line("WITH OUT", {off, "0", "0"})});
  put(88, "WITH DATE", list_lines("WITH DAT", {}));
  put(89, "WITH FREQ", list_lines("WITH FRE", {}));
  put(90, "WITH SEG", list_lines("WITH SEG", {}));
  put(91, "RESTART   RSOC    NRSO    RSIC", {data_line("RESTART", {off, "0", off})});
  put(92, "RSO DATE", list_lines("RSO DATE", {}));
  put(93, "RSO FREQ", list_lines("RSO FREQ", {}));

  // Constituents.
  put(94, "CST COMP  CCC     LIMC    CUF", {data_line("CST COMP", {off, off, "1"})});
  {
    std::vector<std::string> l;
    // One line per constituent, so line c is the switch of constituent c; all are off.
    for (int c = 1; c <= nc; ++c) l.push_back(data_line("CST" + std::to_string(c), {off}));
    put(95, "CST ACTIVE CAC", l);
  }
  // The 23 entries match the 23 derived variables that graph_text() writes.
  named_switches(96, "CST DERI  CDWBC", 23, "DRV");
  named_switches(97, "CST FLUX  CFWBC", 73, "FLX");
  lists(98, "CST ICON  C2IWB", nc, nwb, "CST ICON", "0.0");
  lists(99, "CST PRIN  CPRWBC", nc, nwb, "CST PRIN", off);
  lists(100, "CIN CON   CINBRC", nc, nbr, "CIN CON", off);
  lists(101, "CTR CON   CTRTRC", nc, s.tributaries, "CTR CON", off);
  lists(102, "CDT CON   CDTBRC", nc, nbr, "CDT CON", off);
  lists(103, "CPR CON   CPRBRC", nc, nbr, "CPR CON", off);

  // Light, solids and biological groups.
  const int nepx = CaseShape::at_least_1(s.epiphyton), nmcx = CaseShape::at_least_1(s.macrophytes),
            nzpx = CaseShape::at_least_1(s.zooplankton);
  items(104, "EX COEF   EXH2O   EXSS    EXOM    BETA    EXC    EXIC", nwb, "EX COEF",
        {"0.45", "0.01", "0.2", "0.45", off, off});
  put(105, "ALG EX    EXA", list_lines("ALG EX", repeat(s.algae, "0.2")));
  // nzpx and nmcx are at least 1, so this card and the next hold one value even without such
  // groups, while the algae card above is label-only when there are no algae.
  put(106, "ZOO EXT   EXZ", list_lines("ZOO EXT", repeat(nzpx, "0.2")));
  put(107, "MACRO EXT EXM", list_lines("MACRO EX", repeat(nmcx, "0.01")));
  items(108, "GENERIC   CGQ10   CG0DK   CG1DK   CGS", s.generic, "GENERIC", {"0.0", "0.0", "0.0", "0.0"});
  items(109, "S SOLIDS  SSS     SEDRC   TAUCR", s.suspended_solids, "S SOLIDS", {"1.0", off, "1.0"});
  items(110, "ALGAL RATE AG     AR      AE      AM      AS      AHSP    AHSN   AHSSI    ASAT", s.algae, "ALGAL RA",
        {"2.0", "0.04", "0.04", "0.1", "0.1", "0.003", "0.014", "0.0", "75.0"});
  items(111, "ALGAL TEMP AT1    AT2     AT3     AT4     AK1     AK2     AK3     AK4", s.algae, "ALGAL TE",
        {"5.0", "25.0", "35.0", "40.0", "0.1", "0.99", "0.99", "0.1"});
  items(112, "ALG STOI  ALGP    ALGN    ALGC    ALGSI   ACHLA   APOM    ANEQN   ANPR", s.algae, "ALG STOI",
        {"0.005", "0.08", "0.45", "0.18", "65.0", "0.8", "1", "0.001"});
  lists(113, "EPIPHYTE  EPIC", nepx, nwb, "EPIPHYTE", off);
  lists(114, "EPI PRIN  EPRC", nepx, nwb, "EPI PRIN", off);
  lists(115, "EPI INIT  EPICI", nepx, nwb, "EPI INIT", "0.0");
  // Counted by s.epiphyton, not nepx: without epiphyton this card and the three after it have no
  // values, though cards 113 to 115 still hold a list for one group.
  items(116, "EPI RATE  EG      ER      EE      EM      EB      EHSP    EHSN    EHSSI", s.epiphyton, "EPI RATE",
        {"1.5", "0.04", "0.04", "0.1", "0.0", "0.003", "0.014", "0.0"});
  items(117, "EPI HALF  ESAT    EHS     ENEQN   ENPR", s.epiphyton, "EPI HALF", {"75.0", "25.0", "1", "0.001"});
  items(118, "EPI TEMP  ET1     ET2     ET3     ET4     EK1     EK2     EK3     EK4", s.epiphyton, "EPI TEMP",
        {"1.0", "3.0", "20.0", "30.0", "0.1", "0.99", "0.99", "0.1"});
  items(119, "EPI STOI  EP      EN      EC      ESI     ECHLA   EPOM", s.epiphyton, "EPI STOI",
        {"0.005", "0.08", "0.45", "0.0", "65.0", "0.8"});
  items(120, "ZOOP RATE ZG      ZR      ZM      ZEFF    PREFP   ZOOMIN  ZS2P", nzpx, "ZOOP RAT",
        {"1.5", "0.1", "0.01", "0.5", "0.5", "0.01", "0.3"});
  // The food cards take 8 values a line instead of 9, so 9 algae need two lines for each
  // zooplankton group.
  lists(121, "ZOOP ALGP PREFA", nzpx, s.algae, "ZOOP ALG", "1.0", 8);
  lists(122, "ZOOP ZOOP PREFZ", nzpx, nzpx, "ZOOP ZOO", "0.0", 8);
  items(123, "ZOOP TEMP ZT1     ZT2     ZT3     ZT4     ZK1     ZK2     ZK3     ZK4", nzpx, "ZOOP TEM",
        {"0.0", "15.0", "20.0", "36.0", "0.1", "0.9", "0.98", "0.1"});
  items(124, "ZOOP STOI ZP      ZN      ZC", nzpx, "ZOOP STO", {"0.015", "0.08", "0.45"});
  lists(125, "MACROPHYT MACWBC", nmcx, nwb, "MACROPHY", off);
  lists(126, "MAC PRINT MPRWBC", nmcx, nwb, "MAC PRIN", off);
  lists(127, "MAC INI   MACWBCI", nmcx, nwb, "MAC INI", "0.0");
  items(128, "MAC RATE  MG      MR      MM      MSAT    MHSP    MHSN    MHSC    MPOM    LRPMAC", nmcx, "MAC RATE",
        {"0.3", "0.05", "0.05", "30.0", "0.0", "0.0", "0.0", "0.9", "0.2"});
  items(129, "MAC SED   PSED    NSED", nmcx, "MAC SED", {"0.5", "0.5"});
  items(130, "MAC DIST  MBMP    MMAX", nmcx, "MAC DIST", {"40.0", "500.0"});
  items(131, "MAC DRAG  CDDRAG  DMV     DWSA    ANORM", nmcx, "MAC DRAG", {"3.0", "70000.0", "8.0", "0.3"});
  items(132, "MAC TEMP  MT1     MT2     MT3     MT4     MK1     MK2     MK3     MK4", nmcx, "MAC TEMP",
        {"7.0", "15.0", "24.0", "34.0", "0.1", "0.99", "0.99", "0.01"});
  items(133, "MAC STOICH MP     MN      MC", nmcx, "MAC STOI", {"0.005", "0.08", "0.45"});

  // Organic matter, nutrients, oxygen, sediment and reaeration.
  items(134, "DOM       LDOMDK  RDOMDK  LRDDK", nwb, "DOM", {"0.1", "0.001", "0.01"});
  items(135, "POM       LPOMDK  RPOMDK  LRPDK   POMS", nwb, "POM", {"0.08", "0.001", "0.01", "0.1"});
  items(136, "OM STOIC  ORGP    ORGN    ORGC    ORGSI", nwb, "OM STOIC", {"0.005", "0.08", "0.45", "0.18"});
  items(137, "OM RATE   OMT1    OMT2    OMK1    OMK2", nwb, "OM RATE", {"4.0", "25.0", "0.1", "0.99"});
  items(138, "CBOD      KBOD    TBOD    RBOD   CBODS", s.cbod, "CBOD", {"0.25", "1.0147", "1.85", "0.0"});
  items(139, "CBOD STOIC  BODP    BODN    BODC", s.cbod, "CBOD STO", {"0.004", "0.06", "0.32"});
  items(140, "PHOSPHOR  PO4R    PARTP", nwb, "PHOSPHOR", {"0.001", "0.0"});
  items(141, "AMMONIUM  NH4R    NH4DK", nwb, "AMMONIUM", {"0.001", "0.12"});
  items(142, "NH4 RATE  NH4T1   NH4T2   NH4K1   NH4K2", nwb, "NH4 RATE", {"5.0", "25.0", "0.1", "0.99"});
  items(143, "NITRATE   NO3DK   NO3S FNO3SED", nwb, "NITRATE", {"0.03", "0.0", "0.0"});
  items(144, "NO3 RATE  NO3T1   NO3T2   NO3K1   NO3K2", nwb, "NO3 RATE", {"5.0", "25.0", "0.1", "0.99"});
  items(145, "SILICA    DSIR    PSIS    PSIDK   PARTSI", nwb, "SILICA", {"0.1", "0.1", "0.3", "0.2"});
  items(146, "IRON      FER     FES", nwb, "IRON", {"0.5", "2.0"});
  items(147, "SED CO2   CO2R", nwb, "SED CO2", {"0.1"});
  items(148, "STOICH 1  O2NH4   O2OM", nwb, "STOICH 1", {"4.57", "1.4"});
  items(149, "STOICH 2  O2AR    O2AG", s.algae, "STOICH 2", {"1.1", "1.4"});
  items(150, "STOICH 3  O2ER    O2EG", nepx, "STOICH 3", {"1.1", "1.4"});
  items(151, "STOICH 4  O2ZR", nzpx, "STOICH 4", {"1.1"});
  items(152, "STOICH 5  O2MR    O2MG", nmcx, "STOICH 5", {"1.1", "1.4"});
  put(153, "O2 LIMIT  O2LIM", {data_line("O2 LIMIT", {"0.1"})});
  items(154, "SEDIMENT  SEDC  SEDPRC  SEDCI     SDK    SEDS    FSOD    FSED  SEDBR  DYNSEDK", nwb, "SEDIMENT",
        {off, off, "0.0", "0.1", "0.1", "1.0", "1.0", "0.01", off});
  items(155, "SOD RATE  SODT1   SODT2   SODK1   SODK2", nwb, "SOD RATE", {"4.0", "25.0", "0.1", "0.99"});
  // One value for every segment, boundary segments included: the 12 segments of the water-balance
  // basin fill one line of 9 and one of 3.
  put(156, "S DEMAND  SOD", list_lines("S DEMAND", repeat(s.segments(), "0.3")));
  items(157, "REAERATION  TYPE    EQN#  COEF1   COEF2   COEF3   COEF4", nwb, "REAERATI",
        {"    LAKE", "6", "0.0", "0.0", "0.0", "0.0"});

  // File names.
  auto name_line = [](const std::string& label, const std::string& name) {
    std::string l = label.substr(0, 8);
    l.resize(8, ' ');
    // The name starts in column 9 and is not passed through f8, so it is neither padded on the
    // left nor limited to 8 columns.
    return l + name;
  };
  auto names = [&](int n, const std::string& header, int count, const std::string& label, const std::string& stem) {
    std::vector<std::string> l;
    // Files are numbered from 1, as in qin_br1.npt. With a count of 0 one line with an empty name
    // remains. The stems have to match the names write_boundary_files() uses, or a run will not
    // find its series.
    for (int j = 1; j <= std::max(1, count); ++j)
      l.push_back(name_line(label, count > 0 ? stem + std::to_string(j) + ".npt" : ""));
    put(n, header, l);
  };
  put(158, "RSI FILE..................................RSIFN.................................",
      {name_line("", "rsi.npt")});
  put(159, "QWD FILE..................................QWDFN.................................",
      {name_line("", "qwd.npt")});
  put(160, "QGT FILE..................................QGTFN.................................",
      {name_line("", "qgt.npt")});
  put(161, "WSC FILE..................................WSCFN.................................",
      {name_line("", "wsc.npt")});
  put(162, "SHD FILE..................................SHDFN.................................",
      {name_line("", "shd.npt")});
  names(163, "BTH FILE..................................BTHFN.................................", nwb, "BTH FILE", "bth");
  names(164, "MET FILE..................................METFN.................................", nwb, "MET FILE", "met");
  names(165, "EXT FILE..................................EXTFN.................................", nwb, "EXT FILE", "ext");
  // write_boundary_files() does not write the files of this card or the next; a test that needs
  // them writes its own.
  names(166, "VPR FILE..................................VPRFN.................................", nwb, "VPR FILE", "vpr");
  names(167, "LPR FILE..................................LPRFN.................................", nwb, "LPR FILE", "lpr");
  names(168, "QIN FILE..................................QINFN.................................", nbr, "QIN FILE", "qin_br");
  names(169, "TIN FILE..................................TINFN.................................", nbr, "TIN FILE", "tin_br");
  names(170, "CIN FILE..................................CINFN.................................", nbr, "CIN FILE", "cin_br");
  names(171, "QOT FILE..................................QOTFN.................................", nbr, "QOT FILE", "qot_br");
  names(172, "QTR FILE..................................QTRFN.................................", s.tributaries, "QTR FILE", "qtr");
  names(173, "TTR FILE..................................TTRFN.................................", s.tributaries, "TTR FILE", "ttr");
  names(174, "CTR FILE..................................CTRFN.................................", s.tributaries, "CTR FILE", "ctr");
  names(175, "QDT FILE..................................QDTFN.................................", nbr, "QDT FILE", "qdt_br");
  names(176, "TDT FILE..................................TDTFN.................................", nbr, "TDT FILE", "tdt_br");
  names(177, "CDT FILE..................................CDTFN.................................", nbr, "CDT FILE", "cdt_br");
  names(178, "PRE FILE..................................PREFN.................................", nbr, "PRE FILE", "pre_br");
  names(179, "TPR FILE..................................TPRFN.................................", nbr, "TPR FILE", "tpr_br");
  names(180, "CPR FILE..................................CPRFN.................................", nbr, "CPR FILE", "cpr_br");
  names(181, "EUH FILE..................................EUHFN.................................", nbr, "EUH FILE", "euh_br");
  names(182, "TUH FILE..................................TUHFN.................................", nbr, "TUH FILE", "tuh_br");
  names(183, "CUH FILE..................................CUHFN.................................", nbr, "CUH FILE", "cuh_br");
  names(184, "EDH FILE..................................EDHFN.................................", nbr, "EDH FILE", "edh_br");
  names(185, "TDH FILE..................................TDHFN.................................", nbr, "TDH FILE", "tdh_br");
  names(186, "CDH FILE..................................CDHFN.................................", nbr, "CDH FILE", "cdh_br");
  // names() gives output files the .npt ending too, so this one is snp1.npt; the TSR and WDO files
  // below are named with .opt.
  names(187, "SNP FILE..................................SNPFN.................................", nwb, "SNP FILE", "snp");
  names(188, "PRF FILE..................................PRFFN.................................", nwb, "PRF FILE", "prf");
  names(189, "VPL FILE..................................VPLFN.................................", nwb, "VPL FILE", "vpl");
  names(190, "CPL FILE..................................CPLFN.................................", nwb, "CPL FILE", "cpl");
  names(191, "SPR FILE..................................SPRFN.................................", nwb, "SPR FILE", "spr");
  names(192, "FLX FILE..................................FLXFN.................................", nwb, "FLX FILE", "flx");
  put(193, "TSR FILE..................................TSRFN.................................",
      {name_line("TSR FILE", "tsr.opt")});
  put(194, "WDO FILE..................................WDOFN.................................",
      {name_line("WDO FILE", "wdo.opt")});
}
#endif

// The bathymetry file of waterbody w of the shape: segment lengths, initial
// surface elevations, orientations, friction, layer heights, cell widths; 10
// values a line in 8-column fields from column 1.
std::string bathymetry_text(const CaseShape& s, int w, double layer_height = 1.0);
#ifdef TV_TEST_SUPPORT_BODIES
std::string bathymetry_text(const CaseShape& s, int w, double layer_height) {
  // The segments of the waterbody with the boundary segments at its two ends: 1 to 5 for the
  // default shape.
  const int first = s.up_segment(s.first_branch(w)) - 1, last = s.down_segment(s.last_branch(w)) + 1;
  const int n = last - first + 1;
  auto block = [](const std::string& header, const std::vector<std::string>& v) {
    // Each block opens with a blank line and its header, then has its values 10 to a line without
    // a label, unlike the control file's cards.
    std::string t = "\n" + header + "\n";
    std::string line;
    for (std::size_t j = 0; j < v.size(); ++j) {
      line += f8(v[j]);
      if ((j + 1) % 10 == 0) {
        t += line + "\n";
        line.clear();
      }
    }
    // Writes what is left after the full lines: 12 values give a line of 10 and one of 2, while
    // exactly 10 give no extra line. An empty block still gets one blank line.
    if (!line.empty() || v.empty()) t += line + "\n";
    return t;
  };
  std::string t = "Bathymetry written by the tests\n";
  t += block("DLX", repeat(n, "1000.0"));
  // START_SURFACE in the water-balance tests repeats this elevation, so change both together.
  t += block("ELWS", repeat(n, "104.5"));
  t += block("PHI0", repeat(n, "0.0"));
  t += block("FRIC", repeat(n, "0.025"));
  // std::to_string writes six decimals, so 1.0 becomes 1.000000 and fills its 8 columns exactly. A
  // height of 10 or more would be wider than its field.
  std::string h = std::to_string(layer_height);
  t += block("H", repeat(s.layers, h));
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> b = repeat(s.layers, "30.0");
    // The first and last layers have no width, so 6 layers give 0, 30, 30, 30, 30, 0. The shape
    // needs at least one layer, since front() and back() on an empty vector are undefined.
    b.front() = "0.0";
    b.back() = "0.0";
    if (i == 0 || i == n - 1) b = repeat(s.layers, "0.0");
    t += block("SEGMENT " + std::to_string(first + i), b);
  }
  return t;
}
#endif

// graph.npt for a case with nconstituents state variables.
std::string graph_text(int nconstituents);
#ifdef TV_TEST_SUPPORT_BODIES
std::string graph_text(int nconstituents) {
  auto line = [](const std::string& name) {
    std::string l = name;
    // The name is padded or cut to 44 columns; with the 9 characters of the format the first
    // numeric field then starts in column 54.
    l.resize(44, ' ');
    return l + "(F10.3)  " + f8("1.0") + f8("0.0") + f8("0.0") + f8("OFF");
  };
  std::string t = "Output variables written by the tests\n\nHydrodynamic variables\n";
  // The 15 lines match the 15 lists of the HYD PRINT card.
  for (int j = 1; j <= 15; ++j) t += line("Hydrodynamic " + std::to_string(j) + ", m/s") + "\n";
  t += "\nState variables\n";
  // Pass the shape's constituents() here, so that the file has one line for each constituent on
  // the control file's cards.
  for (int j = 1; j <= nconstituents; ++j) t += line("State variable " + std::to_string(j) + ", g/m^3") + "\n";
  t += "\nDerived variables\n";
  // The same 23 as the entries of card 96; change both together.
  for (int j = 1; j <= 23; ++j) t += line("Derived " + std::to_string(j) + ", g/m^3") + "\n";
  return t;
}
#endif

}  // namespace tv::testing
