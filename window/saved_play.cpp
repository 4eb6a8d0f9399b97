#include "saved_play.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>

#include <future>
#include <utility>

#include "game_window.h"
#include "play.h"
#include "raetsel.h"
#include "solver.h"
#include "tileset.h"
#include "utessaro.h"
#include "zoom.h"

namespace {

constexpr int kTrayLeft = 78;  // tray column i starts at i * 80 + 78, row j at j * 80 + 72
constexpr int kTrayTop = 72;
constexpr int kTrayPitch = 80;

}  // namespace

TSavedPlay::TSavedPlay(const QString& folder, QObject* parent)
    : QObject(parent), store_(folder), clock_(this), bestTimes_(store_, this) {
  connect(&store_, &TGameStore::SaveFailed, this, [this](TGameStore::File file, const QString&) {
    Say(file == TGameStore::File::Game ? tr("Das Spiel lässt sich nicht speichern")
                                       : tr("Die Bestzeiten lassen sich nicht speichern"));
  });
  connect(&clock_, &TPlayClock::SettingsChanged, this, &TSavedPlay::SettingChanged);
}

TSavedPlay::~TSavedPlay() = default;

const tessaro::Solver& TSavedPlay::solver() {
  if (!solver_) solver_ = std::make_unique<tessaro::Solver>();
  return *solver_;
}

const TSavedPlay::AtStart& TSavedPlay::Read() {
  if (atStart_) return *atStart_;
  atStart_.emplace();
  TGameStore::GameAtStart read =
      store_.ReadGame([this](const tessaro::RaetselCode& code) { return tessaro::MakeRaetsel(solver(), code); });
  if (read.game) {
    atStart_->settings = read.game->settings;
    if (!read.game->Solved()) {
      atStart_->history = std::move(read.game->history);
      text_ = std::move(read.text);
      helped_ = atStart_->settings.helped;
    } else {
      atStart_->settings.clockMs = 0;
      atStart_->settings.helped = false;
    }
  }
  if (read.refused != tessaro::SavedGameError::None)
    atStart_->said = read.fromPrevious && atStart_->history ? tr("Gespeichertes Spiel beschädigt – der Stand davor")
                                                             : tr("Gespeichertes Spiel beschädigt – neues Spiel");
  return *atStart_;
}

void TSavedPlay::Begin(TZoom& zoom) {
  zoom_ = &zoom;
  // Read on a thread of its own while the window is built, which waits for it only once built:
  // checking a long game, and making the solver a saved Rätsel needs, cost no start-up time.
  // With no file there is nothing to wait for, and no thread is started.
  const QString path = store_.PathOf(TGameStore::File::Game);
  std::future<void> reading;
  if (QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".previous")))
    reading = std::async(std::launch::async, [this] { Read(); });
  else
    Read();
  zoom.Furnish = [this](TGameWindow& window) { Attach(window, zoom_->viewMenu()); };
  zoom.Start([this, &reading]() -> TZoom::Resumed {
    if (reading.valid()) reading.get();
    const AtStart& start = *atStart_;
    return {start.history ? &*start.history : nullptr, start.settings.zoom};
  });
}

double TSavedPlay::Level() const {
  if (zoom_ && !zoom_->IsFullScreen()) return zoom_->Level();
  if (zoom_) return zoom_->WindowedLevel();
  return level_;
}

void TSavedPlay::Attach(TGameWindow& window, QMenu* view) {
  if (window_) window_->removeEventFilter(this);
  window_ = &window;
  windowObject_ = &window;
  TPlay& play = *window.play();
  clock_.Attach(window, view);
  bestTimes_.Attach(window);
  connect(&play, &TPlay::Changed, this, &TSavedPlay::Follow);
  connect(window.solvabilityAction(), &QAction::toggled, this, &TSavedPlay::SettingChanged);
  window.installEventFilter(this);

  if (!attached_) {
    attached_ = true;
    const AtStart& start = Read();
    level_ = start.settings.zoom;
    clock_.SetShown(start.settings.clockShown);
    clock_.SetMs(start.settings.clockMs);
    if (play.History()) log_.Reset(*play.History(), text_);
    kept_ = start.history.has_value() || start.settings != tessaro::SavedSettings{};
    text_.clear();
    text_.shrink_to_fit();
    if (start.settings.liveCount && !window.solvabilityAction()->isChecked()) window.solvabilityAction()->setChecked(true);
    appearance_ = start.settings.appearance;
    emit SettingsTaken(start.settings);
    // Said once the window shows its game: the first game's laying out clears the corner.
    if (play.History()) Say(start.said);
    else pending_ = start.said;
    return;
  }
  // A window built anew at another scale, with the same history: its settings are worth keeping.
  if (play.History()) log_.Follow(*play.History());
  SettingChanged();
}

