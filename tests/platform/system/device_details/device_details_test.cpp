// The device details read from fixture machine-id, os-release and host-name files.
#include "platform/system/device_details.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace {

using platform::DeviceDetails;
using platform::DeviceDetailsFiles;
using platform::deviceSerialOf;
using platform::readDeviceDetails;

constexpr const char* kId = "0123456789abcdef0123456789abcdef";

// Two candidate files per kind; a missing text leaves the file absent.
struct Fixture {
    // The order in each pair is the order in which the candidates are tried.
    std::optional<std::string> machineId[2], osRelease[2], hostName[2];
};

// Writes the candidate files for one case into a temporary directory that lives as long as this
// object. The paths handed out are valid no longer than that.
class DeviceDetailsFixture {
public:
    DeviceDetailsFiles write(const Fixture& f) {
        DeviceDetailsFiles files;
        files.machineId = place("machine-id", f.machineId);
        files.osRelease = place("os-release", f.osRelease);
        files.hostName = place("hostname", f.hostName);
        return files;
    }

private:
    std::vector<std::filesystem::path> place(const std::string& name,
                                             const std::optional<std::string> (&texts)[2]) {
        std::vector<std::filesystem::path> paths;
        for (int i = 0; i < 2; ++i) {
            const std::filesystem::path path =
                std::filesystem::path(dir_.path().toStdString()) / (name + std::to_string(i));
            // The directory is reused from case to case, so a file left by the previous one must
            // go, or an absent candidate would seem present.
            std::filesystem::remove(path);
            // An absent text and an empty one differ: no value leaves no file, while "" creates an
            // empty file that the reader has to open and reject.
            if (texts[i]) std::ofstream(path, std::ios::binary) << *texts[i];
            paths.push_back(path);
        }
        return paths;
    }

    QTemporaryDir dir_;
};

TEST(DeviceDetails, ReadsTheFilesAndFallsBackWhereTheyAreMissingOrUnusable) {
    const std::string serial = deviceSerialOf(kId);
    struct Case {
        const char* what;
        Fixture files;
        std::string hostName;
        std::optional<std::string> serial;
        std::string systemName;
        int major, minor;
    };
    // Machine ids and host names fall through to the second candidate when the first is blank or
    // unusable, but the first os-release that exists is used even if it lacks a name. Without
    // PRETTY_NAME the system name is NAME, or "Linux", followed by VERSION_ID: "39" alone gives
    // "Linux 39". The version is split at the dot, so 22.04 becomes 22 and 4, and a missing part
    // counts as 0.
    const std::vector<Case> cases = {
        {"a Debian desktop",
         {{std::string(kId) + "\n", std::nullopt},
          {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian "
           "GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n",
           std::nullopt},
          {"deskbox\n", std::nullopt}},
         "deskbox",
         serial,
         "Debian GNU/Linux 12 (bookworm)",
         12,
         0},
        {"an empty machine id, the D-Bus copy, no pretty name, unquoted and single-quoted values",
         {{"", std::string(kId)},
          {"NAME='Ubuntu'\r\nVERSION_ID=22.04\r\n", std::nullopt},
          {std::nullopt, "laptop"}},
         "laptop",
         serial,
         "Ubuntu 22.04",
         22,
         4},
        {"nothing readable", {}, "Unknown Device", std::nullopt, "Linux", 0, 0},
        {"ids that are not 32 hex digits, comments and escapes, no version",
         {{"uninitialized\n", "0123456789abcdef0123456789abcdeg"},
          {"# written by the installer\n\nPRETTY_NAME=\"Arch \\\"Linux\\\"\"\nBUILD_ID=rolling\nbroken "
           "line\n",
           std::nullopt},
          {"\n", "  \n"}},
         "Unknown Device",
         std::nullopt,
         "Arch \"Linux\"",
         0,
         0},
        {"the first os-release that exists is the system's; upper-case ids are the same id",
         {{"0123456789ABCDEF0123456789ABCDEF", std::nullopt},
          {"VERSION_ID=\"39\"\n", "PRETTY_NAME=\"Not this one\"\n"},
          {"host-1\nextra\n", std::nullopt}},
         "host-1",
         serial,
         "Linux 39",
         39,
         0},
        {"the vendor os-release when /etc has none",
         {{std::nullopt, std::nullopt},
          {std::nullopt, "NAME=Fedora Linux\nVERSION_ID=40\nVERSION=\"40 (Workstation)\""},
          {}},
         "Unknown Device",
         std::nullopt,
         "Fedora Linux 40",
         40,
         0},
    };
    // Declared outside the loop so that all cases share one directory, which is still there when
    // readDeviceDetails opens the files.
    DeviceDetailsFixture fixture;
    for (const Case& c : cases) {
        const DeviceDetails d = readDeviceDetails(fixture.write(c.files));
        EXPECT_EQ(d.hostName, c.hostName) << c.what;
        EXPECT_EQ(d.serial, c.serial) << c.what;
        EXPECT_EQ(d.systemName, c.systemName) << c.what;
        EXPECT_EQ(d.majorVersion, c.major) << c.what;
        EXPECT_EQ(d.minorVersion, c.minor) << c.what;
    }
}

// The serial has to stay the same for an id across builds, differ between ids and not contain the
// id. The last check also holds on a machine without a usable id, where both reads give an empty
// serial.
TEST(DeviceDetails, TheSerialIsAStableHashThatDoesNotShowTheId) {
    const std::string serial = deviceSerialOf(kId);
    // Pinned: a changed serial would register every install as a new device.
    EXPECT_EQ(serial, "03f5941911c06c2494d0428b69193414f33da12014654656ba2452cd351da596");
    EXPECT_EQ(serial.find(kId), std::string::npos);
    // Differs from kId in the last digit alone, e instead of f, and must still give another
    // serial.
    EXPECT_NE(deviceSerialOf("0123456789abcdef0123456789abcdee"), serial);

    // This machine: the same serial on every read.
    EXPECT_EQ(readDeviceDetails().serial, readDeviceDetails().serial);
}

}  // namespace
