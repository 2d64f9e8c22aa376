// The same bits on any number of threads, and the coefficients of a step
// serving every further field: a second field equal to the first, moved by the
// flux and update operations alone, gets the first one's result bit for bit.
#include <gtest/gtest.h>

#include <omp.h>

#include <cstring>
#include <random>

#include "common/parallel_loop.h"
#include "transport_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Two branches of 9 and 14 segments, 6 water layers, bottoms that step,
// random flow, diffusivities, geometry, field and sources.
void random_two_branches(Channel& ch) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  DLT = 10.0;
  VERTICAL_IMPLICIT_WEIGHT(1) = 0.55;
  for (int i = 1; i <= NSEGMENTS; ++i) {
    KBOT(i) = 3 + static_cast<int>(r(rng) * 5.0);
    SEGMENT_LENGTH(i) = 80.0 + 40.0 * r(rng);
  }
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEGMENT_CENTRE_SPACING(i) = i < NSEGMENTS ? (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1)) * 0.5 : SEGMENT_LENGTH(i);
    for (int k = 1; k <= NLAYERS; ++k) {
      U(k, i) = 0.1 * (r(rng) - 0.5);
      W(k, i) = 2e-4 * (r(rng) - 0.5);
      HORIZONTAL_DIFFUSIVITY(k, i) = 5.0 * r(rng);
      TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = 1e-3 * r(rng);
      CELL_AREA_NEW(k, i) = CELL_AREA(k, i) * (0.95 + 0.1 * r(rng));
      ch.old(k, i) = 10.0 + 10.0 * r(rng);
      ch.source(k, i) = r(rng) < 0.2 ? r(rng) : 0.0;
    }
  }
  ch.weights();
}

bool same_bits(const Array<Real, 2>& a, const Array<Real, 2>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

TEST(Threads, FluxesAndNewFieldAreTheSameOnOneAndFourThreadsAndInBlocks) {
  // Two small branches, and a branch long enough for a team to start.
  for (const std::vector<int>& branches : {std::vector<int>{9, 14}, std::vector<int>{9, 500}}) {
    for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
      SCOPED_TRACE(scheme_name(s));
      SCOPED_TRACE(branches[1]);
      Channel ch(branches, 6, 100.0, 1.0, 10.0, s);
      random_two_branches(ch);
      Array<Real, 2> hf{"hf"}, vf{"vf"}, fresh{"fresh"};
      for (int threads : {1, 4}) {
        omp_set_num_threads(threads);
        HORIZONTAL_FACE_FLUX.fill(0.0);
        VERTICAL_FACE_FLUX.fill(0.0);
        ch.fresh.fill(0.0);
        // Both branches' fluxes stay in place: neither branch writes the
        // other's faces.
        ch.step();
        if (threads == 1) {
          for (auto [from, to] : {std::pair{&HORIZONTAL_FACE_FLUX, &hf}, {&VERTICAL_FACE_FLUX, &vf}, {&ch.fresh, &fresh}}) {
            to->allocate(NLAYERS, NSEGMENTS);
            std::memcpy(to->data(), from->data(), sizeof(double) * from->size());
          }
        } else {
          EXPECT_TRUE(same_bits(HORIZONTAL_FACE_FLUX, hf));
          EXPECT_TRUE(same_bits(VERTICAL_FACE_FLUX, vf));
          EXPECT_TRUE(same_bits(ch.fresh, fresh));
        }
      }
      // The block form on a team of its own, each thread taking its block of
      // every branch and computing the face upstream of its block again:
      // the same fluxes and new field, whether the blocks hold one segment,
      // a few or the whole branch.
      const TransportFields fields{&ch.old, &ch.fresh, &ch.source, &ch.kinetic};
      for (int team : {1, 4, 7}) {
        SCOPED_TRACE(team);
        HORIZONTAL_FACE_FLUX.fill(0.0);
        VERTICAL_FACE_FLUX.fill(0.0);
        ch.fresh.fill(0.0);
#pragma omp parallel num_threads(team)
        for (int jb = 1; jb <= NBRANCHES; ++jb) {
          const TransportBranch b{1, WATERBODY_SURFACE_LAYER(1), CUS(jb), BRANCH_DOWN_SEGMENT(jb)};
          int lo, hi;
          SEGMENT_BLOCK_OF_THREAD(b.cus, b.cds, lo, hi);
          TRANSPORT_SEGMENT_BLOCK(b, lo, hi, fields, nullptr, nullptr);
        }
        EXPECT_TRUE(same_bits(HORIZONTAL_FACE_FLUX, hf));
        EXPECT_TRUE(same_bits(VERTICAL_FACE_FLUX, vf));
        EXPECT_TRUE(same_bits(ch.fresh, fresh));
      }
      omp_set_num_threads(1);
    }
  }
}

TEST(Threads, ASecondFieldReusesTheCoefficientsOfTheStep) {
  for (Scheme s : {Scheme::upwind, Scheme::quickest, Scheme::ultimate}) {
    SCOPED_TRACE(scheme_name(s));
    Channel ch({9, 14}, 6, 100.0, 1.0, 10.0, s);
    random_two_branches(ch);
    ch.step();
    Array<Real, 2> second{"second"}, second_new{"second_new"};
    second.allocate(NLAYERS, NSEGMENTS);
    second_new.allocate(NLAYERS, NSEGMENTS);
    std::memcpy(second.data(), ch.old.data(), sizeof(double) * second.size());
    ch.transport(second, second_new, false);
    EXPECT_TRUE(same_bits(second_new, ch.fresh));
  }
}

}  // namespace
}  // namespace tv
