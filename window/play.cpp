#include "play.h"

#include "drop_geometry.h"
#include "game_texts.h"
#include "hint.h"
#include "raetsel.h"
#include "stacking.h"
#include "tileset.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

constexpr std::array<EdgeColor, 4> kRedBars{kRed, kRed, kRed, kRed};
constexpr std::array<EdgeColor, 4> kYellowBars{kYellow, kYellow, kYellow, kYellow};
constexpr std::array<EdgeColor, 4> kMixedBars{kRed, kYellow, kRed, kYellow};

// The tray place a new game puts the tile on.
QPoint TrayPlaceOf(int tile) { return {TrayLeft(SheetColumn(tile) + 1), TrayTop(SheetRow(tile) + 1)}; }

}  // namespace

TPlay::TPlay(Tmemory* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("play"));
  form_->SetKeeper(this);
}

TPlay::~TPlay() { form_->SetKeeper(nullptr); }  // the panel plays on alone while it goes

bool TPlay::InDrag() const { return form_->Selected != 0; }

// --- what the described handlers tell ---------------------------------------------------------

void TPlay::Turned(int tile) { turns_[static_cast<std::size_t>(tile)] = (turns_[static_cast<std::size_t>(tile)] + 1) % 4; }

void TPlay::Done(TMove move) {
  if (move != TMove::NewGame) {
    Record(move);
    return;
  }
  // A new game ends a move by keys and a Rätsel, and cuts every tile afresh.
  keyTile_ = 0;
  SetFixedTiles(0, {});
  turns_.fill(0);
  if (history_) {
    Record(move);
  } else {
    history_.emplace(CaptureState());
    emit Changed({TChange::Kind::Begun, move});
  }
}

void TPlay::Record(TMove move) {
  const bool stepped = history_->Record(CaptureState());
  emit Changed({stepped ? TChange::Kind::Step : TChange::Kind::NoStep, move});
}

// --- the state of play on the screen ------------------------------------------------------------

PlayState TPlay::CaptureState() const {
  PlayState state;
  for (int n = 1; n <= kTileCount; ++n)
    state.tiles[n - 1] = {form_->I[n]->x(), form_->I[n]->y(), turns_[static_cast<std::size_t>(n)]};
  state.bars = {form_->P1->Color(), form_->P2->Color(), form_->P3->Color(), form_->P4->Color()};
  state.board = form_->board;
  state.stacking = CurrentStacking();
  state.fixed = fixed_;
  state.raetsel = raetsel_;
  return state;
}

namespace {
TRadio* ChoiceFor(const Tmemory& form, const std::array<EdgeColor, 4>& bars) {
  if (bars == kYellowBars) return form.R2;
  if (bars == kMixedBars) return form.R3;
  return form.R1;
}
}  // namespace

TRadio* TPlay::CheckedFrameChoice() const {
  return ChoiceFor(*form_, {form_->P1->Color(), form_->P2->Color(), form_->P3->Color(), form_->P4->Color()});
}

void TPlay::ApplyState(const PlayState& state) {
  TPanel* const bars[] = {form_->P1, form_->P2, form_->P3, form_->P4};
  for (std::size_t i = 0; i < 4; ++i)
    if (bars[i]->Color() != state.bars[i]) bars[i]->SetColor(state.bars[i]);
  if (TRadio* choice = ChoiceFor(*form_, state.bars); !choice->isChecked()) choice->CheckQuietly();

  const TileSheet& sheet = form_->Sheet();
  for (int n = 1; n <= kTileCount; ++n) {
    TImage* tile = form_->I[n];
    const TileState& t = state.tiles[n - 1];
    std::uint8_t& turns = turns_[static_cast<std::size_t>(n)];
    if (turns != t.turns) {
      // Turned on as often as it takes, or cut afresh and turned as often as then, whichever
      // is fewer turns: four turns give back every pixel, so either is the picture it was.
      const int onward = (t.turns - turns + 4) % 4;
      if (onward > t.turns) {
        tile->CopyRect(sheet, SheetLeft(n), SheetTop(n));
        for (int k = 0; k < t.turns; ++k) Rotate90(tile->picture());
      } else {
        for (int k = 0; k < onward; ++k) Rotate90(tile->picture());
      }
      tile->update();
      turns = t.turns;
    }
    if (tile->x() != t.left || tile->y() != t.top) tile->move(t.left, t.top);
  }
  Restack(state.stacking);
  form_->board = state.board;
  SetFixedTiles(state.fixed, state.raetsel);
  form_->Selected = 0;
}

