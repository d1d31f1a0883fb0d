#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace quorvane {

// Fusion draws a group box's frame from a picture among Qt's resources, which it loads by letting
// Qt guess the picture's format: at the first paint that loads every image format plugin on the
// machine (and libjpeg with them) for one small PNG. This style draws the same frame from the
// same picture, read as the PNG it is. Any other style is left to itself.
class GroupBoxFrameStyle : public QProxyStyle {
 public:
  explicit GroupBoxFrameStyle(QStyle* base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

  // Makes it the application's style when the application's style is Fusion.
  static void InstallIfFusion();

 private:
  QPixmap frame_;
};

}  // namespace quorvane
