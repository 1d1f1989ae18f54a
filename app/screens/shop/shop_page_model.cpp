/*
 * Turns the shop's plans, bonuses and membership into maps for the page to draw, and carries out
 * the page's taps and refreshes. The card getters compute afresh on each call; the changed signal,
 * passed on from the provider and the localization scope, tells the page to read them again. A
 * context with its services must be set before start(), and refreshes on resume or navigation do
 * nothing until start() has run. A purchase goes from the plan sheet through the session and guest
 * checks to the checkout, then reloads what the payment may have altered. Page and context may
 * vanish during a wait, so the coroutines check them again afterwards.
 */
#include "app/screens/shop/shop_page_model.h"

#include <QCoro/QCoroSignal>

#include "app/foundation/errors.h"
#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/money_text.h"
#include "app/foundation/share_return.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/haptics.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/bonus_presentation.h"
#include "app/screens/shop/checkout/checkout_sheet_state.h"
#include "app/screens/shop/display_prices.h"
#include "app/screens/shop/membership_presentation.h"
#include "app/screens/shop/plan_presentation.h"
#include "base/async.h"
#include "base/log.h"
#include "base/timers.h"

namespace app {

namespace {

constexpr std::string_view kShopPageModelTag = "Shop";
// Limits each of the two wallet loads separately: the one before the checkout opens and the one
// after it closes.
constexpr base::Millis kWalletLoadLimit{10000};

QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A missing key, a null and a map that is not an object all give "", so callers cannot tell absent
// from empty.
std::string textAt(const base::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    return it == map.end() || it->is_null() ? std::string() : base::textOf(*it);
}

// Monotonic, so a change of the device's clock does not stretch or shorten the gap between
// refreshes.
std::int64_t nowMs() { return base::Timers::instance().monotonicMs(); }

QVariantMap priceLine(const std::string& text, bool struck) {
    return {{"text", q(text)}, {"struck", struck}};
}

}  // namespace

// The callback holds a guarded pointer, and the destructor removes the observer, so a resume never
// reaches a destroyed model.
ShopPageModel::ShopPageModel(QObject* parent) : QObject(parent) {
    QPointer<ShopPageModel> self(this);
    lifecycleObserver_ = platform::lifecycleSource().addObserver([self](platform::AppLifecycleState state) {
        if (self && state == platform::AppLifecycleState::resumed) self->refreshShopOnResume();
    });
}

ShopPageModel::~ShopPageModel() {
    if (lifecycleObserver_) platform::lifecycleSource().removeObserver(lifecycleObserver_);
}

// The old connections go first, or a replaced provider would keep redrawing this page. A null
// context is allowed and leaves the getters with their empty or loading answers. The started mark
// is not reset here, so a new context alone does not make start() load again.
void ShopPageModel::setContext(ShopContext* context) {
    if (context_ == context) return;
    QObject::disconnect(apiConnection_);
    QObject::disconnect(localeConnection_);
    context_ = context;
    if (context && context->api())
        apiConnection_ = connect(context->api(), &ApiProvider::changed, this, &ShopPageModel::changed);
    // The cards' texts are the catalogue's: a new language draws them again.
    if (context && context->scope())
        localeConnection_ = connect(context->scope(), &LocalizationScope::localizationsChanged, this,
                                    &ShopPageModel::changed);
    emit contextChanged();
    emit changed();
}

void ShopPageModel::setPage(QQuickItem* page) {
    if (page_ == page) return;
    page_ = page;
    emit contextChanged();
}

// The guard for the rest of the class: code that reads the provider or the shop through the
// context relies on this check having passed.
bool ShopPageModel::serviceAvailable() const { return context_ && context_->api() && context_->shop(); }
bool ShopPageModel::signedIn() const { return serviceAvailable() && context_->api()->hasSession(); }

base::Json ShopPageModel::plansNormalized() const {
    return serviceAvailable() ? normalizePlans(context_->shop()->plans()) : base::Json::array();
}

// The plan that the renew and upgrade buttons offer. It is decorated with null in place of the top
// plan, whereas the cards are decorated against the top plan. Nothing is returned when there are
// no plans.
std::optional<base::Json> ShopPageModel::topPlan() const {
    const base::Json plans = plansNormalized();
    if (plans.empty()) return std::nullopt;
    return decoratePlanForCard(topPricedPlan(plans), nullptr);
}

// Both limits are inclusive: 660 gives three columns, 659 two, 340 two and 339 one.
int ShopPageModel::columnsFor(double width) {
    if (width >= 660) return 3;
    if (width >= 340) return 2;
    return 1;
}

// The provider's loading flag comes first, so even plans already in memory show as loading while
// it is up. A failure shows only when there are no plans: a failed refresh over an existing list
// still counts as shown.
kit::ListState ShopPageModel::plansState() const {
    if (!serviceAvailable() || context_->api()->loading()) return kit::ListState::Loading;
    if (!context_->shop()->plans().empty()) return kit::ListState::Shown;
    const ShopData* data = context_->shop()->data();
    return data && data->state().productsFailed ? kit::ListState::Error : kit::ListState::Empty;
}

QVariantList ShopPageModel::planCards() const {
    QVariantList out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n) return out;
    const base::Json plans = plansNormalized();
    const base::Json top = topPricedPlan(plans);
    for (const base::Json& plan : plans) {
        const base::Json card = decoratePlanForCard(plan, top);
        QVariantMap map;
        const std::string id = textAt(card, "id");
        map["id"] = q(id);
        map["key"] = q("shop-product-" + id);
        map["title"] = q(getProductName(*l10n, textAt(card, "name")));
        // A plan without a period passes no value at all, which keeps it apart from a period of 0.
        map["subtitle"] = q(planPeriodLabel(
            *l10n, card.contains("period") ? std::optional(planNumber(card, "period")) : std::nullopt));
        // The highlight follows the badge text: a badge that is missing or not a string gives a
        // plain card, even for the top-priced plan.
        const bool hasBadge = card.contains("badge") && card["badge"].is_string();
        map["highlighted"] = hasBadge;
        map["badge"] = hasBadge ? q(planBadgeLabel(*l10n, card["badge"])) : QString();
        // The order of the lines is the order on the card: dollar prices before the others, and
        // each struck original before its current price. The last line is added for every plan, so
        // a plan with no dollar price and no discount has one line, and one with both originals
        // and a dollar price has four.
        QVariantList prices;
        if (auto usdOriginal = usdOriginalPriceText(card)) prices << priceLine(*usdOriginal, true);
        if (card.contains("displayPriceUsd"))
            prices << priceLine(formatUsdMoneyText(planNumber(card, "displayPriceUsd")), false);
        if (hasPlanDiscount(card)) prices << priceLine(originalPriceText(card), true);
        prices << priceLine(displayPriceText(card), false);
        map["prices"] = prices;
        map["button"] = q(l10n->purchase());
        out << map;
    }
    return out;
}

