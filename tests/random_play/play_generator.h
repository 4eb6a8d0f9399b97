#pragma once
// What a restless player does next: seeded, so that a sequence can be played again.

#include <cstdint>
#include <vector>

#include "edge_color.h"
#include "play_session.h"
#include "solver.h"

namespace play {

using tessaro::Placement;

// A solution for the frame (left, right, top, bottom): one placement a cell, rows top to
// bottom, each row left to right; empty if there is none.
std::vector<Placement> SolveFrame(tessaro::EdgeColor left, tessaro::EdgeColor right, tessaro::EdgeColor top,
                                  tessaro::EdgeColor bottom);

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}

  // The next actions for the session as it stands: mostly one, now and then a whole game
  // played to (or nearly to) its solution, since random drags never fill the square cleanly.
  std::vector<Action> Next(const Session& session);

 private:
  std::uint64_t Below(std::uint64_t n);  // uniform in 0..n-1
  bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }
  int Offset();                                     // a point's coordinate inside a tile
  QPoint Somewhere(const Session& s, bool mayLeave);  // a pointer position worth trying
  Qt::MouseButton FreeButton(const Session& s);
  std::vector<Action> PlaySolution(const Session& s);
  std::vector<Action> LetGo(const Session& s);        // releases every button and key held
  std::vector<Action> LiftFingers(const Session& s);  // lifts every finger, the second first
  std::vector<Action> PlayByTouch(const Session& s);  // a tap or a drag by a finger
  std::vector<Action> HistoryCommand(const Session& s);
  std::vector<Action> WalkTheHistory(const Session& s);  // undo to the first state, then redo to the last
  std::vector<Action> PlayByKeys(const Session& s);      // into the field, and a run of its keys
  std::vector<Action> Remembered(const Session& s);      // a pause and going on, or a start from the saved file

  std::uint64_t state_;
};

}  // namespace play
