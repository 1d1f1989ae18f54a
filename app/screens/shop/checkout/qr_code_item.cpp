/*
 * Encodes a text into a matrix of modules and paints it inside a Qt Quick item. Setting the text
 * re-encodes at once and keeps the matrix, so a repaint or a colour change only draws. A text that
 * cannot be encoded leaves size 0, and only the white square is painted.
 */
#include "app/screens/shop/checkout/qr_code_item.h"

#include <qrencode.h>

#include <QPainter>
#include <algorithm>
#include <memory>

namespace app {

namespace {
constexpr int kQuietZone = 4;  // modules of white around the code
}

QrMatrix encodeQr(const QString& text) {
    QrMatrix m;
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the symbol size; the smart pointer frees the code on each
    // return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code) return m;
    m.size = code->width;
    m.dark.resize(static_cast<std::size_t>(m.size) * static_cast<std::size_t>(m.size));
    // Only the lowest bit of a libqrencode byte says dark or light; the others carry other flags.
    for (int i = 0; i < m.size * m.size; ++i) m.dark[static_cast<std::size_t>(i)] = code->data[i] & 1;
    return m;
}

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void QrCodeItem::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // The matrix must be ready before textChanged, which also announces moduleCount.
    matrix_ = encodeQr(text_);
    emit textChanged();
    update();
}

void QrCodeItem::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter) {
    const qreal side = std::min(width(), height());
    painter->fillRect(QRectF(0, 0, side, side), Qt::white);
    if (matrix_.size == 0) return;
    // The quiet zone counts on both sides: 25 modules in 220 pixels give 220 / 33, about 6.67
    // pixels each.
    const qreal module = side / (matrix_.size + 2 * kQuietZone);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    for (int y = 0; y < matrix_.size; ++y)
        for (int x = 0; x < matrix_.size; ++x)
            if (matrix_.at(x, y))
                painter->drawEllipse(
                    QRectF((x + kQuietZone) * module, (y + kQuietZone) * module, module, module));
}

}  // namespace app
