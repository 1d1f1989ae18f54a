#pragma once
// The invite tab's five ways to pass the referral on: share the poster as a PNG
// with its link, save the poster into the photo album "Kestrune", share the
// code and a link as text, copy the code, copy a link. Each turns its failures
// into messages, shown only while the page (the owner) still exists. Copy and
// share do nothing while the code is not usable (empty or still loading).
//
//   ReferralShareActions { id: actions; context: page.context }
//   onLongPressed: actions.savePoster(poster, referral.codeText)
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <string>

#include "app/screens/wallet/page/wallet_context.h"

namespace app {

inline constexpr const char* kPosterAlbum = "Kestrune";

class ReferralShareActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::WalletContext* context READ context WRITE setContext NOTIFY contextChanged)

public:
    explicit ReferralShareActions(QObject* parent = nullptr);

    WalletContext* context() const { return context_.data(); }
    void setContext(WalletContext* context);

    // `poster`: the ReferralPoster; `anchor`: the invite tab's box.
    Q_INVOKABLE void sharePoster(QQuickItem* poster, const QString& code, const QString& link,
                                 QQuickItem* anchor);
    Q_INVOKABLE void savePoster(QQuickItem* poster, const QString& code);
    Q_INVOKABLE void shareText(const QString& code, const QString& link, QQuickItem* anchor);
    Q_INVOKABLE void copyCode(const QString& code);
    Q_INVOKABLE void copyLink(const QString& code, const QString& link);

    QCoro::Task<void> sharePosterNow(QPointer<QQuickItem> poster, std::string code, std::string link,
                                     QRect anchor);
    QCoro::Task<void> savePosterNow(QPointer<QQuickItem> poster, std::string code);
    QCoro::Task<void> shareTextNow(std::string code, std::string link, QRect anchor);
    QCoro::Task<void> copyNow(std::string text, bool link);

signals:
    void contextChanged();

private:
    // PNG bytes of the poster, or a message and empty bytes.
    QByteArray capturePoster(QQuickItem* poster);
    std::string text(MessageId id) const;
    void success(const std::string& message);
    void failure(const std::string& message);

    QPointer<WalletContext> context_;
};

// The item's box in screen coordinates; `fallback` when it is not laid out.
QRect globalBox(QQuickItem* item, QRect fallback);

}  // namespace app
