# shellcheck shell=bash
# An X server of its own (Xvfb) for a command without a display: it takes the first free display
# number, so any number of them start side by side. Sourced.

xvfb_pid=

# Starts the server, keeping its log in the folder given, and exports DISPLAY for it.
start_xvfb() {
    local folder=$1
    local display_file=$folder/xvfb.display
    mkdir -p "$folder"
    rm -f "$display_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    until [[ -s $display_file ]]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$folder/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(<"$display_file")
    export DISPLAY
}

stop_xvfb() {
    if [[ -z $xvfb_pid ]]; then
        return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}
