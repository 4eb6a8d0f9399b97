#include "play_generator.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "drop_geometry.h"
#include "tileset.h"

using namespace tessaro;

namespace play {

namespace {

constexpr int kClientWidth = 958;
constexpr int kClientHeight = 720;

// The drop tables' boundaries and the bars' edges, where off-by-one faults live.
constexpr std::array kBoundaryX{527, 528, 535, 536, 610, 611, 685, 686, 760, 761, 828, 829, 836, 837, 844, 845};
constexpr std::array kBoundaryY{151, 152, 159, 160, 234, 235, 309, 310, 384, 385, 459, 460, 461, 468, 469};
constexpr std::array kInsideTile{0, 1, 37, 74, 75};
// The strip's keys, and those of the playing field, which F6 enters and leaves.
constexpr std::array kKeys{Qt::Key_Space, Qt::Key_Space,  Qt::Key_Space, Qt::Key_Tab,   Qt::Key_Tab,  Qt::Key_Backtab,
                           Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,  Qt::Key_Left, Qt::Key_Right,
                           Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F6,
                           Qt::Key_F6,    Qt::Key_D,      Qt::Key_D};

QPoint TrayPlace(int tile) { return {SheetColumn(tile) * 80 + 78, SheetRow(tile) * 80 + 72}; }

// Red, yellow and mixed, in the order of the three choices.
const std::array<std::vector<Placement>, 3>& Solutions() {
  static const std::array<std::vector<Placement>, 3> solutions{
      SolveFrame(kRed, kRed, kRed, kRed), SolveFrame(kYellow, kYellow, kYellow, kYellow),
      SolveFrame(kRed, kYellow, kRed, kYellow)};
  return solutions;
}

}  // namespace

std::vector<Placement> SolveFrame(EdgeColor left, EdgeColor right, EdgeColor top, EdgeColor bottom) {
  static const Solver solver;
  std::vector<Placement> plan;
  // The first completion in reading order is enough; counting them all is not needed here.
  solver.Enumerate(FramedBoard({left, right, top, bottom}), [&plan](const Layout& layout) {
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) plan.push_back(layout[BoardState::CellIndex(column, row)]);
    return false;
  });
  return plan;
}

std::uint64_t Generator::Below(std::uint64_t n) {
  // splitmix64: the same numbers on every platform and library.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return (z ^ (z >> 31)) % n;
}

int Generator::Offset() {
  return Chance(25) ? kInsideTile[Below(kInsideTile.size())] : static_cast<int>(Below(kTileSize));
}

QPoint Generator::Somewhere(const Session& s, bool mayLeave) {
  const Tmemory& w = s.window();
  const auto anywhere = [this] { return QPoint(int(Below(kClientWidth)), int(Below(kClientHeight))); };
  const auto u = Below(100);
  QPoint p;
  if (u < 25) {  // over a tile
    p = w.I[1 + Below(kTileCount)]->pos() + QPoint(Offset(), Offset());
  } else if (u < 40) {  // on the square, often at a boundary of the drop tables
    p.setX(Chance(50) ? kBoundaryX[Below(kBoundaryX.size())] : 520 + int(Below(330)));
    p.setY(Chance(50) ? kBoundaryY[Below(kBoundaryY.size())] : 145 + int(Below(330)));
  } else if (u < 55) {  // where the tile in hand would rest exactly on a cell, or a pixel off
    const QPoint cell(CellLeft(w.P1->x(), 1 + int(Below(4))), CellTop(1 + int(Below(4))));
    const auto jitter = [this] { return Chance(70) ? 0 : int(Below(3)) - 1; };
    p = w.Selected ? cell + QPoint(w.GrabX + jitter(), w.GrabY + jitter()) : cell + QPoint(Offset(), Offset());
  } else if (u < 70) {  // a bar, the label, the strip, the button, a frame choice, the task text
    const std::array<const QWidget*, 11> parts{w.P1, w.P2, w.P3, w.P4, w.L1, w.P7, w.D1, w.R1, w.R2, w.R3, w.L2};
    const QWidget* part = parts[Below(parts.size())];
    p = part->mapTo(w.P8, QPoint(int(Below(part->width())), int(Below(part->height()))));
  } else if (u < 78 && mayLeave) {  // beyond an edge or a corner of the window, up to 300 px out
    const int outX = Chance(50) ? -1 - int(Below(300)) : kClientWidth + int(Below(300));
    const int outY = Chance(50) ? -1 - int(Below(300)) : kClientHeight + int(Below(300));
    const int anyX = int(Below(kClientWidth + 600)) - 300;
    const int anyY = int(Below(kClientHeight + 600)) - 300;
    const auto side = Below(3);
    p = side == 0 ? QPoint(outX, anyY) : side == 1 ? QPoint(anyX, outY) : QPoint(outX, outY);
  } else {
    p = anywhere();
  }
  if (!mayLeave && !Session::Inside(p)) p = anywhere();
  if (p.isNull()) p = {1, 0};
  return p;
}

