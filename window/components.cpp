#include "components.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QPainter>
#include <QResource>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

#include "device_pixels.h"
#include "fixed_mark.h"
#include "tile_smoothing.h"

using namespace tessaro;

namespace {
QColor ToQColor(EdgeColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

void FitToText(QLabel* label) {
  // The label's own size hint lays the text out three times over, which for the task text is a
  // tenth of a millisecond of every start.
  label->resize(label->fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, label->text()).size());
}

TileSheet LoadTileSheet() {
  // Stored uncompressed, the sheet is read in place from the program's own image, which
  // outlives every window.
  const QResource resource(QStringLiteral(":/assets/tilesheet.bmp"));
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    const std::span<const std::uint8_t> bytes(resource.data(), static_cast<std::size_t>(resource.size()));
    if (std::optional<TileSheet> sheet = TileSheet::Open(bytes)) return std::move(*sheet);
  }
  // Only a damaged build gets here; the drawing rule gives the same pixels.
  qWarning("The tile sheet inside the program cannot be read; drawing it instead.");
  return TileSheet::Drawn();
}

TPanel::TPanel(QWidget* parent, const char* name, QRect geometry, EdgeColor color) : QWidget(parent), color_(color) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetColor(EdgeColor color) {
  color_ = color;
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  QPainter(this).fillRect(event->rect(), ToQColor(color_));
}

bool TPanel::PaintShrunk(QPainter& painter, QRect place) {
  painter.fillRect(place, ToQColor(color_));
  return true;
}

TImage::TImage(QWidget* parent, const char* name, QRect geometry, int number) : QWidget(parent), number_(number) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  setCursor(Qt::PointingHandCursor);
  // The client panel hit-tests tiles itself, so that only a left press captures the pointer.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImage::CopyRect(const TileSheet& source, int left, int top) {
  source_ = &source;
  sourceRect_ = {left, top, width(), height()};
  picture_ = Picture();
  view_ = QImage();
  update();
}

const Picture& TImage::picture() const {
  if (source_) {
    picture_ = Picture(sourceRect_.width(), sourceRect_.height(), Picture::Unfilled{});
    source_->CopyTo(picture_, sourceRect_.x(), sourceRect_.y());
    source_ = nullptr;
  }
  return picture_;
}

EdgeColor TImage::Pixel(int x, int y) const {
  return source_ ? source_->Pixel(sourceRect_.x() + x, sourceRect_.y() + y) : picture_.Pixel(x, y);
}

Picture& TImage::picture() { return const_cast<Picture&>(std::as_const(*this).picture()); }

TImage::~TImage() = default;

namespace {
// Qt's raster engine hands a fill of more than 96 spans to its thread pool and waits for it,
// which for a tile costs more than the fill: a tile is drawn in bands that it fills at once.
constexpr int kBandRows = 40;

// Draws the image at the point in bands of the given number of its rows.
void DrawInBands(QPainter& painter, QPoint at, const QImage& image, int rows) {
  for (int band = 0; band < image.height(); band += rows)
    painter.drawImage(at + QPoint(0, band), image, QRect(0, band, image.width(), std::min(rows, image.height() - band)));
}
}  // namespace

void TImage::PaintFromSheet(QPainter& painter, QRect area) const {
  area &= rect();
  if (area.isEmpty()) return;
  // The rows to be drawn, cut afresh at every paint into pixels all images share, in Qt's own
  // 32-bit format, which it copies to the screen without converting.
  static QImage rows;
  if (rows.size() != sourceRect_.size()) rows = QImage(sourceRect_.size(), QImage::Format_RGB32);
  source_->CopyToScreen(reinterpret_cast<std::uint32_t*>(rows.bits()), rows.bytesPerLine() / 4, sourceRect_.x(),
                        sourceRect_.y(), sourceRect_.width(), area.top(), area.height());
  painter.drawImage(QPoint(0, area.top()), rows, QRect(0, area.top(), rows.width(), area.height()));
}

void TImage::paintEvent(QPaintEvent* event) {
  if (!HasPicture()) return;
  QPainter painter(this);
  // Not the widget's ratio: below scale 1 the tile paints at full size into an image that the
  // window then shrinks (shrunk_painting.h).
  const qreal scale = PaintedRatio(painter);
  if (source_ && scale == 1) {
    PaintFromSheet(painter, event->rect());
    if (fixed_) PaintFixedMark(painter, size());
    return;
  }
  const Picture& shown = picture();
  if (scale != std::floor(scale)) {
    // Drawn in device pixels, from the device pixel Qt puts the image's top-left at.
    if (const std::optional<QPoint> origin = DevicePixelOrigin(painter)) {
      if (!smooth_) smooth_ = std::make_unique<TSmoothedPicture>();
      const QSize device = (QSizeF(shown.Width(), shown.Height()) * scale).toSize();
      DrawInBands(painter, *origin, smooth_->For(shown, device), kBandRows);
      if (fixed_) {
        painter.resetTransform();  // the mark is drawn in the tile's own pixels, as at whole scales
        PaintFixedMark(painter, size());
      }
      return;
    }
  }
  const auto* bits = reinterpret_cast<const uchar*>(shown.Data());
  if (view_.constBits() != bits || view_.width() != shown.Width())
    view_ = QImage(bits, shown.Width(), shown.Height(), shown.BytesPerLine(), QImage::Format_RGBX8888);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (scale <= 1)
    painter.drawImage(QPoint(0, 0), view_);
  else  // scaled up, in bands of whole picture rows, as at fractional scales
    DrawInBands(painter, QPoint(0, 0), view_, std::max(1, static_cast<int>(kBandRows / scale)));
  if (fixed_) PaintFixedMark(painter, size());
}

