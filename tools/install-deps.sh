#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing,
# so that a run on a ready machine costs about a second.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config ccache qt6-base-dev libfluidsynth-dev libasound2-dev
          timgm6mb-soundfont libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic
          xvfb xauth xdotool openbox x11-utils python3-mido ffmpeg sox)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
