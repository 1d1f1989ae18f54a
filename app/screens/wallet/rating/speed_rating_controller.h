#pragma once
// The behaviour behind SpeedRatingSheet.qml: the signed-in user's stars so far,
// loaded once when the sheet opens, and a new rating sent at the tap of a star
// (one at a time; the stars and the close button wait while it is sent). A
// sent rating closes the sheet with a thank-you; a failed one keeps it open
// with the chosen stars.
//
//   SpeedRatingController { id: rating; context: sheet.context; onCloseRequested: sheet.close() }
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "app/l10n/localization_scope.h"

namespace app {

class ApiProvider;
class ApiService;
class LocalizationScope;
class OstrelMessenger;

class SpeedRatingContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")
    Q_PROPERTY(app::LocalizationScope* l10n READ l10n CONSTANT)

public:
    SpeedRatingContext(ApiService* service, ApiProvider* api, OstrelMessenger* messenger,
                       LocalizationScope* l10n, QObject* parent = nullptr);

    ApiService* service() const;
    ApiProvider* api() const;
    OstrelMessenger* messenger() const;
    LocalizationScope* l10n() const;

private:
    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
    QPointer<OstrelMessenger> messenger_;
    QPointer<LocalizationScope> l10n_;
};

class SpeedRatingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::SpeedRatingContext* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(int stars READ stars NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)

public:
    explicit SpeedRatingController(QObject* parent = nullptr);

    SpeedRatingContext* context() const { return context_.data(); }
    void setContext(SpeedRatingContext* context);
    int stars() const { return stars_; }
    bool loading() const { return loading_; }
    bool submitting() const { return submitting_; }

    // After the sheet's first frame.
    Q_INVOKABLE void loadCurrentRating();
    Q_INVOKABLE void submitRating(int stars);

signals:
    void changed();
    void closeRequested();

private:
    static QCoro::Task<void> loadFlow(QPointer<SpeedRatingController> self);
    static QCoro::Task<void> submitFlow(QPointer<SpeedRatingController> self, std::int64_t stars);
    bool signedIn() const;
    void showFailure() const;

    QPointer<SpeedRatingContext> context_;
    int stars_ = 0;
    bool loading_ = true;
    bool submitting_ = false;
};

}  // namespace app
