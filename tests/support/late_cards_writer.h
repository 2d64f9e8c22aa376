// Test fixture writer: cards 94-194 of a control file (constituents, groups,
// kinetic parameters, file names) for a set of dimensions. Every card gets its
// separator and header line and as many data lines as its layout takes for
// those dimensions, blank but for the label; a test replaces the data lines
// of the cards it is about. The line counts are written out here card by card
// from the file layout, independently of the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dimension_tuple.h"

namespace tv::testing {

class LateCardsWriter {
 public:
  explicit LateCardsWriter(const DimensionTuple& d) : d_(d) {
    for (int c = 94; c <= 194; ++c) {
      const int n = default_line_count(c);
      // Cards 95-97 have their names in the label columns: leave those blank.
      std::string label;
      if (c < 95 || c > 97) label = std::string("C").append(std::to_string(c));
      cards_[c] = std::vector<std::string>(static_cast<std::size_t>(n), label);
    }
  }

  // The data lines of card c (without line ends).
  std::vector<std::string>& card(int c) { return cards_.at(c); }

  // The whole text, cards 94-194 in order, then `after` (a line the reader must not reach).
  std::string text(const std::string& after = "AFTER CARD 194") const {
    std::string s;
    for (const auto& [c, lines] : cards_) {
      s += "--------------------------------------------------------------------------------\n";
      s += "CARD " + std::to_string(c) + "  header line, never read\n";
      for (const auto& l : lines) s += l + "\n";
    }
    return s + after + "\n";
  }

  int32_t nconstituents() const {
    return 22 + d_.generic + d_.suspended_solids + 3 * d_.cbod + d_.algal + d_.zooplankton;
  }

  // Data lines that card c takes for the dimensions.
  int default_line_count(int c) const {
    const int nwb = d_.waterbodies, nbr = d_.branches, ntr = d_.tributaries, nc = nconstituents();
    const int eext = std::max(1, d_.epiphyton), zext = std::max(1, d_.zooplankton),
              mext = std::max(1, d_.macrophyte);
    auto items = [](int n) { return std::max(1, n); };                  // one line per item
    auto list = [](int n, int per) { return std::max(1, (n + per - 1) / per); };  // one list
    auto entry = [](int n) { return 1 + std::max(0, (n - 9 + 8) / 9); };  // name line + continuations
    switch (c) {
      case 94: return 1;
      case 95: return nc;
      case 96: return 23 * entry(nwb);
      case 97: return 73 * entry(nwb);
      case 98: case 99: return nc * list(nwb, 9);
      case 100: case 102: case 103: return nc * list(nbr, 9);
      case 101: return nc * list(ntr, 9);
      case 104: return items(nwb);
      case 105: return list(d_.algal, 9);
      case 106: return list(zext, 9);
      case 107: return list(mext, 9);
      case 108: return items(d_.generic);
      case 109: return items(d_.suspended_solids);
      case 110: case 111: case 112: return items(d_.algal);
      case 113: case 114: case 115: return eext * list(nwb, 9);
      case 116: case 117: case 118: case 119: return items(d_.epiphyton);
      case 120: return zext;
      case 121: return zext * list(d_.algal, 8);
      case 122: return zext * list(zext, 8);
      case 123: case 124: return zext;
      case 125: case 126: case 127: return mext * list(nwb, 9);
      case 128: case 129: case 130: case 131: case 132: case 133: return mext;
      case 138: case 139: return items(d_.cbod);
      case 149: return items(d_.algal);
      case 150: return eext;
      case 151: return zext;
      case 152: return mext;
      case 153: return 1;
      case 156: return list(d_.segments, 9);
      case 158: case 159: case 160: case 161: case 162: return 1;
      case 168: case 169: case 170: case 171: return items(nbr);
      case 172: case 173: case 174: return items(ntr);
      case 193: case 194: return 1;
      default:
        if (c >= 175 && c <= 186) return items(nbr);
        return items(nwb);  // 134-137, 140-148, 154, 155, 157, 163-167, 187-192
    }
  }

 private:
  DimensionTuple d_;
  std::map<int, std::vector<std::string>> cards_;
};

// A data line of 8-column fields after an 8-column label, every field as
// given (so that a test can write left-justified words and exact texts).
inline std::string fields_line(const std::string& label, const std::vector<std::string>& fields) {
  std::string s = label;
  s.resize(8, ' ');
  for (std::string f : fields) {
    f.resize(8, ' ');
    s += f;
  }
  return s;
}

// A right-justified 8-column field.
inline std::string right(const std::string& v) { return v.size() >= 8 ? v : std::string(8 - v.size(), ' ') + v; }

}  // namespace tv::testing
