// Starts the application, creates the one window and runs the event loop.
#include <QApplication>
#include <QIcon>

#include "appearance.h"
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
  // The look, asked of the desktop while the window is built; the one chosen is kept with the
  // game's settings and taken from them before the first window is shown.
  TAppearance appearance;
  QObject::connect(&saved, &TSavedPlay::SettingsTaken, &appearance,
                   [&appearance](const tessaro::SavedSettings& settings) { appearance.SetChoice(settings.appearance); });
  QObject::connect(&appearance, &TAppearance::ChoiceChanged, &saved, &TSavedPlay::SetAppearance);
  // The window at the desktop's scale, or scaled down to fit the screen; "Ansicht" rescales it.
  TZoom zoom;
  appearance.Attach(zoom);
  saved.Begin(zoom);
  const int code = app.exec();
  saved.Quit();
  return code;
}
