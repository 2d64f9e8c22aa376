// Selective withdrawal. Around an outlet of elevation e (m) a withdrawal zone
// forms whose vertical reach grows with the flow Q (m^3/s) and shrinks with
// the density difference (kg/m^3) from the outlet layer: (c Q / f)^(1/3) for
// a point sink and sqrt(2 c Q / (b f)) for a line sink of width b (m), with
// the buoyancy term f = sqrt(|drho| / (h rho) g) at a distance h (m) from the
// outlet. Inside the zone the flow is shared by a velocity profile
// 1 - (drho / drho_edge)^2 weighted by the layers' face areas (m^2). The work
// arrays WITHDRAWAL_VELOCITY_PROFILE and STRUCTURE_LAYER_FLOW are allocated
// before the run; a call allocates nothing.
#include "structures/selective_withdrawal.h"

#include <cmath>
#include <limits>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

namespace {

// Floors of the buoyancy term and the density scales, and of the scale of the
// velocity profile.
constexpr double DENSITY_FLOOR = 1.0e-20;
constexpr double PROFILE_SCALE_FLOOR = 1.0e-10;

// What one call distributes: the two forms differ only in these values.
struct Outlet {
  int32_t s;                      // the segment the water leaves
  double FACE_SHIFT;              // layer tops moved to the face the water leaves by (m)
  double SURFACE_ELEVATION;       // m
  double elevation;               // the given outlet elevation, m
  int32_t top_limit, bottom_limit;
  double q;                       // m^3/s
  bool point;                     // point sink, else line sink of the width
  double width;                   // m
  double below_bottom_reference;  // m: an outlet at or below it draws at the top of the bottom layer
  bool structure_form;
};

// A zone extent (m). A negative flow has none: not a number, which no
// comparison passes and every floor replaces. It is carried as a flag, since
// forming a real not-a-number would trap.
struct Extent {
  double value = 0.0;
  bool nan = false;
};

// The zone of one call, with the names of its quantities.
struct WithdrawalZone {
  int32_t OUTLET_LAYER = 0;
  double OUTLET_ELEVATION = 0.0;
  int32_t ZONE_TOP_LAYER = 0;
  int32_t ZONE_BOTTOM_LAYER = 0;
  double ZONE_COEFFICIENT = 1.0;
  Extent ZONE_EXTENT_ABOVE;
  Extent ZONE_EXTENT_BELOW;
  double DENSITY_SCALE_ABOVE = 0.0;
  double DENSITY_SCALE_BELOW = 0.0;
  double PROFILE_SUM = 0.0;
};

double floored(double v, double floor) { return v < floor ? floor : v; }

// Layer top k of the segment at the face the water leaves by.
double E(const Outlet& o, int32_t k) { return LAYER_TOP_ELEVATION(k, o.s) - o.FACE_SHIFT; }

// Reach of the zone towards layer k, at vertical distance h from the outlet.
Extent zone_extent(const Outlet& o, const WithdrawalZone& z, int32_t k, double h) {
  const double rho_o = RHO(z.OUTLET_LAYER, o.s);
  const double ratio = std::fabs(RHO(k, o.s) - rho_o) / (h * rho_o + 1.0e-20);
  // a negative ratio has no square root: the floor replaces it
  double f = ratio >= 0.0 ? std::sqrt(ratio * GRAVITY) : DENSITY_FLOOR;
  f = floored(f, DENSITY_FLOOR);
  Extent e;
  if (o.point) {
    const double base = z.ZONE_COEFFICIENT * o.q / f;
    if (base < 0.0)
      e.nan = true;
    else
      e.value = std::pow(base, 0.333333);
  } else {
    const double base = 2.0 * z.ZONE_COEFFICIENT * o.q / (o.width * f);
    if (base < 0.0)
      e.nan = true;
    else
      e.value = std::sqrt(base);
  }
  return e;
}

// Steps 1-12: the zone and the velocity profile of one call.
WithdrawalZone withdrawal_zone(const Outlet& o) {
  WithdrawalZone z;
  const int32_t s = o.s;
  const int32_t kb = KBOT(s);

  // Clear the velocity profile.
  WITHDRAWAL_VELOCITY_PROFILE.fill(0.0);

  // The layer that holds the outlet.
  int32_t k = KT;
  while (k <= kb && o.elevation <= E(o, k)) ++k;
  z.OUTLET_LAYER = k - 1;
  if (z.OUTLET_LAYER < KT) z.OUTLET_LAYER = KT;
  if (z.OUTLET_LAYER > kb) z.OUTLET_LAYER = kb;

  // First zone from the layer limits.
  z.ZONE_TOP_LAYER = o.top_limit < KT ? KT : o.top_limit;
  if (z.OUTLET_LAYER < z.ZONE_TOP_LAYER) z.ZONE_TOP_LAYER = z.OUTLET_LAYER;
  z.ZONE_BOTTOM_LAYER = o.bottom_limit < kb ? o.bottom_limit : kb;
  if (z.ZONE_BOTTOM_LAYER <= KT && z.ZONE_BOTTOM_LAYER != kb) z.ZONE_BOTTOM_LAYER = KT + 1;
  if (z.ZONE_BOTTOM_LAYER > kb) z.ZONE_BOTTOM_LAYER = kb;

  // The outlet's elevation: on the bottom layer's top when at or below the
  // bottom, at the surface when above the surface layer or when the bottom
  // limit lies above the outlet layer.
  z.OUTLET_ELEVATION = o.elevation;
  if (o.elevation <= o.below_bottom_reference) {
    z.OUTLET_LAYER = kb;
    z.OUTLET_ELEVATION = E(o, kb);
  }
  if (o.elevation > E(o, KT)) z.OUTLET_ELEVATION = o.SURFACE_ELEVATION;
  if (o.bottom_limit < z.OUTLET_LAYER) {
    z.OUTLET_LAYER = KT;
    z.OUTLET_ELEVATION = o.SURFACE_ELEVATION;
  }
  const int32_t ko = z.OUTLET_LAYER;

  // Zone coefficient: doubled for an outlet near the top or bottom of the zone.
  z.ZONE_COEFFICIENT = 1.0;
  const double d = o.SURFACE_ELEVATION - E(o, z.ZONE_BOTTOM_LAYER);
  const bool ratio_formed = o.structure_form ? d != 0.0 : KT != z.ZONE_BOTTOM_LAYER;
  if (ratio_formed) {
    const double r = (z.OUTLET_ELEVATION - E(o, z.ZONE_BOTTOM_LAYER)) / d;
    if (r < 0.1 || r > 0.9) z.ZONE_COEFFICIENT = 2.0;
  }

  // Upward search: the first layer beyond the zone's reach ends the zone.
  z.ZONE_EXTENT_ABOVE = Extent{};
  for (k = ko - 1; k >= z.ZONE_TOP_LAYER; --k) {
    const double h = E(o, k) - z.OUTLET_ELEVATION;
    z.ZONE_EXTENT_ABOVE = zone_extent(o, z, k, h);
    if (!z.ZONE_EXTENT_ABOVE.nan && h >= z.ZONE_EXTENT_ABOVE.value) {
      z.ZONE_TOP_LAYER = k;
      break;
    }
  }

  // Density scale above the outlet: the difference to the zone's top layer,
  // scaled down when the zone reaches the surface.
  const double rho_o = RHO(ko, s);
  const Extent& up = z.ZONE_EXTENT_ABOVE;
  if (!up.nan && o.SURFACE_ELEVATION > z.OUTLET_ELEVATION + up.value)
    z.DENSITY_SCALE_ABOVE = std::fabs(rho_o - RHO(z.ZONE_TOP_LAYER, s));
  else if (o.SURFACE_ELEVATION == z.OUTLET_ELEVATION)
    z.DENSITY_SCALE_ABOVE = 1.0e-20;
  else if (up.nan)
    z.DENSITY_SCALE_ABOVE = DENSITY_FLOOR;
  else
    z.DENSITY_SCALE_ABOVE =
        std::fabs(rho_o - RHO(KT, s)) * up.value / (o.SURFACE_ELEVATION - z.OUTLET_ELEVATION);
  z.DENSITY_SCALE_ABOVE = floored(z.DENSITY_SCALE_ABOVE, DENSITY_FLOOR);

  // Downward search.
  z.ZONE_EXTENT_BELOW = Extent{};
  for (k = ko + 1; k <= z.ZONE_BOTTOM_LAYER; ++k) {
    const double h = z.OUTLET_ELEVATION - E(o, k);
    z.ZONE_EXTENT_BELOW = zone_extent(o, z, k, h);
    if (!z.ZONE_EXTENT_BELOW.nan && h >= z.ZONE_EXTENT_BELOW.value) {
      z.ZONE_BOTTOM_LAYER = k;
      break;
    }
  }

  // Density scale below the outlet, scaled down when the zone reaches the bottom.
  const int32_t b = z.ZONE_BOTTOM_LAYER;
  const Extent& down = z.ZONE_EXTENT_BELOW;
  const double drho_b = std::fabs(rho_o - RHO(b, s));
  const double below = z.OUTLET_ELEVATION - E(o, b + 1);
  if (!down.nan && z.OUTLET_ELEVATION - down.value > E(o, b + 1))
    z.DENSITY_SCALE_BELOW = drho_b;
  else if (down.nan)
    z.DENSITY_SCALE_BELOW = DENSITY_FLOOR;
  else if (below == 0.0)
    // an outlet on the zone's floor: 0/0 is not a number (the floor), x/0 infinite
    z.DENSITY_SCALE_BELOW = drho_b * down.value == 0.0 ? DENSITY_FLOOR : std::numeric_limits<double>::infinity();
  else
    z.DENSITY_SCALE_BELOW = drho_b * down.value / below;
  z.DENSITY_SCALE_BELOW = floored(z.DENSITY_SCALE_BELOW, DENSITY_FLOOR);

  // Velocity profile over the zone, weighted by the face areas.
  z.PROFILE_SUM = 0.0;
  for (k = z.ZONE_TOP_LAYER; k <= z.ZONE_BOTTOM_LAYER; ++k) {
    const double scale = floored(k > ko ? z.DENSITY_SCALE_BELOW : z.DENSITY_SCALE_ABOVE, PROFILE_SCALE_FLOOR);
    const double x = (RHO(k, s) - rho_o) / scale;
    double v = 1.0 - x * x;
    if (v > 1.0) v = 1.0;
    if (v < 0.0) v = 0.0;
    WITHDRAWAL_VELOCITY_PROFILE(k) = v * FACE_AREA(k, s);
    z.PROFILE_SUM += WITHDRAWAL_VELOCITY_PROFILE(k);
  }
  return z;
}

// An empty zone or a profile without weight leaves the flow no layer to be
// shared among: it leaves whole from the outlet layer, so that the water
// booked as withdrawn is the water taken out of the cells.
bool whole_flow_from_outlet_layer(const WithdrawalZone& z) {
  return z.ZONE_TOP_LAYER > z.ZONE_BOTTOM_LAYER || !(z.PROFILE_SUM > 0.0);
}

}  // namespace

