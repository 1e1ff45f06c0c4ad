#include "process_starter.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "descriptor.hpp"

extern char** environ;

namespace korvane::posix {
namespace {

struct Pipe {
    Descriptor read, write;
};

// Close-on-exec from the start, so that no program started meanwhile by another thread inherits
// an end (it would hold a run's output open until it ended itself).
Result<Pipe> makePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return Error(osErrorText(errno));
    Pipe pipe{Descriptor(fds[0]), Descriptor(fds[1])};
    // A host started with a standard descriptor closed would get it back here, and the child's
    // dup2 onto 0, 1 and 2 would then overwrite one end with another.
    for (Descriptor* end : {&pipe.read, &pipe.write}) {
        if (end->get() > STDERR_FILENO) continue;
        const int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) return Error(osErrorText(errno));
        *end = Descriptor(moved);
    }
    return pipe;
}

class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Keeps SIGPIPE from the calling thread while it writes to a program that may have closed its
// input: the write then fails with EPIPE. The host ignores SIGPIPE anyway; this keeps the starter
// safe wherever it runs. A SIGPIPE left pending is taken back before the old mask returns.
class PipeSignalBlock {
public:
    PipeSignalBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalBlock() {
        const timespec now{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t pipe_, previous_;
};

// One run's three pipes and the program itself, served together by one poll loop: the input is
// written whenever the program can take more, and both outputs are read whenever they hold
// something, so neither side can wait for the other for ever. The input is closed once written
// whole, when the program stops reading it, or when the program has ended.
class Exchange {
public:
    Exchange(Descriptor input, std::string_view bytes, Descriptor out, Descriptor err, Descriptor ended)
        : input_(std::move(input)),
          bytes_(bytes),
          out_(std::move(out)),
          err_(std::move(err)),
          ended_(std::move(ended)) {
        if (bytes_.empty()) input_.reset();  // a program that reads to the end must not wait
    }

    // Until both outputs are at their ends and, when the system can tell (`ended`), the program has ended.
    Status run(std::string& outBytes, std::string& errBytes) {
        PipeSignalBlock block;
        char buffer[64 * 1024];
        while (out_.get() >= 0 || err_.get() >= 0 || (ended_.get() >= 0 && input_.get() >= 0)) {
            pollfd fds[4] = {{input_.get(), POLLOUT, 0},
                             {out_.get(), POLLIN, 0},
                             {err_.get(), POLLIN, 0},
                             {ended_.get(), POLLIN, 0}};  // poll passes over negative descriptors
            if (::poll(fds, 4, -1) < 0) {
                if (errno == EINTR) continue;
                return Error(osErrorText(errno));
            }
            if (fds[0].revents) writeSome();
            if (fds[1].revents) readSome(out_, outBytes, buffer, sizeof buffer);
            if (fds[2].revents) readSome(err_, errBytes, buffer, sizeof buffer);
            if (fds[3].revents) {
                input_.reset();  // nobody is left to read it
                ended_.reset();
            }
        }
        return success();
    }

private:
    void writeSome() {
        const ssize_t n = ::write(input_.get(), bytes_.data(), bytes_.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) return;
            input_.reset();  // EPIPE: the program closed its input; the rest is not needed
            return;
        }
        bytes_.remove_prefix(static_cast<size_t>(n));
        if (bytes_.empty()) input_.reset();
    }

    static void readSome(Descriptor& from, std::string& into, char* buffer, size_t size) {
        const ssize_t n = ::read(from.get(), buffer, size);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            from.reset();
        }
    }

    Descriptor input_;
    std::string_view bytes_;
    Descriptor out_, err_, ended_;
};

int exitCode(int status) {
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

Result<ProcessOutcome> PosixProcessStarter::run(const ProcessRequest& request) {
    // The program would get each text only up to its first NUL: a changed argument, not the given one.
    const auto holdsNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
    if (holdsNul(request.program) || holdsNul(request.workingFolder) ||
        std::any_of(request.arguments.begin(), request.arguments.end(), holdsNul))
        return ProcessOutcome(ProcessNotStarted{osErrorText(EINVAL)});
    // Without its pipes the program cannot be started (too many open files, say).
    auto input = makePipe();
    if (!input) return ProcessOutcome(ProcessNotStarted{input.error().text()});
    auto out = makePipe();
    if (!out) return ProcessOutcome(ProcessNotStarted{out.error().text()});
    auto err = makePipe();
    if (!err) return ProcessOutcome(ProcessNotStarted{err.error().text()});

    SpawnActions actions;
    // dup2 clears close-on-exec on the copies; closefrom leaves the child nothing else of ours.
    ::posix_spawn_file_actions_adddup2(actions.get(), input.value().read.get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.get(), out.value().write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.get(), err.value().write.get(), STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    ::posix_spawn_file_actions_addchdir_np(actions.get(), request.workingFolder.c_str());

    // The child starts with the default handling of every signal and an empty mask, whatever the
    // host ignores or blocks (an ignored SIGPIPE would otherwise be inherited through exec).
    SpawnAttributes attributes;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(attributes.get(), &all);
    ::posix_spawnattr_setsigmask(attributes.get(), &none);
    ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 2);
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const auto& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp looks a bare name up on PATH and takes a name with a "/" as the path it is.
    const int started =
        ::posix_spawnp(&pid, request.program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    input.value().read.reset();
    out.value().write.reset();
    err.value().write.reset();
    if (started != 0) return ProcessOutcome(ProcessNotStarted{osErrorText(started)});

    // Written without blocking, so that the loop can read the outputs while the pipe is full.
    ::fcntl(input.value().write.get(), F_SETFL, O_NONBLOCK);
    // Tells the loop when the program has ended, even while a child of its own holds the pipes.
    // (glibc 2.36's <sys/pidfd.h> lacks extern "C", so the call goes through syscall.)
    Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    ProcessExit exit;
    Exchange exchange(std::move(input.value().write), request.input, std::move(out.value().read),
                      std::move(err.value().read), std::move(ended));
    const Status exchanged = exchange.run(exit.out, exit.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return Error(osErrorText(errno));
    }
    if (!exchanged) return exchanged.error();
    exit.code = exitCode(status);
    return ProcessOutcome(std::move(exit));
}

}  // namespace korvane::posix
