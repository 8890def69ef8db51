# Sourced by the benchmark scripts, after they set root (the checkout) and
# build (the build folder, default $root/build/bench).

# Reads --runs N and --build DIR into runs and build; anything else is an error.
bench_options() {
    while [ $# -gt 0 ]; do
        case "$1" in
            --runs) runs=$2; shift 2 ;;
            --build) build=$(cd "$2" && pwd); shift 2 ;;
            *) echo "unknown option $1" >&2; exit 2 ;;
        esac
    done
}

# Without a display, runs the script (the arguments after the screen size)
# again under an X server of its own.
bench_use_display() {
    local screen=$1
    shift
    [ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}

# Runs the script (the arguments after the screen size) again under an X
# server of its own whose screen is readable as a file, named by
# VZ_BENCH_SCREEN, so that the script can watch what the screen shows; once
# there, nothing.
bench_use_screen() {
    local screen=$1
    shift
    [ -z "${VZ_BENCH_SCREEN:-}" ] || return 0
    local frames status=0
    frames=$(mktemp -d "${TMPDIR:-/tmp}/vz-screen.XXXXXX")
    VZ_BENCH_SCREEN=$frames/Xvfb_screen0 xvfb-run -a -s "-screen 0 ${screen}x24 -fbdir $frames" "$@" || status=$?
    rm -rf "$frames"
    exit $status
}

# Builds the bench build when one of the programs is missing from it; any
# other build folder must have them already.
bench_need() {
    local program missing=()
    for program in "$@"; do
        [ -x "$program" ] || missing+=("$program")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$build" = "$root/build/bench" ] || { echo "missing in $build: ${missing[*]}" >&2; exit 1; }
    "$root/scripts/build.sh" bench
}

# Installs the Debian packages named (the programs a benchmark compares
# with) when one of them is missing; nothing when none is given.
bench_apt() {
    [ $# -gt 0 ] || return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq "$@" >/dev/null
}

# Gives the programs run a home of their own below the folder; logs is the
# folder their log files go to.
bench_home() {
    local work=$1
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
           XDG_STATE_HOME=$work/home/.local/state XDG_CACHE_HOME=$work/home/.cache VZ_MACHINE_ROOT=$work/machine
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$VZ_MACHINE_ROOT"
    logs="$XDG_CONFIG_HOME/Orv/Vel Zuradezudi 7/logs"
}

# Lets the programs run start the UI automation server of their test option:
# a runtime folder of their own below the folder and a fresh token.
bench_automation() {
    export XDG_RUNTIME_DIR=$1/run DBUS_SESSION_BUS_ADDRESS=disabled:
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    VZ_AUTOMATION_TOKEN=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
    export VZ_AUTOMATION_TOKEN
}

# The port the automation server of the program in the logs listens on.
bench_automation_port() {
    grep -ho "UI automation server listening on 127.0.0.1:[0-9]*" "$logs"/*.log | head -1 | sed 's/.*://'
}

# Starts the application ($1) on the photograph ($2) once, and then $runs
# times more, each from the start of its process to its window's first
# frame, to the window's word that it is finished and to the last change of
# the screen (benchmarks/startup/start_run.py; the screen only under
# bench_use_screen); the runs share the home of bench_home, so the first one
# (which creates the database and the caches) is reported apart. Prints one
# line of medians; peak is then the largest peak resident memory (MiB) of
# the later runs. Further arguments go to start_run.py ("--no-finished").
bench_start_series() {
    local app=$1 photo=$2 screen=() fields first="" firsts=() finisheds=() stills=() peaks=() i
    shift 2
    [ -z "${VZ_BENCH_SCREEN:-}" ] || screen=(--screen "$VZ_BENCH_SCREEN")
    for ((i = 0; i <= runs; i++)); do
        rm -rf "$logs"
        fields=$(python3 "$root/benchmarks/startup/start_run.py" --logs "$logs" "${screen[@]}" "$@" "$app" "$photo")
        read -r -a fields <<<"$fields"
        if [ "$i" -eq 0 ]; then
            first="${fields[0]}/${fields[1]}/${fields[2]}"
            continue
        fi
        firsts+=("${fields[0]}")
        finisheds+=("${fields[1]}")
        stills+=("${fields[2]}")
        peaks+=("${fields[3]}")
    done
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
    printf '%s %s: first frame %s ms, finished window %s ms, screen still from %s ms (medians; runs %s / %s / %s;' \
        "$(basename "$app")" "$(basename "$photo")" "$(bench_median "${firsts[@]}")" \
        "$(bench_median "${finisheds[@]}")" "$(bench_median "${stills[@]}")" \
        "${firsts[*]}" "${finisheds[*]}" "${stills[*]}"
    printf ' the first run %s); peak memory %s MiB\n' "$first" "$peak"
}

# The median of the numbers given; "-" when one of them is "-".
bench_median() {
    local n=$#
    case " $* " in *" - "*) echo "-"; return ;; esac
    printf '%s\n' "$@" | sort -n | sed -n "$(((n + 1) / 2))p"
}
