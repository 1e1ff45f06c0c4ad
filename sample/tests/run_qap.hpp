#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "json.hpp"

// Runs the built stand-in as the application does: arguments as given, standard input whole, a
// controlled environment (nothing of the test runner's own, such as MENDIX_TOKEN).
struct Run {
    int code = -1;
    std::string out, err;
    qap::Json json() const { return qap::Json::parse(out); }
};

inline std::string readAll(int fd) {
    std::string out;
    char buffer[65536];
    for (;;) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

inline Run runQap(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                  const std::string& input = "", const std::string& program = QAP_BINARY) {
    int in[2], out[2], err[2];
    // Close-on-exec, so that runs started at the same time from other threads do not hold
    // each other's pipes open (a child would never see the end of its input).
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<std::string> words = {program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> pairs;
        for (const auto& [key, value] : env) pairs.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (auto& pair : pairs) envp.push_back(pair.data());
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (!input.empty()) [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    Run run;
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A copy of the sample project in a fresh temporary folder, with its own home and
// configuration folder, so that no test changes the repository's files or the user's token.
class SampleCopy {
public:
    SampleCopy() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("qap-sample-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "home");
        std::filesystem::copy(QAP_SAMPLE_PROJECT, root_ / "project", std::filesystem::copy_options::recursive);
    }
    ~SampleCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SampleCopy(const SampleCopy&) = delete;
    SampleCopy& operator=(const SampleCopy&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "project"; }
    std::string mpr() const { return (root_ / "project" / "OrderDesk.mpr").string(); }
    std::string configHome() const { return (root_ / "home" / ".config").string(); }

    std::map<std::string, std::string> env(std::map<std::string, std::string> extra = {}) const {
        std::map<std::string, std::string> out = {{"PATH", "/usr/bin:/bin"},
                                                  {"HOME", (root_ / "home").string()},
                                                  {"XDG_CONFIG_HOME", configHome()},
                                                  {"USER", "tester"}};
        for (auto& [key, value] : extra) out[key] = value;
        return out;
    }

    // Runs a project command: -p is appended, as the application appends it.
    Run run(std::vector<std::string> args, std::map<std::string, std::string> extra = {}, const std::string& input = "") const {
        args.push_back("-p");
        args.push_back(mpr());
        return runQap(args, env(std::move(extra)), input);
    }
    // A Portal command, with a well-formed token in MENDIX_TOKEN.
    Run portal(std::vector<std::string> args) const {
        return run(std::move(args), {{"MENDIX_TOKEN", "sampleToken_0123456789abcdef"}});
    }

private:
    std::filesystem::path root_;
};
