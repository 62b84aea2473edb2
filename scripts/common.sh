# shellcheck shell=bash disable=SC2034 # sourced by the run and test commands, which use these
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
# The build machines have two cores shared by several people.
jobs=2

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

# Starts Xvfb when there is no X display and exports DISPLAY for it. At exit the Wine servers of
# the trees' prefixes end first, since their programs stay bound to the display, then Xvfb.
xvfb_pid=
start_virtual_display() {
    if [[ -n ${DISPLAY:-} ]]; then
        return
    fi
    local display_file=$build/xvfb.display
    mkdir -p "$build"
    rm -f "$display_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$build/xvfb.log" &
    xvfb_pid=$!
    trap stop_virtual_display EXIT
    until [[ -s $display_file ]]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$build/xvfb.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(<"$display_file")
    export DISPLAY
}

stop_virtual_display() {
    local prefix
    for prefix in "$build"/*/wineprefix; do
        if [[ -d $prefix ]]; then
            WINEPREFIX=$prefix /usr/lib/wine/wineserver64 --kill 2>/dev/null || true
        fi
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
