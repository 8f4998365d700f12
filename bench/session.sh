#!/usr/bin/env bash
# One timed editing session of an editor under its own Xvfb: launch (with a file or none) until
# the main window is mapped and the process is idle, then each step: keys sent, time until idle.
# A warm-up start with no file comes first, on the same display, unmeasured.
#
#   session.sh [options] -- COMMAND [ARGS...]
#
# {FILE} in ARGS becomes the file (the word is dropped without -f), {CONF} a fresh directory.
# The editor gets an empty HOME and XDG_* directories, env -i, no session bus.
#
# Options:
#   -f FILE    file to open
#   -l LABEL   name at the start of the output line
#   -k STEP    a step, repeatable, in order: NAME=KEYS, KEYS being xdotool key names separated by
#              blanks, "type:TEXT" for text typed, "sleep:S". A NAME starting with "_" is not
#              reported (moving the caret before a measured key).
#   -t SECS    give up on a phase after SECS (default 300)
#   -q MS      quiet stretch that counts as idle (default 500);  -p PCT  CPU % allowed (default 2)
#   -e VAR=V   environment for the editor (repeatable);  -C DIR  seed copied into the run's directory
#   -S FILE    screenshot (PNG) at the end (ImageMagick's import)
#
# Output, one line: LABEL FILE status=... ready=S cpu=S hwm=MiB, then for each step NAME=S (until
# idle) NAME_cpu=S (CPU of the editor meanwhile), then hwm_end=MiB. "-" for a phase that did not
# end in time. SCREEN (default 1280x1024x24) sets the display; the main window is moved to its top
# left and sized SCREEN_W x SCREEN_H (default 1280 x 1024) as soon as it is mapped.
set -u
export LC_ALL=C

usage() { sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2; }
file='' label='' timeout_s=300 quiet_ms=500 pct=2 extra_env=() seed='' shot='' steps=()
while getopts "f:l:k:t:q:p:e:C:S:h" opt; do
    case $opt in
        f) file=$(realpath "$OPTARG") ;;  l) label=$OPTARG ;;  k) steps+=("$OPTARG") ;;
        t) timeout_s=$OPTARG ;;  q) quiet_ms=$OPTARG ;;  p) pct=$OPTARG ;;
        e) extra_env+=("$OPTARG") ;;  C) seed=$OPTARG ;;  S) shot=$OPTARG ;;  *) usage ;;
    esac