bool TSavedPlay::IsFreshStart(const tessaro::PlayState& state) {
  for (int n = 1; n <= tessaro::kTileCount; ++n) {
    if ((state.fixed >> (n - 1)) & 1) continue;
    const tessaro::TileState& tile = state.tiles[static_cast<std::size_t>(n - 1)];
    if (tile.turns != 0 || tile.left != kTrayLeft + kTrayPitch * tessaro::SheetColumn(n) ||
        tile.top != kTrayTop + kTrayPitch * tessaro::SheetRow(n) || state.board.FindTile(n).column != 0)
      return false;
  }
  return true;
}

void TSavedPlay::Follow(TChange change) {
  if (!window_) return;
  TPlay& play = *window_->play();
  if (!play.History()) return;
  const tessaro::PlayHistory& history = *play.History();
  switch (change.kind) {
    case TChange::Kind::Begun:
      // The described first game: nothing worth a write yet.
      helped_ = false;
      log_.Reset(history);
      if (!pending_.isEmpty()) Say(std::exchange(pending_, QString()));
      return;
    case TChange::Kind::Step:
    case TChange::Kind::NoStep:
      changed_ = true;
      if (change.by == TMove::NewGame || change.by == TMove::Raetsel) helped_ = false;
      if (change.by == TMove::Hint || change.by == TMove::Solution) helped_ = true;
      break;
    case TChange::Kind::Undo:
      changed_ = true;
      if (history.Position() + 1 < history.Size() && IsFreshStart(history.At(history.Position() + 1))) helped_ = true;
      break;
    case TChange::Kind::Redo:
      changed_ = true;
      if (IsFreshStart(history.Current())) helped_ = true;
      break;
    case TChange::Kind::Adopted: break;
  }
  log_.Follow(history);
  if (change.kind == TChange::Kind::Step && window_->form()->board.Evaluate().solved) {
    // Solved by this step: the time enters its table unless the game was helped, once.
    if (!helped_) {
      if (const auto table = tessaro::TableOf(history.Current())) {
        const std::int64_t ms = clock_.Ms();
        const QString said = TBestTimesPlay::Said(bestTimes_.Enter(*table, ms), ms);
        if (!said.isEmpty()) Say(said);
      }
    }
    helped_ = true;
  }
  Save();
}

void TSavedPlay::Save() {
  if (!window_ || !window_->play()->History() || !attached_) return;
  // A first game nobody has played, with nothing switched, leaves no file behind, as the game
  // without this one keeps none.
  if (!kept_ && !changed_) return;
  kept_ = true;
  tessaro::SavedSettings settings;
  settings.zoom = Level();
  settings.liveCount = window_->solvabilityAction()->isChecked();
  settings.clockShown = clock_.Shown();
  settings.clockMs = std::min<std::int64_t>(clock_.Ms(), tessaro::kMaxSavedClockMs);
  settings.helped = helped_;
  settings.appearance = appearance_;
  store_.SaveGame(log_.Snapshot(settings));
}

void TSavedPlay::SetAppearance(tessaro::Appearance appearance) {
  if (appearance == appearance_) return;
  appearance_ = appearance;
  SettingChanged();
}

void TSavedPlay::SettingChanged() {
  changed_ = true;
  Save();
}

void TSavedPlay::Quit() {
  Save();
  store_.Flush();
}

void TSavedPlay::Say(const QString& text) {
  if (text.isEmpty()) return;
  emit Said(text);
  if (window_) window_->hintText()->setText(text);
}

bool TSavedPlay::eventFilter(QObject* watched, QEvent* event) {
  // Closing keeps the clock as it stands.
  // By address and then by class: a window half taken down is no TGameWindow any more.
  if (event->type() == QEvent::Close && watched == windowObject_ && qobject_cast<TGameWindow*>(watched)) Save();
  return false;
}
