// Korvane Companion: works out the host's folders and the project folder, then hands the
// window to the desktop layer.
#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <unistd.h>

#include "core/environment.hpp"
#include "core/file_watch.hpp"
#include "core/host_context.hpp"
#include "core/script_queue.hpp"
#include "core/second_start.hpp"
#include "core/startup_folder.hpp"
#include "core/state_file.hpp"
#include "core/window_geometry.hpp"
#include "linux/desktop_app.hpp"
#include "linux/process_env.hpp"
#include "linux/single_instance.hpp"
#include "linux/svg_renderer.hpp"
#include "posix/inotify_watcher.hpp"
#include "posix/open_file_limit.hpp"
#include "posix/process_starter.hpp"

namespace {

// Tests that drive the window through WebKitWebDriver set this; it is off otherwise.
constexpr const char* kAutomationSwitch = "KORVANE_ALLOW_AUTOMATION";

// How long a second start waits for the running window, which may be busy starting itself.
constexpr std::chrono::seconds kAnswerPatience{30};

[[noreturn]] void endProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Request threads and children's waits simply end with the process.
    _exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane;
    // A helper program that closes its input early must not end the host.
    std::signal(SIGPIPE, SIG_IGN);
    posix::raiseOpenFileLimit();

    const std::optional<std::string> argument = argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt;
    const auto env = platform::environmentReader();
    const std::string startupId = platform::startupNotificationId(env);
    const bool haveDisplay = platform::initializeToolkit(argc, argv);
    if (!haveDisplay) {
        platform::reportStartupFailure(Error("cannot open the display"), false);
        endProcess(0);
    }

    auto folders = hostFolders(platform::executablePath(), env);
    if (!folders) {
        platform::reportStartupFailure(folders.error(), true);
        endProcess(0);
    }
    const std::string& storage = folders.value().storage;
    const bool allowAutomation = env(kAutomationSwitch) == std::optional<std::string>("1");

    std::optional<std::string> folder;
    if (argument) folder = folderFromArgument(*argument, platform::currentFolder(), isDirectoryFollowingLinks);

    // One process per data folder, so that no two write its state file.
    auto claim = platform::claimDataFolder(storage, env);
    if (!claim) {
        platform::reportStartupFailure(claim.error(), true);
        endProcess(0);
    }
    if (auto* running = std::get_if<posix::RunningInstance>(&claim.value())) {
        // A driven window must be the driver's own, never the user's window or another test's.
        const Status handed = allowAutomation
                                  ? Status(Error("another Korvane Companion uses the data folder " + storage))
                                  : posix::handOver(*running, SecondStart{folder, startupId}, kAnswerPatience);
        if (!handed) platform::reportStartupFailure(handed.error(), true);
        endProcess(0);
    }
    // Held until the process ends.
    const auto& own = std::get<posix::OwnInstance>(claim.value());

    const Json stored = readState(storage);
    if (!folder) folder = folderFromState(stored, isDirectoryFollowingLinks);

    HostServices services;
    services.processes = std::make_shared<posix::PosixProcessStarter>();
    services.watcher = std::make_shared<posix::InotifyWatcher>();
    services.desktop = platform::desktopServices();
    services.images = platform::svgRenderer();

    auto queue = std::make_shared<ScriptQueue>(platform::mainLoopWaker());
    auto context = std::make_shared<HostContext>(
        [queue](std::string script, std::optional<uint64_t> pageLoad) { queue->post(std::move(script), pageLoad); },
        folders.value().exeDir, folders.value().storage, folders.value().home, platform::processEnvironment(),
        folder, std::move(services));

    // A folder that cannot be watched is reported on standard error and start-up goes on.
    restartWatch(*context);
    std::thread([context] { deliverChanges(*context); }).detach();
    context->setWindowGeometry(windowGeometryFromState(stored));

    platform::WindowOptions options;
    options.allowAutomation = allowAutomation;
    options.secondStarts = own.listener.get();

    const Error failure = platform::runMainWindow(context, queue, options);
    if (!failure.message.empty()) platform::reportStartupFailure(failure, true);
    endProcess(0);
}
