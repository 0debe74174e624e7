/*
 * Checks the arithmetic of facings: turns and reversal stay within 0 to 3 and give back a new
 * value, and assigning an int brings it into that range.
 */
#include <gtest/gtest.h>

#include "game/actors/Angle.h"

TEST(Angle, TurnsAndReversalForEveryFacing) {
  struct Case { int a, left, right, back; };
  const Case cases[] = {{0, 3, 1, 2}, {1, 0, 2, 3}, {2, 1, 3, 0}, {3, 2, 0, 1}};
  for (const Case& c : cases) {
    Angle a(c.a);
    EXPECT_EQ(int(turnedLeft(a)), c.left) << c.a;
    EXPECT_EQ(int(turnedRight(a)), c.right) << c.a;
    EXPECT_EQ(int(reversed(a)), c.back) << c.a;
    EXPECT_EQ(int(reversed(a)), int(turnedRight(turnedRight(a)))) << c.a;
    EXPECT_EQ(int(turnedLeft(turnedLeft(turnedLeft(turnedLeft(a))))), c.a);
    EXPECT_EQ(int(a), c.a) << "the operations leave their argument alone";
  }
}

TEST(Angle, AssignmentKeepsTheValueInRange) {
  Angle a;
  EXPECT_EQ(int(a), 0);
  a = 3;
  EXPECT_EQ(int(a), 3);
  // The sum is a plain int 4; the assignment makes it 0.
  a = int(a) + 1;  // a turn written as arithmetic wraps
  EXPECT_EQ(int(a), 0);
}
