// `fission-yields-explore serve` as a program of its own, for the browser
// test: the same function the explorer's main calls for its serve command.

#include "server/server_command.h"

int main(int argc, char** argv) { return fission::Run_Server_Command(argc, argv); }
