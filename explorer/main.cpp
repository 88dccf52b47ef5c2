// fission-yields-explore: fission fragment yields of any fissioning system,
// for many cases at once, on the threads of one process (see --help);
// `fission-yields-explore serve` serves them to a browser instead.

#include "explorer/explorer_run.h"
#include "server/server_command.h"

int main(int argc, char** argv) {
    if (fission::Is_Server_Command(argc, argv)) return fission::Run_Server_Command(argc, argv);
    fission::Thread_Distribution threads;
    return fission::Run_Explorer(argc, argv, threads);
}
