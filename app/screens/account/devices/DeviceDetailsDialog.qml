import QtQuick
import Kestrune.Account.Devices

// Holds the device details dialog's content. The dialog builds the content in
// a Loader, which Qt 6.4 refuses for a bound component: this document stays
// unbound and holds only that component.
QtObject {
    id: opener
    required property DevicesPageModel devices
    // The device the dialog shows.
    property var detail: ({})

    readonly property Component content: Component {
        DeviceDetailsBody {
            // 6.4's linter does not see this document's ids inside an unbound component.
            // qmllint disable unqualified
            detail: opener.detail
            devices: opener.devices
            // qmllint enable unqualified
        }
    }
}
