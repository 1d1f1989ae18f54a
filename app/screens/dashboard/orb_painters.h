#pragma once
// The drawn layers of the status orb: the ring with its busy arc, the picture
// of a visual state (or the fallback disc when it cannot be loaded), the shade
// behind the caption and the power symbol of the badge.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QUrl>

namespace app {

// The status picture at `url` decoded at exactly width × width, from the shared
// cache; a null image when it cannot be loaded. Keeps every decoded picture.
QImage statusPicture(const QUrl& url, int width);

class StatusOrbRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor ringColour MEMBER ringColour_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor accentColour MEMBER accentColour_ NOTIFY inputsChanged)
    Q_PROPERTY(bool busy MEMBER busy_ NOTIFY inputsChanged)
    Q_PROPERTY(double phase MEMBER phase_ NOTIFY inputsChanged)

public:
    explicit StatusOrbRing(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    double radius_ = 0;
    QColor ringColour_;
    QColor accentColour_;
    bool busy_ = false;
    double phase_ = 0;
};

// The picture of one visual state, filling the circle (cover fit); the fallback
// disc (a radial gradient with a shield, or a verified seal while connected)
// when the picture cannot be loaded.
class StatusOrbPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY inputsChanged)
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY inputsChanged)
    Q_PROPERTY(QString visualState MEMBER visualState_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor background MEMBER background_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor surface MEMBER surface_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor raisedSurface MEMBER raisedSurface_ NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY inputsChanged)
    // The picture was found; false while the fallback disc is drawn.
    Q_PROPERTY(bool loaded READ loaded NOTIFY inputsChanged)

public:
    explicit StatusOrbPicture(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    int decodeWidth() const { return decodeWidth_; }
    void setDecodeWidth(int width);
    bool loaded() const { return !image_.isNull(); }

signals:
    void inputsChanged();

private:
    void reload();

    QUrl source_;
    int decodeWidth_ = 0;
    QImage image_;
    QString visualState_;
    QColor background_, surface_, raisedSurface_, accent_;
};

// Transparent down to 61 % of the height, darkening towards the bottom; clipped to the circle.
class StatusOrbShade : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit StatusOrbShade(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    void paint(QPainter* painter) override;
};

class PowerGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor colour MEMBER colour_ NOTIFY inputsChanged)
public:
    explicit PowerGlyph(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    QColor colour_;
};

}  // namespace app
