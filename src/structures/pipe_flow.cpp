// Pipe (culvert) flow: the flow through each pipe of circular section between
// two segments, from the water levels at its ends (m), by a one-dimensional
// solution of continuity and momentum on a staggered grid of 7 nodes, with
// Manning friction, a minor loss and the pipe slope; flows in m^3/s, velocities
// in m/s. The solver's work arrays hold one internal step of one pipe; the
// per-pipe arrays carry each pipe's state from step to step. Both sets live from
// the input reader's calls of the allocators to the end of the run.
// The lower end is held at critical depth while it is not drowned, and the
// flow into an inlet that is not submerged is at most the critical flow that
// the head over the inlet invert can drive into the pipe (inlet control).
// Depths that a solution leaves at or below zero are smoothed and reported in
// culvert.wrn; a solution that is not finite gives the pipe no flow for the
// step and starts it again from still water, so that the run goes on.
#include "structures/pipe_flow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/constants.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "structures/lu_factor.h"
#include "structures/pipe_critical_depth.h"
#include "structures/pipe_section.h"

namespace tv {
namespace {

// Node capacity of the solver's arrays; the grid uses the first 7 nodes.
constexpr int32_t PIPE_NODE_CAPACITY = 19;

// Pipe-flow solver, per node: depths (even nodes) at the new and the old level,
// velocities (odd nodes) at the new and the old level and predicted, hydraulic
// radius (odd nodes), flow area and top width (even nodes), the right-hand side
// (it receives the solution), the linear depth profile, the areas of the new
// depths, the nodal flows, the wetted perimeters, the friction factors, the
// velocity differences of the advective term and the distances of the nodes from
// the upstream end.
Array<Real, 1> CULVERT_DEPTH{"CULVERT_DEPTH"};
Array<Real, 1> CULVERT_DEPTH_OLD{"CULVERT_DEPTH_OLD"};
Array<Real, 1> CULVERT_VELOCITY{"CULVERT_VELOCITY"};
Array<Real, 1> CULVERT_VELOCITY_OLD{"CULVERT_VELOCITY_OLD"};
Array<Real, 1> CULVERT_VELOCITY_PREDICTED{"CULVERT_VELOCITY_PREDICTED"};
Array<Real, 1> CULVERT_HYDRAULIC_RADIUS{"CULVERT_HYDRAULIC_RADIUS"};
Array<Real, 1> CULVERT_AREA{"CULVERT_AREA"};
Array<Real, 1> CULVERT_TOP_WIDTH{"CULVERT_TOP_WIDTH"};
Array<Real, 1> CULVERT_RHS{"CULVERT_RHS"};
Array<Real, 1> CULVERT_LINEAR_DEPTH{"CULVERT_LINEAR_DEPTH"};
Array<Real, 1> CULVERT_NEW_AREA{"CULVERT_NEW_AREA"};
Array<Real, 1> CULVERT_NODAL_FLOW{"CULVERT_NODAL_FLOW"};
Array<Real, 1> CULVERT_WETTED_PERIMETER{"CULVERT_WETTED_PERIMETER"};
Array<Real, 1> CULVERT_FRICTION_FACTOR{"CULVERT_FRICTION_FACTOR"};
Array<Real, 1> CULVERT_VELOCITY_CHANGE{"CULVERT_VELOCITY_CHANGE"};
Array<Real, 1> CULVERT_NODE_DISTANCE{"CULVERT_NODE_DISTANCE"};
// Row chosen as pivot for each column of the factorisation.
Array<Integer, 1> CULVERT_PIVOT{"CULVERT_PIVOT"};
// Depths on the left and right of each velocity node (node x side).
Array<Real, 2> CULVERT_NEIGHBOUR_DEPTH{"CULVERT_NEIGHBOUR_DEPTH"};
// System matrix, leading dimension 19.
Array<Real, 2> CULVERT_MATRIX{"CULVERT_MATRIX"};

// The copies of the per-pipe state (pipe_flow.h) from the start of the
// attempt.
Array<Logical, 1> PIPE_FIRST_SOLUTION_SAVED{"PIPE_FIRST_SOLUTION_SAVED"};
Array<Logical, 1> PIPE_PROFILE_RESET_SAVED{"PIPE_PROFILE_RESET_SAVED"};
Array<Real, 1> PIPE_MAX_VELOCITY_SAVED{"PIPE_MAX_VELOCITY_SAVED"};

// Set at every pipe's first solution: the next record opens culvert.wrn.
bool culvert_file_to_open = false;

// The current pipe: diameter, length (m), Manning's n, minor-loss
// coefficient, upstream and downstream inverts (m), and node spacing (m).
double pipe_D = 0.0, pipe_L = 0.0, pipe_n = 0.0, pipe_K = 0.0, pipe_EU = 0.0, pipe_ED = 0.0, pipe_dx = 0.0;

int64_t solver_calls = 0;
PipeSolverFault solver_fault = PipeSolverFault::none;

// Solver grid: 7 nodes, odd ones carrying velocities and even ones depths.
constexpr int32_t NN = 7;
// Weights of the new and the old time level (the old one 0.44999999999999996).
constexpr double NEW_WEIGHT = 0.55;
constexpr double OLD_WEIGHT = 1.0 - 0.55;
// A model step whose sub-cycling has taken this many internal steps has failed.
constexpr int64_t MAX_INTERNAL_STEPS = 1000000;

// One line to culvert.wrn, opened (created or emptied) at the first record
// after a pipe's first solution of the run; every record is flushed.
void write_culvert_record(const std::string& line) {
  if (culvert_file_to_open) {
    if (!units::is_open(CULVERT_WARNING_UNIT)) units::open(CULVERT_WARNING_UNIT, "culvert.wrn", FileMode::write);
    culvert_file_to_open = false;
  }
  if (UnitFile* f = units::get(CULVERT_WARNING_UNIT)) {
    f->write_line(line);
    f->flush();
  }
}

// Depths of the linear profile between the end depths y1 and y2 (m) at the
// even nodes, the ends standing half a spacing beyond the pipe's ends.
void linear_profile(double y1, double y2, double cos_theta) {
  for (int32_t k = 2; k <= NN - 1; k += 2)
    CULVERT_LINEAR_DEPTH(k) = y1 - ((y1 - y2) / (pipe_L + pipe_dx)) * cos_theta * CULVERT_NODE_DISTANCE(k);
}

// Pipe p back to still water: zero node state and internal step, unsolved,
// with the initial speed, so that its next solution starts on the linear profile.
void restart_from_still_water(int32_t p) {
  for (int32_t k = 1; k <= PIPE_NODE_EXTENT; ++k) {
    PIPE_NODE_DEPTH(k, p) = 0.0;
    PIPE_NODE_DEPTH_OLD(k, p) = 0.0;
    PIPE_NODE_VELOCITY(k, p) = 0.0;
    PIPE_NODE_VELOCITY_OLD(k, p) = 0.0;
  }
  PIPE_TIME_STEP(p) = 0.0;
  PIPE_FIRST_SOLUTION(p) = true;
  PIPE_MAX_VELOCITY(p) = 0.01;
}

// Pipe p's last solution passes more than its inlet lets in (|QPIPE| above
// bound, m^3/s): its velocities are scaled down so that it passes the bound,
// in the same direction, and the next solution starts from them. The largest
// speed stays that of the solution, which the scheme reaches within an
// internal step before the bound applies: the next internal step keeps its
// Courant limit. (Scaled speeds would allow steps long enough for the slope
// to accelerate the water many times over, and the depths to fail.)
void limit_to_inlet_control(int32_t p, double bound) {
  const double f = bound / std::fabs(QPIPE(p));
  for (int32_t k = 1; k <= NN; k += 2) PIPE_NODE_VELOCITY(k, p) = f * PIPE_NODE_VELOCITY(k, p);
  if (bound == 0.0)
    QPIPE(p) = 0.0;
  else
    QPIPE(p) = QPIPE(p) > 0.0 ? bound : -bound;
  PIPE_PREVIOUS_FLOW(p) = QPIPE(p);
}

}  // namespace

void ALLOCATE_CULVERT_ARRAYS() {
  for (Array<Real, 1>* a : {&CULVERT_DEPTH, &CULVERT_DEPTH_OLD, &CULVERT_VELOCITY, &CULVERT_VELOCITY_OLD,
                            &CULVERT_VELOCITY_PREDICTED, &CULVERT_HYDRAULIC_RADIUS, &CULVERT_AREA,
                            &CULVERT_TOP_WIDTH, &CULVERT_RHS, &CULVERT_LINEAR_DEPTH, &CULVERT_NEW_AREA,
                            &CULVERT_NODAL_FLOW, &CULVERT_WETTED_PERIMETER, &CULVERT_FRICTION_FACTOR,
                            &CULVERT_VELOCITY_CHANGE, &CULVERT_NODE_DISTANCE})
    a->allocate(PIPE_NODE_CAPACITY);
  CULVERT_PIVOT.allocate(PIPE_NODE_CAPACITY);
  CULVERT_NEIGHBOUR_DEPTH.allocate(PIPE_NODE_CAPACITY, 2);
  CULVERT_MATRIX.allocate(PIPE_NODE_CAPACITY, PIPE_NODE_CAPACITY);
}

void RELEASE_CULVERT_ARRAYS() {
  for (Array<Real, 1>* a : {&CULVERT_DEPTH, &CULVERT_DEPTH_OLD, &CULVERT_VELOCITY, &CULVERT_VELOCITY_OLD,
                            &CULVERT_VELOCITY_PREDICTED, &CULVERT_HYDRAULIC_RADIUS, &CULVERT_AREA,
                            &CULVERT_TOP_WIDTH, &CULVERT_RHS, &CULVERT_LINEAR_DEPTH, &CULVERT_NEW_AREA,
                            &CULVERT_NODAL_FLOW, &CULVERT_WETTED_PERIMETER, &CULVERT_FRICTION_FACTOR,
                            &CULVERT_VELOCITY_CHANGE, &CULVERT_NODE_DISTANCE})
    a->release();
  CULVERT_PIVOT.release();
  CULVERT_NEIGHBOUR_DEPTH.release();
  CULVERT_MATRIX.release();
}

void ALLOCATE_PIPE_ARRAYS() {
  // Preset the previous flow of every pipe (the initialisation later starts the
  // pipe state of the first step from 0).
  PIPE_PREVIOUS_FLOW.fill(0.01);

  // Every pipe starts unsolved, from the linear depth profile.
  PIPE_FIRST_SOLUTION.allocate(NPIPES);
  PIPE_PROFILE_RESET.allocate(NPIPES);
  PIPE_MAX_VELOCITY.allocate(NPIPES);
  PIPE_FIRST_SOLUTION.fill(true);
  PIPE_PROFILE_RESET.fill(true);
  PIPE_MAX_VELOCITY.fill(0.01);
  // Their copies for a repeated attempt, taken at the start of every attempt.
  PIPE_FIRST_SOLUTION_SAVED.allocate(NPIPES);
  PIPE_PROFILE_RESET_SAVED.allocate(NPIPES);
  PIPE_MAX_VELOCITY_SAVED.allocate(NPIPES);
  PIPE_FIRST_SOLUTION_SAVED.fill(true);
  PIPE_PROFILE_RESET_SAVED.fill(true);
  PIPE_MAX_VELOCITY_SAVED.fill(0.01);
}

void RELEASE_PIPE_ARRAYS() {
  PIPE_FIRST_SOLUTION.release();
  PIPE_PROFILE_RESET.release();
  PIPE_MAX_VELOCITY.release();
  PIPE_FIRST_SOLUTION_SAVED.release();
  PIPE_PROFILE_RESET_SAVED.release();
  PIPE_MAX_VELOCITY_SAVED.release();
}

void SAVE_PIPE_UNIT_STATE() {
  const int64_t n = std::min(PIPE_FIRST_SOLUTION.extent(1), PIPE_FIRST_SOLUTION_SAVED.extent(1));
  for (int64_t p = 1; p <= n; ++p) {
    PIPE_FIRST_SOLUTION_SAVED(p) = PIPE_FIRST_SOLUTION(p);
    PIPE_PROFILE_RESET_SAVED(p) = PIPE_PROFILE_RESET(p);
    PIPE_MAX_VELOCITY_SAVED(p) = PIPE_MAX_VELOCITY(p);
  }
}

void RESTORE_PIPE_UNIT_STATE() {
  const int64_t n = std::min(PIPE_FIRST_SOLUTION.extent(1), PIPE_FIRST_SOLUTION_SAVED.extent(1));
  for (int64_t p = 1; p <= n; ++p) {
    PIPE_FIRST_SOLUTION(p) = PIPE_FIRST_SOLUTION_SAVED(p);
    PIPE_PROFILE_RESET(p) = PIPE_PROFILE_RESET_SAVED(p);
    PIPE_MAX_VELOCITY(p) = PIPE_MAX_VELOCITY_SAVED(p);
  }
}

void SET_CURRENT_PIPE(int32_t p) {
  pipe_D = PIPE_DIAMETER(p);
  pipe_L = PIPE_LENGTH(p);
  pipe_n = PIPE_MANNING_N(p);
  pipe_K = PIPE_MINOR_LOSS(p);
  pipe_EU = PIPE_UPSTREAM_INVERT(p);
  pipe_ED = PIPE_DOWNSTREAM_INVERT(p);
  pipe_dx = pipe_L / ((NN - 1) * 0.5);
}

bool PIPE_FLOW_SOLVER(double E1, double E2, double& flow, int32_t j, double dt, double jday, PipeHeldEnd held) {
  ++solver_calls;
  if (solver_fault == PipeSolverFault::sub_cycle_stalls) {
    PIPE_MAX_VELOCITY(j) = 1.0e300;
    flow = 0.0;
    return true;
  }
  const double D = pipe_D;
  const double dx = pipe_dx;
  const double g = GRAVITY;
  const double a1 = NEW_WEIGHT * dt / dx;
  const double a0 = OLD_WEIGHT * dt / dx;
  Array<Real, 1>& Y = CULVERT_DEPTH;
  Array<Real, 1>& Yold = CULVERT_DEPTH_OLD;
  Array<Real, 1>& V = CULVERT_VELOCITY;
  Array<Real, 1>& Vold = CULVERT_VELOCITY_OLD;
  Array<Real, 1>& Vs = CULVERT_VELOCITY_PREDICTED;
  Array<Real, 1>& R = CULVERT_HYDRAULIC_RADIUS;
  Array<Real, 1>& A = CULVERT_AREA;
  Array<Real, 1>& T = CULVERT_TOP_WIDTH;
  Array<Real, 1>& b = CULVERT_RHS;
  Array<Real, 2>& M = CULVERT_MATRIX;

  // 1. Slope, and the virtual inverts half a spacing beyond the pipe's ends.
  const double theta = std::asin((pipe_EU - pipe_ED) / pipe_L);
  const double S = (pipe_EU - pipe_ED) / pipe_L;
  const double cos_theta = std::cos(theta);
  const double sin_theta = std::sin(theta);
  const double z0 = pipe_EU + S * dx / 2.0;
  const double zN = pipe_ED - S * dx / 2.0;

  // 2. Depths at the ends, normal to the invert, or the level over the invert
  // where the projection leaves none. A held end's level is the critical
  // depth over the end's own invert, and so is its depth: measured from the
  // virtual invert, the depth would grow by the drop over half a spacing,
  // and with it the area and the flow that set the critical depth. With the
  // other end held the pipe drains freely, and its inlet takes the head over
  // its own invert while the inlet is not submerged: measured from the
  // virtual invert, which lies higher by that drop, a shallow inlet would
  // shrink to a film and starve the pipe. A pipe against a tailwater keeps
  // both levels over the virtual inverts, where the drop stays out of the
  // difference that drives it.
  const bool inlet_up = held == PipeHeldEnd::downstream && E1 > pipe_EU && E1 < pipe_EU + D;
  const bool inlet_down = held == PipeHeldEnd::upstream && E2 > pipe_ED && E2 < pipe_ED + D;
  double Y1 = (E1 - z0) * cos_theta;
  if (Y1 <= 0.0 || held == PipeHeldEnd::upstream || inlet_up) Y1 = E1 - pipe_EU;
  double Y2 = (E2 - zN) * cos_theta;
  if (Y2 <= 0.0 || held == PipeHeldEnd::downstream || inlet_down) Y2 = E2 - pipe_ED;

  // 3. The linear depth profile between the ends.
  for (int32_t k = 1; k <= NN; ++k) CULVERT_NODE_DISTANCE(k) = (k - 1) * 0.5 * dx + dx / 2.0;
  linear_profile(Y1, Y2, cos_theta);

  // 4. Start values: still water on the linear profile at the first solution,
  // the linear profile with the stored velocities after a dry spell, the
  // stored state otherwise.
  if (PIPE_FIRST_SOLUTION(j)) {
    PIPE_FIRST_SOLUTION(j) = false;
    for (int32_t k = 1; k <= NN; ++k) {
      Y(k) = Yold(k) = CULVERT_LINEAR_DEPTH(k);
      V(k) = Vold(k) = 0.0;
    }
    PIPE_TIME_STEP(j) = dt;
    culvert_file_to_open = true;
  } else if (PIPE_PROFILE_RESET(j)) {
    for (int32_t k = 1; k <= NN; ++k) {
      Y(k) = Yold(k) = CULVERT_LINEAR_DEPTH(k);
      V(k) = PIPE_NODE_VELOCITY(k, j);
      Vold(k) = PIPE_NODE_VELOCITY_OLD(k, j);
    }
    PIPE_TIME_STEP(j) = dt;
  } else {
    for (int32_t k = 1; k <= NN; ++k) {
      Y(k) = PIPE_NODE_DEPTH(k, j);
      Yold(k) = PIPE_NODE_DEPTH_OLD(k, j);
      V(k) = PIPE_NODE_VELOCITY(k, j);
      Vold(k) = PIPE_NODE_VELOCITY_OLD(k, j);
    }
  }
  // Depth on either side of a node, the ends' depths beyond the last nodes
  // (Y(0) is Y1 and Y(NN + 1) is Y2).
  auto depth = [&](int32_t k) { return k == 0 ? Y1 : (k == NN + 1 ? Y2 : Y(k)); };

  // 5. Hydraulic radius at the velocity nodes, area and top width at the depth nodes.
  for (int32_t k = 1; k <= NN; k += 2) {
    const double yl = depth(k - 1);
    const double yr = depth(k + 1);
    CULVERT_NEIGHBOUR_DEPTH(k, 1) = yl;
    CULVERT_NEIGHBOUR_DEPTH(k, 2) = yr;
    R(k) = (PIPE_FLOW_AREA(yl, D) / PIPE_WETTED_PERIMETER(yl, D) +
            PIPE_FLOW_AREA(yr, D) / PIPE_WETTED_PERIMETER(yr, D)) /
           2.0;
  }
  for (int32_t k = 2; k <= NN - 1; k += 2) {
    A(k) = PIPE_FLOW_AREA(Y(k), D);
    T(k) = PIPE_TOP_WIDTH(Y(k), D);
  }

  // 6. Velocities predicted from the last change.
  for (int32_t k = 1; k <= NN; k += 2) Vs(k) = V(k) + dt * (V(k) - Vold(k)) / PIPE_TIME_STEP(j);

  // 7. Flow direction.
  double vsum = 0.0;
  for (int32_t k = 1; k <= NN; k += 2) vsum += V(k);
  const bool positive = vsum > 0.0 || (vsum == 0.0 && E1 > E2);

  M.fill(0.0);
  b.fill(0.0);

  // 8. Continuity at the depth nodes, with the velocities there the means of
  // their neighbours.
  for (int32_t k = 2; k <= NN - 1; k += 2) {
    V(k) = (V(k - 1) + V(k + 1)) / 2.0;
    Vs(k) = (Vs(k - 1) + Vs(k + 1)) / 2.0;
    if (k != 2) M(k, k - 2) = -a1 * Vs(k) * 0.5;
    M(k, k - 1) = -a1 * A(k) / T(k);
    M(k, k) = 1.0;
    M(k, k + 1) = a1 * A(k) / T(k);
    if (k != NN - 1) M(k, k + 2) = a1 * Vs(k) * 0.5;
    b(k) = Y(k) - a0 * A(k) / T(k) * (V(k + 1) - V(k - 1)) - a0 * V(k) * 0.5 * (depth(k + 2) - depth(k - 2));
    if (k == 2) b(k) = b(k) + a1 * Vs(2) * 0.5 * Y1;
    if (k == NN - 1) b(k) = b(k) - a1 * Vs(k) * 0.5 * Y2;
  }

  // 9. Momentum at the velocity nodes: pressure, upwind advection, friction,
  // minor loss and slope.
  const double G = (pipe_K * 0.5) / pipe_L;
  for (int32_t k = 1; k <= NN; k += 2) {
    const double F = g * (pipe_n * pipe_n) / std::pow(R(k), 4.0 / 3.0);
    CULVERT_FRICTION_FACTOR(k) = F;
    const double avs = std::fabs(Vs(k));
    if (positive) {
      if (k != 1) {
        M(k, k - 2) = -a1 * Vs(k);
        M(k, k - 1) = -a1 * g * cos_theta;
      }
      M(k, k) = 1.0 + NEW_WEIGHT * dt * F * avs + a1 * Vs(k) + NEW_WEIGHT * dt * G * avs;
      if (k != NN) M(k, k + 1) = a1 * g * cos_theta;
      CULVERT_VELOCITY_CHANGE(k) = V(k) - (k == 1 ? 0.0 : V(k - 2));
    } else {
      if (k != NN) {
        M(k, k + 2) = a1 * Vs(k);
        M(k, k + 1) = a1 * g * cos_theta;
      }
      M(k, k) = 1.0 + NEW_WEIGHT * dt * F * avs - a1 * Vs(k) + NEW_WEIGHT * dt * G * avs;
      if (k != 1) M(k, k - 1) = -a1 * g * cos_theta;
      CULVERT_VELOCITY_CHANGE(k) = (k == NN ? 0.0 : V(k + 2)) - V(k);
    }
    const double dv = CULVERT_VELOCITY_CHANGE(k);
    b(k) = V(k) - a0 * g * (depth(k + 1) - depth(k - 1)) * cos_theta - a0 * V(k) * dv -
           OLD_WEIGHT * dt * F * V(k) * std::fabs(V(k)) + dt * g * sin_theta -
           OLD_WEIGHT * dt * G * V(k) * std::fabs(V(k));
    if (k == 1) b(k) = b(k) + a1 * g * cos_theta * Y1;
    if (k == NN) b(k) = b(k) - a1 * g * cos_theta * Y2;
  }

  // 10. One linear solve.
  double parity = 1.0;
  LU_FACTOR(M.data(), NN, PIPE_NODE_CAPACITY, CULVERT_PIVOT.data(), parity);
  LU_SOLVE(M.data(), NN, PIPE_NODE_CAPACITY, CULVERT_PIVOT.data(), b.data());
  if (solver_fault == PipeSolverFault::velocity_not_a_number) b(1) = std::numeric_limits<double>::quiet_NaN();
  // A state that is not finite is kept out of the pipe's arrays: the caller
  // restarts the pipe.
  for (int32_t k = 1; k <= NN; ++k)
    if (!std::isfinite(b(k))) return false;

  // 11. New depths.
  for (int32_t k = 2; k <= NN - 1; k += 2) {
    PIPE_NODE_DEPTH_OLD(k, j) = Y(k);
    Y(k) = b(k);
  }

  // 12. A depth at or below zero anywhere: the linear profile instead, and
  // one record for the solution.
  bool dry_node = false;
  for (int32_t k = 2; k <= NN - 1; k += 2)
    if (Y(k) <= 0.0) dry_node = true;
  if (dry_node) {
    for (int32_t k = 2; k <= NN - 1; k += 2) Y(k) = CULVERT_LINEAR_DEPTH(k);
    write_culvert_record("water levels for culvert " + edit_I(j, 3) + " on Julian Day " + edit_F(jday, 10, 3) +
                         " are <= 0 - predictions have been smoothed");
  }

  // 13. New velocities and the mean flow of the velocity nodes.
  for (int32_t k = 2; k <= NN - 1; k += 2) CULVERT_NEW_AREA(k) = PIPE_FLOW_AREA(Y(k), D);
  auto new_area = [&](int32_t k) {
    return k == 0 ? PIPE_FLOW_AREA(Y1, D) : (k == NN + 1 ? PIPE_FLOW_AREA(Y2, D) : CULVERT_NEW_AREA(k));
  };
  double qsum = 0.0;
  for (int32_t k = 1; k <= NN; k += 2) {
    PIPE_NODE_VELOCITY_OLD(k, j) = V(k);
    V(k) = b(k);
    CULVERT_NODAL_FLOW(k) = V(k) * ((new_area(k - 1) + new_area(k + 1)) / 2.0);
    qsum += CULVERT_NODAL_FLOW(k);
  }
  const double q = qsum / ((NN + 1) / 2);
  if (!std::isfinite(q)) return false;
  flow = q;

  // 14. Store the new state.
  double vmax = 0.0;
  for (int32_t k = 2; k <= NN - 1; k += 2) PIPE_NODE_DEPTH(k, j) = Y(k);
  for (int32_t k = 1; k <= NN; k += 2) {
    vmax = std::max(vmax, std::fabs(V(k)));
    PIPE_NODE_VELOCITY(k, j) = V(k);
  }
  PIPE_MAX_VELOCITY(j) = vmax;
  PIPE_TIME_STEP(j) = dt;
  PIPE_PREVIOUS_FLOW(j) = flow;
  PIPE_PROFILE_RESET(j) = false;
  return true;
}

double PIPE_INTERNAL_STEP(double dlt, double t, double dx, double max_velocity) {
  // A still pipe has no Courant limit.
  if (max_velocity == 0.0) return dlt - t;
  double dt = 0.8 * dx / max_velocity;
  if (dt > dlt - t)
    dt = dlt - t;
  else if (dlt - t < 2.0 * dt)
    dt = (dlt - t) * 0.5;
  return dt;
}

void PIPE_DISCHARGE(int32_t nit, double jday) {
  double dt = DLT / 10.0;
  for (int32_t p = 1; p <= NPIPES; ++p) {
    // 1. The pipe the solver works on.
    SET_CURRENT_PIPE(p);
    const double D = pipe_D;
    const double EU = pipe_EU;
    const double ED = pipe_ED;

    // 2-3. Levels at the two ends: at the segment's face where the pipe joins
    // a branch end, at the centre for a lateral pipe, -1 m without a
    // downstream segment. An end on a segment that the branch has lost reads
    // the branch's current upstream segment, where its water is drawn or placed.
    const int32_t u = PIPE_UPSTREAM_SEGMENT(p);
    const int32_t ub = PIPE_UPSTREAM_BRANCH(p);
    const int32_t iu = std::max(u, CUS(ub));
    const double up_level =
        PIPE_LATERAL(p) ? ELWS(iu) : ELWS(iu) - SLOPE_SINE(ub) * SEGMENT_LENGTH(iu) * 0.5;
    double down_level = -1.0;
    const int32_t d = PIPE_DOWNSTREAM_SEGMENT(p);
    if (d != 0) {
      const int32_t db = PIPE_DOWNSTREAM_BRANCH(p);
      const int32_t id = std::max(d, CUS(db));
      down_level = d == BRANCH_UP_SEGMENT(db) ? ELWS(id) + SLOPE_SINE(db) * SEGMENT_LENGTH(id) * 0.5 : ELWS(id);
    }

    // 4-5. A dry pipe passes nothing and restarts from the linear profile.
    const double high_invert = EU > ED ? EU : ED;
    const double high_end_depth = up_level > down_level ? up_level - EU : down_level - ED;
    const bool dry = D == 0.0 || (!(up_level > high_invert + 0.001) && !(down_level > high_invert + 0.001)) ||
                     high_end_depth < 0.02;
    if (dry) {
      QPIPE(p) = 0.0;
      PIPE_PROFILE_RESET(p) = true;
    } else {
      // 6. The flow that sets the critical depth is never taken below 1 l/s.
      if (std::fabs(PIPE_PREVIOUS_FLOW(p)) < 0.001) PIPE_PREVIOUS_FLOW(p) = 0.001;

      // 7. Critical control of the lower end while it is not drowned.
      double E1 = up_level;
      double E2 = down_level;
      bool held = false;
      const bool down_lower = down_level < up_level;
      if (up_level < EU + D || down_level < ED + D) {
        const double low_end_depth = down_lower ? down_level - ED : up_level - EU;
        const double yc = PIPE_CRITICAL_DEPTH(std::fabs(PIPE_PREVIOUS_FLOW(p)), D);
        if (low_end_depth <= yc) {
          held = true;
          if (down_lower)
            E2 = ED + yc;
          else
            E1 = EU + yc;
        }
      }
      const PipeHeldEnd held_end = !held ? PipeHeldEnd::none
                                         : (down_lower ? PipeHeldEnd::downstream : PipeHeldEnd::upstream);

      // Inlet control: water entering through an inlet that is not submerged
      // passes at most the critical flow of the head over the inlet invert.
      // Each direction has its inlet; a submerged one sets no bound.
      constexpr double NO_BOUND = std::numeric_limits<double>::infinity();
      const double bound_forward = up_level < EU + D ? INLET_CONTROL_FLOW(up_level - EU, pipe_K, D) : NO_BOUND;
      const double bound_reverse = down_level < ED + D ? INLET_CONTROL_FLOW(down_level - ED, pipe_K, D) : NO_BOUND;

      // 8. Sub-cycle over the model step and average the flow.
      double t = 0.0;
      double volume = 0.0;
      int64_t steps = 0;
      bool failed = false;
      do {
        if (nit != 0) dt = PIPE_INTERNAL_STEP(DLT, t, pipe_dx, PIPE_MAX_VELOCITY(p));
        if (!PIPE_FLOW_SOLVER(E1, E2, QPIPE(p), p, dt, jday, held_end)) {
          failed = true;
          break;
        }
        const double bound = QPIPE(p) > 0.0 ? bound_forward : bound_reverse;
        if (std::fabs(QPIPE(p)) > bound) limit_to_inlet_control(p, bound);
        volume += dt * QPIPE(p);
        t += dt;
        if (held) {
          const double yc = PIPE_CRITICAL_DEPTH(std::fabs(QPIPE(p)), D);
          if (down_lower)
            E2 = ED + yc;
          else
            E1 = EU + yc;
        }
        if (++steps >= MAX_INTERNAL_STEPS && !(t >= DLT - 0.0001)) {
          failed = true;
          break;
        }
      } while (!(t >= DLT - 0.0001));

      if (failed) {
        // A failed solution passes nothing this step; the pipe starts again
        // from still water.
        write_culvert_record("flow through culvert " + edit_I(p, 3) + " on Julian Day " + edit_F(jday, 10, 3) +
                             " is not finite - culvert restarted from still water");
        QPIPE(p) = 0.0;
        restart_from_still_water(p);
      } else {
        QPIPE(p) = volume / DLT;
      }
    }

    // 9. The flow of the step is the next step's previous flow.
    PIPE_PREVIOUS_FLOW(p) = QPIPE(p);
    if (QPIPE(p) == 0.0) PIPE_PROFILE_RESET(p) = true;
  }
}

PipeWorkState pipe_work_state(int32_t p) {
  return PipeWorkState{PIPE_FIRST_SOLUTION(p), PIPE_PROFILE_RESET(p), PIPE_MAX_VELOCITY(p)};
}

void set_pipe_work_state(int32_t p, const PipeWorkState& s) {
  PIPE_FIRST_SOLUTION(p) = s.first_solution;
  PIPE_PROFILE_RESET(p) = s.profile_reset;
  PIPE_MAX_VELOCITY(p) = s.max_velocity;
}

int64_t pipe_solver_calls() { return solver_calls; }

void set_pipe_solver_fault(PipeSolverFault fault) { solver_fault = fault; }

}  // namespace tv
