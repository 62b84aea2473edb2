/*
 * Passes the process arguments to CliMain and returns its exit code.
 */
#include "Cli.h"

int main(int argc, char** argv) {
    return tessaly::CliMain(argc, argv);
}
