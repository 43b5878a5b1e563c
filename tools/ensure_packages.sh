# Sourced by ./test, ./run and ./bench: installs the Debian packages given that are missing.
# Nothing is installed when all are present, so a second run asks apt nothing.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=()
        if [ "$(id -u)" -ne 0 ]; then
            sudo=(sudo)
        fi
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    ensure_compiler_cache_size
}

# The compiler cache (ccache's own folder, ~/.cache/ccache unless CCACHE_DIR says otherwise)
# outlives a clone, so a fresh clone on this machine builds from it. ccache's default of 5 GB
# holds less than the sanitizer, fuzz and release builds together: a limit still at that
# default is raised; one set by hand stays.
ensure_compiler_cache_size() {
    command -v ccache >/dev/null || return 0
    if ccache --show-config 2>/dev/null | grep -q '^(default) max_size '; then
        ccache --max-size 20G >/dev/null
    fi
}

# What every build needs.
MVX_BUILD_PACKAGES=(g++ cmake ninja-build ccache lld libgtest-dev libgmock-dev libc6-dev
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-translations-l10n fonts-ipafont-gothic clang-format
    python3)
# What the fuzz targets need on top: clang and its libFuzzer runtime.
MVX_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
