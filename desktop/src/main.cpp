// Korvane Companion: works out the host's folders and the project folder, then hands the
// window to the desktop layer.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "core/environment.hpp"
#include "core/file_watch.hpp"
#include "core/host_context.hpp"
#include "core/script_queue.hpp"
#include "core/startup_folder.hpp"
#include "core/state_file.hpp"
#include "linux/desktop_app.hpp"
#include "linux/process_env.hpp"
#include "posix/inotify_watcher.hpp"
#include "posix/open_file_limit.hpp"
#include "posix/process_starter.hpp"

namespace {

// Tests that drive the window through WebKitWebDriver set this; it is off otherwise.
constexpr const char* kAutomationSwitch = "KORVANE_ALLOW_AUTOMATION";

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
    const bool haveDisplay = platform::initializeToolkit(argc, argv);
    if (!haveDisplay) {
        platform::reportStartupFailure(Error("cannot open the display"), false);
        endProcess(0);
    }

    const auto env = platform::environmentReader();
    auto folders = hostFolders(platform::executablePath(), env);
    if (!folders) {
        platform::reportStartupFailure(folders.error(), true);
        endProcess(0);
    }

    std::optional<std::string> folder;
    if (argument) folder = folderFromArgument(*argument, platform::currentFolder(), isDirectoryFollowingLinks);
    if (!folder) folder = folderFromState(readState(folders.value().storage), isDirectoryFollowingLinks);

    HostServices services;
    services.processes = std::make_shared<posix::PosixProcessStarter>();
    services.watcher = std::make_shared<posix::InotifyWatcher>();
    services.desktop = platform::desktopServices();

    auto queue = std::make_shared<ScriptQueue>(platform::mainLoopWaker());
    auto context = std::make_shared<HostContext>(
        [queue](std::string script, std::optional<uint64_t> pageLoad) { queue->post(std::move(script), pageLoad); },
        folders.value().exeDir, folders.value().storage, folders.value().home, platform::processEnvironment(),
        folder, std::move(services));

    // A folder that cannot be watched is reported on standard error and start-up goes on.
    restartWatch(*context);
    std::thread([context] { deliverChanges(*context); }).detach();

    platform::WindowOptions options;
    const char* automation = std::getenv(kAutomationSwitch);
    options.allowAutomation = automation && std::string(automation) == "1";

    const Error failure = platform::runMainWindow(context, queue, options);
    if (!failure.message.empty()) platform::reportStartupFailure(failure, true);
    endProcess(0);
}
