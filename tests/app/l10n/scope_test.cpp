// The scope that screens find the catalogue through, and what QML reads from it.
#include "app/l10n/localization_scope.h"

#include "tests/support/wait.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using app::AppLocale;
using app::LocalizationScope;

TEST(LocalizationScope, FoundAboveObjectsAndItems) {
    QObject root;
    QObject child(&root);
    EXPECT_EQ(app::findLocalizations(&child), nullptr);  // no scope at all

    auto* scope = new LocalizationScope(&root);
    EXPECT_EQ(app::findLocalizations(&child), nullptr);  // a scope that has loaded nothing
    ASSERT_TRUE(testsupport::run(scope->load(AppLocale("de", "AT"))));
    ASSERT_NE(app::findLocalizations(&child), nullptr);
    EXPECT_EQ(app::findLocalizations(&child)->localeName(), "de");
    EXPECT_EQ(app::findLocalizations(scope), scope->localizations());

    // Items go up through their visual parents, whatever their object parent is.
    QQuickItem page;
    new LocalizationScope(&page);
    QQuickItem card;
    card.setParentItem(&page);
    QQuickItem label;
    label.setParentItem(&card);
    auto* pageScope = page.findChild<LocalizationScope*>();
    ASSERT_TRUE(testsupport::run(pageScope->load(AppLocale::fromSubtags("zh", "Hans", "SG"))));
    EXPECT_EQ(app::findLocalizations(&label)->localeName(), "zh_SG");

    QQuickItem stray;
    EXPECT_EQ(app::findLocalizations(&stray), nullptr);
    EXPECT_EQ(app::findLocalizations(nullptr), nullptr);
}

TEST(LocalizationScope, UnchangedLocaleKeepsItsObject) {
    LocalizationScope scope;
    QSignalSpy changed(&scope, &LocalizationScope::localizationsChanged);
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("fr"))));
    const app::AppLocalizations* first = scope.localizations();
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("fr"))));
    EXPECT_EQ(scope.localizations(), first);
    EXPECT_EQ(changed.count(), 1);

    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("fr", "CA"))));  // another locale, same class: a new object
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(scope.localeName(), "fr");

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
        const QVariant value = expr.evaluate();
        EXPECT_FALSE(expr.hasError()) << expr.error().toString().toStdString();
        return value.toString().toStdString();
    };
    EXPECT_EQ(eval("l10n.text('appTitle')"), "");  // nothing loaded yet
    ASSERT_TRUE(testsupport::run(scope.load(AppLocale("en", "US"))));
    EXPECT_EQ(eval("l10n.localeName"), "en");
    EXPECT_EQ(eval("l10n.text('appTitle')"), "Kestrune");
    EXPECT_EQ(eval("l10n.text('monthlyUsageLimitAmounts', [0, 100])"), "Monthly Usage Limit: 0G/100G");
    EXPECT_EQ(eval("l10n.text('daysRemaining', [0])"), "Expired");
    EXPECT_EQ(eval("l10n.text('serversAvailable', [12])"), "12 servers available");
    EXPECT_EQ(eval("l10n.text('expiresOn', ['1/2/2025'])"), "Expires on 1/2/2025");
    EXPECT_EQ(eval("l10n.text('hoursShort', [2.5])"), "2.5h");
    EXPECT_EQ(eval("l10n.text('appliedCodePercentOff', ['AB12CD34', 15])"), "Applied AB12CD34 (15% off)");
    EXPECT_EQ(eval("l10n.text('auto')"), "Auto");
    EXPECT_EQ(eval("l10n.text('noSuchMessage')"), "");
}

}  // namespace
