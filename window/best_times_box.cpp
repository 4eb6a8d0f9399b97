/*
 * Builds the best-times dialog and the object that keeps the best times for the window.
 * TBestTimesPlay reads the tables from the store once, on first need, and hands them to a
 * TBestTimesBox each time the menu action runs; Enter adds a solve to the same cached tables and
 * saves them only when the solve placed. TBestTimesBox lays out the twelve tables twice, as HTML
 * for its label and as plain text in tables_, which also becomes the label's accessible name.
 */
#include "best_times_box.h"

#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "game_store.h"
#include "game_window.h"
#include "play.h"
#include "play_clock.h"

namespace {

using tessaro::BestTable;
using tessaro::RaetselFrame;
using tessaro::RaetselLevel;

// The frame and level enums index these three-entry arrays directly, so each value must lie in
// 0..2.
QString TableName(const BestTable& table) {
  // QT_TRANSLATE_NOOP only marks the strings for translation; tr() with the same context
  // translates them at run time below.
  const char* const frames[] = {QT_TRANSLATE_NOOP("TBestTimesBox", "roter Rahmen"), QT_TRANSLATE_NOOP("TBestTimesBox", "gelber Rahmen"),
                                QT_TRANSLATE_NOOP("TBestTimesBox", "mehrfarbiger Rahmen")};
  const char* const levels[] = {QT_TRANSLATE_NOOP("TBestTimesBox", "Rätsel leicht"), QT_TRANSLATE_NOOP("TBestTimesBox", "Rätsel mittel"),
                                QT_TRANSLATE_NOOP("TBestTimesBox", "Rätsel schwer")};
  const QString frame = TBestTimesBox::tr(frames[static_cast<int>(table.frame)]);
  if (!table.level) return TBestTimesBox::tr("%1, ohne Rätsel").arg(frame);
  return QStringLiteral("%1, %2").arg(frame, TBestTimesBox::tr(levels[static_cast<int>(*table.level)]));
}

}  // namespace

TBestTimesBox::TBestTimesBox(const tessaro::BestTimes& times, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("bestTimesBox"));
  setWindowTitle(tr("Bestzeiten"));
  // One outer row holds a column per frame, each an inner table of that frame's four tables.
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
  const auto add = [&](const BestTable& table) {
    const auto entries = times.Entries(table);
    // Rank counts from 1 in list order, so the mark goes to the entry whose position equals
    // NewestRank.
    const int newest = times.NewestRank(table);
    html += QStringLiteral("<tr><td colspan=\"3\"><b>%1</b></td></tr>").arg(TableName(table).toHtmlEscaped());
    // The plain-text copy takes the name unescaped, unlike the HTML one.
    tables_ += TableName(table) + QLatin1Char('\n');
    if (entries.empty()) {
      html += QStringLiteral("<tr><td></td><td colspan=\"2\">%1</td></tr>").arg(tr("noch keine Zeit"));
      tables_ += QStringLiteral("  ") + tr("noch keine Zeit") + QLatin1Char('\n');
    }
    int rank = 0;
    for (const tessaro::BestTime& entry : entries) {
      ++rank;
      const QString date = QDate(entry.date.year, entry.date.month, entry.date.day).toString(QStringLiteral("dd.MM.yyyy"));
      const QString mark = rank == newest ? tr("neu") : QString();
      html += QStringLiteral("<tr><td align=\"right\">%1.</td><td align=\"right\">%2</td><td>&nbsp;%3%4</td></tr>")
                  .arg(rank)
                  .arg(TPlayClock::Text(entry.ms), date, mark.isEmpty() ? QString() : QStringLiteral(" <b>◀ %1</b>").arg(mark));
      tables_ += QStringLiteral("  %1. %2 %3%4\n").arg(rank).arg(TPlayClock::Text(entry.ms), date, mark.isEmpty() ? QString() : QStringLiteral(" ◀ ") + mark);
    }
  };
  html += QStringLiteral("<tr><td valign=\"top\"><table>");
  // Three levels and then no level for each of three frames gives the twelve tables.
  for (RaetselFrame frame : {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig}) {
    // Closes the previous frame's column and adds a 24-pixel gap; the first column opens above and
    // the last closes after the loop.
    if (frame != RaetselFrame::Rot) html += QStringLiteral("</table></td><td width=\"24\"></td><td valign=\"top\"><table>");
    for (std::optional<RaetselLevel> level :
         {std::optional(RaetselLevel::Leicht), std::optional(RaetselLevel::Mittel), std::optional(RaetselLevel::Schwer), std::optional<RaetselLevel>()})
      add({frame, level});
  }
  html += QStringLiteral("</table></td></tr></table>");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(html, this);
  text->setObjectName(QStringLiteral("bestTimes"));
  text->setTextFormat(Qt::RichText);
  text->setAccessibleName(tables_);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TBestTimesPlay::TBestTimesPlay(TGameStore& store, QObject* parent) : QObject(parent), store_(store) {}

const tessaro::BestTimes& TBestTimesPlay::Times() {
  // Later calls return the cached tables, so a change made to the store elsewhere is not seen.
  if (!read_) {
    read_ = true;
    times_ = store_.ReadBestTimes().reading.times;
  }
  return times_;
}

void TBestTimesPlay::Attach(TGameWindow& window) {
  window_ = &window;
  action_ = new QAction(tr("Best&zeiten…"), &window);
  connect(action_, &QAction::triggered, this, [this] {
    // Nothing happens while a drag is under way; otherwise the play is put back before the modal
    // box opens.
    if (!window_ || window_->play()->InDrag()) return;
    window_->play()->PutBack();
    ShowBox();
  });
  // Both go in before Quit, so the order is Bestzeiten, separator, Quit.
  window.gameMenu()->insertAction(window.quitAction(), action_);
  window.gameMenu()->insertSeparator(window.quitAction());
}

void TBestTimesPlay::ShowBox() {
  // The box lives on the stack; exec() blocks until it closes, and it is destroyed then.
  TBestTimesBox box(Times(), window_);
  box.exec();
}

tessaro::BestTimes::Entered TBestTimesPlay::Enter(const BestTable& table, std::int64_t ms) {
  // Called to load the saved tables first, so that the save below does not replace them with
  // tables holding only this entry.
  Times();
  const QDate today = QDate::currentDate();
  const tessaro::BestTimes::Entered entered = times_.Add(table, ms, {today.year(), today.month(), today.day()});
  // Kept only once the entry is in, so that a failed or killed write loses at most this one.
  if (entered.rank > 0) store_.SaveBestTimes(times_);
  return entered;
}

QString TBestTimesPlay::Said(const tessaro::BestTimes::Entered& entered, std::int64_t ms) {
  // A new best is checked first, so it is announced as such rather than as place 1.
  if (entered.newBest) return tr("Neue Bestzeit: %1").arg(TPlayClock::Text(ms));
  if (entered.rank > 0) return tr("Platz %1 der Bestzeiten: %2").arg(entered.rank).arg(TPlayClock::Text(ms));
  return {};
}
