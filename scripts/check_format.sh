#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# One clang-format call checks every file (a call per file took minutes on a
# busy machine); each difference is reported as "<file>:<line>:<col>: error:".
report="$(git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror 2>&1 || true)"
mapfile -t bad < <(grep -oE '^[^:[:space:]]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check_format: these files differ from .clang-format (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  echo "check_format: clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
echo "check_format: every file is formatted"
