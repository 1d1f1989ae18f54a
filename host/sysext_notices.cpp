/*
 * Builds the title and message of the activation notices from the names passed in. Each text gives
 * English first and Chinese second, parted by a slash in the title and a blank line in the
 * message, so a change of wording has to be made in both halves.
 */
#include "host/sysext_notices.h"

namespace host {

Notice approvalNotice(const std::string& vpnName, const std::string& extensionName) {
    const std::string& n = vpnName;
    // Quoted in the message as the entry to allow in System Settings, so it must be the name
    // listed there; the title uses the VPN's name instead.
    const std::string& s = extensionName;
    return {
        "Allow the " + n + " network extension / 请允许 " + n + " 网络扩展",
        "macOS needs your permission once before the VPN can start. In System Settings, allow \"" + s +
            "\" (macOS 15+: General › Login Items & Extensions › Network Extensions; earlier: Privacy & "
            "Security), "
            "then the connection continues by itself.\n\n"
            "macOS 需要你允许一次才能启动 VPN。请在「系统设置」里允许「" +
            s + "」(macOS 15 以上:通用 › 登录项与扩展 › 网络扩展;更早版本:隐私与安全性),之后连接会自动继续。",
    };
}

Notice restartNotice(const std::string& vpnName) {
    const std::string& n = vpnName;
    return {
        "Restart required / 需要重启",
        "macOS will finish installing the " + n + " network extension after the next restart.\n\n" +
            "macOS 会在下次重启后完成 " + n + " 网络扩展的安装。",
    };
}

Notice moveNotice(const std::string& vpnName, const std::string& appBundleName) {
    const std::string& n = vpnName;
    // The thing the user drags, for example "Demo.app", while the title gives the display name.
    const std::string& a = appBundleName;
    return {
        "Move " + n + " to Applications / 请把 " + n + " 移到「应用程序」",
        "macOS only installs network extensions from apps inside the Applications folder. Drag " + a +
            " from the disk image (or Downloads) into Applications, open it from there, and connect "
            "again.\n\n" +
            "macOS 只允许安装位于「应用程序」文件夹内的 App 的网络扩展。请把 " + a +
            " 从磁盘映像(或「下载」)拖进「应用程序」,从那里打开后再连接。",
    };
}

}  // namespace host
