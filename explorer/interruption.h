#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a run.  Killed by the signal,
// the program would leave its outputs' hidden temporary files behind;
// instead the run stops at the next case it hands on (within one case's
// time), the outputs are removed as on any other failure, and the program
// exits with 128 + the signal's number, as a shell reports a killed one.
// The first signal restores the default action, so a second ends the
// program at once.

#include <csignal>

namespace fission {

// Thrown where a run notices the signal.
struct Interrupted {
    int signal;
};

// Watches the signals for its lifetime (a run of cases) and restores the
// previous handlers after it; outside a run a signal has its usual effect.
class Interruption_Watch {
public:
    Interruption_Watch();
    ~Interruption_Watch();
    Interruption_Watch(const Interruption_Watch&) = delete;
    Interruption_Watch& operator=(const Interruption_Watch&) = delete;

    static constexpr int Signals = 3;

private:
    struct sigaction previous_[Signals];
};

// Throws Interrupted when a watched signal has arrived.
void Stop_If_Interrupted();

}  // namespace fission
