/*
 * Tests the engine's two jobs: running an app entry point out of a shared library, and placing a
 * root item with or without a window. The entry reports back through a method channel, so the test
 * listens before it runs the library.
 */
#include "platform/toolkit/engine.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "platform/toolkit/method_channel.h"
#include "tests/support/wait.h"

using namespace platform::toolkit;
using testsupport::waitUntil;

namespace {

// Creates an item that belongs to the caller until it is released into setRootItem. The component
// may go at the end, as the created item does not depend on it.
std::unique_ptr<QQuickItem> makeItem(Engine& engine) {
    QQmlComponent component(&engine.qmlEngine());
    component.setData("import QtQuick\nItem { objectName: \"app-root\" }", QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    EXPECT_NE(item, nullptr) << component.errorString().toStdString();
    return std::unique_ptr<QQuickItem>(item);
}

}  // namespace

TEST(Engine, RunsAppEntryFromItsLibrary) {
    Engine engine(Engine::Mode::Headless);
    engine.setObjectName("engine-under-test");
    std::vector<MethodCall> calls;
    // The channel object is a temporary, but its handler stays registered with the messenger and
    // receives the later call.
    MethodChannel(&engine.messenger(), "test/entry")
        .setMethodCallHandler([&](const MethodCall& c, const MethodResult& r) {
            calls.push_back(c);
            r.success();
        });
    auto ran = engine.runLibrary(KESTRUNE_TEST_ENTRY_LIBRARY);
    ASSERT_TRUE(ran.ok()) << ran.error();
    // The entry's return value is passed through to the caller.
    EXPECT_EQ(*ran, 7);
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].method, "started");
    EXPECT_EQ(calls[0].arguments, EncodableValue("engine-under-test"));

    auto missing = engine.runLibrary("/nonexistent/libKestruneApp.so");
    EXPECT_FALSE(missing.ok());
    // This library loads but lacks the entry symbol, and the error has to name that symbol.
    auto noEntry = engine.runLibrary(KESTRUNE_TEST_NO_ENTRY_LIBRARY);
    ASSERT_FALSE(noEntry.ok());
    EXPECT_NE(noEntry.error().find("kestrune_app_main"), std::string::npos) << noEntry.error();
}

TEST(Engine, HeadlessHasNoViewWindowedShowsTheRootItem) {
    Engine headless(Engine::Mode::Headless);
    EXPECT_TRUE(headless.headless());
    EXPECT_EQ(headless.view(), nullptr);
    auto item = makeItem(headless);
    headless.setRootItem(item.release());
    EXPECT_EQ(headless.rootItem()->objectName(), "app-root");

    Engine windowed;
    ASSERT_NE(windowed.view(), nullptr);
    windowed.view()->resize(800, 500);
    // A QPointer turns null if the item is deleted, so it can watch the item after ownership is
    // handed over.
    QPointer<QQuickItem> root = makeItem(windowed).release();
    windowed.setRootItem(root);
    EXPECT_EQ(root->parentItem(), windowed.view()->contentItem());
    EXPECT_EQ(root->size(), QSizeF(800, 500));
    // The root item takes the view's size when set and must also follow later changes.
    windowed.view()->resize(640, 400);
    EXPECT_EQ(root->size(), QSizeF(640, 400));
}