// Judged by the visible bonuses, not the raw list: a list whose entries are all hidden counts as
// empty, or as an error if the load failed.
kit::ListState ShopPageModel::bonusState() const {
    if (!serviceAvailable() || context_->shop()->isLoadingBonuses()) return kit::ListState::Loading;
    if (!visibleBonuses(context_->shop()->bonuses()).empty()) return kit::ListState::Shown;
    const ShopData* data = context_->shop()->data();
    return data && data->state().bonusesFailed ? kit::ListState::Error : kit::ListState::Empty;
}

// The maps serve tapBonus() as well as the view: it reads "name", "state" and "tappable" back from
// them, so a change to these keys or their meaning changes what a tap does.
QVariantList ShopPageModel::bonusCards() const {
    QVariantList out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n || !serviceAvailable()) return out;
    // Having a session is enough, so a guest with a session gets the member's cards here; only a
    // purchase treats guests differently.
    const bool member = signedIn();
    for (const base::Json& bonus : visibleBonuses(context_->shop()->bonuses())) {
        const std::string name = textAt(bonus, "name");
        const bool share = name == "share_bonus";
        const bool newUser = name == "welcome_bonus" || name == "refer_bonus";
        QVariantMap card;
        card["name"] = q(name);
        card["key"] = q("shop-bonus-" + name);
        card["title"] = q(bonusTitle(*l10n, name));
        const std::string duration = bonusDurationText(*l10n, planNumber(bonus, "days"));
        card["rewardText"] = q(duration);
        card["reward"] = q("+" + duration + " " + std::string(l10n->freeCaps()));
        card["secondaryAccent"] = bonusUsesSecondaryAccent(name);
        card["icon"] = q(bonusKindIcon(name));
        card["days"] = planNumber(bonus, "days");
        // Signed out, the bonus's own state is not consulted: each card can be tapped and leads to
        // registration. The two new-user bonuses promise the reward at sign-up, the others carry
        // the share label.
        if (!member) {
            card["state"] = static_cast<int>(BonusLook::SignedOut);
            card["statusLabel"] = newUser ? q(l10n->instantOnSignup()) : q(l10n->share());
            card["statusIcon"] = newUser ? QStringLiteral("wand-magic-sparkles") : QStringLiteral("link");
            card["description"] = share ? q(l10n->signUpAndShareToClaim()) : q(l10n->signUpNowToGetBonus());
            card["button"] = q(l10n->claimNow());
            card["buttonIcon"] = share ? QStringLiteral("link") : QStringLiteral("circle-arrow-right");
            card["tappable"] = true;
        } else {
            const std::string state = bonusCardState(bonus);
            // A state other than "available" or "claimed" falls to locked, so a value this code
            // does not know cannot be tapped.
            const BonusLook look = state == "available" ? BonusLook::Available
                                   : state == "claimed" ? BonusLook::Claimed
                                                        : BonusLook::Locked;
            card["state"] = static_cast<int>(look);
            if (look == BonusLook::Available) {
                card["statusLabel"] = share ? q(l10n->share()) : q(l10n->claimNow());
                card["statusIcon"] = share ? QStringLiteral("link") : QStringLiteral("gift");
            } else if (look == BonusLook::Claimed) {
                card["statusLabel"] = q(l10n->claimed());
                card["statusIcon"] = QStringLiteral("circle-check");
            } else {
                card["statusLabel"] = q(l10n->notAvailable());
                card["statusIcon"] = QStringLiteral("lock");
            }
            card["tappable"] = look == BonusLook::Available;
        }
        out << card;
    }
    return out;
}

