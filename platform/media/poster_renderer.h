#pragma once
// The referral poster drawn with QPainter: a white panel with rounded corners
// holding, centred, the title, the tagline, a divider, the code line, the offer
// line, the QR code with the logo, the platforms heading and chips, the
// advisory box and the contact line. Every size scales with the poster's width
// W; the image has the poster's logical size (one pixel per logical unit).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

namespace platform {

struct PosterContent {
    QString title;
    QString tagline;
    QString codeLabel;  // followed by a blank and the code
    QString code;
    QString offerLead;  // lead-in, the days (emphasised), ending
    QString offerDays;
    QString offerEnd;
    QString qrLink;
    QString platformsHeading;
    QStringList platforms;
    QString advisory;
    QString contact;
    QColor tierColor = Qt::black;
    QImage logo;
    qreal textScale = 1;       // design sizes times this
    bool rightToLeft = false;  // a paragraph's parts run from the right
    QFont font;                // the base font (family); sizes and weights are set here
    QFont monoFont;
};

// The panel's height for a width.
qreal posterHeight(const PosterContent& content, qreal width);
// Paints the panel with its top-left corner at (0, 0), clipped to its corners.
void paintPoster(QPainter& painter, const PosterContent& content, qreal width);
// The panel at a pixel ratio of 1: width × ceil(height); a null image for a
// width of 0 or less.
QImage renderPoster(const PosterContent& content, qreal width);
// PNG bytes of an image; empty when the encoding fails.
QByteArray encodePng(const QImage& image);

}  // namespace platform
