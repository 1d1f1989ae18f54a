/*
 * Decides between a region's flag emoji and its code by laying out the emoji and looking at the
 * glyphs the fonts give. drawableFlag builds the emoji and asks canDrawFlag, which remembers each
 * result by text.
 */
#include "app/foundation/kit/drawable_flag.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>
#include <map>
#include <vector>

#include "app/l10n/regions/region_names.h"

namespace app::kit {

namespace {

struct Shaped {
    QString family;
    std::vector<quint32> glyphs;
};

// Uses the application's default font, with fallback fonts as the layout picks them. Glyphs of
// several runs are joined, and the family is that of the last run.
Shaped shape(const QString& text) {
    QTextLayout layout(text, QFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped out;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        out.family = run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes()) out.glyphs.push_back(glyph);
    }
    return out;
}

}  // namespace

bool canDrawFlag(const std::string& emoji) {
    static std::map<std::string, bool, std::less<>> known;
    if (auto it = known.find(emoji); it != known.end()) return it->second;
    // Fonts need a QGuiApplication. This answer isn't stored, so a call made too early doesn't fix
    // the result for later ones.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const Shaped flag = shape(QString::fromStdString(emoji));
    // "ZZ" is no region: what the font draws for it is its unknown-flag picture.
    static const Shaped unknown = shape(QString::fromStdString(toFlagEmoji("ZZ")));
    // Two glyphs mean the pair wasn't joined into one picture, and glyph 0 is the font's
    // missing-character box. The family is compared too, since glyph numbers have meaning only
    // within one font.
    const bool drawn = flag.glyphs.size() == 1 && flag.glyphs.front() != 0 &&
                       !(unknown.family == flag.family && unknown.glyphs == flag.glyphs);
    known.emplace(emoji, drawn);
    return drawn;
}

std::string drawableFlag(std::string_view region) {
    const std::string emoji = toFlagEmoji(region);
    return canDrawFlag(emoji) ? emoji : normalizeRegionCode(region);
}

}  // namespace app::kit
