#include "app/foundation/language_names.h"

namespace app {

// "zh" is Chinese in traditional characters, "zh_SG" in simplified ones.
const std::array<LanguageName, 27> languageNames{{
    {"en", "English"},
    {"fil", "Filipino"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"id", "Bahasa Indonesia"},
    {"it", "Italiano"},
    {"jv", "Basa Jawa"},
    {"ms", "Bahasa Melayu"},
    {"pt", "Português"},
    {"es", "Español"},
    {"tr", "Türkçe"},
    {"vi", "Tiếng Việt"},
    {"zh", "繁體中文"},
    {"zh_SG", "简体中文(新加坡)"},
    {"bn", "বাংলা"},
    {"my", "မြန်မာ"},
    {"km", "ភាសាខ្មែរ"},
    {"hi", "हिन्दी"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"ru", "Русский"},
    {"ta", "தமிழ்"},
    {"te", "తెలుగు"},
    {"th", "ไทย"},
    {"ar", "العربية"},
    {"fa", "فارسی"},
    {"ur", "اردو"},
}};

}  // namespace app
