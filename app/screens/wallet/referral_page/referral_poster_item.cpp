/*
 * Gathers the item's properties, fixed texts and settings into one PosterContent, which sizes,
 * paints and captures the poster. Because the three uses build the content in the same way, the
 * captured picture matches the one on screen for the same width.
 */
#include "app/screens/wallet/referral_page/referral_poster_item.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include "kestrune/settings.h"

namespace app {

namespace {

// Decoded on the first call and kept for the life of the program, since content() runs at each
// layout, paint and capture. The picture is scaled to exactly 512 by 512, whatever its own
// proportions.
const QImage& posterLogo() {
    static const QImage logo = [] {
        QImageReader reader(QStringLiteral(":/assets/logo.png"));
        reader.setScaledSize(QSize(512, 512));
        return reader.read();
    }();
    return logo;
}

}  // namespace

ReferralPosterItem::ReferralPosterItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ReferralPosterItem::contentChanged, this, &ReferralPosterItem::relayout);
    connect(this, &QQuickItem::widthChanged, this, &ReferralPosterItem::relayout);
    // Gives the item an implicit height before a property or the width has changed.
    relayout();
}

platform::PosterContent ReferralPosterItem::content() const {
    platform::PosterContent c;
    c.title = title_;
    c.tagline = QStringLiteral("AI Agent Security & Privacy Relay");
    c.codeLabel = codeLabel_;
    c.code = code_;
    c.offerLead = offerLead_;
    c.offerDays = offerDays_;
    c.offerEnd = offerEnd_;
    c.qrLink = link_;
    c.platformsHeading = QStringLiteral("Supported AI Platforms");
    c.platforms =
        QString::fromUtf8(settings::kReferralPosterPlatforms).split(QLatin1Char(','), Qt::SkipEmptyParts);
    c.advisory = QString::fromUtf8(settings::kReferralPosterAdvisory);
    c.contact = QString::fromUtf8(settings::kSupportContactAddress);
    c.tierColor = tierColor_;
    c.logo = posterLogo();
    c.textScale = textScale_;
    c.rightToLeft = rightToLeft_;
    c.font = QGuiApplication::font();
    c.monoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return c;
}

void ReferralPosterItem::relayout() {
    setImplicitHeight(platform::posterHeight(content(), width()));
    // A change of colour or text can leave the height as it was, so the repaint is requested
    // explicitly.
    update();
}

QImage ReferralPosterItem::capture() const {
    if (!window() || !isVisible() || width() <= 0) return {};
    return platform::renderPoster(content(), width());
}

void ReferralPosterItem::paint(QPainter* painter) { platform::paintPoster(*painter, content(), width()); }

}  // namespace app
