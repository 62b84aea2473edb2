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

# The fuzz and benchmark trees, shared by the test command and the longer runs by hand.
fuzz_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    -DTESSALY_FUZZ=ON -DTESSALY_TESTS=OFF)
bench_options=(-DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF)
