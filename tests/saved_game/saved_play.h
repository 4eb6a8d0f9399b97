#pragma once
// Play as the window plays it, on a PlayState and a PlayHistory: tiles laid down anywhere or into
// cells, turned, lifted and put back, new games and Rätsel, undo and redo. The sides of a tile
// in a cell are read off its own picture, drawn and turned, by SampleEdges, as a drop reads them,
// so the saved game's own table of sides is checked against the pictures too.

#include <algorithm>
#include <array>
#include <optional>

#include "history.h"
#include "picture.h"
#include "play_state.h"
#include "raetsel.h"
#include "saved_game.h"
#include "tileset.h"

namespace tessaro::fixtures {

inline constexpr int kTrayLeft = 78;  // tray column i starts at i * 80 + 78, row j at j * 80 + 72
inline constexpr int kTrayTop = 72;
inline constexpr int kTrayPitch = 80;

class SavedPlay {
 public:
  SavedPlay() {
    for (int n = 1; n <= kTileCount; ++n) state_.stacking[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(n);
    state_.stacking[kTileCount] = 0;  // the count label, made after the tiles
    LayOut(kRedFrame);
    history_.emplace(state_);
  }

  const PlayState& state() const { return state_; }
  PlayHistory& history() { return *history_; }
  const PlayHistory& history() const { return *history_; }

  // "Neues Spiel" in the frame: every tile back to its tray place, unturned; one step.
  bool NewGame(const Frame& frame) {
    LayOut(frame);
    return Record();
  }

  // A Rätsel as the window starts it: a new game in its frame with the fixed tiles turned in
  // their cells; one step.
  bool StartRaetsel(const Raetsel& raetsel) {
    LayOut(FrameColours(raetsel.code.frame));
    state_.raetsel = raetsel.code;
    for (int cell = 0; cell < kColumns * kRows; ++cell)
      if (const Placement p = raetsel.fixed[static_cast<std::size_t>(cell)]; p.tile != 0) {
        TurnTo(p.tile, p.turns);
        Enter(p.tile, cell / kRows + 1, cell % kRows + 1);
        state_.fixed |= 1u << (p.tile - 1);
      }
    return Record();
  }

  // A drag: the tile lifted (off the board, on top), then laid at (left, top), entered in a cell
  // whose place that is when it is free. Returns whether it made a step.
  bool Drop(int tile, int left, int top) {
    Lift(tile);
    Tile(tile).left = left;
    Tile(tile).top = top;
    for (int column = 1; column <= kColumns; ++column)
      for (int row = 1; row <= kRows; ++row)
        if (left == SavedCellLeft(column) && top == SavedCellTop(row) && state_.board.TileAt(column, row) == 0) {
          state_.board.PlaceTile(column, row, tile);
          SampleEdges(picture(tile), state_.board, column, row);
          return Record();
        }
    return Record();
  }
  bool DropInCell(int tile, int column, int row) { return Drop(tile, SavedCellLeft(column), SavedCellTop(row)); }

  // A right press: a quarter turn where the tile lies, its sides read again in a cell.
  bool Turn(int tile) {
    TurnTo(tile, (Tile(tile).turns + 1) % 4);
    if (const Cell c = state_.board.FindTile(tile); c.column != 0) SampleEdges(picture(tile), state_.board, c.column, c.row);
    return Record();
  }

  // Picked up and put back where it lay: on top now, and no step.
  bool LiftAndPutBack(int tile) {
    const TileState before = Tile(tile);
    const Cell cell = state_.board.FindTile(tile);
    Lift(tile);
    Tile(tile) = before;
    if (cell.column != 0) {
      state_.board.PlaceTile(cell.column, cell.row, tile);
      SampleEdges(picture(tile), state_.board, cell.column, cell.row);
    }
    return Record();
  }

  // The history begins afresh at the state shown, as if the game had started there.
  void Forget() { history_.emplace(state_); }

  void Undo() { Show(history_->Undo()); }
  void Redo() { Show(history_->Redo()); }

  // The tile's picture as the window holds it: drawn and turned as often as its state says.
  const Picture& picture(int tile) {
    const auto i = static_cast<std::size_t>(tile - 1);
    if (!pictures_[i] || pictureTurns_[i] != Tile(tile).turns) {
      pictures_[i] = DrawTile(kTiles[i]);
      for (int k = 0; k < Tile(tile).turns; ++k) Rotate90(*pictures_[i]);
      pictureTurns_[i] = Tile(tile).turns;
    }
    return *pictures_[i];
  }

 private:
  TileState& Tile(int tile) { return state_.tiles[static_cast<std::size_t>(tile - 1)]; }

  void LayOut(const Frame& frame) {
    state_.bars = {frame.left, frame.right, frame.top, frame.bottom};
    state_.board.ResetBoard(frame.left, frame.right, frame.top, frame.bottom);
    for (int n = 1; n <= kTileCount; ++n)
      Tile(n) = {kTrayLeft + kTrayPitch * SheetColumn(n), kTrayTop + kTrayPitch * SheetRow(n), 0};
    state_.fixed = 0;
    state_.raetsel = {};
  }

  void TurnTo(int tile, int turns) { Tile(tile).turns = static_cast<std::uint8_t>(turns); }

  void Enter(int tile, int column, int row) {
    Tile(tile).left = SavedCellLeft(column);
    Tile(tile).top = SavedCellTop(row);
    state_.board.PlaceTile(column, row, tile);
    SampleEdges(picture(tile), state_.board, column, row);
  }

  void Lift(int tile) {
    state_.board.ReleaseTile(tile);
    auto& s = state_.stacking;
    const auto at = std::find(s.begin(), s.end(), static_cast<std::uint8_t>(tile));
    std::rotate(at, at + 1, s.end());
  }

  bool Record() { return history_->Record(state_); }
  void Show(const PlayState& state) { state_ = state; }

  PlayState state_;
  std::optional<PlayHistory> history_;
  std::array<std::optional<Picture>, kTileCount> pictures_;
  std::array<int, kTileCount> pictureTurns_{};
};

// Every state of two histories, the stacking included, and their positions.
inline bool SameHistory(const PlayHistory& a, const PlayHistory& b) {
  if (a.Size() != b.Size() || a.Position() != b.Position()) return false;
  for (std::size_t i = 0; i < a.Size(); ++i)
    if (!a.At(i).SamePlay(b.At(i)) || a.At(i).stacking != b.At(i).stacking) return false;
  return true;
}

}  // namespace tessaro::fixtures
