/*
 * Checks the icon registry from its names down to drawn pixels. Lookups by name come first, in C++
 * and through the object made for QML, and then each glyph is sought in the font file of its
 * family. The last test draws each one through the font system. fileFont opens a file directly and
 * fontFor asks for a font by family and weight, so a glyph missing from a file and a font wrongly
 * chosen show up in separate tests. Those that use font families call loadIconFonts first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <set>
#include <string>

#include "app/foundation/kit/icon_registry.h"

namespace {

using app::IconFamily;

QFont fontFor(const app::IconData& icon, int pixels) {
    QFont font(app::iconFontFamily(icon.family));
    // The weight belongs to the choice of font as much as the family name does; without it the
    // font would be asked for in normal weight.
    font.setWeight(static_cast<QFont::Weight>(app::iconFontWeight(icon.family)));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoFontMerging);  // a fallback font must not hide a missing glyph
    return font;
}

// Looks at alpha and not at colour, so it works only on an image that was filled with transparent
// before drawing.
bool inked(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

QRawFont fileFont(IconFamily family) {
    QFile file(app::iconFontFile(family));
    // A file that cannot be opened gives an invalid font, which the caller has to check with
    // isValid().
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QRawFont(file.readAll(), 32);
}

TEST(Icons, RegistryNamesAreUniqueAndFound) {
    std::set<std::string> names;
    for (const app::IconEntry& entry : app::iconRegistry()) {
        // insert() reports false in "second" when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(std::string(entry.name)).second) << entry.name;
        const auto found = app::findIcon(entry.name);
        // The result is dereferenced on the next line, so a failed lookup has to end the test
        // here.
        ASSERT_TRUE(found) << entry.name;
        EXPECT_EQ(found->codePoint, entry.icon.codePoint);
    }
    // Only glyphs that point a direction turn round for right-to-left.
    EXPECT_TRUE(app::findIcon("chevron-right")->matchTextDirection);
    EXPECT_TRUE(app::findIcon("arrow-left")->matchTextDirection);
    EXPECT_FALSE(app::findIcon("circle-info")->matchTextDirection);
    EXPECT_FALSE(app::findIcon("no-such-icon"));
    // The same glyph in two families under two names.
    EXPECT_EQ(app::findIcon("circle")->family, IconFamily::regular);
    EXPECT_EQ(app::findIcon("circle-solid")->family, IconFamily::solid);
    EXPECT_EQ(app::findIcon("right-to-bracket")->codePoint, U'\xF2F6');
    EXPECT_EQ(app::findIcon("cc-visa")->family, IconFamily::brands);
}

TEST(Icons, QmlViewOfTheRegistry) {
    ASSERT_TRUE(app::loadIconFonts());
    app::IconsObject icons;
    EXPECT_EQ(icons.glyph("circle-info"), QString(QChar(0xF05A)));
    // Not each glyph lies in the private range of code points: this one is the ordinary plus sign.
    EXPECT_EQ(icons.glyph("plus"), "+");
    EXPECT_EQ(icons.family("cc-visa"), app::iconFontFamily(IconFamily::brands));
    EXPECT_EQ(icons.weight("check"), QFont::Black);
    EXPECT_EQ(icons.weight("copy"), QFont::Normal);
    // An unknown name gives an empty text and no mirroring.
    EXPECT_TRUE(icons.glyph("unknown").isEmpty());
    EXPECT_TRUE(icons.mirrors("chevron-right"));
    EXPECT_FALSE(icons.mirrors("unknown"));
}

// Each glyph against the very file its family is drawn from: the free regular
// style lacks most glyphs of the solid one (circle-info among them), and a glyph
// the file lacks draws as an empty box.
TEST(Icons, EveryGlyphIsInTheFontFileOfItsFamily) {
    const QRawFont solid = fileFont(IconFamily::solid);
    const QRawFont regular = fileFont(IconFamily::regular);
    const QRawFont brands = fileFont(IconFamily::brands);
    ASSERT_TRUE(solid.isValid() && regular.isValid() && brands.isValid());
    // Shows that the check can say no: if the regular file were mixed up with the solid one, this
    // line would fail.
    EXPECT_FALSE(regular.supportsCharacter(app::AppConstants::circleInfo.codePoint));
    for (const app::IconEntry& entry : app::iconRegistry()) {
        const QRawFont& file = entry.icon.family == IconFamily::solid     ? solid
                               : entry.icon.family == IconFamily::regular ? regular
                                                                          : brands;
        EXPECT_TRUE(file.supportsCharacter(entry.icon.codePoint))
            << entry.name << " is not in " << app::iconFontFile(entry.icon.family).toStdString();
    }
}

// Every glyph of the registry is in the pinned font and draws something; the
// sheet is kept in the build folder for a person to look at.
TEST(Icons, EveryCodePointRendersFromThePinnedFont) {
    ASSERT_TRUE(app::loadIconFonts());
    EXPECT_NE(app::iconFontFamily(IconFamily::solid), app::iconFontFamily(IconFamily::brands));

    const auto registry = app::iconRegistry();
    const int cell = 48;
    const int columns = 10;
    // Rounds up, so that a part-filled last row gets its place: 41 icons need (41 + 9) / 10 = 5
    // rows, 40 need 4.
    const int rows = static_cast<int>((registry.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);

    int index = 0;
    for (const app::IconEntry& entry : registry) {
        const QFont font = fontFor(entry.icon, 32);
        // The raw font is the one really chosen for the request, so its family name reveals a
        // substitute.
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_TRUE(raw.familyName().startsWith("Font Awesome"))
            << entry.name << " drawn with " << raw.familyName().toStdString();
        EXPECT_TRUE(raw.supportsCharacter(entry.icon.codePoint)) << entry.name;

        QImage glyph(cell, cell, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read below.
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(glyph.rect(), Qt::AlignCenter, app::iconText(entry.icon));
        }
        EXPECT_TRUE(inked(glyph)) << entry.name << " is blank";
        // Fills the sheet row by row: icon 23 goes to column 3 of row 2, at x 144 and y 96.
        sheetPainter.drawImage((index % columns) * cell, (index / columns) * cell, glyph);
        ++index;
    }
    // Painting on the sheet has to be finished before it is saved.
    sheetPainter.end();
    const QString dir = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output";
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(sheet.save(dir + "/icon-registry.png"));
}

}  // namespace
