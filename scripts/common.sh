# shellcheck shell=bash disable=SC2034 # sourced by the run and test commands, which use these
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
# Every core of the machine, or as many jobs as TESSALY_JOBS says.
jobs=${TESSALY_JOBS:-$(nproc)}

# Configures (or refreshes) one build tree under build/ with Ninja; later builds are incremental.
configure_tree() {
    local tree=$1
    shift
    cmake -S "$root" -B "$build/$tree" -G Ninja --log-level=WARNING "$@"
}

# The native tree is shared by the run and the test command: the same options keep either from
# rebuilding it for the other.
native_options=(-DCMAKE_BUILD_TYPE=Debug)

# The Windows tree is shared by the run and the test command in the same way.
win64_options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake")

# The fuzz and benchmark trees, shared by the test command and the longer runs by hand.
fuzz_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    -DTESSALY_FUZZ=ON -DTESSALY_TESTS=OFF)
bench_options=(-DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF)

# Starts Xvfb when there is no X display and exports DISPLAY for it. At exit the Wine server of
# the prefix given ends first, since its programs stay bound to the display, then Xvfb.
# shellcheck source=xvfb.sh
source "$root/scripts/xvfb.sh"
display_prefix=
start_virtual_display() {
    if [[ -n ${DISPLAY:-} ]]; then
        return
    fi
    display_prefix=$1
    trap stop_virtual_display EXIT
    start_xvfb "$build/xvfb"
}

stop_virtual_display() {
    if [[ -d $display_prefix ]]; then
        WINEPREFIX=$display_prefix /usr/lib/wine/wineserver64 --kill 2>/dev/null || true
    fi
    stop_xvfb
}
