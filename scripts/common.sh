# Sourced by the build scripts: the shared ccache settings and the number of parallel jobs.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

# One job per core, but no more than one per 1.5 GB (or $1 MB) of available memory: a JUCE
# module compiles in over 1 GB, and a machine out of memory kills the build. QUARIN_JOBS wins.
quarin_jobs() {
    if [ -n "${QUARIN_JOBS:-}" ]; then
        echo "$QUARIN_JOBS"
        return
    fi
    local cores mem per_job_kb=$((${1:-1536} * 1024))
    cores=$(nproc)
    mem=$(awk -v per="$per_job_kb" '/^MemAvailable:/ { print int($2 / per) }' /proc/meminfo 2>/dev/null || true)
    [ -n "$mem" ] || mem=$cores
    [ "$mem" -ge 1 ] || mem=1
    echo $((mem < cores ? mem : cores))
}

# Configures build folder $2 from preset $1, passing on any further cache arguments.
quarin_configure() {
    local preset=$1 dir=$2
    shift 2
    cmake -S "$root" --preset "$preset" -B "$dir" "$@"
}

# The clang-format that .clang-format is written for (14; another version formats differently).
quarin_clang_format() {
    local tool
    tool=$(command -v clang-format-14 || command -v clang-format || true)
    if [ -z "$tool" ]; then
        echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
        return 1
    fi
    "$tool" --version | grep -q 'version 14\.' \
        || echo "warning: $("$tool" --version) is not clang-format 14; its output may differ" >&2
    echo "$tool"
}

# Every tracked C++ file, one a line, relative to the root (outside a git checkout, every C++
# file of the source folders).
quarin_cpp_files() {
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.c'
    else
        (cd "$root" && find app model engine processor pad controls scene editor resources tests bench fuzz \
            -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) 2>/dev/null | sort)
    fi
}
