// Starts the application, creates the one window and runs the event loop.
#include <QApplication>
#include <QIcon>

#include "language.h"
#include "utessaro.h"
#include "zoom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(MainIcon());
  // German, the game's own, loads nothing; every other language of the desktop gets English.
  UseLanguage(SystemLanguage());
  // The window at the desktop's scale, or scaled down to fit the screen; "Ansicht" rescales it.
  TZoom zoom;
  zoom.Start();
  return app.exec();
}
