#pragma once
// A QR code of a text, drawn as round modules in one colour on a white square
// with its quiet zone:   QrCode { text: state.redirectUrl; width: 220; height: 220 }
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <vector>

namespace app {

// The modules of a QR code (medium error correction), row by row; empty when the
// text cannot be encoded.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const {
        return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(x)];
    }
};
QrMatrix encodeQr(const QString& text);

class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    int moduleCount() const { return matrix_.size; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void colorChanged();

private:
    QString text_;
    QColor color_{Qt::black};
    QrMatrix matrix_;
};

}  // namespace app
