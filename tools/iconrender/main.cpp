// quorvane-iconrender SVG OUTDIR SIZE...: draws the SVG as OUTDIR/SIZExSIZE.png for each size,
// so the PNG icons of the install are always the program's own SVG, never stale copies.
// quorvane-iconrender SVG OUT.png WIDTHxHEIGHT: draws it once, at that size, into OUT.png: the
// window's pictures, drawn at build time so the program renders no SVG as it starts.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // a build step has no display
  QGuiApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: quorvane-iconrender SVG OUTDIR SIZE...\n"
                 "       quorvane-iconrender SVG OUT.png WIDTHxHEIGHT\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "quorvane-iconrender: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const auto draw = [&svg](QSize size, const QString& path) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "quorvane-iconrender: cannot write %s\n", qPrintable(path));
    return false;
  };
  if (args[2].endsWith(QStringLiteral(".png"))) {
    const QStringList size = args[3].split(QLatin1Char('x'));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (size.size() != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "quorvane-iconrender: %s is not WIDTHxHEIGHT\n", qPrintable(args[3]));
      return 2;
    }
    return draw(QSize(width, height), args[2]) ? 0 : 1;
  }
  for (const QString& sizeText : args.mid(3)) {
    const int size = sizeText.toInt();
    if (!draw(QSize(size, size), args[2] + QStringLiteral("/%1x%1.png").arg(size))) return 1;
  }
  return 0;
}