void STRUCTURE_OUTFLOW_PROFILE(int32_t js) {
  const int32_t jb = BRANCH_INDEX;
  const int32_t s = CURRENT_DOWNSTREAM_SEGMENT;
  Outlet o;
  o.s = s;
  o.FACE_SHIFT = SLOPE_SINE(jb) * SEGMENT_LENGTH(s) * 0.5;
  o.SURFACE_ELEVATION = ELWS(s) - o.FACE_SHIFT;
  o.elevation = STRUCTURE_ELEVATION(js, jb);
  o.top_limit = STRUCTURE_TOP_LAYER_LIMIT(js, jb);
  o.bottom_limit = STRUCTURE_BOTTOM_LAYER_LIMIT(js, jb);
  o.q = QSTR(js, jb);
  o.point = POINT(js, jb);
  o.width = STRUCTURE_WIDTH(js, jb);
  // the layer row of the segment, taken in the next segment
  o.below_bottom_reference = LAYER_TOP_ELEVATION(KBOT(s) + 1, s + 1) - o.FACE_SHIFT;
  o.structure_form = true;

  STRUCTURE_LAYER_FLOW.fill(0.0);
  const WithdrawalZone z = withdrawal_zone(o);

  // Layer flows.
  if (whole_flow_from_outlet_layer(z)) {
    STRUCTURE_LAYER_FLOW(z.OUTLET_LAYER) = o.q;
    QOUT(z.OUTLET_LAYER, jb) += o.q;
  } else {
    for (int32_t k = z.ZONE_TOP_LAYER; k <= z.ZONE_BOTTOM_LAYER; ++k) {
      const double q = WITHDRAWAL_VELOCITY_PROFILE(k) / z.PROFILE_SUM * o.q;
      STRUCTURE_LAYER_FLOW(k) = q;
      QOUT(k, jb) += q;
    }
  }

  // After the branch's last slot, no velocity where no outlet draws.
  if (js == NSTRUCTMAX)
    for (int32_t k = 1; k <= NLAYERS; ++k)
      if (QOUT(k, jb) == 0.0) U(k, s) = 0.0;
}