Qt::MouseButton Generator::FreeButton(const Session& s) {
  for (int tries = 0; tries < 8; ++tries) {
    const auto u = Below(10);
    const Qt::MouseButton b = u < 5 ? Qt::LeftButton : u < 8 ? Qt::RightButton : Qt::MiddleButton;
    if (!(s.held() & b)) return b;
  }
  return Qt::NoButton;
}

std::vector<Action> Generator::LetGo(const Session& s) {
  std::vector<Action> out;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (s.held() & b) out.push_back({Action::Release, b, s.pointer()});
  for (Qt::Key k : s.keysHeld()) out.push_back({Action::KeyRelease, Qt::NoButton, {}, k});
  return out;
}

std::vector<Action> Generator::LiftFingers(const Session& s) {
  std::vector<Action> out;
  for (auto it = s.fingers().rbegin(); it != s.fingers().rend(); ++it) {
    Action up{Action::TouchUp, Qt::NoButton, it->second};
    up.finger = it->first;
    out.push_back(up);
  }
  return out;
}

std::vector<Action> Generator::PlayByTouch(const Session& s) {
  std::vector<Action> out = LetGo(s);
  const auto finger = [&out](Action::Kind kind, QPoint at, int id = 0) {
    Action a{kind, Qt::NoButton, at};
    a.finger = id;
    out.push_back(a);
  };
  const QPoint from = Somewhere(s, false);
  finger(Action::TouchDown, from);
  const auto u = Below(100);
  if (u < 40) {  // a tap, or a touch that wavers within the drag distance first
    if (Chance(30)) finger(Action::TouchMove, from + QPoint(int(Below(5)) - 2, int(Below(5)) - 2));
    finger(Action::TouchUp, from);
    return out;
  }
  // A drag: a few steps, now and then a second finger, and an end by lifting or by the system.
  QPoint at = from;
  for (int n = 1 + int(Below(6)); n > 0; --n) {
    at = Chance(50) ? Somewhere(s, false) : at + QPoint(int(Below(41)) - 20, int(Below(41)) - 20);
    if (!Session::Inside(at)) at = from;
    finger(Action::TouchMove, at);
    if (Chance(15)) {
      const QPoint second = Somewhere(s, false);
      finger(Action::TouchDown, second, 1);
      if (Chance(50)) finger(Action::TouchMove, Somewhere(s, false), 1);
      finger(Action::TouchUp, second, 1);
    }
  }
  if (Chance(30))
    out.push_back({Action::TouchCancel, Qt::NoButton, at});
  else
    finger(Action::TouchUp, at);
  return out;
}

std::vector<Action> Generator::HistoryCommand(const Session& s) {
  const auto u = Below(100);
  if (u < 8 && s.window().Selected != 0) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_S, Qt::AltModifier}};
  if (u < 48) {
    // Every entry often, the solution and the count among them, though they are rarely useful.
    // Counting a board with few tiles takes long in a debug build: the count is switched on
    // only two thirds through a scripted game (see PlaySolution), and off here.
    const bool countSwitch = u >= 40 && s.countShown();
    const Command c = u < 16 ? Command::Undo : u < 22 ? Command::Redo : u < 26 ? Command::NewGame
                    : u < 34 ? Command::Solution : u < 37 ? Command::CopyCode
                    : countSwitch ? Command::Solvability : Command::Hint;
    return {{Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, c}};
  }
  if (u < 62) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_H, {}}};
  if (u < 76) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_Z, Qt::ControlModifier}};
  if (u < 86) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
  if (u < 94) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_Y, Qt::ControlModifier}};
  if (u < 97) return {{Action::Shortcut, Qt::NoButton, {}, Qt::Key_N, Qt::ControlModifier}};
  // "Neues Rätsel", of a level and a number drawn here so that a seed plays the same Rätsel again;
  // the buttons are let go first, since the menu is out of reach while one is held.
  std::vector<Action> out = LetGo(s);
  Action raetsel{Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, Command::Raetsel};
  raetsel.level = static_cast<int>(Below(3));
  raetsel.number = static_cast<int>(Below(999999)) + 1;
  out.push_back(raetsel);
  // Its code is often copied at once, to be passed on.
  if (Chance(50)) out.push_back({Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, Command::CopyCode});
  return out;
}

