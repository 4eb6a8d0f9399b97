// Starts the application, creates the one window and runs the event loop.
#include <QApplication>
#include <QIcon>

#include "game_window.h"
#include "utessaro.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(MainIcon());
  TGameWindow window;
  memory = window.form();
  window.show();
  return app.exec();
}
