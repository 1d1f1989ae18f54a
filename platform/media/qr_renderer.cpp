/*
 * Turns text into a matrix of dark and light modules and draws that matrix as dots with a logo
 * over the middle. Encoding comes first; painting then scales the modules to the given square. It
 * works from back to front: white ground, data dots, the three finders, then shadow, plate and
 * logo, so each layer covers what it overlaps.
 */
#include "platform/media/qr_renderer.h"

#include <qrencode.h>

#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <string>

namespace platform {

namespace {

constexpr int kFinder = 7;  // a finder pattern's side in modules

// The bottom right corner has no finder: with size 21 the module (14, 0) lies in one, while (14,
// 14) is drawn as data.
bool inFinder(int x, int y, int size) {
    const bool left = x < kFinder, top = y < kFinder;
    const bool right = x >= size - kFinder, bottom = y >= size - kFinder;
    return (left && top) || (right && top) || (left && bottom);
}

// A finder pattern as a ring one module wide around a dot three modules wide,
// so a scan line through its centre still reads 1:1:3:1:1.
void paintFinder(QPainter& p, const QPointF& topLeft, qreal module, const QColor& color) {
    const QPointF centre = topLeft + QPointF(3.5 * module, 3.5 * module);
    p.setBrush(Qt::NoBrush);
    // The pen straddles its circle: radius 3 inks from 2.5 to 3.5 modules, so the ring reaches the
    // edges of the 7-module square and leaves one light module around the dot.
    p.setPen(QPen(color, module));
    p.drawEllipse(centre, 3 * module, 3 * module);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, 1.5 * module, 1.5 * module);
}

}  // namespace

QrMatrix encodeQrCode(std::string_view text) {
    QrMatrix m;
    const std::string bytes(text);
    // The length is passed along, so zero bytes in the text do not end it. libqrencode returns
    // null on failure.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_H),
        &QRcode_free);
    if (!code) return m;
    m.size = code->width;
    const auto side = static_cast<std::size_t>(m.size);
    m.dark.resize(side * side);
    // The lowest bit holds the module's colour, the others its role; rows follow each other as
    // at() expects.
    for (int i = 0; i < m.size * m.size; ++i) m.dark[static_cast<std::size_t>(i)] = code->data[i] & 1;
    return m;
}

void paintQrCode(QPainter& p, const QRectF& square, const QrMatrix& code, const QrLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(square, Qt::white);
    if (code.size > 0) {
        // A width of 210 with 21 modules gives 10 each. The width serves both axes, so the
        // rectangle must have equal sides.
        const qreal module = square.width() / code.size;
        p.setPen(Qt::NoPen);
        p.setBrush(look.color);
        for (int y = 0; y < code.size; ++y)
            for (int x = 0; x < code.size; ++x)
                if (code.at(x, y) && !inFinder(x, y, code.size))
                    p.drawEllipse(QRectF(square.x() + x * module, square.y() + y * module, module, module));
        const int far = code.size - kFinder;
        paintFinder(p, square.topLeft(), module, look.color);
        paintFinder(p, square.topLeft() + QPointF(far * module, 0), module, look.color);
        paintFinder(p, square.topLeft() + QPointF(0, far * module), module, look.color);
    }
    if (!look.logo.isNull() && look.logoSide > 0) {
        const qreal box = look.logoSide + 2 * look.logoMargin;
        const QRectF plate(square.center().x() - box / 2, square.center().y() - box / 2, box, box);
        p.setPen(Qt::NoPen);
        for (int i = 3; i >= 1; --i) {  // a faint shadow
            QColor shade = look.logoShadow;
            shade.setAlphaF(static_cast<float>(shade.alphaF() * 0.25));
            p.setBrush(shade);
            // For i = 3 the plate grows by 3 at the sides, 2 on top and 4 below; the layers
            // overlap, so the shade is densest next to the plate.
            p.drawRoundedRect(plate.adjusted(-i, -i + 1, i, i + 1), 4 + i, 4 + i);
        }
        p.setBrush(Qt::white);
        p.drawRoundedRect(plate, 4, 4);
        // A 200 × 100 logo with a side of 40 becomes 40 × 20, centred on the plate.
        QSizeF fitted = QSizeF(look.logo.size()).scaled(look.logoSide, look.logoSide, Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - fitted.width() / 2,
                            square.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
        QPainterPath clip;
        clip.addRoundedRect(target, target.width() * 0.12, target.height() * 0.12);
        p.setClipPath(clip);
        p.drawImage(target, look.logo);
        p.setClipping(false);
    }
    p.restore();
}

}  // namespace platform
