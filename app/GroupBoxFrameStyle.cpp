/*
 * Draws the group box frame of a base style named "fusion" from Qt's own frame picture, read as
 * PNG with format detection turned off. Every other element, and every other base style, goes to
 * the base style. The constructor reads the picture once. drawPrimitive uses it only when the read
 * gave a picture. InstallIfFusion wraps a newly created style of the current style's name.
 */
#include "app/GroupBoxFrameStyle.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QStyleFactory>
#include <QStyleOption>

namespace quorvane {

namespace {

const QString kFusion = QStringLiteral("fusion");
// Fusion's own frame picture and the space it leaves above the frame.
const QString kFramePicture =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int kTopMargin = 3;

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(QStyle* base) : QProxyStyle(base) {
  QImageReader reader(kFramePicture, "png");
  // With detection off, the reader tries only the "png" format given above. A failed read leaves
  // frame_ null, and drawPrimitive then leaves the frame to the base style.
  reader.setAutoDetectImageFormat(false);
  frame_ = QPixmap::fromImage(reader.read());
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox || frame_.isNull() ||
      baseStyle()->name().compare(kFusion, Qt::CaseInsensitive) != 0) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // As Fusion places it: below the title, if there is one.
  int topMargin = kTopMargin;
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  // A null widget, or one that is not a QGroupBox, is treated as titled, so it also gets the
  // title's height added.
  if (!box || box->isCheckable() || !box->title().isEmpty()) {
    // The title band is the taller of the check indicator and one line of text. For example, a
    // 13-pixel indicator and a 16-pixel font line give a top margin of 3 + 16 = 19.
    topMargin +=
        qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
  }
  // The six-pixel margins keep the picture's corners unscaled while its edges and middle stretch
  // over the rectangle below the title.
  qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), QMargins(6, 6, 6, 6),
                    frame_);
}

void GroupBoxFrameStyle::InstallIfFusion() {
  const QString name = QApplication::style()->name();
  if (name.compare(kFusion, Qt::CaseInsensitive) != 0) return;
  // QApplication takes ownership of the style it is given, so the proxy is built on a new style
  // created by name rather than on the object being replaced.
  QApplication::setStyle(new GroupBoxFrameStyle(QStyleFactory::create(name)));
}

}  // namespace quorvane
