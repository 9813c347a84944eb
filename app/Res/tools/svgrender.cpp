// Build-time helper: renders the SVG sources of the picture resources.
//
//   vellora-svgrender png <in.svg> <out.png> <scale> [<from> <to>]
//       Renders at the SVG's own width/height times <scale>; with <from> and
//       <to>, every occurrence of the text <from> in the SVG (a colour such as
//       "#A9B1B9") is replaced by <to> first, which gives hover variants.
//   vellora-svgrender ico <in.svg> <out.ico> <size> [<size>...]
//       Writes a Windows icon holding one PNG-compressed image per size.
#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QVector>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

QImage Render(QSvgRenderer& svg, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    svg.render(&p, QRectF(0, 0, w, h));
    p.end();
    return img;
}

void PutLE16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void PutLE32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

int Fail(const char* msg, const char* arg) {
    std::fprintf(stderr, "vellora-svgrender: %s %s\n", msg, arg ? arg : "");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Text in a drawing needs fonts, and fonts need a QGuiApplication; the
    // offscreen platform needs no display (and a build never uses one).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(
            stderr, "usage: %s png <in.svg> <out.png> <scale> | ico <in.svg> <out.ico> <size>...\n",
            argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) return Fail("cannot open", argv[2]);
    QByteArray text = in.readAll();
    if (mode == "png" && argc >= 7) text.replace(QByteArray(argv[5]), QByteArray(argv[6]));
    QSvgRenderer svg(text);
    if (!svg.isValid()) return Fail("cannot read", argv[2]);
    const QSize base = svg.defaultSize();
    if (base.isEmpty()) return Fail("no width/height in", argv[2]);

    if (mode == "png") {
        const int scale = std::atoi(argv[4]);
        if (scale < 1) return Fail("bad scale", argv[4]);
        const QImage img = Render(svg, base.width() * scale, base.height() * scale);
        if (!img.save(QString::fromLocal8Bit(argv[3]), "PNG")) return Fail("cannot write", argv[3]);
        return 0;
    }
    if (mode == "ico") {
        QVector<QByteArray> pngs;
        QVector<int> sizes;
        for (int i = 4; i < argc; ++i) {
            const int s = std::atoi(argv[i]);
            if (s < 1 || s > 256) return Fail("bad icon size", argv[i]);
            QByteArray data;
            QBuffer buf(&data);
            buf.open(QIODevice::WriteOnly);
            Render(svg, s, s).save(&buf, "PNG");
            pngs.append(data);
            sizes.append(s);
        }
        QByteArray out;
        PutLE16(out, 0);             // reserved
        PutLE16(out, 1);             // type: icon
        PutLE16(out, sizes.size());  // image count
        quint32 offset = 6 + 16 * quint32(sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            out.append(char(sizes[i] == 256 ? 0 : sizes[i]));  // width (0 means 256)
            out.append(char(sizes[i] == 256 ? 0 : sizes[i]));  // height
            out.append(char(0));                               // palette size
            out.append(char(0));                               // reserved
            PutLE16(out, 1);                                   // colour planes
            PutLE16(out, 32);                                  // bits per pixel
            PutLE32(out, quint32(pngs[i].size()));
            PutLE32(out, offset);
            offset += quint32(pngs[i].size());
        }
        for (const QByteArray& p : pngs) out.append(p);
        QFile f(QString::fromLocal8Bit(argv[3]));
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
            return Fail("cannot write", argv[3]);
        return 0;
    }
    return Fail("unknown mode", argv[1]);
}
