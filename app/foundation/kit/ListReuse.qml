import QtQuick

// Inside a delegate of a ListView that reuses its delegates: `live` is false
// while the delegate waits in the view's pool, where it keeps its last row and
// stays in the item tree. A name made with `name()` is empty then, so that a
// lookup by name finds only the rows in sight.
//
//   delegate: Card { id: card; ListReuse { id: reuse; delegate: card }
//                    objectName: reuse.name("card-" + card.row.id) }
QtObject {
    id: reuse
    // The delegate's root item: the one the view pools and reuses.
    required property Item delegate
    property bool live: true

    function name(text: string): string { return reuse.live ? text : "" }

    readonly property Connections pool: Connections {
        target: reuse.delegate ? reuse.delegate.ListView : null
        function onPooled() { reuse.live = false }
        function onReused() { reuse.live = true }
    }
}
