#include "rules_box.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

#include "screen_fit.h"

namespace {
constexpr int kTextWidth = 500;  // as wide as the box's label made its text
}  // namespace

TRulesBox::TRulesBox(const QString& title, const QString& richText, QWidget* parent)
    : QMessageBox(QMessageBox::NoIcon, title, richText, QMessageBox::Ok, parent) {
  setTextFormat(Qt::RichText);
  view_ = new QTextEdit(this);
  view_->setObjectName(QStringLiteral("rules_text"));
  view_->setAccessibleName(title);
  view_->setHtml(richText);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setReadOnly(true);
  // A text cursor the arrows move, line by line, for the player and for a screen reader.
  view_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->viewport()->setAutoFillBackground(false);
  // In the label's place; the label stays, hidden, so that the box's text is still its text.
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (label && grid) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    label->hide();
    grid->addWidget(view_, row, column, rowSpan, columnSpan);
  }
  view_->setFocus();
}

void TRulesBox::showEvent(QShowEvent* event) {
  // As tall as the text, unless the screen is lower: then the text scrolls.
  QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  const QMargins frame = parentWidget() ? screenfit::FrameOf(*parentWidget()->window()) : QMargins();
  const int frameHeight = std::max(frame.top() + frame.bottom(), screenfit::kLikelyFrame.top() + screenfit::kLikelyFrame.bottom());
  view_->document()->setTextWidth(kTextWidth);
  const int textHeight = static_cast<int>(view_->document()->size().height()) + 2;
  const int bar = view_->verticalScrollBar()->sizeHint().width();
  // What the box needs besides the text: its margins and the row of buttons.
  const int rest = 4 * fontMetrics().height() + 48;
  const int room = area.height() - frameHeight - rest;
  view_->setFixedSize(kTextWidth + bar, std::max(4 * fontMetrics().height(), std::min(textHeight, room)));
  QMessageBox::showEvent(event);
  // Centred on the game, inside the work area.
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const int centre = over ? over->geometry().center().y() : area.center().y();
  const int highest = area.top() + std::max(frame.top(), screenfit::kLikelyFrame.top());
  const int lowest = std::max(highest, area.bottom() + 1 - height() - std::max(frame.bottom(), screenfit::kLikelyFrame.bottom()));
  move(x(), std::clamp(centre - height() / 2, highest, lowest));
}