bool TImage::PaintShrunk(QPainter& painter, QRect place) {
  if (fixed_) return false;
  if (!HasPicture()) return true;
  if (!smooth_) smooth_ = std::make_unique<TSmoothedPicture>();
  DrawInBands(painter, place.topLeft(), smooth_->For(picture(), place.size()), kBandRows);
  return true;
}

void TImage::SetFixed(bool fixed) {
  if (fixed_ == fixed) return;
  fixed_ = fixed;
  update();
}

TSheetImage::TSheetImage(QWidget* parent, const char* name, QRect geometry, TileSheet sheet)
    : TImage(parent, name, geometry), sheet_(std::move(sheet)) {}

TCountLabel::TCountLabel(const QString& text, TPanel* panel) : QLabel(text, panel), panel_(panel) {}

void TCountLabel::ShowCount(int count, const QString& text) {
  // A new text is announced to a screen reader by the label itself; the same text is not.
  setText(text);
  // Measuring the text lays it out, most of a drop; there are only 41 counts, so each one's size
  // is measured once and then reused.
  QSize& size = sizes_.at(static_cast<std::size_t>(count));
  if (!size.isValid()) {
    FitToText(this);
    size = this->size();
  } else {
    resize(size);
  }
  emit Recounted();
}

bool TCountLabel::OnBarePanel() const {
  for (QObject* child : panel_->children()) {  // bottom first, as drawn
    if (child == this) return true;            // what follows is drawn above
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && w->geometry().intersects(geometry())) return false;
  }
  return true;
}

void TCountLabel::paintEvent(QPaintEvent* event) {
  QBackingStore* store = window()->backingStore();
  const auto* target = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
  // The label's own drawing, for anything but plain text with nothing but the panel beneath.
  if (!target || textFormat() == Qt::RichText || Qt::mightBeRichText(text()) || margin() != 0 || indent() > 0 ||
      !OnBarePanel()) {
    QLabel::paintEvent(event);
    return;
  }
  if (panel_->Color() != drawnOver_) {
    drawn_.clear();
    drawnOver_ = panel_->Color();
  }
  QImage& image = drawn_[text()];
  // Below scale 1 the label paints at full size and the window shrinks it (shrunk_painting.h).
  const qreal scale = std::max<qreal>(1, target->devicePixelRatio());
  if (image.format() != target->format() || image.devicePixelRatio() != scale || image.deviceIndependentSize() != QSizeF(size())) {
    // Drawn as the label draws its plain text, over the panel's colour, in the window's own
    // pixel format and scale: the pixels the window would get.
    image = QImage((QSizeF(size()) * scale).toSize(), target->format());
    image.setDevicePixelRatio(scale);
    image.fill(QColor(RedOf(panel_->Color()), GreenOf(panel_->Color()), BlueOf(panel_->Color())));
    QPainter painter(&image);
    painter.setFont(font());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const int flags = int(align) | (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
  }
  QPainter(this).drawImage(QPoint(0, 0), image);
}

void TCountLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      sizes_.fill(QSize());  // a new font or style sizes the texts anew
      [[fallthrough]];
    case QEvent::PaletteChange:
    case QEvent::EnabledChange: drawn_.clear(); break;
    default: break;
  }
  QLabel::changeEvent(event);
}

TRadio::TRadio(QWidget* parent, const char* name, QRect geometry, const QString& caption)
    : QRadioButton(caption, parent) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  setFocusPolicy(Qt::ClickFocus);
  // Tab reaches only the checked button of the group.
  connect(this, &QAbstractButton::toggled, this,
          [this](bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); });
}

void TRadio::CheckQuietly() {
  // The group unchecks the others, which must not report either.
  QList<TRadio*> group;
  for (QObject* child : parent()->children())
    if (auto* radio = dynamic_cast<TRadio*>(child)) group.append(radio);
  const bool hadFocus = std::any_of(group.begin(), group.end(), [](TRadio* r) { return r->hasFocus(); });
  for (TRadio* radio : group) radio->blockSignals(true);
  setChecked(true);
  for (TRadio* radio : group) {
    radio->blockSignals(false);
    radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
  // As the arrow keys do, the focus goes with the choice.
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void TRadio::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    default: QRadioButton::keyPressEvent(event); return;
  }
  QList<TRadio*> group;
  for (QObject* child : parent()->children())
    if (auto* radio = dynamic_cast<TRadio*>(child)) group.append(radio);
  const auto count = group.size();
  TRadio* next = group[(group.indexOf(this) + step + count) % count];
  next->setFocus(Qt::TabFocusReason);
  next->setChecked(true);
}
