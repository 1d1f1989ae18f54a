#pragma once
// The application's delegate and the process entry: one window, and the
// program ends when it closes.
namespace host {

class AppDelegate {
public:
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool applicationSupportsSecureRestorableState() const { return true; }
};

// Runs Kestrune: the application, its delegate and the main window; answers the exit code.
int applicationMain(int argc, char** argv);

}  // namespace host
