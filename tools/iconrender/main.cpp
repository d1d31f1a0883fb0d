// quorvane-iconrender SVG OUTDIR SIZE...: draws the SVG as OUTDIR/SIZExSIZE.png for each size,
// so the PNG icons of the install are always the program's own SVG, never stale copies.
// quorvane-iconrender SVG OUT.png WIDTHxHEIGHT: draws it once, at that size, into OUT.png: the
// window's pictures, drawn at build time so the program renders no SVG as it starts.
// quorvane-iconrender SVG OUT.ico SIZE...: one Windows icon file holding each size as PNG (as
// Windows reads them since Vista), for the programs' and the installer's icon.
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

void PutLittleEndian(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The ICONDIR header, one ICONDIRENTRY per image, then the PNGs themselves.
QByteArray IconFile(const QList<QByteArray>& pngs, const QList<int>& sizes) {
  QByteArray out;
  PutLittleEndian(out, 0, 2);  // reserved
  PutLittleEndian(out, 1, 2);  // an icon, not a cursor
  PutLittleEndian(out, static_cast<quint32>(pngs.size()), 2);
  quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const quint32 side = sizes[i] >= 256 ? 0 : static_cast<quint32>(sizes[i]);  // 0 means 256
    PutLittleEndian(out, side, 1);
    PutLittleEndian(out, side, 1);
    PutLittleEndian(out, 0, 1);   // no palette
    PutLittleEndian(out, 0, 1);   // reserved
    PutLittleEndian(out, 1, 2);   // planes
    PutLittleEndian(out, 32, 2);  // bits per pixel
    PutLittleEndian(out, static_cast<quint32>(pngs[i].size()), 4);
    PutLittleEndian(out, offset, 4);
    offset += static_cast<quint32>(pngs[i].size());
  }
  for (const QByteArray& png : pngs) out.append(png);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");  // a build step has no display
  QGuiApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: quorvane-iconrender SVG OUTDIR SIZE...\n"
                 "       quorvane-iconrender SVG OUT.png WIDTHxHEIGHT\n"
                 "       quorvane-iconrender SVG OUT.ico SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "quorvane-iconrender: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const auto picture = [&svg](QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
  };
  const auto draw = [&picture](QSize size, const QString& path) {
    if (picture(size).save(path, "PNG")) return true;
    std::fprintf(stderr, "quorvane-iconrender: cannot write %s\n", qPrintable(path));
    return false;
  };
  if (args[2].endsWith(QStringLiteral(".ico"))) {
    QList<QByteArray> pngs;
    QList<int> sizes;
    for (const QString& sizeText : args.mid(3)) {
      const int size = sizeText.toInt();
      if (size <= 0 || size > 256) {
        std::fprintf(stderr, "quorvane-iconrender: %s is not a size from 1 to 256\n",
                     qPrintable(sizeText));
        return 2;
      }
      QBuffer png;
      png.open(QIODevice::WriteOnly);
      if (!picture(QSize(size, size)).save(&png, "PNG")) return 1;
      pngs << png.data();
      sizes << size;
    }
    QFile out(args[2]);
    if (out.open(QIODevice::WriteOnly) && out.write(IconFile(pngs, sizes)) >= 0 && out.flush()) {
      return 0;
    }
    std::fprintf(stderr, "quorvane-iconrender: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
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
