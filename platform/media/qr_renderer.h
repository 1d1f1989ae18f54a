#pragma once
// QR codes drawn with QPainter: error-correction level H, automatic version,
// no quiet zone, on white; the three finder patterns and the data modules as
// circles in one colour, and an image over the centre on a small white square
// (level H corrects what it covers).
#include <QColor>
#include <QImage>
#include <QRectF>
#include <string_view>
#include <vector>

class QPainter;

namespace platform {

struct QrMatrix {
    int size = 0;  // modules per side; 0: the text could not be encoded
    std::vector<bool> dark;
    bool at(int x, int y) const {
        return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(x)];
    }
};

QrMatrix encodeQrCode(std::string_view text);

struct QrLook {
    QColor color = Qt::black;
    QImage logo;           // none: no logo
    qreal logoSide = 0;    // the logo's box, fitted (contained) into it
    qreal logoMargin = 0;  // white around the logo
    QColor logoShadow = Qt::transparent;
};

// Paints `code` into `square`; a matrix of size 0 leaves it white.
void paintQrCode(QPainter& painter, const QRectF& square, const QrMatrix& code, const QrLook& look);

}  // namespace platform
