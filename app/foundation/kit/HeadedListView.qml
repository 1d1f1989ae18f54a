import QtQuick

// A vertical list whose header is an item of the page, not a component: it
// scrolls above the first row, in the list's top margin, is built with the page
// (so that a lookup by name finds it) and reaches the page's ids. The list stays
// at its top while the header there changes its height.
//
//   HeadedListView { heading: Column { ... }; model: page.model.rows; delegate: ... }
ListView {
    id: root
    // The page's header item; it moves into the list's content, as wide as the list.
    property Item heading: null
    // At the top when the header last moved (or changed its height).
    property bool pinned: true

    topMargin: heading ? heading.height : 0

    function place() {
        if (!heading) return
        heading.parent = root.contentItem
        heading.width = Qt.binding(() => root.width)
        heading.y = Qt.binding(() => -root.heading.height)
    }
    onHeadingChanged: place()
    Component.onCompleted: place()
    onContentYChanged: pinned = contentY - originY + topMargin <= 0
    onTopMarginChanged: if (pinned) contentY = originY - topMargin
}
