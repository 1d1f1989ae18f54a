#pragma once
// The texts of the QR codes found in an image.
#include <QImage>
#include <QStringList>

namespace testsupport {

QStringList decodeQrCodes(const QImage& image);

}  // namespace testsupport
