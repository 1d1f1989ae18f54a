// The catalogue in force, and what QML reads from it.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSignalSpy>

#include "app/l10n/localization_scope.h"
#include "tests/support/wait.h"

namespace {

using app::AppLocale;
using app::LocalizationScope;

// Before a load the object must be usable and answer null and an empty name. Afterwards the name
// is that of the catalogue, not of the request: de with AT gives de.
TEST(LocalizationScope, AnswersNoCatalogueUntilOneHasLoaded) {
    LocalizationScope scope;
    EXPECT_EQ(scope.localizations(), nullptr);
    EXPECT_EQ(scope.localeName(), "");
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("de", "AT"))));
    ASSERT_NE(scope.localizations(), nullptr);
    EXPECT_EQ(scope.localizations()->localeName(), "de");
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale::fromSubtags("zh", "Hans", "SG"))));
    EXPECT_EQ(scope.localeName(), "zh_SG");
}

TEST(LocalizationScope, UnchangedLocaleKeepsItsObject) {
    LocalizationScope scope;
    // The spy is attached before the first load, so that load is the one signal counted below.
    QSignalSpy changed(&scope, &LocalizationScope::localizationsChanged);
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("fr"))));
    const app::AppLocalizations* first = scope.localizations();
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("fr"))));
    EXPECT_EQ(scope.localizations(), first);
    EXPECT_EQ(changed.count(), 1);

    ASSERT_TRUE(
        testsupport::run(scope.load(AppLocale("fr", "CA"))));  // another locale, same class: a new object
    // The signal follows the requested locale, not the catalogue name: fr to fr_CA fires although
    // both are named fr.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scope.localeName(), "fr");

    // A failed load must leave the previous catalogue in place and stay silent.
    EXPECT_FALSE(testsupport::run(scope.load(AppLocale("nl"))));
    EXPECT_EQ(scope.localeName(), "fr");
    EXPECT_EQ(changed.count(), 2);
}

TEST(LocalizationScope, QmlReadsTextsByName) {
    QQmlEngine engine;
    LocalizationScope scope;
    engine.rootContext()->setContextProperty("l10n", &scope);
    auto eval = [&](const QString& expression) {
        QQmlExpression expr(engine.rootContext(), nullptr, expression);
        // The error state is known only after evaluating. Checking it separates a failed script
        // from a text that is really empty, since both would end as an empty string.
        const QVariant value = expr.evaluate();
        EXPECT_FALSE(expr.hasError()) << expr.error().toString().toStdString();
        return value.toString().toStdString();
    };
    EXPECT_EQ(eval("l10n.text('appTitle')"), "");  // nothing loaded yet
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("en", "US"))));
    EXPECT_EQ(eval("l10n.localeName"), "en");
    EXPECT_EQ(eval("l10n.text('appTitle')"), "Kestrune");
    EXPECT_EQ(eval("l10n.text('monthlyUsageLimitAmounts', [0, 100])"), "Monthly Usage Limit: 0G/100G");
    // Zero selects a wording of its own instead of showing the count.
    EXPECT_EQ(eval("l10n.text('daysRemaining', [0])"), "Expired");
    EXPECT_EQ(eval("l10n.text('serversAvailable', [12])"), "12 servers available");
    EXPECT_EQ(eval("l10n.text('expiresOn', ['1/2/2025'])"), "Expires on 1/2/2025");
    EXPECT_EQ(eval("l10n.text('hoursShort', [2.5])"), "2.5h");
    EXPECT_EQ(eval("l10n.text('appliedCodePercentOff', ['AB12CD34', 15])"), "Applied AB12CD34 (15% off)");
    EXPECT_EQ(eval("l10n.text('auto')"), "Auto");
    // An unknown message name answers an empty string and raises no script error.
    EXPECT_EQ(eval("l10n.text('noSuchMessage')"), "");
}

}  // namespace
