// tavrel-calc: see TavrelCalc.h, or run tavrel-calc --help.
#include "cli/TavrelCalc.h"
#include "quantities/FdStream.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // Text is read and written in large blocks straight on the descriptors, which keep the
    // system's reason when a read or write fails; C stdio is not used.
    std::ios::sync_with_stdio(false);
    quantities::FdInBuf inBuf(STDIN_FILENO);
    quantities::FdOutBuf outBuf(STDOUT_FILENO);
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    int status = RunTavrelCalc(argc, argv, in, out, std::cerr, isatty(STDERR_FILENO) == 1);
    // The last of the output may only fail when the descriptor is closed (a network file system).
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR && errno != EBADF) {
        std::cerr << "tavrel-calc: cannot write the output: " << std::strerror(errno) << '\n';
        if (status == EXIT_CALC_OK)
            status = EXIT_CALC_FAILED;
    }
    return status;
}
