// The two looks: the light one is the game as it is, the dark one keeps every text readable, the
// tiles and bars as distinct and the cursor visible. Checked on the colours, on today's window and
// on what Qt's Fusion style draws in the dark palette.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>

#include <map>

#include "contrast.h"
#include "edge_color.h"
#include "field_cursor.h"
#include "look.h"
#include "text_contrast.h"
#include "utessaro.h"

using tessaro::ContrastRatio;
using tessaro::EdgeColor;

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
const char* GroupName(QPalette::ColorGroup g) {
  return g == QPalette::Active ? "active" : g == QPalette::Inactive ? "inactive" : "disabled";
}

// The colours of the tiles' triangles and of the frame bars.
constexpr EdgeColor kFieldColours[] = {tessaro::kRed, tessaro::kYellow, tessaro::kLightBlue};

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The game's style is the platform's, Fusion on the desktops Qt draws itself.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }
  void cleanup() { ApplyPalette(Look::Light); }

  void lightIsTodaysLook() {
    const LookColours light = ColoursOf(Look::Light);
    QVERIFY(!PaletteOf(Look::Light));
    QVERIFY(!light.panelText);
    // The colours the window is built with today.
    Tmemory form;
    QCOMPARE(light.panel, form.P8->Color());
    QCOMPARE(light.strip, form.P7->Color());
    QCOMPARE(light.panel, tessaro::kWhite);
    QCOMPARE(light.strip, tessaro::Rgb(240, 240, 240));
    // And the cursor's frame as today's draws it: along its left side, the dark band and then
    // the light one, up to the framed place.
    QWidget field;
    field.resize(200, 200);
    auto* cursor = new TCursor(&field);
    cursor->Frame({50, 50});
    cursor->show();
    const QImage drawn = cursor->grab().toImage();
    const int middle = drawn.height() / 2;
    for (int x = 0; x < TCursor::kRing; ++x) {
      const QColor expected = x < TCursor::kRing - light.cursor.innerWidth ? light.cursor.outer : light.cursor.inner;
      QCOMPARE(drawn.pixelColor(x, middle), expected);
    }
  }

  void theLightLookLeavesTheDesktopsPalette() {
    const QPalette before = QApplication::palette();
    QPushButton button(QStringLiteral("Neues Spiel"));
    button.resize(113, 25);
    QPushButton hidden(QStringLiteral("Neues Spiel"));  // a dialog kept for later, say
    hidden.resize(113, 25);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QImage drawnBefore = button.grab().toImage();
    ApplyPalette(Look::Dark);
    QCoreApplication::processEvents();  // widgets are told by posted events
    QVERIFY(QApplication::palette() != before);
    QVERIFY(button.grab().toImage() != drawnBefore);
    QCOMPARE(hidden.palette().color(QPalette::Button), PaletteOf(Look::Dark)->color(QPalette::Button));  // though never shown
    ApplyPalette(Look::Light);
    QCoreApplication::processEvents();
    for (QPalette::ColorGroup group : kGroups)
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole) continue;
        const auto r = static_cast<QPalette::ColorRole>(role);
        QVERIFY2(QApplication::palette().brush(group, r) == before.brush(group, r), GroupName(group));
      }
    QCOMPARE(QApplication::palette().resolveMask(), before.resolveMask());
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_SetPalette));
    QCOMPARE(button.grab().toImage(), drawnBefore);
  }

  void everyTextOfTheDarkPaletteIsReadable() {
    const QPalette dark = *PaletteOf(Look::Dark);
    using R = QPalette;
    const R::ColorRole texts[] = {R::WindowText, R::Text, R::ButtonText, R::BrightText, R::PlaceholderText, R::Link, R::LinkVisited};
    const R::ColorRole backgrounds[] = {R::Window, R::Base, R::AlternateBase, R::Button};
    for (QPalette::ColorGroup group : kGroups) {
      for (R::ColorRole text : texts)
        for (R::ColorRole background : backgrounds) {
          const double ratio = ContrastRatio(Edge(dark.color(group, text)), Edge(dark.color(group, background)));
          const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
          QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("%1: %2 over %3 is %4 : 1")
                                                                   .arg(QLatin1String(GroupName(group)),
                                                                        QLatin1String(roles.valueToKey(text)),
                                                                        QLatin1String(roles.valueToKey(background)))
                                                                   .arg(ratio)));
        }
      QVERIFY(ContrastRatio(Edge(dark.color(group, R::HighlightedText)), Edge(dark.color(group, R::Highlight))) >= tessaro::kTextContrast);
      QVERIFY(ContrastRatio(Edge(dark.color(group, R::ToolTipText)), Edge(dark.color(group, R::ToolTipBase))) >= tessaro::kTextContrast);
    }
  }

  void thePanelsTextsAreReadableInBothLooks() {
    for (Look look : {Look::Light, Look::Dark}) {
      const LookColours colours = ColoursOf(look);
      // Light: the desktop's palette as ever (here Fusion's own, black on white).
      const QPalette palette = PaletteOf(look).value_or(QApplication::palette());
      const QColor text = colours.panelText.value_or(palette.color(QPalette::WindowText));
      QCOMPARE(text, palette.color(QPalette::WindowText));  // the labels draw in the palette's colour
      for (EdgeColor background : {colours.panel, colours.strip})
        QVERIFY2(ContrastRatio(Edge(text), background) >= tessaro::kTextContrast, look == Look::Dark ? "dark" : "light");
      // The frame choices' texts and the button lie on the strip.
      QVERIFY(ContrastRatio(Edge(palette.color(QPalette::WindowText)), colours.strip) >= tessaro::kTextContrast);
      QVERIFY(ContrastRatio(Edge(palette.color(QPalette::ButtonText)), Edge(palette.color(QPalette::Button))) >= tessaro::kTextContrast);
    }
  }

  void theTilesAndBarsStandOutAtLeastAsFarAsOnWhite() {
    const LookColours light = ColoursOf(Look::Light), dark = ColoursOf(Look::Dark);
    for (EdgeColor colour : kFieldColours) {
      QVERIFY2(ContrastRatio(colour, dark.panel) >= ContrastRatio(colour, light.panel), qPrintable(QString::number(colour, 16)));
      QVERIFY(ContrastRatio(colour, dark.strip) >= ContrastRatio(colour, light.strip));
    }
    // The panel is dark, and the strip apart from it as in the light look.
    QVERIFY(tessaro::RelativeLuminance(dark.panel) < 0.05);
    QVERIFY(ContrastRatio(dark.panel, dark.strip) >= ContrastRatio(light.panel, light.strip));
  }

  void theCursorsFrameStandsOutFromWhateverLiesBeneathIt() {
    for (Look look : {Look::Light, Look::Dark}) {
      const LookColours colours = ColoursOf(look);
      const CursorBands& bands = colours.cursor;
      QVERIFY(bands.innerWidth >= 1 && bands.innerWidth < TCursor::kRing);
      // Around a place lie the panel, neighbouring tiles and the bars: one band of two pixels
      // or more stands out from each, as a focus frame must (3 : 1).
      const auto wide = [&](EdgeColor beneath) {
        double best = 1;
        if (TCursor::kRing - bands.innerWidth >= 2) best = std::max(best, ContrastRatio(Edge(bands.outer), beneath));
        if (bands.innerWidth >= 2) best = std::max(best, ContrastRatio(Edge(bands.inner), beneath));
        return best;
      };
      QVERIFY2(wide(colours.panel) >= tessaro::kGraphicContrast, look == Look::Dark ? "dark panel" : "light panel");
      for (EdgeColor colour : kFieldColours) QVERIFY(wide(colour) >= tessaro::kGraphicContrast);
      // The tiles' one-pixel outline lies against the inner band.
      QVERIFY(ContrastRatio(Edge(bands.inner), tessaro::kLineColor) >= tessaro::kGraphicContrast);
    }
  }

  void whatFusionDrawsInTheDarkPaletteIsReadable() {
    ApplyPalette(Look::Dark);
    QCoreApplication::processEvents();
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    const QString text = QStringLiteral("HEIl Neues Spiel");
    const auto check = [&](QWidget& widget, QRect area, const char* what) {
      widget.setFont(font);
      widget.ensurePolished();
      const QImage image = widget.grab().toImage();
      const double ratio = TextContrast(image, area.isNull() ? image.rect() : area);
      QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("%1: %2 : 1").arg(QLatin1String(what)).arg(ratio)));
    };
    QLabel label(text);
    check(label, {}, "label");
    QRadioButton radio(text);
    radio.setChecked(true);
    const QRect radioText(20, 0, 200, 17);
    radio.resize(220, 17);
    check(radio, radioText, "frame choice");
    radio.setEnabled(false);
    check(radio, radioText, "greyed-out frame choice");
    for (bool enabled : {true, false}) {
      QPushButton button(text);
      button.resize(160, 25);
      button.setEnabled(enabled);
      check(button, QRect(6, 5, 148, 15), enabled ? "button" : "greyed-out button");
    }
    QLineEdit edit;
    edit.resize(200, 25);
    edit.setPlaceholderText(text);
    check(edit, QRect(4, 4, 190, 17), "placeholder");
    edit.setText(text);
    check(edit, QRect(4, 4, 190, 17), "typed text");

    QMenu menu;
    menu.setFont(font);
    QAction* on = menu.addAction(text);
    QAction* off = menu.addAction(text);
    off->setEnabled(false);
    QAction* active = menu.addAction(text);
    menu.setActiveAction(active);
    menu.resize(menu.sizeHint());
    menu.ensurePolished();
    const QImage drawnMenu = menu.grab().toImage();
    for (QAction* item : {on, off, active}) {
      const QRect r = menu.actionGeometry(item).adjusted(4, 2, -4, -2);
      const double ratio = TextContrast(drawnMenu, r);
      QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("menu entry: %1 : 1").arg(ratio)));
    }

    QWidget window;
    window.resize(400, 40);
    auto* bar = new QMenuBar(&window);
    bar->setFont(font);
    bar->addMenu(QStringLiteral("Spiel"));
    bar->addMenu(QStringLiteral("Ansicht"))->setEnabled(false);
    bar->resize(400, bar->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage drawnBar = bar->grab().toImage();
    for (QAction* item : bar->actions()) {
      const double ratio = TextContrast(drawnBar, bar->actionGeometry(item).adjusted(2, 2, -2, -2));
      QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("menu bar: %1 : 1").arg(ratio)));
    }
    ApplyPalette(Look::Light);
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
