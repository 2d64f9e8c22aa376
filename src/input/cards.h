// The card groups of tv_con.npt from card 5 on, the bathymetry files,
// graph.npt and the validation of what was read.
#pragma once

#include "input/card_reader.h"

namespace tv {

void READ_TIME_GRID_CARDS(CardReader& r);               // cards 5-21
void READ_STRUCTURE_CARDS(CardReader& r);               // cards 22-45
void READ_WITHDRAWAL_TRIBUTARY_CARDS(CardReader& r);    // cards 46-56
void READ_OUTPUT_CONTROL_CARDS(CardReader& r);          // cards 57-93
void READ_CONSTITUENT_CARDS(CardReader& r);             // cards 94-103
void READ_GROUP_CARDS(CardReader& r);                   // cards 104-133
void READ_ORGANIC_NUTRIENT_CARDS(CardReader& r);        // cards 134-157
void READ_FILE_NAME_CARDS(CardReader& r);               // cards 158-194

// The bathymetry file of every waterbody.
void READ_BATHYMETRY_FILES();
// graph.npt, the post-processing of its names and the derived input flags.
void READ_GRAPH_FILE();
// Refuse every value that would index outside its array, divide by zero or
// hang a loop later, naming the card line of the value.
void VALIDATE_INPUT(const CardReader& r);
// The same for the values of the bathymetry files, after they have been read.
void VALIDATE_BATHYMETRY();
// Refuse an output file that is an input file of the run or another output,
// naming both cards, before anything is opened for writing.
void VALIDATE_FILE_NAMES();

}  // namespace tv
