/*
 * Turns the account's server list into country rows with a latency chip, and a tapped row into a
 * stored choice, a closed dialog and an apply. build() is called once by the opener and again on
 * the account's changed(); it refills rows_ and countryList_ and schedules the latency test for
 * after a frame. Probe answers go into countryProgress_, kept apart from the rows so that a
 * rebuild does not lose them. rows_ and countryList_ must keep the same order, since an answer
 * updates its row by index.
 */
#include "app/screens/dashboard/nodes/node_picker_model.h"

#include <QQuickItem>

#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/kit/drawable_flag.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/foundation/ui/haptics.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/l10n/regions/region_names.h"
#include "app/screens/dashboard/nodes/country_groups.h"
#include "app/screens/dashboard/nodes/node_account.h"
#include "app/screens/dashboard/nodes/server_probe.h"
#include "base/async.h"

namespace app {

namespace {
constexpr std::string_view kNodePickerModelTag = "Dashboard";

// The length is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

NodePickerModel::NodePickerModel(DashboardServices services, QObject* context, QObject* view, Apply onApply,
                                 std::function<void()> closeDialog, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      context_(context),
      view_(view),
      onApply_(std::move(onApply)),
      closeDialog_(std::move(closeDialog)) {}

NodePickerModel::~NodePickerModel() { dispose(); }

void NodePickerModel::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // The prober makes no further reports once the token is cancelled.
    cancelToken_->cancel();
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
}

void NodePickerModel::build() {
    if (disposed_) return;
    NodeAccount* account = this->account();
    // Emptied before the account check, so that losing the account also leaves no rows that could
    // still be chosen.
    rows_.clear();
    available_ = account != nullptr;
    autoSelected_ = false;
    if (!account) {
        countryList_.setRows({});
        emit changed();
        return;
    }
    // build() is itself the connected slot. Without the comparison each redraw would add one more
    // connection, and a single change would then run build() several times.
    if (QObject* notifier = account->changeNotifier(); notifier && notifier != watched_) {
        if (watched_) disconnect(watched_, nullptr, this, nullptr);
        watched_ = notifier;
        // A redraw reads the account again; it never restarts the test.
        connect(notifier, SIGNAL(changed()), this, SLOT(build()));
    }

    const std::vector<base::Json> servers = account->serverList();
    // testScheduled_ covers the time until the frame, testStarted_ the time after it. An empty
    // list sets neither, so a later build() that has servers can still begin the test.
    if (!testStarted_ && !testScheduled_ && !servers.empty()) {
        testScheduled_ = true;
        QPointer<NodePickerModel> self(this);
        afterNextFrame(qobject_cast<QQuickItem*>(view_.data()), this, [self, servers] {
            if (self) self->startCountryLatencyTest(servers);
        });
    }

    const AppLocalizations* t = services_.localizations();
    const std::string tag = regionLocaleTagOf(t ? t->localeName() : std::string("en"));
    autoSelected_ = account->isAutoNode();
    autoTitle_ = t ? qs(t->smartSelection()) : QString();
    autoSubtitle_ = t ? qs(t->automaticallyChooseBestServer()) : QString();
    const std::string label = account->selectedNodeLabel();
    const int offset = account->serverCountOffset();

    const auto groups = groupServersByCountry(servers);
    for (const std::string& country : sortedCountries(groups, tag)) {
        Row row;
        row.country = country;
        row.name = localizeRegionName(country, tag);
        row.flag = kit::drawableFlag(country);
        const auto size = static_cast<std::int64_t>(groups.at(country).size());
        // The offset is added to every country's count: with an offset of 2, a country with 3
        // servers shows 5.
        row.subtitle = t ? t->serversAvailable(offset + size) : std::string();
        // In automatic mode no country is marked, even if the stored label equals one.
        row.selected = label == country && !autoSelected_;
        row.restricted = account->isCountryRestricted(country);
        rows_.push_back(std::move(row));
    }
    // Told to the view as the rows that changed: a redraw keeps its place.
    redrawChips();
    emit changed();
}

// None means that the country was not part of the test or that the test has not begun.
std::optional<ProbeProgress> NodePickerModel::progressOf(const std::string& country) const {
    auto it = countryProgress_.find(country);
    if (it == countryProgress_.end()) return std::nullopt;
    return it->second;
}

// Three servers in DE and one in FR give DE {3, 0, none} and FR {1, 0, none}. The entries come
// from the list handed in, so a country that joins the account's list later gets no progress.
void NodePickerModel::startCountryLatencyTest(std::vector<base::Json> servers) {
    if (testStarted_ || disposed_) return;
    testStarted_ = true;
    for (const auto& [country, group] : groupServersByCountry(servers))
        countryProgress_[country] = ProbeProgress{static_cast<int>(group.size()), 0, std::nullopt};
    if (onScreen()) redrawChips();
    QPointer<NodePickerModel> self(this);
    // The probe runs on its own and may report after the picker is deleted; the weak pointer drops
    // those answers.
    ServerProbeReport report = [self](const base::Json& server, std::optional<int> latencyMs) {
        if (self) self->onCountryProbeResult(server, latencyMs);
    };
    base::spawn(probeServerList(std::move(servers), cancelToken_, std::move(report), services_.serverProber),
                std::string(kNodePickerModelTag));
}

// Answers are dropped while the picker is off screen and for a country without a progress entry.
void NodePickerModel::onCountryProbeResult(const base::Json& server, std::optional<int> latencyMs) {
    if (!onScreen()) return;
    const std::string country = serverCountry(server);
    auto it = countryProgress_.find(country);
    if (it == countryProgress_.end()) return;
    // Has to happen before the redraw, because rowMap reads the chip back out of countryProgress_.
    it->second.report(latencyMs);
    redrawChip(country);
}

// Only the answer's own country changes: the other rows are left alone.
void NodePickerModel::redrawChip(const std::string& country) {
    // The index in rows_ doubles as the index in countryList_, which holds because redrawChips
    // fills the list in the order of rows_.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].country != country) continue;
        countryList_.setRow(static_cast<int>(i), rowMap(rows_[i]));
        return;
    }
}

void NodePickerModel::redrawChips() {
    QList<QVariantMap> maps;
    maps.reserve(static_cast<qsizetype>(rows_.size()));
    for (const Row& row : rows_) maps.push_back(rowMap(row));
    countryList_.setRows(std::move(maps));
}

// The chip is worked out anew from the country's progress at each call, so the same Row gives a
// different map once an answer has come in.
QVariantMap NodePickerModel::rowMap(const Row& row) const {
    const LatencyChipLook chip = latencyChipLook(progressOf(row.country));
    return {{"country", qs(row.country)},
            {"name", qs(row.name)},
            {"flag", qs(row.flag)},
            {"subtitle", qs(row.subtitle)},
            {"selected", row.selected},
            {"restricted", row.restricted},
            {"chipSymbol", static_cast<int>(chip.symbol)},
            {"chipColor", qs(chip.color)},
            {"chipText", qs(chip.text)}};
}

void NodePickerModel::chooseAutomatic() {
    base::spawn(chooseAutomaticNow(), std::string(kNodePickerModelTag));
}

void NodePickerModel::chooseCountry(const QString& country) {
    // The name is converted to a string of the coroutine's own, independent of the QString that
    // the view passed in.
    base::spawn(chooseCountryNow(country.toStdString()), std::string(kNodePickerModelTag));
}

QCoro::Task<void> NodePickerModel::chooseAutomaticNow() {
    tapHaptic();
    NodeAccount* account = this->account();
    if (account) {
        account->selectNode("Smart");
        account->setNodeLabel("Auto");
    }
    // Closing the dialog takes this picker away: keep what the apply needs.
    Apply apply = onApply_;
    if (closeDialog_) closeDialog_();
    // No zone stands for the automatic choice. keepNode has to be false, or the apply would go on
    // using the country stored before.
    ApplyConfigOptions options{std::nullopt, false, false, true};
    if (apply) co_await apply(std::move(options));
}

QCoro::Task<void> NodePickerModel::chooseCountryNow(std::string country) {
    QPointer<NodePickerModel> self(this);
    tapHaptic();
    // The row as last drawn decides, not a quota change since.
    bool restricted = false;
    for (const Row& row : rows_)
        if (row.country == country) restricted = row.restricted;
    // A restricted country shows the notice and ends here: the dialog stays open, and neither the
    // account's choice nor the tunnel changes.
    if (restricted) {
        co_await showUsageLimitNotice();
        co_return;
    }
    NodeAccount* account = this->account();
    if (account) {
        account->setNodeLabel(country);
        account->selectNode(country);
    }
    // Copied before the dialog closes, as in the automatic choice; country is a by-value parameter
    // and so survives the picker too.
    Apply apply = onApply_;
    if (closeDialog_) closeDialog_();
    ApplyConfigOptions options{country, false, false, true};
    if (apply) co_await apply(std::move(options));
}

// The notice opens over the picker's content or, if that is gone, over the dashboard's view.
// Without localizations or an item to open over, it is skipped silently.
QCoro::Task<void> NodePickerModel::showUsageLimitNotice() {
    const AppLocalizations* t = context_ ? services_.localizations() : nullptr;
    QQuickItem* item = qobject_cast<QQuickItem*>(view_.data());
    if (!item) item = qobject_cast<QQuickItem*>(context_.data());
    if (!t || !item) co_return;
    co_await kit::showInfoDialog(item, qs(t->monthlyUsageLimit()), qs(t->monthlyUsageUsedUp()));
}

}  // namespace app
