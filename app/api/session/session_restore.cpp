/*
 * Opens the preference store and fills a SessionHolder from it. The store is attached first, an
 * optional hook then restores the endpoint, and the session, the device list and the bonus status
 * are read last. A stored value that is missing or of the wrong kind is skipped, so a store that
 * does not open is what yields a failure result.
 */
#include "app/api/session/session_restore.h"

#include "app/api/root_client.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/secret_store.h"

namespace app {

namespace {
// The stored JSON text under `key` when it decodes to a value of the wanted kind.
std::optional<base::Json> storedJson(platform::PreferenceStore& store, const char* key, bool wantArray) {
    const auto text = store.getText(key);
    if (!text) return std::nullopt;
    auto parsed = base::parseJson(*text);
    if (!parsed) return std::nullopt;
    // Valid JSON of the wrong kind is refused as well: "[]" is an empty device list, but under
    // "current_user" it counts as no record.
    if (wantArray ? !parsed->is_array() : !parsed->is_object()) return std::nullopt;
    return std::move(parsed).value();
}

void restoreDevices(SessionHolder& session, platform::PreferenceStore& store) {
    auto devices = storedJson(store, "user_devices", true);
    if (!devices) return;
    // A list with anything but device maps is damaged as a whole.
    for (const auto& item : *devices) {
        if (!item.is_object()) return;
    }
    session.setDeviceList(std::move(*devices));
}

void restoreBonusStatus(SessionHolder& session, platform::PreferenceStore& store) {
    if (auto status = storedJson(store, "user_bonus_status", false))
        session.setBonusStatus(std::move(*status));
}
}  // namespace

void restoreSession(SessionHolder& session) {
    platform::PreferenceStore* store = session.sessionStorage();
    if (!store || session.hasCurrentUser()) return;
    const auto token = platform::readSecretKey(store, *platform::defaultSecretStore(), "auth_token");
    if (!token || token->empty()) return;
    // Token and record are both read before the first setter, so a token without a usable record
    // changes nothing.
    auto user = storedJson(*store, "current_user", false);
    if (!user) return;
    if (!session.sessionToken()) session.setSessionToken(*token);
    // A token set meanwhile by a sign-in wins; the stored user is not its user.
    if (session.sessionToken() != *token) return;
    if (!session.currentDeviceId()) session.setCurrentDeviceId(store->getText("current_device_id"));
    session.restoreUser(std::move(*user));
    // Comes last, when the token is settled and known to belong to the restored user.
    session.applySessionToken();
}

QCoro::Task<StepResult> openStorageAndRestoreSession(SessionHolder* session, StorageHooks hooks) {
    const StoreOpener open =
        hooks.openStore ? hooks.openStore : StoreOpener(platform::defaultPreferenceStore);
    auto opened = open();
    if (!opened) co_return StepResult::failure(opened.error());
    std::shared_ptr<platform::PreferenceStore> store = opened.value();
    // Must precede restoreSession, which reaches the store through the session and returns at once
    // when none is attached.
    session->setSessionStorage(store);
    if (hooks.loadRootClientState) co_await hooks.loadRootClientState();
    RootClient& client = RootClient::instance();
    client.setRoomId();
    restoreSession(*session);
    // The devices and the bonus status are restored even when restoreSession took no session.
    restoreDevices(*session, *store);
    restoreBonusStatus(*session, *store);
    co_return StepResult(std::monostate{});
}

}  // namespace app
