// The zoom's costs, timed by the clock on the offscreen platform with a screen large enough
// for every step: a change of zoom (the window built anew, the play handed over, the first
// frame painted) and a drag move at 75 % and at 150 % beside the same move at 100 %.
//
//   zoom_bench [--runs=N]

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_window.h"
#include "utessaro.h"
#include "zoom.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

ulong stamp = 1;

void Mouse(TZoom& zoom, QEvent::Type type, Qt::MouseButtons held, Qt::MouseButton button, QPoint client) {
  TGameWindow* w = zoom.window();
  const qreal scale = w->windowHandle()->devicePixelRatio();
  const QPointF at = QPointF(w->form()->P8->mapTo(w, client)) * scale;
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      w->windowHandle(), ++stamp, at, at, held, button, type);
}

// One move of a tile in hand and the frame it paints, in microseconds, median of many.
double DragMove(TZoom& zoom, int moves) {
  const QPoint from(78 + 38, 72 + 80 + 38);  // tile 5, in the tray
  Mouse(zoom, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  QCoreApplication::processEvents();
  if (zoom.window()->form()->Selected != 5) {
    std::fprintf(stderr, "tile 5 was not picked up\n");
    std::exit(5);
  }
  std::vector<double> us;
  for (int i = 0; i < moves; ++i) {
    const QPoint to = from + QPoint(4 + (i % 50) * 6, (i % 7) * 3);
    const Clock::time_point start = Clock::now();
    Mouse(zoom, QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, to);
    QCoreApplication::processEvents();  // paints and flushes the frame
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Mouse(zoom, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, from);
  QCoreApplication::processEvents();
  return Median(us);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TESSARO_BIG_SCREEN, 1);
  QApplication app(argc, argv);
  TZoom zoom;
  zoom.Start();
  if (!QTest::qWaitForWindowExposed(zoom.window())) return 3;
  // A game under way: a few tiles in the square, some turned.
  const QPoint cell(536 + 38, 160 + 38);
  for (int k = 0; k < 3; ++k) {
    const QPoint tile(78 + 80 * k + 38, 72 + 38);
    Mouse(zoom, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, tile);
    Mouse(zoom, QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, cell + QPoint(75 * k, 0));
    Mouse(zoom, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, cell + QPoint(75 * k, 0));
  }

  std::vector<double> changeMs;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    if (i % 2 == 0)
      zoom.ZoomIn();
    else
      zoom.ZoomOut();
    if (!QTest::qWaitForWindowExposed(zoom.window())) return 4;
    QCoreApplication::processEvents();  // the first frame painted
    changeMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  while (zoom.Level() > 1.0 + 1e-6) zoom.ZoomOut();
  const double at100 = DragMove(zoom, 400);
  zoom.ZoomOut();  // the one step below 100 %, where each component is painted and shrunk
  if (!QTest::qWaitForWindowExposed(zoom.window())) return 4;
  const double below = zoom.Level();
  const double at75 = DragMove(zoom, 400);
  zoom.ZoomIn();
  zoom.ZoomIn();
  zoom.ZoomIn();
  if (!QTest::qWaitForWindowExposed(zoom.window())) return 4;
  const double level = zoom.Level();
  const double at150 = DragMove(zoom, 400);
  while (zoom.Level() < 2.0 - 1e-6) zoom.ZoomIn();
  if (!QTest::qWaitForWindowExposed(zoom.window())) return 4;
  const double at200 = DragMove(zoom, 400);

  const double change = Median(changeMs);
  std::printf("Zoom, offscreen platform, %d changes between 100 and 125 %%:\n", runs);
  std::printf("  %-44s %10.2f ms (min %.2f, max %.2f)  budget <= 50 ms  %s\n", "a change of zoom, to the first frame",
              change, *std::min_element(changeMs.begin(), changeMs.end()),
              *std::max_element(changeMs.begin(), changeMs.end()), change <= 50 ? "kept" : "MISSED");
  std::printf("  %-44s %10.2f us\n", "a drag move at 100 %, with its frame", at100);
  std::printf("  %-44s %10.2f us  %.2fx  budget <= 2.00x  %s\n",
              below == 0.75 ? "a drag move at 75 %, with its frame" : "a drag move at the step below 100 %", at75,
              at75 / at100, at75 / at100 <= 2 ? "kept" : "MISSED");
  std::printf("  %-44s %10.2f us  %.2fx  budget <= 2.00x  %s\n",
              level == 1.5 ? "a drag move at 150 %, with its frame" : "a drag move at the second step up", at150,
              at150 / at100, at150 / at100 <= 2 ? "kept" : "MISSED");
  std::printf("  %-44s %10.2f us  %.2fx   (a whole-number scale, for comparison)\n",
              "a drag move at 200 %, with its frame", at200, at200 / at100);
  return 0;
}
