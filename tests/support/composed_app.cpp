/*
 * Composes App for view tests and hands it over only in a known state. It fixes the store and the
 * locale, shows the composition, then waits for the settings and the English catalogue. Each
 * failed step returns null, which also destroys the composition.
 */
#include "tests/support/composed_app.h"

#include <gtest/gtest.h>

#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/wait.h"

namespace testsupport {

std::unique_ptr<app::AppComposition> composeShownApp(platform::toolkit::Engine& engine,
                                                     std::shared_ptr<platform::PreferenceStore> store,
                                                     app::AppCompositionOptions options) {
    // Replaces any opener in `options`: each call gives the caller's same store, so a test can
    // inspect what App wrote.
    options.openStore = [store = std::move(store)] {
        return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
    };
    options.systemLocales = {"en-AU"};
    auto composed = std::make_unique<app::AppComposition>(&engine, std::move(options));
    app::detachNodeSelection();
    app::detachConnectionWatcher();
    const auto shown = composed->show();
    if (!shown.ok()) {
        // ADD_FAILURE records the failure without returning, so it works in a function that
        // returns a value.
        ADD_FAILURE() << "not shown: " << shown.error();
        return nullptr;
    }
    if (!waitUntil([&] { return composed->settingsStore()->loaded().done(); })) {
        ADD_FAILURE() << "the settings did not load";
        return nullptr;
    }
    if (!waitUntil([&] { return localeNameOf(*composed) == "en"; })) {
        ADD_FAILURE() << "the catalogue is not English but \"" << localeNameOf(*composed).toStdString()
                      << "\"";
        return nullptr;
    }
    return composed;
}

QString localeNameOf(const app::AppComposition& composed) {
    // Needs a root whose "l10n" property holds an object; a missing "localeName" reads as an empty
    // string.
    return composed.root()->property("l10n").value<QObject*>()->property("localeName").toString();
}

}  // namespace testsupport
