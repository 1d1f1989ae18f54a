/*
 * Draws a poster as one centred column of text lines, a QR code, platform chips and an advisory
 * box, with spacing in proportion to the width. Layout runs the same code to measure and to paint:
 * each part moves y_ down by its height and draws only when there is a painter. posterHeight() is
 * the measuring pass, paintPoster() needs its result for the background before it paints, and
 * renderPoster() needs it for the image size. A change in a part's height must therefore apply to
 * both passes.
 */
#include "platform/media/poster_renderer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/qr_renderer.h"

namespace platform {

namespace {

constexpr qreal kRadius = 24;
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kLightGrey(0x9e, 0x9e, 0x9e);

QColor withAlpha(QColor c, qreal a) {
    c.setAlphaF(static_cast<float>(a));
    return c;
}

struct Run {
    QString text;
    QFont font;
    QColor color;
};

QFont sized(const QFont& base, qreal size, int weight, const PosterContent& c) {
    QFont f = base;
    // Pixel sizes are whole and must be above zero, hence the rounding and the lower bound: 8 at a
    // text scale of 1.3 gives 10.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * c.textScale))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// One laid-out pass: measures, and paints when a painter is given.
class Layout {
public:
    Layout(const PosterContent& c, qreal w, QPainter* p) : c_(c), w_(w), p_(p), margin_(0.05 * w) {}

    // Walks the parts from top to bottom and returns the total height, both margins included. For
    // a width of 400 the margin is 20 and the column 360 wide.
    qreal run() {
        y_ = margin_;
        line({{c_.title, sized(c_.font, 22, QFont::Black, c_), c_.tierColor}});
        y_ += 0.005 * w_;
        line({{c_.tagline, sized(c_.font, 10, QFont::DemiBold, c_), kGrey}});
        y_ += 0.02 * w_;
        divider();
        y_ += 0.02 * w_;
        QFont mono = sized(c_.monoFont, 15, QFont::Black, c_);
        // The spacing is absolute, so it stays at 2 pixels when the text scale changes or line()
        // shrinks the font.
        mono.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        line({{c_.codeLabel, sized(c_.font, 13, QFont::DemiBold, c_), kGrey}, {c_.code, mono, c_.tierColor}});
        y_ += 0.008 * w_;
        line({{c_.offerLead, sized(c_.font, 11, QFont::DemiBold, c_), kGrey},
              {c_.offerDays, sized(c_.font, 13, QFont::Black, c_), c_.tierColor},
              {c_.offerEnd, sized(c_.font, 11, QFont::DemiBold, c_), kGrey}});
        y_ += 0.025 * w_;
        qr();
        y_ += 0.025 * w_;
        line({{c_.platformsHeading, sized(c_.font, 9, QFont::Bold, c_), kGrey}});
        y_ += 0.012 * w_;
        chips();
        y_ += 0.02 * w_;
        advisory();
        y_ += 0.015 * w_;
        line({{c_.contact, sized(c_.font, 8, QFont::Normal, c_), kLightGrey}});
        return y_ + margin_;
    }

private:
    qreal inner() const { return w_ - 2 * margin_; }

    // The runs' width with a blank between two runs.
    static qreal widthOf(const std::vector<Run>& runs) {
        qreal width = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const QFontMetricsF m(runs[i].font);
            width += m.horizontalAdvance(runs[i].text);
            if (i + 1 < runs.size()) width += m.horizontalAdvance(QLatin1Char(' '));
        }
        return width;
    }

    // A centred paragraph of runs on one line, a blank between two runs, in
    // reading order; shrunk to fit the column.
    void line(std::vector<Run> runs) {
        qreal height = 0;
        qreal width = widthOf(runs);
        if (width > inner() && width > 0) {
            // All runs shrink by one factor, which keeps their proportions. 450 of text in a
            // column of 360 gives 0.8, so 22 pixels become 17; rounding down keeps the sum from
            // growing past the column again.
            const qreal shrink = inner() / width;
            for (Run& r : runs)
                r.font.setPixelSize(std::max(1, static_cast<int>(std::floor(r.font.pixelSize() * shrink))));
            width = widthOf(runs);
        }
        qreal ascent = 0;
        for (const Run& r : runs) {
            const QFontMetricsF m(r.font);
            // The largest ascent gives a common baseline, so runs of different sizes stand on one
            // line.
            ascent = std::max(ascent, m.ascent());
            height = std::max(height, m.height());
        }
        if (p_) {
            qreal x = (w_ - width) / 2;
            // Drawing always moves from left to right, so for right-to-left text the order is
            // turned and the first run ends up rightmost.
            if (c_.rightToLeft) std::reverse(runs.begin(), runs.end());
            for (const Run& r : runs) {
                const QFontMetricsF m(r.font);
                p_->setFont(r.font);
                p_->setPen(r.color);
                p_->drawText(QPointF(x, y_ + ascent), r.text);
                x += m.horizontalAdvance(r.text) + m.horizontalAdvance(QLatin1Char(' '));
            }
        }
        y_ += height;
    }

    void divider() {
        if (p_) p_->fillRect(QRectF(2 * margin_, y_, w_ - 4 * margin_, 1), withAlpha(c_.tierColor, 0.2));
        y_ += 1;
    }

    void qr() {
        const qreal side = 0.55 * w_;
        if (p_) {
            QrLook look;
            look.color = c_.tierColor;
            look.logo = c_.logo;
            look.logoSide = 0.1 * w_;
            look.logoMargin = 0.015 * w_;
            look.logoShadow = withAlpha(c_.tierColor, 0.3);
            // The code is encoded only when painting; measuring needs no more than the side, which
            // depends on the width alone.
            paintQrCode(*p_, QRectF((w_ - side) / 2, y_, side, side), encodeQrCode(c_.qrLink.toStdString()),
                        look);
        }
        y_ += side;
    }

    void chips() {
        const QFont font = sized(c_.font, 8, QFont::Bold, c_);
        const QFontMetricsF m(font);
        const qreal padX = 0.018 * w_, padY = 0.005 * w_, gap = 0.012 * w_, runGap = 0.008 * w_;
        const qreal chipH = m.height() + 2 * padY;
        // Starts with one empty row so that back() is valid for the first chip.
        std::vector<std::vector<std::pair<QString, qreal>>> rows(1);
        qreal rowWidth = 0;
        for (const QString& name : c_.platforms) {
            // A name too long for the column gets a chip of the full column width, and its text is
            // elided when drawn.
            const qreal chipW = std::min(inner(), m.horizontalAdvance(name) + 2 * padX);
            const qreal next = rows.back().empty() ? chipW : rowWidth + gap + chipW;
            // Chips of 150, 150 and 100 in a column of 360 with a gap of 4.8: the second brings
            // the row to 304.8, the third would make 409.6 and opens a new row. The test for an
            // empty row lets a full-width chip stay where it is.
            if (!rows.back().empty() && next > inner()) {
                rows.emplace_back();
                rowWidth = chipW;
            } else {
                rowWidth = next;
            }
            rows.back().emplace_back(name, chipW);
        }
        // Without platforms no height is added. It also keeps the empty first row out of the loop,
        // where its size minus one would wrap around.
        if (c_.platforms.isEmpty()) return;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) y_ += runGap;
            qreal total = 0;
            for (const auto& [name, chipW] : rows[i]) total += chipW;
            total += gap * static_cast<qreal>(rows[i].size() - 1);
            // Each row is centred by its own total: 304.8 in a width of 400 starts at 47.6.
            qreal x = (w_ - total) / 2;
            for (const auto& [name, chipW] : rows[i]) {
                if (p_) {
                    const QRectF box(x, y_, chipW, chipH);
                    p_->setPen(QPen(withAlpha(c_.tierColor, 0.15), 0.5));
                    p_->setBrush(withAlpha(c_.tierColor, 0.08));
                    p_->drawRoundedRect(box, chipH / 2, chipH / 2);
                    p_->setFont(font);
                    p_->setPen(c_.tierColor);
                    // The extra pixel keeps rounding from eliding a name that just fits.
                    p_->drawText(box, Qt::AlignCenter,
                                 m.elidedText(name, Qt::ElideRight, chipW - 2 * padX + 1));
                }
                x += chipW + gap;
            }
            y_ += chipH;
        }
    }

