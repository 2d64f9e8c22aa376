// Where a value of the input files stands, so that the initialisation can
// name the file, line and columns of a value it refuses after the reader has
// closed the files: the fields of the bathymetry files, found from their
// fixed layout, and the fields of the branch card of the control file.
#pragma once

#include <string>
#include <string_view>

namespace tv {

struct InputPlace {
  std::string file;
  int line = 0;
  int first_column = 0;
  int last_column = 0;
  std::string text;  // the field as it stands in the file, blank-padded
};

// BATHYMETRY_WIDTH(k, i) and ELWS(i) in the bathymetry file that gave them:
// the file of the waterbody whose segment range holds segment i (the later
// waterbody where two ranges share a boundary segment).
InputPlace bathymetry_width_place(int k, int i);
InputPlace bathymetry_surface_place(int i);

// The cards of the control file that these places name: the branch card
// (one line per branch) and the file-name cards of the initial profiles (one
// line per waterbody).
constexpr int BRANCH_CARD = 11;
constexpr int VERTICAL_PROFILE_FILE_CARD = 166;
constexpr int LONGITUDINAL_PROFILE_FILE_CARD = 167;

// Fields first_field..last_field of the branch card line of branch jb.
InputPlace branch_card_place(int jb, int first_field, int last_field);

// The file name (columns 9-80) on line `item` of a file-name card.
InputPlace file_name_card_place(int card, int item);

// Raise the input error for the value `name` at `where`.
[[noreturn]] void refuse_input_value(const InputPlace& where, std::string_view name, std::string_view what);

}  // namespace tv
