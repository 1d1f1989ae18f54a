// Every picture that App's views name under "qrc:/assets/" is in App's library,
// loaded as Kestrune loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool isPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}

// Asset name -> a view that names it. A name ending in "/" is a base the view
// completes at run time, so it is left out.
std::map<std::string, std::string> assetsNamedByViews(const fs::path& appSources) {
    constexpr std::string_view kScheme = "qrc:/assets/";
    std::map<std::string, std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(appSources)) {
        if (entry.path().extension() != ".qml") continue;
        std::stringstream content;
        content << std::ifstream(entry.path()).rdbuf();
        const std::string text = content.str();
        for (std::size_t at = text.find(kScheme); at != std::string::npos; at = text.find(kScheme, at + 1)) {
            std::size_t end = at + kScheme.size();
            while (end < text.size() && isPathCharacter(text[end])) ++end;
            const std::string name = text.substr(at + kScheme.size(), end - at - kScheme.size());
            if (!name.empty() && !name.ends_with('/'))
                named.emplace(name, fs::relative(entry.path(), appSources).string());
        }
    }
    return named;
}

TEST(AppAssets, EveryAssetTheViewsNameIsInTheAppLibrary) {
    ASSERT_TRUE(::dlopen(KESTRUNE_APP_LIBRARY, RTLD_NOW | RTLD_LOCAL)) << ::dlerror();
    const char* source = std::getenv("KESTRUNE_SOURCE_DIR");
    ASSERT_TRUE(source);
    const auto named = assetsNamedByViews(fs::path(source) / "app");
    ASSERT_FALSE(named.empty()) << "the scan found no asset names at all";
    for (const auto& [name, view] : named) {
        const QString path = QStringLiteral(":/assets/") + QString::fromStdString(name);
        EXPECT_TRUE(QFile::exists(path)) << name << " (named in " << view << ")";
        if (name.ends_with(".png")) {
            EXPECT_FALSE(QImage(path).isNull()) << name << " is not a readable picture";
        }
    }
}

}  // namespace