Stacking TPlay::CurrentStacking() const {
  Stacking order{};
  std::size_t at = 0;
  for (QObject* child : form_->P8->children()) {
    if (child == form_->L1)
      order[at++] = 0;
    else if (auto* tile = dynamic_cast<TImage*>(child))
      order[at++] = static_cast<std::uint8_t>(tile->Number());
  }
  return order;
}

void TPlay::Restack(const Stacking& order) {
  const auto widget = [this](std::uint8_t item) -> QWidget* {
    return item == 0 ? static_cast<QWidget*>(form_->L1) : form_->I[item];
  };
  // The top of the tiles and the label lies directly beneath the bars.
  for (const StackMove& m : RestackMoves(CurrentStacking(), order))
    widget(m.item)->stackUnder(m.beneath == kStackTop ? form_->P1 : widget(static_cast<std::uint8_t>(m.beneath)));
}

void TPlay::SetFixedTiles(std::uint32_t fixed, const RaetselCode& code) {
  fixed_ = fixed;
  raetsel_ = code;
  for (int n = 1; n <= kTileCount; ++n) form_->I[n]->SetFixed(IsFixed(n));
}

// --- undo, redo and adoption --------------------------------------------------------------------

void TPlay::Undo() {
  if (InDrag()) return;
  PutBack();
  if (CanUndo()) ShowStep(history_->Undo(), TChange::Kind::Undo);
}

void TPlay::Redo() {
  if (InDrag()) return;
  PutBack();
  if (CanRedo()) ShowStep(history_->Redo(), TChange::Kind::Redo);
}

void TPlay::ShowStep(const PlayState& step, TChange::Kind kind) {
  const PlayState state = step;  // a copy: the history may grow while the congratulation is shown
  ApplyState(state);
  // Told once the board is the one of the step, before the congratulation may hold things up.
  emit Changed({kind, TMove::None});
  form_->Evaluate();
}

void TPlay::Adopt(const PlayHistory& history) {
  form_->TakeOverGame();
  turns_.fill(0);
  history_.emplace(history);
  ApplyState(history_->Current());
  const Evaluation e = form_->board.Evaluate();
  form_->L1->ShowCount(e.count, QString::fromStdString(e.label));
  emit Changed({TChange::Kind::Adopted, TMove::None});
}

// --- moves by keys ------------------------------------------------------------------------------

void TPlay::Lift(int tile, QPoint at) {
  pickedUpFrom_ = CaptureState();
  keyTile_ = tile;
  form_->board.ReleaseTile(tile);
  form_->BringToFront(form_->Tiles[tile]);
  form_->Tiles[tile]->move(at);
  emit Changed({TChange::Kind::NoStep, TMove::Lift});
}

void TPlay::Carry(QPoint at) { form_->Tiles[keyTile_]->move(at); }

void TPlay::LayDown(std::optional<Cell> cell) {
  const int tile = keyTile_;
  keyTile_ = 0;
  if (cell) {
    form_->board.PlaceTile(cell->column, cell->row, tile);
    form_->SampleEdges(tile, cell->column, cell->row);
  }
  Record(TMove::Drop);
  form_->Evaluate();
}

void TPlay::TurnInHand() {
  TImage* tile = form_->Tiles[keyTile_];
  Rotate90(tile->picture());
  Turned(keyTile_);
  tile->update();
  emit Changed({TChange::Kind::NoStep, TMove::TurnInHand});
}

void TPlay::PutBack() {
  if (keyTile_ == 0) return;
  keyTile_ = 0;
  ApplyState(pickedUpFrom_);  // its place, its turns and its cell, as if it had never been lifted
  emit Changed({TChange::Kind::NoStep, TMove::PutBack});
}

void TPlay::TurnWhereItLies(int tile) {
  form_->I1D(form_->Tiles[tile], Qt::RightButton, Qt::NoModifier, kTileSize / 2, kTileSize / 2);
}

