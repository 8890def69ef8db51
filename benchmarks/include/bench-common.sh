# Sourced by the benchmark scripts, after they set root (the checkout) and
# build (the build folder, default $root/build/bench).

# Reads --runs N, --build DIR, --apps LIST, --peers LIST and --screen WxH
# into runs, build, apps, peer_names and screen; anything else is an error.
bench_options() {
    while [ $# -gt 0 ]; do
        case "$1" in
            --runs) runs=$2; shift 2 ;;
            --screen) screen=$2; shift 2 ;;
            --build) build=$(cd "$2" && pwd); shift 2 ;;
            --apps) apps=$2; shift 2 ;;
            --peers) peer_names=$2; shift 2 ;;
            *) echo "unknown option $1" >&2; exit 2 ;;
        esac
    done
}

# Sets programs to the executables in the build of the applications named
# in the comma-separated list.
bench_app_programs() {
    local -A folders=([quellapp]=quell [hdrlumo]=hdr [colorlumo]=color [silverlumo]=silverlumo
                      [analoglumo]=analoglumo [tamberapp]=tamberapp [veradoreza]=veradoreza [sharpenout]=out_sharp)
    local name names
    IFS=, read -r -a names <<<"$1"
    programs=()
    for name in "${names[@]}"; do
        [ -n "${folders[$name]:-}" ] || { echo "unknown application $name" >&2; exit 2; }
        programs+=("$build/src/qt/vel4/${folders[$name]}/$name")
    done
}

# Without a display, runs the script (the arguments after the screen size)
# again under an X server of its own.
bench_use_display() {
    local screen=$1
    shift
    [ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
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

# Asks the process to end, and ends it after 10 s (a peer may stay at exit).
bench_end_process() {
    kill "$1" 2>/dev/null || true
    local i
    for ((i = 0; i < 200; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
