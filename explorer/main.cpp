// fission-yields-explore: fission fragment yields of any fissioning system,
// for many cases at once, on the threads of one process (see --help).

#include "explorer/explorer_run.h"

int main(int argc, char** argv) {
    fission::Thread_Distribution threads;
    return fission::Run_Explorer(argc, argv, threads);
}
