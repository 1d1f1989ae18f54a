/*
 * Paints an image over white, packs its grey pixels into one buffer and has zbar scan that for QR
 * codes, returning their texts read as UTF-8, or an empty list for a null image.
 */
#include "tests/support/qr_decode.h"

#include <zbar.h>

#include <QPainter>

namespace testsupport {

using namespace zbar;

QStringList decodeQrCodes(const QImage& image) {
    QStringList found;
    if (image.isNull()) return found;
    // On white, so transparent corners read as background.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    QByteArray raw;
    raw.reserve(grey.width() * grey.height());
    // Qt pads each scan line to a multiple of four bytes, while zbar takes rows without gaps. A 30
    // pixel wide row fills 32 bytes in the image, of which 30 are copied.
    for (int y = 0; y < grey.height(); ++y)
        raw.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* frame = zbar_image_create();
    zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame, static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()));
    // Without a cleanup handler zbar only borrows these bytes, so raw must stay alive and
    // unchanged until the frame is destroyed.
    zbar_image_set_data(frame, raw.constData(), static_cast<unsigned long>(raw.size()), nullptr);
    zbar_scan_image(scanner, frame);
    for (const zbar_symbol_t* s = zbar_image_first_symbol(frame); s; s = zbar_symbol_next(s))
        found << QString::fromUtf8(zbar_symbol_get_data(s),
                                   static_cast<qsizetype>(zbar_symbol_get_data_length(s)));
    zbar_image_destroy(frame);
    zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace testsupport
