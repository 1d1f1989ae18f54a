/*
 * Serves one picture for QML: it reads a bundled PNG, scales it if asked, multiplies every pixel
 * by a radial fade and hands back the result. The fade needs no shared state, so the loading can
 * run off the UI thread, which the constructor asks for.
 */
#include "app/screens/landing/landing_hero_provider.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr const char* kHeroPicture = ":/assets/status_connected.png";
// Where the globe of the picture stands, as fractions of its side: its centre
// (below the middle), the radius its glow stays whole to and the rim where the
// fade ends, inside the picture's lower edge.
constexpr double kGlobeX = 0.5;
constexpr double kGlobeY = 0.559;
constexpr double kWholeRadius = 0.36;
constexpr double kRimRadius = 0.44;

// Clamped, so x outside the two edges gives exactly 0 or 1. The edges must differ, or the division
// has a zero divisor.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

QImage fadedRoundTheGlobe(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double side = std::min(out.width(), out.height());
    // A null picture, such as one from a failed read, leaves here unchanged.
    if (side <= 0) return out;
    const double cx = kGlobeX * out.width();
    const double cy = kGlobeY * out.height();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Measured from the pixel's centre and divided by the shorter side, so the fade keeps
            // its shape at any scale. At r = 0.40, t is 0.5 and half the pixel is kept.
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / side;
            const double keep = 1 - smoothstep(kWholeRadius, kRimRadius, r);
            if (keep >= 1) continue;
            const QRgb p = line[x];
            const auto scaled = [keep](int channel) { return int(std::lround(channel * keep)); };
            // The format is premultiplied, so the colours must shrink with the alpha; scaling
            // alpha alone would leave colours larger than it.
            line[x] = qRgba(scaled(qRed(p)), scaled(qGreen(p)), scaled(qBlue(p)), scaled(qAlpha(p)));
        }
    }
    return out;
}

LandingHeroProvider::LandingHeroProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage LandingHeroProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    if (id != QLatin1String("hero")) return {};
    QImageReader reader(QString::fromLatin1(kHeroPicture));
    // Both dimensions must be set for scaling; otherwise the picture is read at its own size.
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
    QImage faded = fadedRoundTheGlobe(reader.read());
    if (size) *size = faded.size();
    return faded;
}

}  // namespace app