    // A verified-user mark: a shield with a tick.
    void shield(const QRectF& r) {
        QPainterPath path;
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.top() + r.height() * 0.2);
        path.cubicTo(r.right(), r.top() + r.height() * 0.7, r.center().x() + r.width() * 0.2, r.bottom(),
                     r.center().x(), r.bottom());
        path.cubicTo(r.center().x() - r.width() * 0.2, r.bottom(), r.left(), r.top() + r.height() * 0.7,
                     r.left(), r.top() + r.height() * 0.2);
        path.closeSubpath();
        p_->setPen(Qt::NoPen);
        p_->setBrush(c_.tierColor);
        p_->drawPath(path);
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.68);
        tick.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.36);
        p_->setPen(QPen(Qt::white, std::max<qreal>(1, r.width() * 0.12), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
        p_->setBrush(Qt::NoBrush);
        p_->drawPath(tick);
    }

    void advisory() {
        QFont font = sized(c_.font, 8, QFont::DemiBold, c_);
        const qreal icon = 12 * c_.textScale, pad = 0.02 * w_, spacing = 4;
        // What is left beside the icon: at width 400 and text scale 1, 360 less two pads of 8, the
        // icon's 12 and the spacing of 4 gives 328.
        const qreal textWidth = inner() - 2 * pad - icon - spacing;
        const QFontMetricsF m(font);
        // The height of 1e6 is simply ample room, so that only the width decides how the text
        // wraps.
        const QRectF bounds =
            m.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft, c_.advisory);
        // The icon sets the least height, so a short text cannot make the box lower than the icon
        // and its padding.
        const qreal h = std::max(icon, bounds.height()) + 2 * pad * 0.6;
        if (p_) {
            const QRectF box(margin_, y_, inner(), h);
            p_->setPen(Qt::NoPen);
            p_->setBrush(QColor(0xf5, 0xf5, 0xf5));
            p_->drawRoundedRect(box, 8, 8);
            // Uses the text's real width, so that the icon and a short text are centred together.
            const qreal contentW = icon + spacing + std::min(textWidth, bounds.width());
            const qreal x = box.x() + (box.width() - contentW) / 2;
            shield(QRectF(x, box.center().y() - icon / 2, icon, icon));
            p_->setFont(font);
            p_->setPen(kGrey);
            // Drawn at the same width it was measured with; another width could wrap differently
            // and no longer fit the height.
            p_->drawText(QRectF(x + icon + spacing, box.y(), textWidth, h),
                         Qt::TextWordWrap | Qt::AlignVCenter, c_.advisory);
        }
        y_ += h;
    }

    // A reference: the content must outlive the Layout, which here lasts for one call.
    const PosterContent& c_;
    qreal w_;
    QPainter* p_;
    qreal margin_;
    qreal y_ = 0;
};

}  // namespace

