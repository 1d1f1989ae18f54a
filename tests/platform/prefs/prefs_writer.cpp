// Helper process of the kill test: writes numbered values into the store given as
// argv[1] and reports each number on stdout once its writes are committed, until it
// is killed.
#include <unistd.h>

#include <string>

#include "platform/prefs/preference_store.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    auto opened = platform::PreferenceStore::open(argv[1]);
    if (!opened) return 3;
    auto& store = *opened.value();
    for (std::int64_t i = 0; i < 1'000'000; ++i) {
        std::string n = std::to_string(i);
        if (!store.setInteger("n." + n, i)) return 4;
        if (!store.setText("t." + n, "value " + n)) return 4;
        std::string line = n + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
    }
    pause();
    return 0;
}
