/*
 * Checks two English texts: the app title and zero days remaining.
 */
#include "app/l10n/app_localizations.h"
#include <gtest/gtest.h>
TEST(Catalogue, English) {
    app::AppLocalizationsEn en;
    EXPECT_EQ(en.appTitle(), "Kestrune");
    EXPECT_EQ(en.daysRemaining(0), "Expired");
}