// Uses the same conditions as the hidden branch of membershipCard(); the two have to change
// together.
bool ShopPageModel::membershipShown() const { return context_ && context_->localizations() && signedIn(); }

// Which keys are filled depends on the state: hidden and loading carry the state alone, empty adds
// a title, expired adds the expiry and the renew text, and only a running membership has progress,
// tone and time left. A reader must look at the state first.
QVariantMap ShopPageModel::membershipCard() const {
    QVariantMap card;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n || !signedIn()) {
        card["state"] = static_cast<int>(MembershipLook::Hidden);
        return card;
    }
    ApiProvider* api = context_->api();
    if (api->membershipLoading()) {
        card["state"] = static_cast<int>(MembershipLook::Loading);
        return card;
    }
    if (!api->membership() || !api->membership()->is_object()) {
        card["state"] = static_cast<int>(MembershipLook::Empty);
        card["title"] = q(l10n->pleaseActivateMembershipToContinue());
        return card;
    }
    const base::Json& m = *api->membership();
    // One moment is taken for the whole card, so standing, trial, progress and time left cannot
    // disagree when the membership runs out between two reads.
    const base::UtcTime now = base::UtcTime::now();
    const auto expiry = membershipExpiry(m);
    const std::string date = expiry ? formatDayMonthYear(*expiry) : std::string();
    card["title"] = q(membershipStatusText(*l10n, m));
    if (!holdsMembership(membershipStanding(m, now))) {
        card["state"] = static_cast<int>(MembershipLook::Expired);
        card["expiry"] = q(l10n->expiredOn(date));
        card["renew"] = q(l10n->renewMembership());
        return card;
    }
    const bool trial = isTrialActive(m, now);
    const std::string kind = trial ? "trial" : "active";
    card["state"] = static_cast<int>(MembershipLook::Running);
    card["trial"] = trial;
    const std::string label = textAt(m, "status_label");
    // The backend's own label wins; the translated one for "trial" or "active" is used only when
    // that label is missing or empty.
    card["subtitle"] = q(label.empty() ? membershipStatusLabel(*l10n, kind) : label);
    card["statusIcon"] = trial ? QStringLiteral("clock") : QStringLiteral("circle-check");
    card["progress"] = membershipRemainingFraction(textAt(m, "updated_at"), textAt(m, "expired_at"), now);
    card["expiry"] = q(l10n->expiresOn(date));
    // One positive unit is enough: 0 days, 3 hours and 0 minutes still gives a text. With all
    // three at zero the text is empty, although the card still counts as running.
    const bool anyLeft = membershipDaysLeft(m, now) > 0 || membershipHoursLeft(m, now) > 0 ||
                         membershipMinutesLeft(m, now) > 0;
    card["timeLeft"] = anyLeft ? q(membershipTimeLeftText(*l10n, m, now)) : QString();
    // The tone looks at whole days only, so 23 hours and 5 minutes left are the same to it
    // whenever both count as 0 days.
    card["tone"] = static_cast<int>(timeLeftTone(membershipDaysLeft(m, now)));
    card["upgrade"] = q(l10n->upgradeMembership());
    return card;
}

