/*
 * Writes array elements through one index path and reads them back through another, so that a
 * wrong stride, bound or view offset shows up as a misplaced value, and compares fixed-length
 * texts with and without their blanks.
 */
#include <gtest/gtest.h>

#include "common/array.h"
#include "common/fixed_text.h"

namespace tv {
namespace {

TEST(Array, FortranBoundsFirstIndexFastestAndFilled) {
  Array<double, 2> a("A");
  a.allocate(3, 2);
  EXPECT_EQ(a.lbound(1), 1);
  EXPECT_EQ(a.ubound(1), 3);
  EXPECT_EQ(a.size(), 6);
  for (double v : a) EXPECT_EQ(v, 0.0);
  a(2, 1) = 5.0;
  a(1, 2) = 7.0;
  // With three rows, (i, j) lies at offset (i - 1) + 3 * (j - 1), so (2, 1) is at 1 and (1, 2) at
  // 3.
  EXPECT_EQ(a.data()[1], 5.0);
  EXPECT_EQ(a.data()[3], 7.0);
  Array<int, 1> e;
  e.allocate(-4);  // negative count gives an empty, allocated array
  EXPECT_TRUE(e.allocated());
  EXPECT_EQ(e.extent(1), 0);
  Array<double, 1> r;
  r.allocate(Range{0, 4});
  EXPECT_EQ(r.lbound(1), 0);
  EXPECT_EQ(r.extent(1), 5);
}

TEST(Array, ViewsAliasTheirParent) {
  Array<double, 3> c("C");
  c.allocate(2, 3, 4);
  Array<double, 2> slot;
  associate_slot(slot, c, 3);
  slot(2, 3) = 1.5;
  EXPECT_EQ(c(2, 3, 3), 1.5);
  c(1, 1, 3) = 2.5;
  EXPECT_EQ(slot(1, 1), 2.5);
  Array<double, 3> group;
  associate_group(group, c, 2, 4);
  EXPECT_EQ(group.extent(3), 3);
  group(1, 2, 2) = 9.0;
  // The group begins at the parent's slot 2, so its own slot 2 is slot 3 of c.
  EXPECT_EQ(c(1, 2, 3), 9.0);
  Array<double, 3> empty;
  associate_group(empty, c, 3, 2);
  EXPECT_EQ(empty.extent(3), 0);
  const int64_t before = array_bytes_allocated();
  slot.release();  // a view's release leaves the parent's storage alone
  EXPECT_EQ(array_bytes_allocated(), before);
  EXPECT_EQ(c(2, 3, 3), 1.5);
}

TEST(Text, ComparedWholeWithBlankPadding) {
  Text<8> on("      ON");
  EXPECT_TRUE(on == "      ON");
  EXPECT_FALSE(on == "ON");
  Text<8> left("ON");
  EXPECT_EQ(left.str(), "ON      ");
  EXPECT_FALSE(left == "      ON");
  EXPECT_TRUE(Text<3>("ON") == "ON ");
  EXPECT_EQ(Text<72>("tv_con.npt").trimmed(), "tv_con.npt");
}

}  // namespace
}  // namespace tv
