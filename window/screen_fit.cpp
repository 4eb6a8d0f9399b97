#include "screen_fit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace screenfit {

double FittingFactor(QSizeF natural, QMargins frame, QSize area, double ceiling) {
  const double roomX = area.width() - frame.left() - frame.right();
  const double roomY = area.height() - frame.top() - frame.bottom();
  if (natural.isEmpty() || roomX <= 0 || roomY <= 0) return 0;
  double f = std::min({ceiling, roomX / natural.width(), roomY / natural.height()});
  // Qt rounds a scaled size to whole pixels: step down until the rounded size fits.
  const auto fits = [&](double g) {
    return std::ceil(natural.width() * g - 1e-9) <= roomX && std::ceil(natural.height() * g - 1e-9) <= roomY;
  };
  while (f > 0 && !fits(f)) f -= 1.0 / 1024;
  return std::max(f, 0.0);
}

QPoint PlaceInside(QSize window, QMargins frame, QRect area) {
  // As before: the window's own area centred, its top no higher than the work area's.
  int left = std::max(area.left(), area.left() + (area.width() - window.width()) / 2);
  int top = std::max(area.top(), area.top() + (area.height() - window.height()) / 2);
  // Then the whole frame inside; where it cannot fit, its top-left edge stays in view.
  const int outerRight = left + window.width() + frame.right();
  const int outerBottom = top + window.height() + frame.bottom();
  if (outerRight > area.right() + 1) left -= outerRight - (area.right() + 1);
  if (outerBottom > area.bottom() + 1) top -= outerBottom - (area.bottom() + 1);
  left = std::max(left, area.left() + frame.left());
  top = std::max(top, area.top() + frame.top());
  return {left, top};
}

QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void TFittingBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);  // sizes the box to its text
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (scrolls_ || !screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = parentWidget() ? FrameOf(*parentWidget()->window()) : QMargins();
  // The frame of the box is not known before it is shown; the main window's stands in for it.
  const int room = area.height() - std::max(frame.top() + frame.bottom(), kLikelyFrame.top() + kLikelyFrame.bottom());
  if (height() <= room) return;
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!label || !grid) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  const int index = grid->indexOf(label);
  if (index < 0) return;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  const int textWidth = label->width();
  const int excess = height() - room;
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("rules_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  grid->removeWidget(label);
  scroll->setWidget(label);
  grid->addWidget(scroll, row, column, rowSpan, columnSpan);
  const int bar = scroll->verticalScrollBar()->sizeHint().width();
  scroll->setFixedSize(textWidth + bar, std::max(label->height() - excess, 4 * fontMetrics().height()));
  scrolls_ = true;
  // The box sets its own fixed size as it is shown; it follows the scrolling text now.
  setFixedSize(width() + bar, height() - (label->height() - scroll->height()));
  // Centred on the game again, at its new height, and inside the work area.
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const int centre = over ? over->geometry().center().y() : area.center().y();
  const int highest = area.top() + std::max(frame.top(), kLikelyFrame.top());
  const int lowest = std::max(highest, area.bottom() + 1 - height() - std::max(frame.bottom(), kLikelyFrame.bottom()));
  move(x(), std::clamp(centre - height() / 2, highest, lowest));
}

}  // namespace screenfit