// Does its work once. If the services are not there yet it returns without marking itself started,
// so it can be called again when the context arrives.
void ShopPageModel::start() {
    if (initStarted_ || !serviceAvailable()) return;
    base::spawn(refreshShopData(), "shop first load");
    initStarted_ = true;
    base::spawn(context_->shop()->loadDisplayPrices(), "display prices");
}

// Unforced, it stops when both lists have entries, or when the last refresh is less than the gap
// ago. One empty list is enough to pass the first check but not the second. Forced, it skips both
// checks.
QCoro::Task<void> ShopPageModel::refreshShopData(bool force) {
    QPointer<ShopPageModel> self(this);
    if (!serviceAvailable()) co_return;
    ShopOperations* shop = context_->shop();
    ShopData* data = shop->data();
    if (!data) co_return;
    if (!force && !shop->plans().empty() && !shop->bonuses().empty()) co_return;
    if (!force && lastRefreshMs_ && nowMs() - *lastRefreshMs_ < kRefreshGapMs) co_return;
    // Stamped before the wait, so a second unforced call during the load is turned away by the
    // gap. A load that brings nothing uses up the gap too.
    lastRefreshMs_ = nowMs();
    co_await data->loadShopData();
    if (self) emit changed();
}

QCoro::Task<void> ShopPageModel::reloadShopBonuses() {
    QPointer<ShopPageModel> self(this);
    if (!serviceAvailable()) co_return;
    ShopData* data = context_->shop()->data();
    if (data) co_await data->loadBonuses(true);
    if (self) emit changed();
}

// A hidden page returns before the share mark is read, so the mark is kept for a later resume with
// the page visible.
void ShopPageModel::refreshShopOnResume() {
    if (!initStarted_ || !page_ || !page_->isVisible()) return;
    // The ordinary refresh would stop at lists that are already filled and miss a bonus altered by
    // the share, so the bonuses are reloaded directly. The mark is cleared first, so the next
    // resume takes the ordinary way.
    if (returningFromShare()) {
        setReturningFromShare(false);
        base::spawn(reloadShopBonuses(), "shop bonuses after a share");
        return;
    }
    base::spawn(refreshShopData(), "shop resume");
}

// Refreshes only on entering the shop from elsewhere: "/wallet" to "/shop" does, "/shop/a" to
// "/shop" does not. The first location seen after start() only sets the starting point, since
// start() has already loaded.
void ShopPageModel::locationChanged(const QString& location) {
    if (!initStarted_) return;
    const QString shop = QStringLiteral("/shop");
    if (location.startsWith(shop) && lastLocation_ && !lastLocation_->startsWith(shop))
        base::spawn(refreshShopData(), "shop route");
    lastLocation_ = location;
}

void ShopPageModel::retryBonuses() { base::spawn(reloadShopBonuses(), "shop bonuses retry"); }

