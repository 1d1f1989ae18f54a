// Preference store writes and reads of texts and integers, each write committed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/preference_store.h"

namespace {

// Owns a store in a folder of its own for one run of a benchmark function, so no run starts with
// keys that another one wrote.
class TempStore {
public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrune-prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so folder_ can take the path
        // only after the call.
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        auto opened = platform::PreferenceStore::open(folder_ / "bench.sqlite");
        if (!opened) std::abort();
        store = opened.value();
    }
    ~TempStore() {
        // This reference to the store goes before its folder does; the error_code overload then
        // reports a failed removal instead of throwing from a destructor.
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::shared_ptr<platform::PreferenceStore> store;

private:
    std::filesystem::path folder_;
};

const std::string kText(200, 'x');

void writeText(benchmark::State& state) {
    TempStore t;
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->setText("text." + std::to_string(i++ % 1000), kText));
}

void writeInteger(benchmark::State& state) {
    TempStore t;
    std::int64_t i = 0;
    for (auto _ : state) {
        // The key wraps but the value keeps growing: i = 1000 writes 1000 to "int.0", which held
        // 0.
        benchmark::DoNotOptimize(t.store->setInteger("int." + std::to_string(i % 1000), i));
        ++i;
    }
}

void readText(benchmark::State& state) {
    TempStore t;
    // Runs before the state loop and so outside the timing; it sets the same 1000 keys that the
    // loop asks for.
    for (int i = 0; i < 1000; ++i) t.store->setText("text." + std::to_string(i), kText);
    std::int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getText("text." + std::to_string(i++ % 1000)));
}

void readInteger(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 1000; ++i) t.store->setInteger("int." + std::to_string(i), i);
    std::int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInteger("int." + std::to_string(i++ % 1000)));
}

}  // namespace

BENCHMARK(writeText);
BENCHMARK(writeInteger);
BENCHMARK(readText);
BENCHMARK(readInteger);
BENCHMARK_MAIN();
