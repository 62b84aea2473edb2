#!/bin/bash
# Fails on a C++ file that clang-format would change (format) or on a shellcheck finding in the
# shell scripts (shell), naming each. Usage: check-style.sh format|shell SOURCE_ROOT
set -euo pipefail

root=$2
cd "$root"

# The shell scripts: scripts/ and .ci/ hold them without an extension, beside Python.
shell_scripts() {
    local file
    for file in scripts/* .ci/*; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -q '^#!/bin/bash'; then
            echo "$file"
        fi
    done
    find tests -name '*.sh'
}

case $1 in
format)
    find src tests -name '*.cpp' -o -name '*.h' | sort |
        xargs clang-format --dry-run --Werror
    ;;
shell)
    shell_scripts | xargs shellcheck --external-sources --source-path=SCRIPTDIR
    ;;
*)
    echo "usage: $0 format|shell SOURCE_ROOT" >&2
    exit 2
    ;;
esac
