#pragma once
// App composed and shown the way the page-view tests see it:
//
//   composed = testsupport::composeShownApp(engine, prefs);
//   ASSERT_TRUE(composed);
//   composed->router()->go("/dashboard");
#include <QString>
#include <memory>

#include "app/entry/app_composition.h"

namespace platform {
class PreferenceStore;
}

namespace testsupport {

// Composes App on `engine` with its preferences in `store` and the system's
// locale "en-AU" (over whatever else `options` holds), detaches node selection
// and the connection watcher (the views are under test, not background
// probing) and shows it. Null, with the failure recorded, unless it is shown
// with its settings loaded and its catalogue in English.
std::unique_ptr<app::AppComposition> composeShownApp(platform::toolkit::Engine& engine,
                                                     std::shared_ptr<platform::PreferenceStore> store,
                                                     app::AppCompositionOptions options = {});

// The locale name of the root's catalogue ("en", "de", ...).
QString localeNameOf(const app::AppComposition& composed);

}  // namespace testsupport
