// tavrel-calc: see TavrelCalc.h, or run tavrel-calc --help.
#include "cli/TavrelCalc.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // Text is read and written in large blocks; C stdio is not used.
    std::ios::sync_with_stdio(false);
    return RunTavrelCalc(argc, argv, std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