std::vector<Action> Generator::WalkTheHistory(const Session& s) {
  std::vector<Action> out = LetGo(s);
  const std::size_t steps = s.historyPosition();
  for (std::size_t i = 0; i < steps; ++i) out.push_back({Action::Shortcut, Qt::NoButton, {}, Qt::Key_Z, Qt::ControlModifier});
  for (std::size_t i = 0; i < steps; ++i)
    out.push_back({Action::Shortcut, Qt::NoButton, {}, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier});
  return out;
}

std::vector<Action> Generator::PlayByKeys(const Session& s) {
  std::vector<Action> out = LetGo(s);
  const auto key = [&out](Qt::Key k) {
    out.push_back({Action::KeyPress, Qt::NoButton, {}, k});
    out.push_back({Action::KeyRelease, Qt::NoButton, {}, k});
  };
  if (!s.keys().FieldHasFocus()) key(Qt::Key_F6);
  constexpr std::array kField{Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down,
                              Qt::Key_Return, Qt::Key_Space, Qt::Key_D, Qt::Key_Escape};
  for (int n = 4 + int(Below(30)); n > 0; --n) key(kField[Below(kField.size())]);
  // Often a command follows, perhaps with a tile still in hand by keys, which it first puts back.
  if (Chance(40))
    for (const Action& a : HistoryCommand(s)) out.push_back(a);
  return out;
}

std::vector<Action> Generator::PlaySolution(const Session& s) {
  const Tmemory& w = s.window();
  std::vector<Action> out = LetGo(s);
  // The count of an empty frame is the longest: mostly not counted afresh for every scripted game.
  if (s.countShown() && Chance(80)) out.push_back({Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, Command::Solvability});

  // Start afresh: choose the frame if it is not the current one, else "Neues Spiel".
  const auto frame = Below(3);
  const QRadioButton* choice = std::array<const QRadioButton*, 3>{w.R1, w.R2, w.R3}[frame];
  const auto click = [&out](Qt::MouseButton b, QPoint at) {
    out.push_back({Action::Press, b, at});
    out.push_back({Action::Release, b, at});
  };
  click(Qt::LeftButton, choice->isChecked() ? w.D1->mapTo(w.P8, QPoint(56, 12)) : choice->mapTo(w.P8, QPoint(8, 8)));

  const auto drag = [&out](QPoint from, QPoint to) {
    out.push_back({Action::Press, Qt::LeftButton, from});
    out.push_back({Action::Move, Qt::NoButton, (from * 2 + to) / 3});
    out.push_back({Action::Move, Qt::NoButton, to});
    out.push_back({Action::Release, Qt::LeftButton, to});
  };
  const auto cellCentre = [&w](int k) { return QPoint(CellLeft(w.P1->x(), k % 4 + 1), CellTop(k / 4 + 1)) + QPoint(38, 38); };

  const std::vector<Placement>& plan = Solutions()[frame];
  const int count = plan.empty() ? 0 : Chance(75) ? 16 : 15 - int(Below(2));
  // Now and then the last tile goes in a quarter turn short and is turned in place, so that
  // the solving evaluation follows a count that was not 0.
  const bool turnLastInPlace = count == 16 && Chance(50);
  for (int k = 0; k < count; ++k) {
    // The count of the ways left, from a board two thirds full down to the solved square.
    if (k == 11 && !s.countShown() && Chance(12)) out.push_back({Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, Command::Solvability});
    const QPoint from = TrayPlace(plan[k].tile) + QPoint(38, 38);
    const int turns = turnLastInPlace && k == 15 ? (plan[k].turns + 3) % 4 : plan[k].turns;
    for (int t = 0; t < turns; ++t) click(Qt::RightButton, from);
    drag(from, cellCentre(k));
  }
  if (turnLastInPlace) click(Qt::RightButton, cellCentre(15));
  if (count == 16) {  // play on in the solved square
    const int k = int(Below(16));
    switch (Below(3)) {
      case 0:
        for (int t = 0; t < 4; ++t) click(Qt::RightButton, cellCentre(k));
        break;
      case 1:
        drag(cellCentre(k), {200, 560});
        drag({200, 560}, cellCentre(k));
        break;
      default: break;
    }
  }
  return out;
}

