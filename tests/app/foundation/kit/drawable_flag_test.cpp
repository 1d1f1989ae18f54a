// Flags as this machine draws them: the emoji where a font has its picture, the
// region's code where none has (Sark's flag is newer than the emoji font) or the
// pair names no region.
#include "app/foundation/kit/drawable_flag.h"

#include <gtest/gtest.h>

#include "app/l10n/regions/region_names.h"

namespace {

TEST(DrawableFlag, TheEmojiWhereAFontDrawsItElseTheCode) {
    EXPECT_EQ(app::kit::drawableFlag("DE"), app::toFlagEmoji("DE"));
    EXPECT_EQ(app::kit::drawableFlag("germany"), app::toFlagEmoji("DE"));
    EXPECT_EQ(app::kit::drawableFlag("UK"), app::toFlagEmoji("GB"));
    EXPECT_EQ(app::kit::drawableFlag("CQ"), "CQ");
    EXPECT_EQ(app::kit::drawableFlag("zz"), "ZZ");
    EXPECT_FALSE(app::kit::canDrawFlag(app::toFlagEmoji("CQ")));
}

}  // namespace
