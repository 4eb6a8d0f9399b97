// Starts the application, creates the one window and runs the event loop.
#include <QApplication>
#include <QIcon>

#include "appearance.h"
#include "utessaro.h"
#include "zoom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(MainIcon());
  // The look, asked of the desktop while the window is built.
  TAppearance appearance;
  // The window at the desktop's scale, or scaled down to fit the screen; "Ansicht" rescales it.
  TZoom zoom;
  appearance.Attach(zoom);
  zoom.Start();
  return app.exec();
}
