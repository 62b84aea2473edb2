# shellcheck shell=bash
# What the end-to-end scripts share for the processes they start: waiting for a condition with a
# bound, and stopping a process for good. Sourced, not run.

# Runs the command given every 0.1 s until it succeeds; fails after the given number of seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if ((SECONDS >= deadline)); then
            return 1
        fi
        sleep 0.1
    done
}

ended() {
    ! kill -0 "$1" 2>/dev/null
}

# Asks the process to end, kills it after 10 s, and reaps it; nothing for an empty id.
stop_process() {
    local pid=$1
    if [[ -z $pid ]]; then
        return 0
    fi
    kill "$pid" 2>/dev/null || true
    if ! wait_for 10 ended "$pid"; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}