qreal posterHeight(const PosterContent& content, qreal width) {
    if (width <= 0) return 0;
    return Layout(content, width, nullptr).run();
}

void paintPoster(QPainter& painter, const PosterContent& content, qreal width) {
    if (width <= 0) return;
    // The full height is needed before anything is drawn, since the clip and the white ground
    // cover the whole poster.
    const qreal height = posterHeight(content, width);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), kRadius, kRadius);
    // Everything after this, the white ground included, stays within the rounded corners.
    // restore() gives the caller back its clip and hints.
    painter.setClipPath(clip);
    painter.fillRect(QRectF(0, 0, width, height), Qt::white);
    Layout(content, width, &painter).run();
    painter.restore();
}

QImage renderPoster(const PosterContent& content, qreal width) {
    if (width <= 0) return {};
    const int w = static_cast<int>(std::lround(width));
    // Measured at the rounded width, the one painted below, so that both passes agree. Rounding up
    // keeps a last fraction of a pixel: a height of 511.2 gives 512 rows.
    const int h = static_cast<int>(std::ceil(posterHeight(content, w)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    // A new image holds undefined pixels; clearing them leaves the corners outside the clip
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintPoster(painter, content, w);
    painter.end();
    return image;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    if (image.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may have written some bytes already. They are dropped, so an empty result
    // stands for both a null image and a failure.
    if (!image.save(&buffer, "PNG")) bytes.clear();
    return bytes;
}

}  // namespace platform
