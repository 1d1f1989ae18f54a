/*
 * Loads the user's stars and sends a new rating through two coroutines, each started by a plain
 * method that the sheet calls. Both hold the controller by QPointer, since the sheet may close
 * during a wait, and test it before touching a member again. Every change of state is followed by
 * changed(), which all four properties share. A missing context or service ends either path early
 * instead of leaving its busy flag set.
 */
#include "app/screens/wallet/rating/speed_rating_controller.h"

#include "app/api/provider/api_provider.h"
#include "app/api/review/app_rating.h"
#include "app/api/service/api_service.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "base/async.h"

namespace app {

SpeedRatingContext::SpeedRatingContext(ApiService* service, ApiProvider* api, OstrelMessenger* messenger,
                                       LocalizationScope* l10n, QObject* parent)
    : QObject(parent), service_(service), api_(api), messenger_(messenger), l10n_(l10n) {}

ApiService* SpeedRatingContext::service() const { return service_.data(); }
ApiProvider* SpeedRatingContext::api() const { return api_.data(); }
OstrelMessenger* SpeedRatingContext::messenger() const { return messenger_.data(); }
LocalizationScope* SpeedRatingContext::l10n() const { return l10n_.data(); }

SpeedRatingController::SpeedRatingController(QObject* parent) : QObject(parent) {}

void SpeedRatingController::setContext(SpeedRatingContext* context) {
    if (context_ == context) return;
    context_ = context;
    emit changed();
}

bool SpeedRatingController::signedIn() const {
    return context_ && context_->api() && context_->api()->hasSession();
}

void SpeedRatingController::showFailure() const {
    if (!context_ || !context_->messenger()) return;
    const AppLocalizations* l10n = context_->l10n() ? context_->l10n()->localizations() : nullptr;
    // Without localizations the error is still shown, with an empty text.
    context_->messenger()->showError(l10n ? std::string(l10n->failedToSubmitRating()) : std::string());
}

void SpeedRatingController::loadCurrentRating() { base::spawn(loadFlow(this), "SpeedRatingDialog"); }

QCoro::Task<void> SpeedRatingController::loadFlow(QPointer<SpeedRatingController> self) {
    // self needs no test here: a QCoro task runs at once up to its first suspension, while the
    // caller's object is still alive.
    if (!self->context_ || !self->context_->service()) {
        self->loading_ = false;
        emit self->changed();
        co_return;
    }
    QPointer<ApiService> service = self->context_->service();
    const std::optional<std::int64_t> stars = co_await loadAppRating(*service, self->signedIn());
    if (!self) co_return;
    // Clamped as 64 bits before narrowing, so an answer of 7 gives 5 stars, -1 gives 0, and no
    // answer gives 0.
    self->stars_ = static_cast<int>(std::clamp<std::int64_t>(stars.value_or(0), 0, 5));
    self->loading_ = false;
    emit self->changed();
}

void SpeedRatingController::submitRating(int stars) {
    // The flag drops further taps while a rating is under way. Success never clears it, so taps
    // made while the sheet closes are dropped too.
    if (submitting_) return;
    tapHaptic();
    stars_ = stars;
    submitting_ = true;
    emit changed();
    if (!context_ || !context_->service()) {
        submitting_ = false;
        emit changed();
        showFailure();
        return;
    }
    base::spawn(submitFlow(this, stars), "SpeedRatingDialog");
}

QCoro::Task<void> SpeedRatingController::submitFlow(QPointer<SpeedRatingController> self,
                                                    std::int64_t stars) {
    QPointer<ApiService> service = self->context_->service();
    // Taken before the wait, as the thank-you comes after closeRequested(), when the controller
    // may already be gone. From that signal on only these locals are used.
    QPointer<OstrelMessenger> messenger = self->context_->messenger();
    QPointer<LocalizationScope> l10n = self->context_->l10n();
    const bool sent = co_await submitAppRating(*service, self->signedIn(), stars);
    // A sheet closed meanwhile shows nothing more.
    if (!self) co_return;
    if (!sent) {
        self->submitting_ = false;
        emit self->changed();
        self->showFailure();
        co_return;
    }
    mediumHaptic();
    emit self->closeRequested();
    const AppLocalizations* texts = l10n ? l10n->localizations() : nullptr;
    if (messenger && texts) messenger->showSuccess(std::string(texts->thanksForYourRating()));
}

}  // namespace app
