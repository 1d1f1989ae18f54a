import QtQuick
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Landing

// The page of "/": the brand frame with the discovery steps and, once a step
// has failed, the Network Debug block. LandingController holds the behaviour.
Rectangle {
    id: page
    objectName: "page-landing"
    property var entry
    property AppRoot appRoot
    property LandingContext context
    readonly property bool dark: appRoot ? appRoot.theme.dark : true
    color: KitTheme.background

    LandingController {
        id: controller
        objectName: "landing-controller"
        page: page
        context: page.context
    }

    LandingHeader {
        id: header
        anchors.fill: parent
        opacity: 1 - controller.exitProgress
        dark: page.dark
        // Reading the locale ties the texts to the catalogue in force.
        title: page.appRoot && page.appRoot.l10n && page.appRoot.l10n.localeName !== undefined ? controller.title : ""
        subtitle: page.appRoot && page.appRoot.l10n && page.appRoot.l10n.localeName !== undefined ? controller.subtitle : ""
        versionLabel: controller.versionLabel

        NetworkDebugCard {
            width: parent ? parent.width : 0
            controller: controller
            dark: page.dark
        }
    }
}
