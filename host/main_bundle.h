#pragma once
// The host's bundle: the folder the Kestrune executable runs from, laid out as
//   <root>/Contents/Frameworks/libKestruneApp.so                   App
//   <root>/Contents/Library/SystemExtensions/<id>.systemextension  the embedded tunnel extension
// and the information the build gives it (identifier, display name). Whether the
// extension is embedded decides the packaging and everything that hangs on it.
#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct MainBundle {
    std::filesystem::path root;
    std::optional<std::string> identifier;
    // None when the information holds no text under the display name.
    std::optional<std::string> displayName;
    // The embedded extension's display name, when its information gives one.
    std::optional<std::string> extensionDisplayName;

    // The bundle of the running executable, with the build's information.
    static MainBundle current();

    std::filesystem::path appLibraryPath() const;
    // The identifier followed by ".sluiceway" ("com.dravick.kestrune" when it has none).
    std::string sysexProviderBundleId() const;
    std::filesystem::path systemExtensionPath() const;
};

inline constexpr const char* kDeveloperTeamId = "Q2XW8NM5RK";
inline constexpr const char* kStoreAppGroup = "group.com.dravick.kestrune";
inline constexpr const char* kStoreProviderBundleId = "com.dravick.kestrune.service";

// What depends on the packaging: system extension (Sluiceway embedded, distributed
// directly) or store (an app extension that is not among our programs).
struct Packaging {
    bool systemExtension = false;
    std::string providerBundleId;
    std::string appGroupId;

    // Tests the bundle once and logs which packaging it found.
    static Packaging of(const MainBundle& bundle);
    std::string distributionChannel() const { return systemExtension ? "direct" : "appstore"; }
};

}  // namespace host
