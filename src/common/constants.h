// Constants that the model fixes, named once.
#pragma once

#include <string_view>

namespace tv {

constexpr double GRAVITY = 9.81;          // m/s^2
constexpr double PI = 3.14159265359;
constexpr double AIR_DENSITY = 1.25;      // kg/m^3
constexpr double REFERENCE_DENSITY = 1000.0;  // kg/m^3, stress and pressure terms
constexpr double MINIMUM_EDDY_VISCOSITY = 1.4e-6;    // m^2/s
constexpr double MINIMUM_EDDY_DIFFUSIVITY = 1.4e-7;  // m^2/s
constexpr double MINIMUM_TKE = 1.25e-7;
constexpr double MINIMUM_DISSIPATION = 1e-9;
constexpr double DAY_SECONDS = 86400.0;
constexpr double MINIMUM_WIND_ROUGHNESS_HEIGHT = 0.001;  // m, taken for a roughness of 0 or less

// Heat and ice.
constexpr double WATER_SPECIFIC_HEAT = 4186.0;      // J/(kg degC)
constexpr double ICE_DENSITY = 916.0;               // kg/m^3
constexpr double LATENT_HEAT_OF_FUSION = 333507.0;  // J/kg

// Height of water above the bottom of a segment's surface layer from which the
// macrophyte columns start in that layer, m.
constexpr double DEPTH_THRESHOLD = 0.1;

// Cell texts of the output tables: a cell with no value prints blank in the
// snapshot tables and as the missing-value text in the spreadsheet.
constexpr std::string_view BLANK_VALUE_TEXT = "          ";
constexpr std::string_view MISSING_VALUE_TEXT = "    -99.00";

}  // namespace tv
