/*
 * Presents the wallet's referral data to the view and loads it tab by tab. Getters compute their
 * answer from the context's WalletData at each call and fall back to neutral values while it is
 * missing. The two row lists are the exception: they are rebuilt whenever changed() is emitted.
 * Loading goes through refreshTab, where loaded_ remembers the tabs already fetched; a refresh
 * empties that set and forces the current tab.
 */
#include "app/screens/wallet/referral_page/referral_page_model.h"

#include <QColor>
#include <vector>

#include "app/foundation/money_text.h"
#include "app/foundation/ui/haptics.h"
#include "app/screens/wallet/referral_page/referral_invite.h"
#include "app/screens/wallet/referral_page/referral_tabs.h"
#include "base/async.h"
#include "kestrune/settings.h"

namespace app {

namespace {

using enum MessageId;

QString q(const std::string& s) { return QString::fromStdString(s); }
// fromRgba keeps the alpha byte; QColor's constructor from a plain number would make the colour
// opaque.
QColor colour(std::uint32_t argb) { return QColor::fromRgba(argb); }

QVariantMap requirementMap(const Requirement& r) {
    return {{"met", r.met}, {"progress", r.progress}, {"text", q(r.text)}};
}

// A missing key or a value that is no number counts as 0; a fraction is cut off, so 1250.9 gives
// 1250.
std::int64_t centsAt(const base::Json& map, const char* key) {
    if (!map.is_object()) return 0;
    auto it = map.find(key);
    return it != map.end() && it->is_number() ? static_cast<std::int64_t>(it->get<double>()) : 0;
}

// A row keyed by `id` when it has one, else by its place.
QVariantMap referralRow(const std::string& id, QVariantMap row) {
    if (!id.empty()) row.insert(QStringLiteral("id"), QString::fromStdString(id));
    return row;
}

// Drops the bool so that this load fits into the same list as those without a result.
QCoro::Task<void> withoutResult(QCoro::Task<bool> task) { co_await task; }

// Waits for the loads one after another. The list is taken by value, so the coroutine keeps every
// handle until it ends; an exception from one load ends the wait and reaches the caller.
QCoro::Task<void> awaitAll(std::vector<base::Shared<void>> loads) {
    for (const base::Shared<void>& load : loads) co_await load;
}

}  // namespace

ReferralPageModel::ReferralPageModel(QObject* parent) : QObject(parent) {
    // Connected first, and Qt calls slots in the order of connection, so directly connected
    // listeners added later find the rows already rebuilt.
    connect(this, &ReferralPageModel::changed, this, &ReferralPageModel::updateRows);
}

void ReferralPageModel::setContext(WalletContext* context) {
    if (context_ == context) return;
    // Without this the former context's provider would go on triggering changed() here. On the
    // first call the handle is empty and the disconnect does nothing.
    QObject::disconnect(apiConnection_);
    context_ = context;
    if (context && context->api())
        apiConnection_ = connect(context->api(), &ApiProvider::changed, this, &ReferralPageModel::changed);
    emit contextChanged();
    emit changed();
}

// The guard the getters use before following the context to its data. It does not cover the
// router, which back() tests for itself.
bool ReferralPageModel::serviceAvailable() const { return context_ && context_->api() && context_->data(); }

bool ReferralPageModel::showSpinner() const {
    // Only while there is no code text to show: a reload with a code already on the page does not
    // bring the spinner back.
    return serviceAvailable() && context_->api()->loading() && context_->data()->referralCodeText().empty();
}

QString ReferralPageModel::codeText() const {
    return serviceAvailable() ? q(context_->data()->referralCodeText()) : QString();
}

std::int64_t ReferralPageModel::tierLevel() const {
    return serviceAvailable() ? context_->data()->referral().referralTier : 1;
}

QColor ReferralPageModel::tierColor() const { return colour(tierStyleForLevel(tierLevel()).color); }

QString ReferralPageModel::tierName() const {
    const AppLocalizations* l10n = texts();
    const TierStyle& style = tierStyleForLevel(tierLevel());
    // Without localizations the style's own untranslated name is shown.
    return l10n ? q(tierDisplayName(*l10n, style.name)) : QString::fromLatin1(style.name);
}

QString ReferralPageModel::tierIcon() const {
    return QString::fromLatin1(tierStyleForLevel(tierLevel()).icon);
}
QColor ReferralPageModel::tierGradientStart() const {
    return colour(tierStyleForLevel(tierLevel()).gradient[0]);
}
QColor ReferralPageModel::tierGradientEnd() const {
    return colour(tierStyleForLevel(tierLevel()).gradient[1]);
}

// Worked out anew at each call, so the usable flag and the link getters always follow the same
// rule and the current code.
InviteLinks ReferralPageModel::links() const {
    const std::string code = serviceAvailable() ? context_->data()->referralCodeText() : std::string();
    const std::vector<std::string> domains =
        serviceAvailable() ? context_->data()->referral().shortDomains : std::vector<std::string>();
    return inviteLinks(code, domains, settings::kProductWebsiteUrl);
}

bool ReferralPageModel::codeUsable() const { return links().usable; }
QString ReferralPageModel::shortLink() const { return q(links().shortLink); }
QString ReferralPageModel::websiteLink() const { return q(links().websiteLink); }
QString ReferralPageModel::posterLink() const { return q(links().posterLink()); }

double ReferralPageModel::bonusDays() const {
    // Without a context the empty list gives the default of 1 day, so the poster card shows; it
    // hides when the bonus entry says 0.
    return referBonusDays(context_ ? context_->bonuses() : base::Json::array());
}

bool ReferralPageModel::showPosterCard() const { return bonusDays() > 0; }

QString ReferralPageModel::bonusDaysText() const {
    const AppLocalizations* l10n = texts();
    // Cut to whole days: 2.5 reads as 2.
    const auto days = static_cast<std::int64_t>(bonusDays());
    return l10n ? q(l10n->extraDaysNumber(days)) : QString::number(days);
}

ReferralTiersView ReferralPageModel::tiers() const {
    const AppLocalizations* l10n = texts();
    if (!serviceAvailable() || !l10n) return {};
    WalletData* data = context_->data();
    const TiersTab tab = tiersTab(*l10n, data->referral(), data->downlineCountsByLevel(),
                                  data->newMembersThisMonth(base::UtcTime::now()));
    ReferralTiersView out;
    // -1 tells the view that there is no percentage, as an int has no empty value; the text is
    // empty in the same case.
    out.firstPaymentPercent = tab.firstPaymentPercent ? static_cast<int>(*tab.firstPaymentPercent) : -1;
    out.firstPaymentText =
        tab.firstPaymentPercent ? q(l10n->earnUpToPercent(*tab.firstPaymentPercent)) : QString();
    out.noTiers = tab.noTiers;
    QVariantList levels;
    for (const LevelCard& level : tab.levels)
        levels.push_back(QVariantMap{{"name", q(level.name)},
                                     {"icon", q(level.icon)},
                                     {"color", colour(level.color)},
                                     {"members", static_cast<int>(level.members)},
                                     {"newThisMonth", static_cast<int>(level.newThisMonth)},
                                     {"commissionText", q(formatMoneyText(level.commissionCents))},
                                     {"rate", static_cast<int>(level.ratePercent)}});
    out.levels = levels;
    // Without a next tier the map stays empty.
    if (tab.next)
        out.next = QVariantMap{{"name", q(tab.next->name)},
                               {"icon", q(tab.next->icon)},
                               {"color", colour(tab.next->color)},
                               {"members", requirementMap(tab.next->members)},
                               {"commission", requirementMap(tab.next->commission)}};
    return out;
}

QString ReferralPageModel::earningsAmount() const {
    const base::Json stats =
        serviceAvailable() ? context_->data()->referral().commissionStats : base::Json::object();
    // "month" picks this_month and any other period total_earned. earningsLabel makes the same
    // test, and the two must change together or a figure would stand under the wrong label.
    return q(formatMoneyText(
        static_cast<double>(centsAt(stats, period_ == "month" ? "this_month" : "total_earned"))));
}

QString ReferralPageModel::earningsLabel() const {
    const AppLocalizations* l10n = texts();
    if (!l10n) return {};
    return q(std::string(l10n->text(period_ == "month" ? thisMonth : totalEarnings)));
}

int ReferralPageModel::recordCount() const {
    return serviceAvailable() ? static_cast<int>(context_->data()->referral().commissionHistory.size()) : 0;
}

void ReferralPageModel::updateRows() {
    // Both lists start empty and are handed over in any case, so losing the service or the texts
    // clears old rows instead of leaving them on the page.
    QList<QVariantMap> members;
    QList<QVariantMap> records;
    const AppLocalizations* l10n = texts();
    if (serviceAvailable()) {
        const ReferralState& referral = context_->data()->referral();
        int position = 0;
        for (const DownlineRow& row : downlineRows(referral.downline))
            members.push_back(referralRow(
                row.id, {{"position", ++position},
                         {"color", colour(levelColor(row.distance))},
                         {"count", static_cast<int>(row.count)},
                         {"commissionText", q(formatMoneyText(static_cast<double>(row.commission)))}}));
        // Only the records need localizations; member rows are filled without them.
        if (l10n)
            for (const CommissionRow& row : commissionRows(*l10n, referral.commissionHistory))
                records.push_back(referralRow(row.id, {{"level", q(row.level)},
                                                       {"color", colour(row.color)},
                                                       {"date", q(row.date)},
                                                       {"amountText", q(row.amountText)}}));
    }
    downline_.setRows(std::move(members));
    records_.setRows(std::move(records));
}

void ReferralPageModel::start() { base::spawn(refreshTab(0), "referral tab"); }

void ReferralPageModel::selectTab(int index) {
    if (index < 0 || index > 3) return;
    // Choosing the current tab again signals nothing but still goes to refreshTab, which returns
    // at once when the tab is loaded and otherwise tries again.
    if (index != tab_) {
        tab_ = index;
        emit changed();
    }
    base::spawn(refreshTab(index), "referral tab");
}

void ReferralPageModel::setEarningsPeriod(const QString& period) {
    if (period == period_) return;
    period_ = period;
    emit changed();
}

QCoro::Task<void> ReferralPageModel::refreshTab(int index, bool force) {
    QPointer<ReferralPageModel> self(this);
    // Leaves before anything is marked as loaded, so a tab opened without a session is fetched
    // when it is selected after sign-in.
    if (!serviceAvailable() || !context_->api()->hasSession()) co_return;
    if (!force && loaded_.contains(index)) co_return;
    QPointer<WalletData> data = context_->data();
    std::vector<base::Shared<void>> loads;
    switch (index) {
        case 0:
            loads.emplace_back(data->loadReferralCode());
            loads.emplace_back(data->refreshShortDomains());
            break;
        case 1: {
            // This tab also shows figures that tabs 0 and 2 load, so it fetches whichever of them
            // is outstanding. They are marked before the wait, so switching to one of them
            // meanwhile does not fetch the same data twice. Opening 0 and then 1 loads only the
            // rules and the downline here.
            if (!loaded_.contains(0)) {
                loads.emplace_back(data->loadReferralCode());
                loads.emplace_back(data->refreshShortDomains());
                loaded_.insert(0);
            }
            loads.emplace_back(withoutResult(data->loadReferralRules(false)));
            if (!loaded_.contains(2)) {
                loads.emplace_back(data->loadDownline());
                loaded_.insert(2);
            }
            break;
        }
        case 2:
            loads.emplace_back(data->loadDownline());
            break;
        case 3:
            loads.emplace_back(data->loadCommissions(force));
            break;
        default:
            co_return;
    }
    co_await awaitAll(std::move(loads));
    // The page may have been closed during the wait, and loaded_ would be gone with it.
    if (!self) co_return;
    // Marked only now, so a load that threw leaves the tab open for another try.
    loaded_.insert(index);
}

QCoro::Task<void> ReferralPageModel::refreshCurrentTab() {
    QPointer<ReferralPageModel> self(this);
    // Every tab is forgotten, not just the current one, so the others fetch fresh data when next
    // selected.
    loaded_.clear();
    co_await refreshTab(tab_, true);
    if (!self) co_return;
    emit changed();
    // Also reached when refreshTab returned early, as without a session, so a view waiting for the
    // signal can end its refresh display.
    emit refreshFinished();
}

void ReferralPageModel::refresh() { base::spawn(refreshCurrentTab(), "referral refresh"); }

void ReferralPageModel::back() {
    tapHaptic();
    if (context_ && context_->router()) context_->router()->pop();
}

}  // namespace app
