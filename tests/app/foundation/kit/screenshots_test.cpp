// Screenshots for a person to look at (<build>/screenshots/kit-*.png): a page and
// a dialog in the light and dark themes, and both in Arabic, right to left.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app/foundation/kit/app_dialogs.h"
#include "app/foundation/kit/kit_theme.h"
#include "kit_view.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using app::kit::KitTheme;

QByteArray pageQml(bool rtl) {
    return QByteArray(rtl ? "Item {\n LayoutMirroring.enabled: true\n LayoutMirroring.childrenInherit: true\n"
                          : "Item {\n") +
           R"(
    PageScaffold {
        id: page
        objectName: "page"
        anchors.fill: parent
        ChildrenListView {
            inset: 16
            PageHeader {
                title: Kit.text("version")
                BackArrowButton {}
            }
            SectionHeading { text: Kit.text("duration") }
            SectionCard {
                title: Kit.text("orderId")
                icon: "circle-info"
                LabelValueRow { label: Kit.text("email"); value: "user@example.com" }
                LabelValueRow { label: Kit.text("duration"); value: "30" }
            }
            Item { width: 1; height: 12 }
            ActionTile { title: Kit.text("refresh"); icon: "arrows-rotate"; expanded: true
                Text { text: Kit.text("retry"); color: KitTheme.onSurface } }
            Item { width: 1; height: 12 }
            VerificationCodeInput { objectName: "code" }
            Item { width: 1; height: 12 }
            LoadingButton { label: Kit.text("verify") }
            Item { width: 1; height: 12 }
            TapCard { tappable: true; height: 64
                Text { text: Kit.text("apply"); color: KitTheme.onSurface } }
        }
    }
}
)";
}

QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

void shoot(bool dark, bool rtl, const QString& name) {
    KitTheme::instance()->setDark(dark);
    QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    kittest::KitView view(pageQml(rtl), {420, 760}, rtl ? "ar" : "en");
    QQuickItem* page = view.find("page");
    ASSERT_TRUE(page);
    const QImage pageShot = view.screenshot("kit-page-" + name);
    // The page background in the theme's colour (right margin, half way down).
    EXPECT_EQ(pixel(pageShot, 414, 380), KitTheme::instance()->background()) << name.toStdString();
    if (rtl) {
        // The header's title sits on the right.
        QQuickItem* title = view.find("page-header-title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
        EXPECT_FALSE(title->property("text").toString().isEmpty());
    }

    const QString title =
        rtl ? QString::fromUtf8("\u0645\u0639\u0644\u0648\u0645\u0627\u062a") : QStringLiteral("About");
    const QString message = rtl ? QString::fromUtf8("\u0627\u0644\u0625\u0635\u062f\u0627\u0631 1.0")
                                : QStringLiteral("Version 1.0 of the app.");
    base::Shared<void> dialog(app::kit::showInfoDialog(page, title, message));
    QQuickItem* header = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            header = view.find("app-dialog-header");
            return header && header->isVisible() && header->mapToScene({0, 0}).y() <= 760 * 0.3 + 1;
        },
        3s));
    const QImage dialogShot = view.screenshot("kit-dialog-" + name);
    if (rtl) {
        // The glyph comes first, at the right end of the header.
        const QQuickItem* icon = view.find("app-dialog-icon");
        const QQuickItem* dialogTitle = view.find("app-dialog-title");
        EXPECT_GT(icon->mapToScene({0, 0}).x(), dialogTitle->mapToScene({0, 0}).x());
        // The row's value at the far (left) end, its label at the right.
        const QQuickItem* label = view.find("label-value-row-label");
        EXPECT_GT(label->mapToScene({0, 0}).x(), 200);
    }
    // Bottom-left corner: the sheet's page background (square bottom corners).
    EXPECT_EQ(pixel(dialogShot, 2, 757), KitTheme::instance()->background()) << name.toStdString();
    KitTheme::instance()->setDark(false);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(KitScreenshots, LightDarkAndRightToLeft) {
    shoot(false, false, "light");
    shoot(true, false, "dark");
    shoot(false, true, "ar");
}

}  // namespace
