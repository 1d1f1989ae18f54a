// A stand-in for App's library: its entry point reports on a channel that it ran.
#include "platform/toolkit/engine.h"
#include "platform/toolkit/method_channel.h"

extern "C" Q_DECL_EXPORT int kestrune_app_main(platform::toolkit::Engine* engine) {
    platform::toolkit::MethodChannel(&engine->appMessenger(), "test/entry")
        .invokeMethod("started", engine->objectName().toStdString());
    return 7;
}