std::vector<Action> Generator::Remembered(const Session& s) {
  Action a{Action::GoOn, Qt::NoButton, {}, Qt::Key_unknown};
  if (!s.paused()) {
    // Paused by either key, or the program quit and started again from its file.
    std::vector<Action> out = LetGo(s);
    a.kind = Chance(60) ? Action::Pause : Action::Restart;
    a.key = Chance(50) ? Qt::Key_P : Qt::Key_F8;
    out.push_back(a);
    return out;
  }
  if (Chance(10)) {
    a.kind = Action::Restart;
    return {a};
  }
  // Out of the pause by a click anywhere on the panel, or by any key, a command's among them.
  constexpr std::array kGoOn{Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_P, Qt::Key_F8, Qt::Key_H, Qt::Key_Z, Qt::Key_F6};
  if (Chance(40)) {
    a.at = Somewhere(s, false);
  } else {
    a.key = kGoOn[Below(kGoOn.size())];
    if (a.key == Qt::Key_Z) a.modifiers = Qt::ControlModifier;
  }
  return {a};
}

std::vector<Action> Generator::Next(const Session& s) {
  if (!s.fingers().empty()) return LiftFingers(s);  // a touch cut short
  if (s.paused()) return Remembered(s);
  if (!s.active() && Chance(10)) return {{Action::Activate, Qt::NoButton, {}, Qt::Key_unknown}};
  const QPoint here = s.pointer();
  const bool hereUsable = Session::Inside(here) || s.held();
  const auto u = Below(1000);
  if (u < 2) return PlaySolution(s);
  if (u < 3) return WalkTheHistory(s);
  if (u < 8 && s.active()) return PlayByKeys(s);
  if (u < 14 && s.active() && s.play().KeyTile() == 0) return PlayByTouch(s);
  if (u < 17) return {{Action::Deactivate, Qt::NoButton, {}, Qt::Key_unknown}};
  if (u < 18) {  // a look chosen, now and then in the middle of a drag by keys
    Action look{Action::Appearance, Qt::NoButton, {}, Qt::Key_unknown};
    look.level = static_cast<int>(Below(3));
    return {look};
  }
  if (u < 20 && s.active()) return Remembered(s);
  // The live count costs a count after every step while it is shown: it is shown in short spells,
  // and its words are read now and then.
  if (s.countShown() && Chance(25)) return {{Action::Menu, Qt::NoButton, {}, Qt::Key_unknown, {}, Command::Solvability}};
  // Waiting for the count of a board with few tiles would hold the play up for seconds.
  const auto& cells = s.window().board.Board;
  const bool quickToCount = std::count_if(cells.begin(), cells.end(), [](std::int32_t t) { return t != 0; }) >= 6;
  if (s.countShown() && quickToCount && Chance(25)) return {{Action::Wait, Qt::NoButton, {}, Qt::Key_unknown}};
  if (u < 45) return HistoryCommand(s);
  if (u < 100) {
    if (!s.keysHeld().empty() && Chance(50)) {
      auto it = s.keysHeld().begin();
      std::advance(it, Below(s.keysHeld().size()));
      return {{Action::KeyRelease, Qt::NoButton, {}, *it}};
    }
    return {{Action::KeyPress, Qt::NoButton, {}, kKeys[Below(kKeys.size())]}};
  }
  if (u < 130) {
    if (const Qt::MouseButton b = FreeButton(s); b != Qt::NoButton)
      return {{Action::DoubleClick, b, Chance(50) && Session::Inside(here) ? here : Somewhere(s, false)}};
  } else if (u < 280 || (u < 460 && !s.held())) {
    if (const Qt::MouseButton b = FreeButton(s); b != Qt::NoButton)
      return {{Action::Press, b, Chance(60) && hereUsable ? here : Somewhere(s, bool(s.held()))}};
  } else if (u < 460) {
    std::vector<Qt::MouseButton> down;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      if (s.held() & b) down.push_back(b);
    return {{Action::Release, down[Below(down.size())], Chance(65) ? here : Somewhere(s, true)}};
  }
  return {{Action::Move, Qt::NoButton, Somewhere(s, bool(s.held()))}};
}

}  // namespace play
