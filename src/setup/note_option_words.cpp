// The method words of the control file that the model does not know. A
// transport scheme, heat-exchange method, ice method, turbulence closure or
// reaeration type that matches none of its card's words, and a reaeration
// equation that its type does not list, still select what they always
// selected (the default method, or the floor of the transfer velocity), but
// no longer silently: each writes one line to tv.wrn with the line and
// columns of the word, the word as it stands and what runs instead. A word is
// noted only where it decides something in this run; a blank field and the
// one spelling of each default are accepted without a line.
#include <array>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "input/reader_state.h"
#include "setup/option_words.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {

constexpr std::string_view BLANK_WORD = "        ";

// The spellings of the defaults that no card names.
constexpr std::string_view QUICKEST_WORD = "QUICKEST";
constexpr std::string_view EQUILIBRIUM_WORD = "      ET";
constexpr std::string_view SIMPLE_WORD = "  SIMPLE";
constexpr std::string_view MIXING_LENGTH_WORD = "  MIXLEN";

constexpr std::string_view RIVER_WORD = "   RIVER";
constexpr std::string_view LAKE_WORD = "    LAKE";
constexpr std::string_view ESTUARY_WORD = " ESTUARY";

template <std::size_t N>
bool listed(const Text<8>& word, const std::array<std::string_view, N>& words) {
  if (word_is(word, BLANK_WORD)) return true;
  for (std::string_view w : words)
    if (word_is(word, w)) return true;
  return false;
}

template <std::size_t N>
std::string word_list(const std::array<std::string_view, N>& words) {
  std::string t;
  for (std::size_t n = 0; n < N; ++n)
    t += (n == 0 ? "\"" : n + 1 == N ? " or \"" : ", \"") + std::string(words[n]) + "\"";
  return t;
}

std::string place(const CardField& where, std::string_view name) {
  return std::string(CONTROL_FILE_NAME) + ", line " + std::to_string(where.line) + ", columns " +
         std::to_string(where.first_column) + "-" + std::to_string(where.last_column) + ", " + std::string(name);
}

// One line for a word of field `field` on the line of waterbody jw of a card.
template <std::size_t N>
void note_word(int32_t card, int32_t jw, int32_t field, std::string_view name, const Text<8>& word,
               const std::array<std::string_view, N>& words, std::string_view instead) {
  if (listed(word, words)) return;
  const CardField where = card_item_field(card, jw, field);
  write_warning("Unknown option word \"" + std::string(word.view()) + "\" in " + place(where, name) +
                ": it is none of " + word_list(words) + "; " + std::string(instead));
}

// The equations of each reaeration type: river 0-10, lake 1-14, estuary 0-1.
bool listed_equation(const Text<8>& type, int32_t eq) {
  if (word_is(type, RIVER_WORD)) return eq >= 0 && eq <= 10;
  if (word_is(type, LAKE_WORD)) return eq >= 1 && eq <= 14;
  return eq >= 0 && eq <= 1;
}

}  // namespace

void NOTE_OPTION_WORDS() {
  // The oxygen kinetics and the inorganic carbon read the reaeration.
  const bool reaeration =
      DO_ON || (CONSTITUENTS_ON && TIC_INDEX >= 1 && word_is(CONSTITUENT_ACTIVE_KEYWORD(TIC_INDEX), ON_WORD));
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    if (!HEAT_EXCHANGE_OFF(jw))
      note_word(17, jw, 1, "HEAT_EXCHANGE_METHOD", HEAT_EXCHANGE_METHOD(jw),
                std::array{EQUILIBRIUM_WORD, TERM_WORD},
                "the equilibrium-temperature method runs instead, as for \"      ET\"");
    if (!HEAT_EXCHANGE_OFF(jw) && ICE_COMPUTATION_ON(jw))
      note_word(18, jw, 2, "ICE_METHOD", ICE_METHOD(jw), std::array{SIMPLE_WORD, DETAIL_WORD},
                "the simple ice method runs instead, as for \"  SIMPLE\"");
    note_word(19, jw, 1, "TRANSPORT_SCHEME", TRANSPORT_SCHEME(jw),
              std::array{QUICKEST_WORD, UPWIND_WORD, ULTIMATE_WORD},
              "the QUICKEST scheme runs instead, as for \"QUICKEST\"");
    note_word(21, jw, 1, "CLOSURE_KIND", CLOSURE_KIND(jw),
              std::array<std::string_view, 7>{"     TKE", "    TKE1", "    NICK", "     RNG", "   PARAB", "     TVN",
                                              MIXING_LENGTH_WORD},
              "the mixing length of the largest layer thickness runs instead, as for \"  MIXLEN\"");
    if (!reaeration) continue;
    const Text<8>& type = REAERATION_TYPE(jw);
    note_word(157, jw, 1, "REAERATION_TYPE", type, std::array{RIVER_WORD, LAKE_WORD, ESTUARY_WORD},
              "the transfer velocity takes its floor of 0.6 m/day instead, as for a blank type");
    // An equation matters only under a known type; a blank field is taken
    // as written.
    const CardField where = card_item_field(157, jw, 2);
    const std::string text = card_field_text(where);
    if (word_is(type, BLANK_WORD) || !listed(type, std::array{RIVER_WORD, LAKE_WORD, ESTUARY_WORD}) ||
        text == BLANK_WORD || listed_equation(type, REAERATION_EQUATION(jw)))
      continue;
    const std::string range =
        word_is(type, RIVER_WORD) ? "0 to 10" : word_is(type, LAKE_WORD) ? "1 to 14" : "0 and 1";
    write_warning("Unknown reaeration equation \"" + text + "\" in " + place(where, "REAERATION_EQUATION") +
                  ": the type \"" + std::string(type.view()) + "\" lists the equations " + range +
                  "; the transfer velocity takes its floor of 0.6 m/day instead");
  }
}

}  // namespace tv