void ShopPageModel::refreshAction() { base::spawn(runRefreshAction(), "shop refresh"); }

// The public data is awaited before the forced shop load, so the two do not run side by side. The
// finished signal is sent even when the services are missing, so a view waiting for it is
// released.
QCoro::Task<void> ShopPageModel::runRefreshAction() {
    QPointer<ShopPageModel> self(this);
    if (serviceAvailable()) co_await context_->api()->refreshPublicData(true);
    if (!self) co_return;
    co_await refreshShopData(true);
    if (self) emit refreshFinished();
}

// The plan is looked up again by id in the current list, so a plan that has left the list since
// the card was drawn opens nothing. It is decorated against the same top plan as the card was.
void ShopPageModel::tapPlan(const QString& id) {
    if (!throttleTap("product_card_" + id.toStdString())) return;
    tapHaptic();
    const base::Json plans = plansNormalized();
    const base::Json top = topPricedPlan(plans);
    for (const base::Json& plan : plans)
        if (textAt(plan, "id") == id.toStdString()) return openPlanPurchase(decoratePlanForCard(plan, top));
}

// A non-direct distribution skips the sheet and starts the purchase with a quantity of 1;
// otherwise the quantity comes from the sheet's confirm.
void ShopPageModel::openPlanPurchase(const base::Json& plan) {
    if (isNonDirectDistribution()) {
        base::spawn(runPurchase(plan, 1), "purchase");
        return;
    }
    // The sheet reads its model until it has slid out: the model stays until the next sheet.
    if (purchaseModel_) purchaseModel_->deleteLater();
    auto* model = new PlanPurchaseModel(plan, context_ ? context_->scope() : nullptr, this);
    purchaseModel_ = model;
    QPointer<ShopPageModel> self(this);
    // Queued: the sheet closes on the confirm first, then the purchase starts.
    connect(
        model, &PlanPurchaseModel::confirmed, this,
        [self, model](int quantity) {
            if (!self) return;
            // The plan is copied out of the model, so the purchase does not depend on the model,
            // which the next sheet replaces.
            const base::Json chosen = model->plan();
            base::spawn(self->runPurchase(chosen, quantity), "purchase");
        },
        Qt::QueuedConnection);
    emit purchaseSheetRequested(model);
}

// Shares its path with upgradeTrial() but has its own throttle key, so a tap on one button does
// not block the other. With no plans loaded, the tap is felt and nothing opens.
void ShopPageModel::renew() {
    if (!throttleTap("renew_membership_button")) return;
    tapHaptic();
    if (auto plan = topPlan()) openPlanPurchase(*plan);
}

void ShopPageModel::upgradeTrial() {
    if (!throttleTap("trial_upgrade_button")) return;
    tapHaptic();
    if (auto plan = topPlan()) openPlanPurchase(*plan);
}

// Builds the cards again, so the tap is judged by the present state, not by what was drawn. A card
// that cannot be tapped returns before the throttle and the haptic. After that a signed-out user
// goes to registration, the share bonus opens its details, and other bonuses are claimed at once.
void ShopPageModel::tapBonus(const QString& name) {
    if (!serviceAvailable()) return;
    for (const QVariant& entry : bonusCards()) {
        const QVariantMap card = entry.toMap();
        if (card.value("name").toString() != name) continue;
        if (!card.value("tappable").toBool()) return;
        if (!throttleTap("bonus_card_" + name.toStdString())) return;
        tapHaptic();
        if (card.value("state").toInt() == static_cast<int>(BonusLook::SignedOut)) {
            if (context_->router()) context_->router()->push(QStringLiteral("/register"));
        } else if (name == QStringLiteral("share_bonus")) {
            emit shareDetailsRequested(card);
        } else {
            base::spawn(runClaim(name.toStdString()), "bonus claim");
        }
        return;
    }
}

QStringList ShopPageModel::benefitLines() const {
    QStringList out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (l10n)
        for (const std::string& line : membershipBenefitLines(*l10n)) out << q(line);
    return out;
}

