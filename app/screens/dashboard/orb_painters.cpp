/*
 * Paints the orb as separate Qt Quick items, each drawing in its own coordinates from properties
 * set in QML. A property change emits inputsChanged, which schedules a repaint. The ring takes its
 * shapes from orbRingGeometry and only converts the angles. The picture item fetches its image
 * through the shared cache when its source or decode width changes, so painting never loads
 * anything, and it draws a disc when there is no image.
 */
#include "app/screens/dashboard/orb_painters.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "app/screens/dashboard/orb_geometry.h"

namespace app {

namespace {

constexpr int kSixteenthsPerDegree = 16;

// QPainter counts angles counter-clockwise in sixteenths of a degree; the ring's grow clockwise.
int qtAngle(double radians) {
    // A quarter turn clockwise, pi/2, becomes -90 degrees or -1440 units. The sign flip serves
    // start and sweep alike.
    return static_cast<int>(std::lround(-radians * 180 / std::numbers::pi * kSixteenthsPerDegree));
}

QRectF circleRect(QPointF centre, double r) { return {centre.x() - r, centre.y() - r, 2 * r, 2 * r}; }

QColor faded(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QString localPath(const QUrl& url) {
    // QImageReader takes file names, not URLs, so qrc:/a.png must become the resource path
    // :/a.png.
    if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
    if (url.isLocalFile()) return url.toLocalFile();
    return url.toString();
}

// A shield outline centred at `c`, `h` high.
QPainterPath shieldPath(QPointF c, double h) {
    const double w = h * 0.8;
    QPainterPath p;
    p.moveTo(c.x(), c.y() - h / 2);
    p.lineTo(c.x() + w / 2, c.y() - h / 2 + h * 0.16);
    p.cubicTo(c.x() + w / 2, c.y() + h * 0.1, c.x() + w * 0.3, c.y() + h * 0.35, c.x(), c.y() + h / 2);
    // The left side mirrors the right one, with the control points in reverse order because the
    // outline now runs upwards.
    p.cubicTo(c.x() - w * 0.3, c.y() + h * 0.35, c.x() - w / 2, c.y() + h * 0.1, c.x() - w / 2,
              c.y() - h / 2 + h * 0.16);
    p.closeSubpath();
    return p;
}

// A scalloped seal with a tick, centred at `c`, `d` across.
void drawVerifiedSeal(QPainter& painter, QPointF c, double d, const QColor& colour) {
    QPainterPath seal;
    const int points = 12;
    // Vertices lie 15 degrees apart, alternating between the full radius and 86 % of it. The last
    // index, 24, lands on the first point again and closes the outline.
    for (int i = 0; i <= points * 2; ++i) {
        const double a = std::numbers::pi * i / points;
        const double r = (i % 2 == 0) ? d / 2 : d / 2 * 0.86;
        const QPointF at(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            seal.moveTo(at);
        else
            seal.lineTo(at);
    }
    painter.fillPath(seal, colour);
    QPen tick(QColor("#070E1A"), d * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    // The tick is an open path, so the painter must have no brush here; drawPath would otherwise
    // fill the area between its strokes.
    QPainterPath check;
    check.moveTo(c.x() - d * 0.2, c.y());
    check.lineTo(c.x() - d * 0.05, c.y() + d * 0.15);
    check.lineTo(c.x() + d * 0.22, c.y() - d * 0.13);
    painter.drawPath(check);
}

}  // namespace

QImage statusPicture(const QUrl& url, int width) {
    static std::map<std::pair<QString, int>, QImage> cache;
    if (url.isEmpty() || width <= 0) return {};
    // The width is part of the key, so one picture has an entry for each size it was asked for.
    const auto key = std::make_pair(url.toString(), width);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QImageReader reader(localPath(url));
    QImage image;
    if (reader.canRead()) {
        const QSize size = reader.size();
        // Never upscaled: a smaller picture stays at its own size and is drawn stretched.
        if (size.isValid() && size.width() >= width && size.height() >= width)
            reader.setScaledSize(QSize(width, width));
        image = reader.read();
    }
    // A null image is stored too, so a picture that failed to load is not tried again at this
    // width.
    cache.emplace(key, image);
    return image;
}

StatusOrbRing::StatusOrbRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The MEMBER properties have no setters; Qt emits their notify signal when a write changes the
    // value, and this connection turns it into a repaint.
    connect(this, &StatusOrbRing::inputsChanged, this, [this] { update(); });
}

void StatusOrbRing::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2, height() / 2);
    // Recomputed at each paint, as the phase moves the busy arc. The shapes depend on the radius
    // property, not on the item's size, which only sets the centre.
    const OrbRingGeometry g = orbRingGeometry(radius_, busy_, phase_);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(faded(ringColour_, 0.35), 1.2));
    painter->drawEllipse(circleRect(c, g.outerRadius));
    painter->setPen(QPen(faded(accentColour_, 0.2), 1));
    painter->drawEllipse(circleRect(c, g.innerRadius));
    painter->setPen(QPen(faded(ringColour_, 0.3), 1));
    for (const RingArc& dash : g.dashes)
        painter->drawArc(circleRect(c, dash.radius), qtAngle(dash.start), qtAngle(dash.sweep));
    if (g.busyArc) {
        painter->setPen(QPen(accentColour_, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter->drawArc(circleRect(c, g.busyArc->radius), qtAngle(g.busyArc->start),
                         qtAngle(g.busyArc->sweep));
    }
}

StatusOrbPicture::StatusOrbPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &StatusOrbPicture::inputsChanged, this, [this] { update(); });
}

