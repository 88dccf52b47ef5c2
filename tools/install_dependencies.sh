#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#   install_dependencies.sh core       compiler and CMake only (the fixed program)
#   install_dependencies.sh programs   also the libraries of the other programs and the Python module
#   install_dependencies.sh all        also those of the tests, and the locale de_DE.UTF-8
#                                      (decimal comma) under which the tests check that
#                                      numbers are written and read alike
# Installing needs root; as another user the missing packages are named and
# the script fails.
set -euo pipefail

core_packages=(g++ cmake make)
program_packages=(
    libcli11-dev nlohmann-json3-dev libfmt-dev libcpp-httplib-dev zlib1g-dev libceres-dev libtinyxml2-dev
    pybind11-dev python3 python3-dev python3-numpy python3-pandas python3-venv python3-setuptools python3-wheel
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev clang clang-tools-14 libclang-rt-14-dev
    python3-pytest python3-matplotlib python3-jsonschema mypy git
    libopenmpi-dev openmpi-bin
    chromium locales
)
test_locale=de_DE.UTF-8

# The page's tests need Node.js 20 or later with npm; the machine's own is
# kept, Debian's is installed only where there is none.
command -v node >/dev/null && command -v npm >/dev/null || test_packages+=(nodejs npm)

case "${1:-all}" in
    core) wanted=("${core_packages[@]}") ;;
    programs) wanted=("${core_packages[@]}" "${program_packages[@]}") ;;
    all) wanted=("${core_packages[@]}" "${program_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [core|programs|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done

# `locale -a` names de_DE.UTF-8 "de_DE.utf8".
have_test_locale() { locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null; }
need_locale=false
[ "${1:-all}" = all ] && ! have_test_locale && need_locale=true

[ ${#missing[@]} -eq 0 ] && ! $need_locale && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
        echo "missing Debian packages: ${missing[*]}" >&2
        echo "install them as root: apt-get install ${missing[*]}" >&2
    fi
    $need_locale && echo "missing locale $test_locale; generate it as root: localedef -i de_DE -f UTF-8 $test_locale" >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if $need_locale; then
    echo "generating the locale $test_locale"
    localedef -i de_DE -f UTF-8 "$test_locale"
fi
