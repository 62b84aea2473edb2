#!/bin/bash
# Recording with input from the X server, as a user's own keyboard and mouse give it: xdotool types
# and clicks into tessaly_target while tessaly_record_probe records through qjn.dll and watches
# the key reports of qkn.dll. The records must hold the typed keys and the click, in order and
# with their kinds, keys and position; the reports each key's press and release; and neither the
# key the probe sends itself with PostVKey.
# Usage: record_with_xdotool.sh WINE_RUN PREFIX TARGET_EXE PROBE_EXE QJN_DLL QKN_DLL
# Uses $DISPLAY, or an Xvfb of its own when there is none.
set -euo pipefail

if (($# != 6)); then
    echo "usage: $0 WINE_RUN PREFIX TARGET_EXE PROBE_EXE QJN_DLL QKN_DLL" >&2
    exit 2
fi
wine_run=$1
prefix=$(realpath -m "$2")
# Without a display the script runs again on one of its own, which its Wine prefix takes for as
# long as the script runs (scripts/wine-run takes the same lock).
if [[ -z ${DISPLAY:-} ]]; then
    mkdir -p "$(dirname "$prefix")"
    WINEPREFIX=$prefix exec flock "$prefix.display.lock" \
        "$(dirname "$wine_run")/virtual-display" bash "$0" "$@"
fi
target_exe=$3
probe_exe=$4
qjn=$5
qkn=$6

work=$(mktemp -d)
title="Tessaly Record Target $$"
target_log=$work/target.log
ready_file=$work/ready
stop_file=$work/stop
output=$work/probe.out
target_pid=
probe_pid=

# Wine sees the Unix root as drive Z:.
windows_path() {
    echo "Z:$1"
}

fail() {
    echo "record_with_xdotool: $*" >&2
    for file in "$target_log" "$output"; do
        if [[ -s $file ]]; then
            echo "--- $(basename "$file"):" >&2
            cat "$file" >&2
        fi
    done
    exit 1
}

# shellcheck source=process_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/process_support.sh"

cleanup() {
    # Everything is tried, whatever fails on the way.
    set +e
    stop_process "$probe_pid"
    stop_process "$target_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# The X window of the target, once it is shown.
find_target_window() {
    target_window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [[ -n $target_window ]]
}

# Waiting stops at once when the program waited for has ended.
target_shown() {
    find_target_window || { ended "$target_pid" && fail "the target ended before it showed"; }
}

probe_ready() {
    [[ -s $ready_file ]] || { ended "$probe_pid" && fail "the probe ended before it was ready"; }
}

log_has() {
    grep -q "$1" "$target_log" 2>/dev/null
}

# Moves the pointer to a screen position and clicks the left button there.
click_at() {
    xdotool mousemove --sync "$1" "$2" click 1
}

# The probe's records as lines: "down VK", "up VK", "move X,Y", "button MESSAGE X,Y"; a record of
# another kind is written "other MESSAGE".
record_lines() {
    awk '$1 == "record" {
        if ($2 == 256) print "down " $3 % 256
        else if ($2 == 257) print "up " $3 % 256
        else if ($2 == 512) print "move " $3 "," $4
        else if ($2 == 513 || $2 == 514) print "button " $2 " " $3 "," $4
        else print "other " $2
    }' "$output"
}

# The key reports as lines: "down VK" (bit 31 of lparam clear), "up VK" (bit 31 alone set).
report_lines() {
    awk '$1 == "report" {
        if ($3 == 0) print "down " $2
        else if ($3 == 2147483648) print "up " $2
        else print "odd " $2 " " $3
    }' "$output"
}

# Fails with a difference listing when the lines do not match.
expect_lines() {
    local what=$1 expected=$2 actual=$3
    if ! diff -u --label expected --label "$what" <(echo "$expected") <(echo "$actual") >&2; then
        fail "the $what are not what was typed and clicked"
    fi
}

# The target first, focused by a click, so that the probe's own key goes to it and shows in its
# log that it really was sent while the hooks were set. A first start in a new prefix is slow.
"$wine_run" "$prefix" "$target_exe" "$(windows_path "$target_log")" "$title" &
target_pid=$!
wait_for 120 target_shown || fail "the target window did not appear"
eval "$(xdotool getwindowgeometry --shell "$target_window")"
center_x=$((X + WIDTH / 2))
center_y=$((Y + HEIGHT / 2))
click_at "$center_x" "$center_y"
wait_for 20 log_has "^514 WM_LBUTTONUP x=$center_x y=$center_y " ||
    fail "the click into the target did not reach it"

"$wine_run" "$prefix" "$probe_exe" "$(windows_path "$qjn")" "$(windows_path "$qkn")" \
    "$(windows_path "$ready_file")" "$(windows_path "$stop_file")" "$(windows_path "$output")" &
probe_pid=$!
wait_for 60 probe_ready || fail "the probe did not set its hooks"
own_key=$(<"$ready_file")
wait_for 20 log_has "^257 WM_KEYUP vk=$own_key " ||
    fail "the probe's own key $own_key never reached the target"

# The user's input: two letters, a capital with Shift, and a click away from the first one.
# xdotool releases a combination's keys in the order it pressed them.
xdotool type --delay 50 ab
xdotool key --delay 50 shift+c
click_x=$((X + 40))
click_y=$((Y + 30))
click_at "$click_x" "$click_y"
# The target receives input after the hooks have seen it, so all of it has been delivered once
# the click is in the target's log.
wait_for 20 log_has "^514 WM_LBUTTONUP x=$click_x y=$click_y " ||
    fail "the typing and the click did not reach the target"

touch "$stop_file"
wait_for 30 ended "$probe_pid" || fail "the probe did not stop"
probe_status=0
wait "$probe_pid" || probe_status=$?
probe_pid=
((probe_status == 0)) || fail "the probe ended with status $probe_status"

records=$(record_lines)
reports=$(report_lines)
if printf '%s\n%s\n' "$records" "$reports" | grep -qx "down $own_key\|up $own_key"; then
    fail "the key the probe sent itself was recorded or reported"
fi
typed="down 65
up 65
down 66
up 66
down 16
down 67
up 16
up 67"
expect_lines "recorded keys and clicks" "$typed
button 513 $click_x,$click_y
button 514 $click_x,$click_y" "$(grep -v '^move ' <<<"$records")"
# The pointer went to the click's place before the button went down.
expect_lines "records before the click" "move $click_x,$click_y
button 513 $click_x,$click_y" "$(grep -B 1 '^button 513 ' <<<"$records")"
awk '$1 == "record" && $5 < last { exit 1 } $1 == "record" { last = $5 }' "$output" ||
    fail "the record times go backwards"
expect_lines "key reports" "$typed" "$reports"
echo "record_with_xdotool: keys, click and key reports as typed; own key left out"
