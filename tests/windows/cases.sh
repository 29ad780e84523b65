# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The case tables of the Windows comparisons: one command line a line, its words as a shell would split them, an
# optional first word LOCALE=NAME choosing the locale the case runs in (C.UTF-8 by default); blank lines and lines
# that begin with "#" are no cases. Sourced by the comparison scripts.

# Reads the case LINE into the array `words` and the variable `locale`; fails for a line that is no case.
# shellcheck disable=SC2034 # both are the callers'
read_case() {
    case $1 in '' | '#'*) return 1 ;; esac
    eval "words=($1)"
    locale=C.UTF-8
    if [[ ${words[0]} == LOCALE=* ]]; then
        locale=${words[0]#LOCALE=}
        words=("${words[@]:1}")
    fi
}
