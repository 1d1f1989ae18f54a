// QML's typed texts on a real view: a plain message, one with an argument and a
// plural read the catalogue in force, and the bindings follow a language change.
#include <gtest/gtest.h>

#include "kit_view.h"
#include "tests/support/wait.h"

namespace {

struct Shown {
    const char* locale;
    const char* plain;
    const char* withArgument;
    const char* plural;
    const char* pluralOther;
};

TEST(TypedTexts, BindingsReadTheLanguageInForce) {
    kittest::KitView view(R"(Item {
        property string plain: Texts.close
        property string withArgument: Texts.aboutApp("Kestrune")
        property string plural: Texts.timeHoursAgo(1)
        property string pluralOther: Texts.timeHoursAgo(3)
    })");
    ASSERT_TRUE(view.root());
    const Shown cases[] = {
        {"en", "Close", "About Kestrune", "1 hour ago", "3 hours ago"},
        {"fr", "Fermer", "\u00C0 propos de Kestrune", "Il y a 1 heure", "Il y a 3 heures"},
        {"de", "Schlie\u00DFen", "\u00DCber Kestrune", "Vor 1 Stunde", "Vor 3 Stunden"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(testsupport::run(view.scope().load(app::AppLocale(c.locale, ""))));
        EXPECT_EQ(view.root()->property("plain").toString(), QString::fromUtf8(c.plain));
        EXPECT_EQ(view.root()->property("withArgument").toString(), QString::fromUtf8(c.withArgument));
        EXPECT_EQ(view.root()->property("plural").toString(), QString::fromUtf8(c.plural));
        EXPECT_EQ(view.root()->property("pluralOther").toString(), QString::fromUtf8(c.pluralOther));
    }
}

}  // namespace
