// The 8-character literals that the option words of the control file are
// compared with, and the whole-word tests of the decoding phases. A word
// matches a literal only when all eight characters agree, blanks and case
// included; nothing is trimmed or folded.
#pragma once

#include <string_view>

#include "common/model_arrays.h"

namespace tv {

constexpr std::string_view ON_WORD = "      ON";
constexpr std::string_view OFF_WORD = "     OFF";
constexpr std::string_view SPECIFY_WORD = " SPECIFY";
constexpr std::string_view DENSITY_WORD = " DENSITY";
constexpr std::string_view IMPLICIT_WORD = "     IMP";
constexpr std::string_view UPWIND_WORD = "  UPWIND";
constexpr std::string_view ULTIMATE_WORD = "ULTIMATE";
constexpr std::string_view TERM_WORD = "    TERM";
constexpr std::string_view MANNING_WORD = "    MANN";
constexpr std::string_view DOWN_WORD = "    DOWN";
constexpr std::string_view TRAPEZOIDAL_WORD = "    TRAP";
constexpr std::string_view FRESH_WORD = "   FRESH";
constexpr std::string_view SALT_WORD = "    SALT";
constexpr std::string_view DETAIL_WORD = "  DETAIL";
constexpr std::string_view POINT_WORD = "   POINT";

inline bool word_is(const Text<8>& word, std::string_view literal) { return word.view() == literal; }

// flag := (word = literal) and gate, entity by entity over the whole flag. A
// flag entity with no word of its own (the word array is shorter) is FALSE.
template <int N>
void set_match(Array<Logical, N>& flag, const Array<Text<8>, N>& word, std::string_view literal,
               bool gate = true) {
  for (int64_t n = 0; n < flag.size(); ++n)
    flag.data()[n] = gate && n < word.size() && word_is(word.data()[n], literal);
}

// flag := (word /= literal), entity by entity over the whole flag.
template <int N>
void set_mismatch(Array<Logical, N>& flag, const Array<Text<8>, N>& word, std::string_view literal) {
  for (int64_t n = 0; n < flag.size(); ++n)
    flag.data()[n] = !(n < word.size() && word_is(word.data()[n], literal));
}

}  // namespace tv