void WITHDRAWAL_PROFILE(int32_t jwd) {
  const int32_t s = I;
  Outlet o;
  o.s = s;
  o.FACE_SHIFT = 0.0;
  o.SURFACE_ELEVATION = LAYER_TOP_ELEVATION(KT, s);
  o.elevation = WD_ELEVATION(jwd);
  o.top_limit = WD_TOP_LIMIT(jwd);
  o.bottom_limit = WD_BOTTOM_LIMIT(jwd);
  o.q = QWD(jwd);
  o.point = true;
  o.width = 0.0;
  o.below_bottom_reference = LAYER_TOP_ELEVATION(KBOT(s) + 1, s);
  o.structure_form = false;

  for (int32_t k = 1; k <= NLAYERS; ++k) QSW(k, jwd) = 0.0;
  const WithdrawalZone z = withdrawal_zone(o);

  // Layer flows and the range drawn from.
  if (whole_flow_from_outlet_layer(z)) {
    QSW(z.OUTLET_LAYER, jwd) += o.q;
    WD_TOP_LAYER(jwd) = z.OUTLET_LAYER;
    WD_BOTTOM_LAYER(jwd) = z.OUTLET_LAYER;
  } else {
    for (int32_t k = z.ZONE_TOP_LAYER; k <= z.ZONE_BOTTOM_LAYER; ++k)
      QSW(k, jwd) += WITHDRAWAL_VELOCITY_PROFILE(k) / z.PROFILE_SUM * o.q;
    WD_TOP_LAYER(jwd) = z.ZONE_TOP_LAYER;
    WD_BOTTOM_LAYER(jwd) = z.ZONE_BOTTOM_LAYER;
  }
}

}  // namespace tv
