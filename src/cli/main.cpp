/*
 * Hands the command line to Run, whose result becomes the exit status.
 */
#include "cli/cli.h"

int main(int argc, char** argv) { return trovel::cli::Run(argc, argv); }
