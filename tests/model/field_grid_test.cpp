#include "field_grid.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaro {

void PrintTo(const FieldPlace& p, std::ostream* out) {
  *out << (p.square ? "square" : "tray") << " column " << p.column << " row " << p.row;
}

namespace {

// Every edge of both parts, and the way across between them.
TEST(FieldGrid, ArrowsMoveOnePlaceStayAtTheEdgesAndCrossBetweenTrayAndSquare) {
  struct Case {
    FieldPlace from;
    Arrow arrow;
    FieldPlace to;
  };
  const Case cases[] = {
      {{false, 1, 1}, Arrow::Left, {false, 1, 1}},   // the tray's left edge
      {{false, 1, 1}, Arrow::Up, {false, 1, 1}},     // its top edge
      {{false, 2, 6}, Arrow::Down, {false, 2, 6}},   // its bottom edge
      {{false, 2, 3}, Arrow::Right, {false, 3, 3}},
      {{false, 3, 3}, Arrow::Left, {false, 2, 3}},
      {{false, 3, 3}, Arrow::Down, {false, 3, 4}},
      {{false, 3, 4}, Arrow::Up, {false, 3, 3}},
      {{false, 4, 1}, Arrow::Right, {true, 1, 1}},   // across, row by row
      {{false, 4, 4}, Arrow::Right, {true, 1, 4}},
      {{false, 4, 5}, Arrow::Right, {true, 1, 4}},   // below the square: its last row
      {{false, 4, 6}, Arrow::Right, {true, 1, 4}},
      {{true, 1, 1}, Arrow::Left, {false, 4, 1}},    // and back
      {{true, 1, 4}, Arrow::Left, {false, 4, 4}},
      {{true, 4, 2}, Arrow::Right, {true, 4, 2}},    // the square's right edge
      {{true, 3, 1}, Arrow::Up, {true, 3, 1}},       // its top edge
      {{true, 3, 4}, Arrow::Down, {true, 3, 4}},     // its bottom edge: no way down into the tray's rows
      {{true, 2, 2}, Arrow::Right, {true, 3, 2}},
      {{true, 2, 2}, Arrow::Down, {true, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.from));
    EXPECT_EQ(NextPlace(c.from, c.arrow), c.to);
  }
}

}  // namespace
}  // namespace tessaro