void StatusOrbPicture::setSource(const QUrl& source) {
    // An unchanged value stops here, which spares the lookup and the repaint.
    if (source == source_) return;
    source_ = source;
    reload();
}

void StatusOrbPicture::setDecodeWidth(int width) {
    if (width == decodeWidth_) return;
    decodeWidth_ = width;
    reload();
}

void StatusOrbPicture::reload() {
    // The two inputs arrive one at a time and in either order. While the source is empty or the
    // width is still 0, statusPicture returns a null image without caching it, and the second
    // setter brings the picture.
    image_ = statusPicture(source_, decodeWidth_);
    emit inputsChanged();
}

void StatusOrbPicture::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, width(), height());
    QPainterPath circle;
    circle.addEllipse(box);
    // The clip cuts the corners off the square picture and stays in force for the fallback.
    painter->setClipPath(circle);
    if (!image_.isNull()) {
        painter->drawImage(box, image_);  // square picture in a square box: cover fit
        return;
    }
    // From here on the fallback is drawn. The visual state matters only in this branch, where it
    // picks the glyph; a loaded picture is drawn whatever the state.
    const QPointF c = box.center();
    QRadialGradient gradient(c, box.width() / 2);
    gradient.setColorAt(0, raisedSurface_);
    gradient.setColorAt(0.55, surface_);
    gradient.setColorAt(1, background_);
    painter->fillPath(circle, gradient);
    const double glyph = box.width() * 0.36;
    if (visualState_ == QLatin1String("connected")) {
        drawVerifiedSeal(*painter, c, glyph, accent_);
    } else {
        painter->setPen(QPen(accent_, glyph * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(shieldPath(c, glyph));
    }
}

void StatusOrbShade::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), height());
    QPainterPath circle;
    circle.addEllipse(box);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, Qt::transparent);
    // The second transparent stop holds the upper part clear; without it the darkening would start
    // at the top edge. Transparent is black with zero alpha, so the fade brings in no other tint.
    shade.setColorAt(0.61, Qt::transparent);
    shade.setColorAt(1, QColor(0, 0, 0, 170));
    painter->fillPath(circle, shade);
}

PowerGlyph::PowerGlyph(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PowerGlyph::inputsChanged, this, [this] { update(); });
}

void PowerGlyph::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    // All measures scale with the shorter side, so the symbol keeps its proportions in a box that
    // is not square.
    const double d = std::min(width(), height());
    const QPointF c(width() / 2, height() / 2);
    painter->setPen(QPen(colour_, d * 0.11, Qt::SolidLine, Qt::RoundCap));
    const double r = d * 0.36;
    // An open circle with the gap at twelve o'clock, and the stroke through it.
    painter->drawArc(circleRect(c, r), 120 * kSixteenthsPerDegree, -300 * kSixteenthsPerDegree);
    painter->drawLine(QPointF(c.x(), c.y() - d * 0.46), QPointF(c.x(), c.y() - d * 0.05));
}

}  // namespace app
