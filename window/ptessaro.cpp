// Starts the application, creates the one window and runs the event loop.
#include <QApplication>
#include <QIcon>

#include "language.h"
#include "saved_play.h"
#include "utessaro.h"
#include "zoom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(MainIcon());
  // German, the game's own, loads nothing; every other language of the desktop gets English.
  UseLanguage(SystemLanguage());
  // The game the player left, or the first game; kept as it is played.
  TSavedPlay saved;
  // The window at the desktop's scale, or scaled down to fit the screen; "Ansicht" rescales it.
  TZoom zoom;
  saved.Begin(zoom);
  const int code = app.exec();
  saved.Quit();
  return code;
}
