#pragma once
// Where the user's data lives: one process-wide root folder (by default
// "$XDG_DATA_HOME/Kestrune", else "~/.local/share/Kestrune"), holding the
// standard preference store, the named suites and the application-group
// containers. Tests point the root at a temporary folder.
#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace platform {

std::filesystem::path dataRoot();
// An empty path goes back to the default root.
void setDataRoot(std::filesystem::path root);

// The folder of an application group ("group.com.dravick.morvale") under the
// root, created owner-only with its missing parents.
base::Result<std::filesystem::path> containerPath(std::string_view groupId);

// Creates `folder` and its missing parents as 0700. Existing folders are left as they are.
base::Result<std::filesystem::path> makePrivateFolder(const std::filesystem::path& folder);

// makePrivateFolder, then a real folder (no link) of this user that was made wider
// (by hand, by an older build) is narrowed to 0700 again; any other is a failure.
base::Result<std::filesystem::path> makeNarrowFolder(const std::filesystem::path& folder);

// The data root, made or narrowed to 0700 when it is this user's: the stores and
// containers under it hold the user's data. Every store opens through it.
base::Result<std::filesystem::path> privateDataRoot();

// A suite or group name that is safe as one file name: letters, digits, '.', '-', '_',
// not starting with '.'.
bool isValidStoreName(std::string_view name);

}  // namespace platform
