/*
 * Derives the bundle's paths and identifiers from the executable's folder and the build settings,
 * and from them the packaging. Packaging::of tests systemExtensionPath, which is built from
 * sysexProviderBundleId, so a changed identifier also changes the path looked for and can switch
 * the packaging.
 */
#include "host/main_bundle.h"

#include <QCoreApplication>
#include <system_error>

#include "base/log.h"
#include "kestrune/settings.h"

namespace host {

MainBundle MainBundle::current() {
    MainBundle bundle;
    bundle.root = QCoreApplication::applicationDirPath().toStdString();
    const std::string id = settings::kHostBundleId;
    // An empty setting leaves the identifier unset, so that sysexProviderBundleId uses its
    // fallback.
    if (!id.empty()) bundle.identifier = id;
    bundle.displayName = std::string(settings::kHostDisplayName);
    return bundle;
}

std::filesystem::path MainBundle::appLibraryPath() const {
    return root / "Contents" / "Frameworks" / "libKestruneApp.so";
}

std::string MainBundle::sysexProviderBundleId() const {
    std::string id = identifier.value_or("com.dravick.kestrune");
    id.append(".sluiceway");
    return id;
}

std::filesystem::path MainBundle::systemExtensionPath() const {
    return root / "Contents" / "Library" / "SystemExtensions" /
           (sysexProviderBundleId() + ".systemextension");
}

Packaging Packaging::of(const MainBundle& bundle) {
    std::error_code ec;
    Packaging p;
    // With the error code a failing test does not throw; it yields false and so selects the store
    // packaging.
    p.systemExtension = std::filesystem::exists(bundle.systemExtensionPath(), ec);
    if (p.systemExtension) {
        p.providerBundleId = bundle.sysexProviderBundleId();
        // The group is the team id, a dot and the store group, so the two packagings never share a
        // group id.
        p.appGroupId = kDeveloperTeamId;
        p.appGroupId.append(".").append(kStoreAppGroup);
    } else {
        p.providerBundleId = kStoreProviderBundleId;
        p.appGroupId = kStoreAppGroup;
    }
    base::logInfo("HostBridge", p.systemExtension ? "tunnel packaging: system extension"
                                                  : "tunnel packaging: app extension");
    return p;
}

}  // namespace host