// --- moves the game makes for the player ------------------------------------------------------

void TPlay::TurnTo(int tile, int turns) {
  TImage* image = form_->Tiles[tile];
  if (turns_[static_cast<std::size_t>(tile)] == turns) return;
  while (turns_[static_cast<std::size_t>(tile)] != turns) {
    Rotate90(image->picture());
    Turned(tile);
  }
  image->update();
}

void TPlay::PutInCell(int tile, Cell cell, int turns) {
  form_->board.ReleaseTile(tile);
  TurnTo(tile, turns);
  form_->BringToFront(form_->Tiles[tile]);
  form_->Tiles[tile]->move(CellLeft(form_->P1->x(), cell.column), CellTop(cell.row));
  form_->board.PlaceTile(cell.column, cell.row, tile);
  form_->SampleEdges(tile, cell.column, cell.row);
}

Cell TPlay::PutInTray(int tile) {
  const Cell left = form_->board.FindTile(tile);
  form_->board.ReleaseTile(tile);
  form_->BringToFront(form_->Tiles[tile]);
  form_->Tiles[tile]->move(TrayPlaceOf(tile));
  return left;
}

void TPlay::CarryOut(const HintMove& move) {
  if (InDrag()) return;
  PutBack();
  switch (move.kind) {
    case HintMove::Kind::None: return;
    case HintMove::Kind::Place: PutInCell(move.tile, move.cell, move.turns); break;
    case HintMove::Kind::TakeBack: {
      const Cell left = PutInTray(move.tile);
      if (left.column == 0) break;
      // A tile left lying exactly on that cell now rests on a free cell, which counts as it
      // does after a drop: the topmost such tile is entered there.
      const QPoint cell(CellLeft(form_->P1->x(), left.column), CellTop(left.row));
      const QObjectList& stack = form_->P8->children();
      for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (auto* other = dynamic_cast<TImage*>(*it); other && other->Number() != 0 && other->pos() == cell &&
                                                      form_->board.FindTile(other->Number()).column == 0) {
          form_->PlaceIfOnFreeCell(other->Number());
          break;
        }
      break;
    }
  }
  Record(TMove::Hint);
  form_->Evaluate();
}

void TPlay::ShowSolution(const SolutionPlan& plan) {
  if (InDrag()) return;
  PutBack();
  for (int tile : plan.takenBack) PutInTray(tile);
  // Every cell left empty gets its tile, so no cell is left free under a tile lying on it.
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (const Placement p = plan.fill[static_cast<std::size_t>(cell)]; p.tile != 0)
      PutInCell(p.tile, BoardState::CellAt(cell), p.turns);
  Record(TMove::Solution);
  form_->Evaluate();
}

void TPlay::StartRaetsel(const Raetsel& raetsel, const Solver& solver) {
  if (InDrag()) return;
  PutBack();
  const RaetselCode& code = raetsel.code;
  const Frame frame = FrameColours(code.frame);
  // The state a new game in that frame lays out, with the fixed tiles turned in their cells.
  PlayState state = CaptureState();
  state.bars = {frame.left, frame.right, frame.top, frame.bottom};
  for (int n = 1; n <= kTileCount; ++n) {
    const QPoint tray = TrayPlaceOf(n);
    state.tiles[static_cast<std::size_t>(n - 1)] = {tray.x(), tray.y(), 0};
  }
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (const Placement p = raetsel.fixed[static_cast<std::size_t>(cell)]; p.tile != 0) {
      const Cell at = BoardState::CellAt(cell);
      state.tiles[static_cast<std::size_t>(p.tile - 1)] = {CellLeft(form_->P1->x(), at.column), CellTop(at.row),
                                                           static_cast<std::uint8_t>(p.turns)};
    }
  // Each fixed tile's sides as the solver read them off its picture, as a drop reads them.
  state.board = BoardWith(solver, frame, raetsel.fixed);
  state.fixed = raetsel.FixedTiles();
  state.raetsel = code;
  ApplyState(state);
  const int count = form_->board.CountErrors();
  form_->L1->ShowCount(count, CountText(count));
  Record(TMove::Raetsel);
}
