#!/bin/sh
# The strip of the package's binaries, as Debian's own packages strip them: the symbols and the
# .comment and .note sections, which nothing reads at run time. CMake calls it with one file.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
