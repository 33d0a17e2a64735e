# Sourced by the npm-based tests' run scripts.

# missing_tool WHY: without a tool the test cannot run: skipped (77) at a
# developer's desk, failed under CI (CI=true), where a skip would let a green
# run hide it.
missing_tool() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1" >&2
    exit 1
  fi
  echo "SKIP: $1" >&2
  exit 77
}

# npm_ci_once: installs the work folder's package-lock.json with `npm ci`,
# once per lock file. The registry is the one thing here that can fail on its
# own, so it installs from the local cache where it can and tries again after
# a network error; several tests sharing the folder install one at a time.
npm_ci_once() {
  local stamp=node_modules/.installed-lock.json attempt
  exec 9>.install.lock
  flock 9
  if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
    for attempt in 1 2 3; do
      if npm ci --no-audit --no-fund --loglevel=error --prefer-offline --fetch-retries=4; then
        cp package-lock.json "$stamp"
        break
      fi
      [ "$attempt" -eq 3 ] && { echo "npm ci failed three times" >&2; exit 1; }
      echo "npm ci failed (attempt $attempt); trying again" >&2
      sleep $((attempt * 5))
    done
  fi
  flock -u 9
}