// Hands the opener the raw bonus map, not the card's texts. The opener is optional: without one
// the tap leaves only a log line.
void ShopPageModel::shareBonus(const QString& name) {
    mediumHaptic();
    if (!serviceAvailable()) return;
    for (const base::Json& bonus : context_->shop()->bonuses()) {
        if (textAt(bonus, "name") != name.toStdString()) continue;
        if (const ShareBonusOpener& open = context_->shareBonusOpener()) {
            open(page_.data(), bonus);
        } else {
            base::logInfo(kShopPageModelTag, "the share bonus's sheet is not available here");
        }
        return;
    }
}

// Expects the caller to have checked the services, as tapBonus() does. The context is held
// separately, so the message goes to the one the claim began with even if another is set during
// the wait. A refusal and a failed request show the same message.
QCoro::Task<void> ShopPageModel::runClaim(std::string name) {
    QPointer<ShopPageModel> self(this);
    QPointer<ShopContext> context = context_;
    const bool claimed = co_await context_->shop()->claimBonus(name);
    if (!self || !context || !context->messenger() || !context->localizations()) co_return;
    if (claimed) {
        mediumHaptic();
        context->messenger()->showSuccess(std::string(context->localizations()->bonusClaimedSuccessfully()));
    } else {
        context->messenger()->showError(std::string(context->localizations()->failedToClaimBonus()));
    }
}

QCoro::Task<void> ShopPageModel::runPurchase(base::Json plan, int quantity) {
    co_await purchaseMembership(std::move(plan), quantity);
}

// The checks run in order: throttle, services, session, guest gate, checkout. The throttle is
// keyed by plan, so a second start of the same plan within 1000 ms is dropped while another plan
// goes through. False covers every way of not having bought, including a page that is gone.
QCoro::Task<bool> ShopPageModel::purchaseMembership(base::Json plan, int quantity) {
    QPointer<ShopPageModel> self(this);
    if (!throttleTap("purchase_membership_" + textAt(plan, "id"), base::Millis(1000))) co_return false;
    if (!serviceAvailable()) co_return false;
    ApiProvider* api = context_->api();
    if (!api->hasSession()) {
        const AppLocalizations* l10n = context_->localizations();
        if (context_->messenger() && l10n)
            context_->messenger()->showInfo(std::string(l10n->pleaseLoginFirstToPurchase()));
        co_return false;
    }
    if (api->isGuestUser()) {
        const bool passed = co_await passGuestGate();
        if (!self || !passed) co_return false;
    }
    // The quantity travels inside the plan; openCheckout() reads it back from there and takes 1
    // when it is absent.
    plan["quantity"] = quantity;
    const bool bought = co_await openCheckout(std::move(plan));
    co_return self&& bought;
}

// Answers true only if the account is no longer a guest once registration has been left. Opening
// the page is not enough: going back without registering ends the purchase.
QCoro::Task<bool> ShopPageModel::passGuestGate() {
    QPointer<ShopPageModel> self(this);
    const AppLocalizations* l10n = context_->localizations();
    if (!page_ || !l10n) co_return false;
    kit::AppDialogSpec dialog;
    dialog.title = q(l10n->secureYourAccountToPay());
    dialog.icon = QStringLiteral("triangle-exclamation");
    dialog.message = q(std::string(l10n->youreOnATemporaryAccount()) + "\n\n" +
                       std::string(l10n->linkAccountBeforePaying()));
    dialog.objectName = QStringLiteral("shop-guest-dialog");
    dialog.button.label = q(l10n->createAccount());
    dialog.button.objectName = QStringLiteral("shop-guest-register");
    // The value given on closing is the answer awaited below. A close that yields an empty value
    // reads as false, just like cancel.
    dialog.button.onPressed = [](QObject* sheet) { kit::popDialog(sheet, true); };
    kit::DialogButtonSpec cancel;
    cancel.label = q(l10n->cancel());
    cancel.primary = false;
    cancel.objectName = QStringLiteral("shop-guest-cancel");
    cancel.onPressed = [](QObject* sheet) { kit::popDialog(sheet, false); };
    dialog.secondButton = std::move(cancel);
    QPointer<QQuickItem> page = page_;
    const QVariant answer = co_await kit::showAppDialog(page.data(), std::move(dialog));
    if (!self || !page || !answer.toBool() || !context_) co_return false;
    QPointer<AppRouter> router = context_->router();
    if (!router) co_return false;
    // The depth is taken before the push, to know when the user is back. From depth 2 the
    // registration page is at 3, and pages opened on top of it keep the wait going until the depth
    // is 2 or less. A destroyed router ends the wait too.
    const int depth = router->depth();
    if (!router->push(QStringLiteral("/register?from=purchase"))) co_return false;
    // Wait until the registration page is left.
    while (router && router->depth() > depth) co_await qCoro(router.data(), &AppRouter::navigated);
    if (!self || !serviceAvailable()) co_return false;
    co_return !context_->api()->isGuestUser();
}