done
shift $((OPTIND - 1))
(( $# )) || usage
cmd=("$@")
[[ -z $label ]] && label=$(basename "$1")

hz=$(getconf CLK_TCK)
work=$(mktemp -d "${TMPDIR:-/tmp}/session.XXXXXX")
xpid='' epid='' disp=''

secs() { printf '%d.%03d' $(($1 / 1000000)) $((($1 % 1000000) / 1000)); }
ticks_s() { printf '%d.%02d' $(($1 / hz)) $((($1 % hz) * 100 / hz)); }
stat_of() {
    local line
    read -r line 2>/dev/null < "/proc/$1/stat" || return 1
    read -ra F <<< "${line##*) }"
}
alive() { stat_of "$1" && [[ ${F[0]} != Z ]]; }
descendants() {
    local -A parent=()
    local f p todo=("$1") cur
    KIDS=()
    for f in /proc/[0-9]*/stat; do
        p=${f#/proc/}; p=${p%/stat}
        stat_of "$p" && parent[$p]=${F[1]}
    done
    while (( ${#todo[@]} )); do
        cur=${todo[0]}; todo=("${todo[@]:1}")
        for p in "${!parent[@]}"; do
            [[ ${parent[$p]} == "$cur" ]] && { KIDS+=("$p"); todo+=("$p"); }
        done
    done
}
# Precise run time (ns) of the editor's threads and its children's; threads that end keep counting.
declare -A LAST_NS=()
DEAD_NS=0
tree_cpu_ns() {
    local p f a tid total=0
    local -A seen=()
    for p in "$epid" "${KIDS[@]}"; do
        for f in /proc/"$p"/task/*/schedstat; do
            read -r a _ 2>/dev/null < "$f" || continue
            tid=${f%/schedstat}; tid=${tid##*/}
            seen[$tid]=1 LAST_NS[$tid]=$a
            total=$((total + a))
        done
    done
    for tid in "${!LAST_NS[@]}"; do
        [[ -z ${seen[$tid]:-} ]] && { DEAD_NS=$((DEAD_NS + LAST_NS[$tid])); unset "LAST_NS[$tid]"; }
    done
    CPU_NS=$((DEAD_NS + total))
}
hwm_kb() { HWM=0; local k v; while read -r k v _; do [[ $k == VmHWM: ]] && HWM=$v; done 2>/dev/null < "/proc/$epid/status"; }
mib() { printf '%d.%d' $(($1 / 1024)) $((($1 % 1024) * 10 / 1024)); }

find_main_window() {
    local ids w t g W H
    WID=''
    ids=$(DISPLAY=$disp xdotool search --onlyvisible --pid "$epid" 2>/dev/null) || return 1
    for w in $ids; do
        t=$(DISPLAY=$disp xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)
        g=$(DISPLAY=$disp xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')
        W=${g%x*} H=${g#*x}
        if [[ $t != *SPLASH* && $t != *DIALOG* && $t != *UTILITY* && $t != *TOOLTIP* && $t != *MENU* \
              && ${W:-0} -ge 200 && ${H:-0} -ge 100 ]]; then
            WID=$w
            return 0
        fi
    done
    return 1
}

# From $1 (µs) until quiet_ms with CPU <= pct% of a core; with $2 = 1 only once the window is mapped.
wait_idle() {
    local need_map=$2 q=$((quiet_ms * 1000)) deadline=$(($1 + timeout_s * 1000000)) mapped=0
    local -a ts=() cs=()
    local n=0 j=0 now polls=0
    STATUS=timeout READY_US=0
    (( need_map )) || mapped=1
    KIDS=()
    while :; do
        alive "$epid" || { STATUS=exited; return; }
        (( polls++ % 10 == 0 )) && descendants "$epid"
        tree_cpu_ns
        now=${EPOCHREALTIME/./}
        if (( !mapped )) && find_main_window; then
            # No window manager: the window is made to fill the screen, as a user would have it.
            DISPLAY=$disp xdotool windowmove "$WID" 0 0 windowsize "$WID" "${SCREEN_W:-1280}" "${SCREEN_H:-1024}" 2>/dev/null
            mapped=1; ts=() cs=() n=0 j=0
        fi
        ts[n]=$now cs[n]=$CPU_NS; n=$((n + 1))
        if (( mapped )); then
            while (( j + 1 < n && ts[j + 1] <= now - q )); do j=$((j + 1)); done
            if (( now - ts[j] >= q && (CPU_NS - cs[j]) * 100 <= pct * (now - ts[j]) * 1000 )); then
                STATUS=ok READY_US=${ts[j]}
                return
            fi
        fi
        (( now > deadline )) && return
        sleep 0.02
    done
}

stop_editor() {
    [[ -z $epid ]] && return
    local i k
    descendants "$epid"
    local kids=("${KIDS[@]}")
    kill -TERM "$epid" 2>/dev/null
    for ((i = 0; i < 100; i++)); do alive "$epid" || break; sleep 0.03; done
    alive "$epid" && kill -KILL "$epid" 2>/dev/null
    { wait "$epid"; } 2>/dev/null
    for k in "${kids[@]}"; do alive "$k" && kill -KILL "$k" 2>/dev/null; done
    epid=''
}
cleanup() {
    exec 2>/dev/null    # some editors crash on TERM; that is not our news
    stop_editor
    [[ -n $xpid ]] && { kill -TERM "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 "${SCREEN:-1280x1024x24}" -dpi 96 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for ((i = 0; i < 200; i++)); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
disp=:$(head -1 "$work/display")

# Starts the editor in a fresh directory (with FILE, $1, or none); sets epid and t0.
launch() {
    local f=$1 a has_file=0
    rd=$work/run.$((++launches))
    mkdir -p "$rd"/{home,config,cache,data,state,conf} && mkdir -m 700 "$rd/runtime"
    [[ -n $seed ]] && cp -a "$seed/." "$rd/"
    args=()
    for a in "${cmd[@]}"; do
        if [[ $a == *'{FILE}'* ]]; then has_file=1; [[ -n $f ]] && args+=("${a//\{FILE\}/$f}")
        else args+=("${a//\{CONF\}/$rd/conf}"); fi
    done
    (( !has_file )) && [[ -n $f ]] && args+=("$f")
    LAST_NS=() DEAD_NS=0
    t0=${EPOCHREALTIME/./}
    env -i PATH="$PATH" DISPLAY="$disp" LANG=C.UTF-8 HOME="$rd/home" XDG_CONFIG_HOME="$rd/config" \
        XDG_CACHE_HOME="$rd/cache" XDG_DATA_HOME="$rd/data" XDG_STATE_HOME="$rd/state" \
        XDG_RUNTIME_DIR="$rd/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$rd/no-bus" NO_AT_BRIDGE=1 \
        "${extra_env[@]}" "${args[@]}" >"$rd/log" 2>&1 &
    epid=$!
}
launches=0

# A warm-up start with no file, not measured: it primes the X server (GTK caches its GL visual
# probe on the root window, so only the first GTK client pays about 50 MiB of software GL) and the
# page cache for the editor's libraries.
launch ''
wait_idle "$t0" 1
{ stop_editor; } 2>/dev/null
[[ -n $file ]] && cat "$file" > /dev/null

launch "$file"
wait_idle "$t0" 1
tree_cpu_ns; hwm_kb
line="$label $(basename "${file:-empty}") status=$STATUS"
if [[ $STATUS == ok ]]; then line+=" ready=$(secs $((READY_US - t0)))"; else line+=" ready=-"; fi
line+=" cpu=$(secs $((CPU_NS / 1000))) hwm=$(mib "$HWM")"

if [[ $STATUS == ok ]] && (( ${#steps[@]} )); then
    DISPLAY=$disp xdotool windowactivate --sync "$WID" 2>/dev/null || DISPLAY=$disp xdotool windowfocus "$WID"
    wait_idle "${EPOCHREALTIME/./}" 0
    for step in "${steps[@]}"; do
        name=${step%%=*} keys=${step#*=}
        tree_cpu_ns; c0=$CPU_NS
        t1=${EPOCHREALTIME/./}
        case $keys in
            type:*) DISPLAY=$disp xdotool type --delay 0 "${keys#type:}" ;;
            sleep:*) sleep "${keys#sleep:}" ;;
            *) for k in $keys; do DISPLAY=$disp xdotool key --clearmodifiers "$k"; done ;;
        esac
        wait_idle "$t1" 0
        tree_cpu_ns
        [[ $name == _* ]] && { [[ $STATUS == ok ]] && continue; }
        if [[ $STATUS == ok ]]; then line+=" $name=$(secs $((READY_US - t1)))"; else line+=" $name=-"; fi
        line+=" ${name}_cpu=$(secs $(((CPU_NS - c0) / 1000)))"
        [[ $STATUS == ok ]] || break
    done
    hwm_kb
    line+=" hwm_end=$(mib "$HWM")"
fi
[[ -n $shot ]] && DISPLAY=$disp import -window root "$shot" 2>/dev/null
if [[ $STATUS == exited ]]; then
    echo "# $label exited early; log tail:" >&2
    tail -5 "$rd/log" | sed 's/^/#   /' >&2
fi
echo "$line"
