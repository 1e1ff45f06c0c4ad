#pragma once

#include <iostream>
#include <stdexcept>
#include <string>

namespace qap {

// Every failure of the stand-in ends the run with one sentence on standard error and an exit
// code, as the real helper does; so a failure is thrown from where it is found and written once,
// in main, instead of being passed up through every query.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, int exitCode = 1)
        : std::runtime_error(message), code_(exitCode) {}
    int code() const { return code_; }

private:
    int code_;
};

// Command-line mistakes exit with 2, as argument parsers of command-line tools commonly do.
inline Failure usageFailure(const std::string& message) { return Failure(message, 2); }

// Runs a program's body and writes its failure as the real helper does: "error: " and the sentence.
template <typename Body>
int runReportingFailures(Body body) {
    try {
        return body();
    } catch (const Failure& failure) {
        std::cerr << "error: " << failure.what() << "\n";
        return failure.code();
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace qap
