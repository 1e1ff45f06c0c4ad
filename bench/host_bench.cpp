// The host's in-process figures, each beside its floor (bench/floors). Google Benchmark runs them;
// bench/run.mjs reads the JSON it writes and prints the ratios. Inputs come from the environment:
//   KORVANE_BENCH_QAP        the benchmarks' helper program (bench/tools/qap.cpp)
//   KORVANE_BENCH_FILES10K   a tree of 10,000 files (make-tree files), and
//   KORVANE_BENCH_FILES1M    one of 1,000,000
//   KORVANE_BENCH_DIRS10K    a tree of 10,000 folders (make-tree dirs)
//   KORVANE_BENCH_ANSWER     a file of JSON: the standard output of a large exec answer
// A figure whose input is not given is left out.
#include <benchmark/benchmark.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "core/asset_server.hpp"
#include "core/assets.hpp"
#include "core/bridge.hpp"
#include "core/dispatch.hpp"
#include "core/file_io.hpp"
#include "core/host_context.hpp"
#include "floors/floors.hpp"
#include "posix/inotify_watcher.hpp"
#include "posix/process_starter.hpp"

namespace {

using namespace korvane;
using Clock = std::chrono::steady_clock;

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Counts the scripts the host would send to the page, so a benchmark can wait for its answers.
struct Outbox {
    std::mutex lock;
    std::condition_variable changed;
    size_t count = 0;

    void add() {
        std::lock_guard guard(lock);
        ++count;
        changed.notify_all();
    }
    void waitFor(size_t total) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return count >= total; });
    }
};

std::shared_ptr<HostContext> makeContext(const std::shared_ptr<Outbox>& outbox) {
    HostServices services;
    services.processes = std::make_shared<posix::PosixProcessStarter>();
    services.watcher = std::make_shared<posix::InotifyWatcher>();
    return std::make_shared<HostContext>([outbox](std::string, std::optional<uint64_t>) { outbox->add(); },
                                         "/opt/korvane", "/tmp/korvane-bench-storage", "/tmp",
                                         ProcessEnvironment{"/tmp", "/usr/bin:/bin"}, std::nullopt,
                                         std::move(services));
}

HostContext& context() {
    static auto shared = makeContext(std::make_shared<Outbox>());
    return *shared;
}

// Extra resident memory in this process, as a large host would have.
void holdExtraMemory(size_t megabytes) {
    static std::vector<char> ballast;
    if (ballast.size() == megabytes << 20) return;
    ballast = std::vector<char>(megabytes << 20);
    std::memset(ballast.data(), 1, ballast.size());  // touched, so every page is resident
}

Json execArgs(const std::string& qap, std::vector<std::string> arguments) {
    Json args = Json::object();
    args["file"] = qap;
    args["args"] = arguments;
    args["cwd"] = "/tmp";
    return args;
}

void requireOk(benchmark::State& state, const Result<Json>& result) {
    if (!result.ok()) state.SkipWithError(result.error().text().c_str());
}

// ---- exec ---------------------------------------------------------------------------------------

