/*
 * Feeds the devices page: it turns the account state into card rows and passes the page's actions
 * on to the device operations. Changes arrive through one signal, changed, which the provider, a
 * new context or a new locale sets off and which rebuilds the rows. The actions are started and
 * not waited for; a loaded list comes back through the provider's notification. Context, provider
 * and account data may each be absent, and the getters then give empty or null values.
 */
#include "app/screens/account/devices/devices_page_model.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/account/account_data.h"
#include "app/screens/account/devices/device_display.h"
#include "app/screens/account/devices/device_operations.h"
#include "base/async.h"

namespace app {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A missing or null field gives an empty text, and a value that is not text gives its JSON form,
// so the number 42 becomes "42".
std::string textOf(const base::Json& entry, const char* key) {
    const auto it = entry.is_object() ? entry.find(key) : entry.end();
    if (it == entry.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

DevicesPageModel::DevicesPageModel(QObject* parent) : QObject(parent) {
    // Connected in the constructor, ahead of outside listeners. Qt calls directly connected slots
    // in connection order, so the rows are already rebuilt when those run.
    connect(this, &DevicesPageModel::changed, this, &DevicesPageModel::updateRows);
}

void DevicesPageModel::setContext(AccountContext* context) {
    if (context == context_) return;
    context_ = context;
    // Without this, a provider that has been replaced would go on setting off rebuilds.
    if (apiConnection_) disconnect(apiConnection_);
    api_ = context ? context->api() : nullptr;
    if (api_) apiConnection_ = connect(api_, &ApiProvider::changed, this, &DevicesPageModel::changed);
    emit contextChanged();
    emit changed();
}

void DevicesPageModel::setLocaleName(const QString& name) {
    if (name == localeName_) return;
    localeName_ = name;
    // The rebuild fetches the system labels again, as they are translated texts stored in the
    // rows.
    emit changed();
}

ApiProvider* DevicesPageModel::api() const { return api_.data(); }

bool DevicesPageModel::loading() const { return api_ && api_->loading(); }

QString DevicesPageModel::errorText() const {
    return api_ && api_->lastError() ? q(*api_->lastError()) : QString();
}

const AccountState* DevicesPageModel::state() const {
    AccountData* data = context_ ? context_->services().data : nullptr;
    return data ? &data->state() : nullptr;
}

// An error takes precedence, so a failed load with no devices is not shown as an empty list.
bool DevicesPageModel::showEmpty() const {
    return api_ && state() && !showError() && state()->devices.empty();
}

QString DevicesPageModel::countText() const {
    if (!api_ || !state()) return {};
    // With 3 devices and no reported limit this gives "3 / 10".
    return QStringLiteral("%1 / %2").arg(state()->devices.size()).arg(state()->deviceLimitOrDefault());
}

void DevicesPageModel::updateRows() {
    QList<QVariantMap> out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // A named constant and not a temporary, so both branches of the loop's conditional are lvalues
    // and the device list is walked without a copy.
    static const base::Json none = base::Json::array();
    for (const base::Json& entry : api_&& state() ? state()->devices : none) {
        const std::string system = textOf(entry, "system");
        const std::string serial = textOf(entry, "serial");
        QVariantMap card;
        card["name"] = q(textOf(entry, "name"));
        card["systemLabel"] = q(deviceSystemLabel(system, l10n));
        card["icon"] = QString::fromLatin1(deviceIconName(deviceIconFor(system)));
        card["serial"] = q(serial);
        card["maskedSerial"] = q(maskDeviceSerial(serial));
        card["createdAt"] = q(textOf(entry, "created_at"));
        card["updatedAt"] = q(textOf(entry, "updated_at"));
        // An entry that is not a map, or has no such key, counts as not current.
        card["current"] = entry.is_object() && entry.value("is_current", false) == true;
        out.push_back(card);
    }
    rows_.setRows(std::move(out));
}

void DevicesPageModel::start() {
    if (context_ && context_->services().devices)
        base::spawn(context_->services().devices->loadDevices(), "Devices");
}

void DevicesPageModel::refresh() { start(); }

void DevicesPageModel::copySerial(const QString& serial) {
    tapHaptic();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(serial);
    if (context_ && context_->messenger())
        context_->messenger()->showSuccess(context_->text("copiedToClipboard"));
}

void DevicesPageModel::removeDevice(const QString& serial) {
    if (!context_) return;
    // An empty serial is stopped here and never reaches the backend.
    if (serial.isEmpty()) {
        if (context_->messenger()) context_->messenger()->showError("Device ID not found");
        return;
    }
    DeviceOperations* operations = context_->services().devices;
    if (!operations) return;
    QPointer<DevicesPageModel> self(this);
    // The lambda captures nothing on purpose: captures would die with the closure when this method
    // returns, while parameters live in the coroutine's frame until the removal is over.
    auto removal = [](QPointer<DevicesPageModel> self, QPointer<DeviceOperations> operations,
                      std::string serial) -> QCoro::Task<void> {
        if (!operations) co_return;
        // A failure shows no message from here; its text reaches the page through the provider and
        // errorText.
        const bool removed = co_await operations->removeDevice(std::move(serial));
        // Only while the page that asked is still shown.
        if (!removed || !self || !self->context_ || !self->context_->messenger()) co_return;
        self->context_->messenger()->showSuccess(self->context_->text("deviceRemovedSuccessfully"));
    };
    base::spawn(removal(self, operations, serial.toStdString()), "Devices");
}

// Depends on its arguments alone, so it can be called for each animation step without touching the
// rows.
double DevicesPageModel::cardValue(int index, double progress) const {
    return deviceCardValue(index, progress);
}

}  // namespace app
