// Draws the status orb's four pictures into assets/status_<state>.png.
// Run by hand after a change of the drawing:
//   g++ -std=c++20 -fPIC tools/dashboard/make_status_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o
//   /tmp/make_status_images QT_QPA_PLATFORM=offscreen /tmp/make_status_images assets
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kSize = 1024;

struct Look {
    const char* name;
    QColor glow;      // the light at the heart of the picture
    QColor rim;       // the horizon arc
    double strength;  // how much of the glow shows
    int arcs;         // lines of the globe
};

void drawPicture(const Look& look, const QString& path) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#070E1A"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kSize / 2.0, kSize / 2.0);

    // Deep night sky with the state's light rising from below.
    QRadialGradient sky(QPointF(c.x(), kSize * 0.78), kSize * 0.75);
    QColor glow = look.glow;
    glow.setAlphaF(static_cast<float>(look.strength));
    sky.setColorAt(0, glow);
    sky.setColorAt(0.55, QColor(16, 29, 46, 220));
    sky.setColorAt(1, QColor("#070E1A"));
    p.fillRect(image.rect(), sky);

    // Stars.
    unsigned seed = 7;
    for (int i = 0; i < 140; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % kSize;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % (kSize * 6 / 10);
        const double r = 1.0 + (i % 3) * 0.8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 245, 255, 60 + (i * 37) % 150));
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // The globe: a dark sphere with meridians and parallels in the state's colour.
    const double R = kSize * 0.34;
    const QPointF g(c.x(), c.y() + kSize * 0.06);
    QRadialGradient sphere(QPointF(g.x() - R * 0.35, g.y() - R * 0.4), R * 1.5);
    sphere.setColorAt(0, QColor("#1D3B52"));
    sphere.setColorAt(1, QColor("#08111F"));
    p.setBrush(sphere);
    p.setPen(QPen(look.rim, 6));
    p.drawEllipse(g, R, R);
    QColor line = look.rim;
    line.setAlpha(120);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, 3));
    for (int i = 1; i <= look.arcs; ++i) {
        const double w = R * std::cos(std::numbers::pi / 2 * i / (look.arcs + 1));
        p.drawEllipse(g, w, R);
    }
    for (int i = -2; i <= 2; ++i) {
        const double y = g.y() + R * i / 3.0;
        const double half = std::sqrt(std::max(0.0, R * R - (y - g.y()) * (y - g.y())));
        p.drawLine(QPointF(g.x() - half, y), QPointF(g.x() + half, y));
    }

    // A halo around the globe.
    QRadialGradient halo(g, R * 1.35);
    QColor h0 = look.glow;
    h0.setAlpha(0);
    QColor h1 = look.glow;
    h1.setAlphaF(static_cast<float>(0.45 * look.strength));
    halo.setColorAt(0.7, h0);
    halo.setColorAt(0.76, h1);
    halo.setColorAt(1, h0);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(g, R * 1.35, R * 1.35);
    p.end();
    if (!image.save(path, "PNG")) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    const Look looks[] = {
        {"disconnected", QColor("#5B7288"), QColor("#8DA5BC"), 0.35, 3},
        {"connecting", QColor("#5FB5D6"), QColor("#7DE2EE"), 0.6, 4},
        {"connected", QColor("#2FD8C0"), QColor("#7DE2EE"), 0.95, 5},
        {"disconnecting", QColor("#D69A5F"), QColor("#EEC27D"), 0.55, 4},
    };
    for (const Look& look : looks) drawPicture(look, dir + "/status_" + look.name + ".png");
    return 0;
}
