# The checks of the project's shell tests, sourced by each:
#   check NAME CONDITION...   counts CONDITION as passed, or names it as failed;
#   checks_done               prints the counts, and fails when any check failed.
passed=0 failed=0

check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name" >&2; failed=$((failed + 1)); fi
}

checks_done() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
