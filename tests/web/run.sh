#!/usr/bin/env bash
# The browser build's tests: Debian's Chromium (installed when missing) driven by playwright-core
# from npm at the version the lock file pins (it downloads no browser), against build/web/site
# (scripts/web --build-only makes it) and the release build's game for the native screenshots.
#   tests/web/run.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build/web/test-out}"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "installing: chromium"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends chromium
fi
# playwright-core must not fetch a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
locked=$(node -p 'require("./tests/web/package-lock.json").packages["node_modules/playwright-core"].version')
have=$(node -p 'try { require("./tests/web/node_modules/playwright-core/package.json").version } catch (e) { "" }')
if [ "$have" != "$locked" ]; then
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
start=$(date +%s)
node tests/web/run.js build/web/site . build/release/kids-kitchen "$out"
echo "web: the browser tests took $(( $(date +%s) - start )) s (pictures and figures in $out)"
