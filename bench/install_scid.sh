#!/usr/bin/env bash
# Installs Debian's scid (tkscid), which the pgn_import benchmark compares
# against, when it is missing.
set -euo pipefail
command -v tkscid >/dev/null || [ -x /usr/games/tkscid ] || bash "$(dirname "$0")/../tools/setup.sh" scid