void registerExec(const std::string& qap) {
    for (const size_t extra : {size_t{0}, size_t{500}}) {
        const std::string figure = extra ? "exec.trivial.500mb" : "exec.trivial";
        benchmark::RegisterBenchmark((figure + "/product").c_str(), [=](benchmark::State& state) {
            holdExtraMemory(extra);
            const Json args = execArgs(qap, {});
            for (auto _ : state) requireOk(state, dispatch(context(), "exec", args));
        });
        benchmark::RegisterBenchmark((figure + "/floor").c_str(), [=](benchmark::State& state) {
            holdExtraMemory(extra);
            for (auto _ : state) benchmark::DoNotOptimize(bench::spawnAndWait(qap));
        });
    }
    const std::string size = std::to_string(100 << 20);
    benchmark::RegisterBenchmark("exec.stdout.100mb/product", [=](benchmark::State& state) {
        holdExtraMemory(0);
        const Json args = execArgs(qap, {"bytes", size});
        for (auto _ : state) requireOk(state, dispatch(context(), "exec", args));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("exec.stdout.100mb/floor", [=](benchmark::State& state) {
        holdExtraMemory(0);
        for (auto _ : state) benchmark::DoNotOptimize(bench::readProgramOutput(qap, {"bytes", size}));
    })->Unit(benchmark::kMillisecond);
}

// ---- findFiles ----------------------------------------------------------------------------------

void registerFindFiles(const std::string& name, const std::string& root) {
    // ".mxunit" is every fourth file, so the walk stops at the cap; ".mpr" is none, so it walks all.
    for (const auto& [walk, extension] : {std::pair{"cap", ".mxunit"}, std::pair{"all", ".mpr"}}) {
        const std::string figure = "findFiles." + name + "." + walk;
        Json args = Json::object();
        args["root"] = root;
        args["extension"] = extension;
        benchmark::RegisterBenchmark((figure + "/product").c_str(), [=](benchmark::State& state) {
            for (auto _ : state) requireOk(state, dispatch(context(), "findFiles", args));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((figure + "/floor").c_str(), [=](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(bench::bareWalk(root, 8, 500, extension));
        })->Unit(benchmark::kMillisecond);
    }
}

// ---- asset serving ------------------------------------------------------------------------------

const Asset& largestAsset() {
    const auto table = assetTable();
    return *std::max_element(table.begin(), table.end(),
                             [](const Asset& a, const Asset& b) { return a.bytes.size() < b.bytes.size(); });
}

void registerAssets() {
    const Asset& asset = largestAsset();
    const SchemeRequest request = schemeRequestFromUri("qap://qap.localhost/" + std::string(asset.path));
    // The desktop layer's part: the body wrapped without a copy in a memory stream, which the web
    // view reads once.
    benchmark::RegisterBenchmark("asset.largest/product", [=](benchmark::State& state) {
        std::vector<char> into(asset.bytes.size());
        for (auto _ : state) {
            const SchemeResponse response = handleSchemeRequest(context(), request);
            GBytes* bytes = g_bytes_new_static(response.body().data(), response.body().size());
            GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
            g_bytes_unref(bytes);
            gsize read = 0;
            g_input_stream_read_all(stream, into.data(), into.size(), &read, nullptr, nullptr);
            g_object_unref(stream);
            benchmark::DoNotOptimize(into.data());
            benchmark::ClobberMemory();
        }
    });
    benchmark::RegisterBenchmark("asset.largest/floor", [=](benchmark::State& state) {
        std::vector<char> into(asset.bytes.size());
        for (auto _ : state) {
            std::memcpy(into.data(), asset.bytes.data(), asset.bytes.size());
            benchmark::DoNotOptimize(into.data());
            benchmark::ClobberMemory();
        }
    });
}

// ---- the watcher --------------------------------------------------------------------------------

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void registerWatchSetup(const std::string& root) {
    // Only the setting up is timed; dropping the watch (closing thousands of watches) is not.
    benchmark::RegisterBenchmark("watch.setup.10k/product",
                                 [=](benchmark::State& state) {
                                     posix::InotifyWatcher watcher;
                                     for (auto _ : state) {
                                         const auto start = Clock::now();
                                         auto watch = watcher.watch(root, [](const WatchReport&) {});
                                         state.SetIterationTime(seconds(Clock::now() - start));
                                         if (!watch) state.SkipWithError(watch.error().text().c_str());
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("watch.setup.10k/floor",
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         size_t watches = 0;
                                         const auto start = Clock::now();
                                         const int fd = bench::bareWatch(root, watches);
                                         state.SetIterationTime(seconds(Clock::now() - start));
                                         if (fd < 0) state.SkipWithError("inotify_init1 failed");
                                         ::close(fd);
                                         state.counters["watches"] = static_cast<double>(watches);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// ---- the bridge ---------------------------------------------------------------------------------

void registerBridge(const std::string& answerFile) {
    // Reading a message of 10 MB: what the main thread spends before the request has its own thread.
    Json args = Json::object();
    args["input"] = std::string(10 << 20, 'x');
    Json message = Json::object();
    message["id"] = 1;
    message["op"] = "bench";  // unknown: answered at once, so only the reading counts
    message["args"] = args;
    const std::string text = writeJson(message);
    benchmark::RegisterBenchmark(
        "bridge.read.10mb/product",
        [=](benchmark::State& state) {
            auto outbox = std::make_shared<Outbox>();
            const auto shared = makeContext(outbox);
            size_t sent = 0;
            for (auto _ : state) {
                const auto start = Clock::now();
                receiveMessage(shared, text, 0);
                state.SetIterationTime(seconds(Clock::now() - start));
                outbox->waitFor(++sent);  // the request's own thread is done before the next one
            }
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bridge.read.10mb/floor", [=](benchmark::State& state) {
        for (auto _ : state) {
            std::string copy = text;
            benchmark::DoNotOptimize(copy.data());
        }
    })->Unit(benchmark::kMillisecond);

    // Writing the answer script of a large exec answer, against one copy of the output.
    auto output = readWholeFile(answerFile);
    if (!output) return;
    const std::string bytes = std::move(*output);
    const std::string figure = "bridge.reply." + std::to_string(bytes.size() >> 20) + "mb";
    benchmark::RegisterBenchmark((figure + "/product").c_str(), [=](benchmark::State& state) {
        Json answer = Json::object();
        answer["code"] = 0;
        answer["stdout"] = bytes;
        answer["stderr"] = "";
        const Result<Json> result(std::move(answer));
        for (auto _ : state) benchmark::DoNotOptimize(replyScript(1, result));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((figure + "/floor").c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            std::string copy = bytes;
            benchmark::DoNotOptimize(copy.data());
        }
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (const std::string qap = setting("KORVANE_BENCH_QAP"); !qap.empty()) registerExec(qap);
    if (const std::string root = setting("KORVANE_BENCH_FILES10K"); !root.empty())
        registerFindFiles("10k", root);
    if (const std::string root = setting("KORVANE_BENCH_FILES1M"); !root.empty())
        registerFindFiles("1m", root);
    registerAssets();
    if (const std::string root = setting("KORVANE_BENCH_DIRS10K"); !root.empty()) registerWatchSetup(root);
    registerBridge(setting("KORVANE_BENCH_ANSWER"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
