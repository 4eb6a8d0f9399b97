#pragma once
// The kinds of component the game's client panel is built of: panels, the tile images and the
// hidden image that carries the tile sheet, the count label and the frame choices; and the tile
// sheet the program carries.

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <memory>

#include "edge_color.h"
#include "picture.h"
#include "shrunk_painting.h"
#include "tileset.h"

class QKeyEvent;
class QPainter;
class TSmoothedPicture;

// The game's window has a fixed border: its title bar offers the system menu, minimising and
// closing, but neither resizing nor maximising.
inline constexpr Qt::WindowFlags kGameWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                    Qt::WindowCloseButtonHint;

// A rectangle of one solid colour that can hold children.
class TPanel : public QWidget, public TShrinksItself {
 public:
  TPanel(QWidget* parent, const char* name, QRect geometry, tessaro::EdgeColor color);
  tessaro::EdgeColor Color() const { return color_; }
  void SetColor(tessaro::EdgeColor color);
  bool PaintShrunk(QPainter& painter, QRect place) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  tessaro::EdgeColor color_;  // red in the lowest byte
};

// Shows its picture at its top-left, unscaled; each picture pixel is a solid block at any
// whole-number device scale, and filtered by area at any other. Mouse input reaches the client
// panel, which routes it (see Tmemory).
class TImage : public QWidget, public TShrinksItself {
 public:
  TImage(QWidget* parent, const char* name, QRect geometry, int number = 0);
  ~TImage() override;
  int Number() const { return number_; }  // the tile it shows, 1..24; 0 for the sheet
  // The picture; one still showing its rectangle of the sheet gets its own pixels here.
  tessaro::Picture& picture();
  const tessaro::Picture& picture() const;
  bool HasPicture() const { return source_ || picture_.Width() != 0; }
  // A pixel of the picture, read where it is, without making the picture.
  tessaro::EdgeColor Pixel(int x, int y) const;
  // Shows the sheet's rectangle at (left, top), at the image's size. Until the picture is
  // first asked for, the image draws straight from the sheet and holds no pixels of its own:
  // most tiles of a game are never turned or laid down. The sheet must outlive the image.
  void CopyRect(const tessaro::TileSheet& source, int left, int top);
  // A Rätsel's fixed tile carries a mark over its picture, which the picture never holds.
  void SetFixed(bool fixed);
  bool Fixed() const { return fixed_; }
  // Below scale 1: the picture filtered by area to its place, kept while it does not change;
  // a fixed tile is painted with its mark at full size and filtered with it.
  bool PaintShrunk(QPainter& painter, QRect place) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintFromSheet(QPainter& painter, QRect area) const;

  mutable tessaro::Picture picture_;
  mutable const tessaro::TileSheet* source_ = nullptr;  // while the picture is still the sheet's
  QRect sourceRect_;
  QImage view_;  // the picture's pixels as Qt sees them, rebuilt when the buffer moves
  std::unique_ptr<TSmoothedPicture> smooth_;  // made at the first fractional scale
  int number_;
  bool fixed_ = false;
};

// The hidden image that carries the tile sheet.
class TSheetImage : public TImage {
 public:
  TSheetImage(QWidget* parent, const char* name, QRect geometry, tessaro::TileSheet sheet);
  const tessaro::TileSheet& sheet() const { return sheet_; }

 private:
  tessaro::TileSheet sheet_;
};

// The count label: a label that keeps, for each text, how it draws over its bare panel, so that a
// new count costs a copy instead of laying the text out and shaping it again, which took nearly
// half of an undo. Where another component lies beneath it, it draws as any label does.
//
// It sizes itself to its text, and tells whoever listens each count it shows.
class TCountLabel : public QLabel {
  Q_OBJECT

 public:
  TCountLabel(const QString& text, TPanel* panel);

  // Shows the text of the count (0..40) and sizes the label to it, then says so.
  void ShowCount(int count, const QString& text);

 signals:
  // A count was shown, its text new or the same as before.
  void Recounted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool OnBarePanel() const;

  TPanel* panel_;
  QHash<QString, QImage> drawn_;  // per text, in the window's pixel format and scale
  tessaro::EdgeColor drawnOver_ = 0;  // the panel's colour they were drawn over
  std::array<QSize, 41> sizes_;  // the label's size for each count 0..40, invalid until first shown
};

// A radio button that reports a choice only when it becomes checked, is reached by Tab only
// while checked, and moves the choice with the arrow keys within its parent's group.
class TRadio : public QRadioButton {
 public:
  TRadio(QWidget* parent, const char* name, QRect geometry, const QString& caption);
  // Checks this button without reporting a choice, as putting back an earlier frame does.
  void CheckQuietly();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Sizes a label of plain text without frame, margin, indent or word wrap as adjustSize() does,
// to its text's bounding box, measuring the text once.
void FitToText(QLabel* label);

// The tile sheet the program carries.
tessaro::TileSheet LoadTileSheet();
