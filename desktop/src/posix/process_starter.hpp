#pragma once

#include "core/host_services.hpp"

namespace korvane::posix {

// Starts programs with posix_spawn and three pipes; every other descriptor of the host stays
// out of the child. One poll loop on the calling thread writes the input while it reads both
// outputs, so neither side can wait for the other for ever.
class PosixProcessStarter final : public ProcessStarter {
public:
    Result<ProcessOutcome> run(const ProcessRequest& request) override;
};

}  // namespace korvane::posix
