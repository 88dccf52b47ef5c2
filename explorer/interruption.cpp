#include "explorer/interruption.h"

namespace fission {

namespace {

constexpr int Watched[Interruption_Watch::Signals] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but a flag of static storage: the
// signal that arrived, 0 while none has.
volatile std::sig_atomic_t arrived = 0;

extern "C" void Note_Signal(int signal) { arrived = signal; }

}  // namespace

Interruption_Watch::Interruption_Watch() {
    arrived = 0;
    struct sigaction action {};
    action.sa_handler = Note_Signal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < Signals; ++i) sigaction(Watched[i], &action, &previous_[i]);
}

Interruption_Watch::~Interruption_Watch() {
    for (int i = 0; i < Signals; ++i) sigaction(Watched[i], &previous_[i], nullptr);
}

void Stop_If_Interrupted() {
    if (arrived != 0) throw Interrupted{arrived};
}

}  // namespace fission
