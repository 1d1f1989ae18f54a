#pragma once
// The referral poster on screen: the platform's poster renderer painted into
// the item, which is as tall as the poster is for its width. capture() renders
// the same poster at a pixel ratio of 1 for sharing and saving.
//
//   ReferralPoster { width: 320; code: "ANN42"; link: "https://..."; tierColor: "#CD7F32" }
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

#include "platform/media/poster_renderer.h"

namespace app {

class ReferralPosterItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReferralPoster)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY contentChanged)
    Q_PROPERTY(QString codeLabel MEMBER codeLabel_ NOTIFY contentChanged)
    Q_PROPERTY(QString code MEMBER code_ NOTIFY contentChanged)
    Q_PROPERTY(QString offerLead MEMBER offerLead_ NOTIFY contentChanged)
    Q_PROPERTY(QString offerDays MEMBER offerDays_ NOTIFY contentChanged)
    Q_PROPERTY(QString offerEnd MEMBER offerEnd_ NOTIFY contentChanged)
    Q_PROPERTY(QString link MEMBER link_ NOTIFY contentChanged)
    Q_PROPERTY(QColor tierColor MEMBER tierColor_ NOTIFY contentChanged)
    Q_PROPERTY(qreal textScale MEMBER textScale_ NOTIFY contentChanged)
    Q_PROPERTY(bool rightToLeft MEMBER rightToLeft_ NOTIFY contentChanged)

public:
    explicit ReferralPosterItem(QQuickItem* parent = nullptr);

    platform::PosterContent content() const;
    // The poster as shown, one pixel per logical unit; null when it is not
    // laid out (no width, not in a window).
    Q_INVOKABLE QImage capture() const;

    void paint(QPainter* painter) override;

signals:
    void contentChanged();

private:
    void relayout();

    QString title_, codeLabel_, code_, offerLead_, offerDays_, offerEnd_, link_;
    QColor tierColor_ = Qt::black;
    qreal textScale_ = 1;
    bool rightToLeft_ = false;
};

}  // namespace app