// Runs in three steps: a fresh balance, the checkout itself, then the reloads and the message.
// Each wait is followed by a check of the page and the context before either is used again.
QCoro::Task<bool> ShopPageModel::openCheckout(base::Json plan) {
    QPointer<ShopPageModel> self(this);
    QPointer<ShopContext> context = context_;
    try {
        const double unitPrice = planUnitPrice(plan);
        const int quantity = plan.value("quantity", 1);
        // The checkout's balance tile reads a fresh balance.
        if (const WalletLoad& load = context->walletLoad()) {
            auto loading = load();
            co_await base::withTimeout(std::move(loading), kWalletLoadLimit);
        }
        if (!self || !context) co_return false;
        const double balance = context->api() ? static_cast<double>(context->api()->availableBalance()) : 0.0;
        const CheckoutOpener& opener = context->checkoutOpener();
        // The throw ends in the catch below, so a missing checkout shows the user the same failure
        // message as other errors.
        if (!opener) {
            base::logWarning(kShopPageModelTag, "no checkout to open");
            throw AppError("no checkout");
        }
        // The opener gets the total, not the unit price: a unit price of 10 with a quantity of 3
        // is passed as 30, next to the quantity itself.
        auto checkout = opener(page_.data(), plan, unitPrice * quantity, balance, quantity);
        const std::optional<base::Json> result = co_await std::move(checkout);
        // Closed with a payment made that may still go through: the same reloads,
        // and the word that it is still being checked.
        if (!self || !context || !checkoutNeedsReload(result)) co_return false;
        const bool succeeded = checkoutSucceeded(result);
        // Membership, orders and wallet are reloaded one after another before a message appears,
        // so the screens behind it have had their reload by then.
        if (ApiProvider* api = context->api()) co_await api->refreshMembership();
        if (!self || !context) co_return false;
        if (ShopOperations* shop = context->shop()) co_await shop->loadOrders();
        if (!self || !context) co_return false;
        if (const WalletLoad& load = context->walletLoad()) {
            auto loading = load();
            co_await base::withTimeout(std::move(loading), kWalletLoadLimit);
        }
        if (!self || !context) co_return succeeded;
        // A payment not known to have succeeded gets an information message, not an error, and
        // does not count as bought. The wording depends on whether the checkout reported it as
        // unconfirmed or as still being checked.
        if (!succeeded) {
            const AppLocalizations* l10n = context->localizations();
            if (context->messenger() && l10n)
                context->messenger()->showInfo(std::string(checkoutUnconfirmed(result)
                                                               ? l10n->paymentNotConfirmed()
                                                               : l10n->paymentStillBeingChecked()));
            co_return false;
        }
        // A second membership refresh, started without waiting, so it does not hold up the success
        // message.
        if (ApiProvider* api = context->api())
            base::spawn(api->refreshMembership(), "membership after purchase");
        if (context->messenger()) context->messenger()->showSuccess("Purchase successful");
        if (result->value("cashback_credited", false) == true && context->router())
            context->router()->push(QStringLiteral("/wallet"));
        co_return true;
    } catch (const std::exception& e) {
        base::logWarning(kShopPageModelTag, std::string("purchase failed: ") + e.what());
    }
    // Reached only through the catch: each path inside the try returns or throws.
    if (self && context && context->messenger()) context->messenger()->showError("Purchase failed");
    co_return false;
}

}  // namespace app
