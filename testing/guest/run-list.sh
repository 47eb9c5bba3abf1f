# Runs in the guest, inside one session of the Wine rig (run.sh's job starts
# it): every program of ./list in turn, each with its own deadline. For each
# entry NAME it leaves results/NAME.out (what the program wrote) and
# results/NAME.rc (its exit code; 124 when stopped at its deadline) and
# results/NAME.seconds.
# List lines are "NAME SECONDS COMMAND...", the command run by sh in the shared
# folder; "rig PROGRAM.exe ARGS" there runs a Windows program in the session.
set -u
# Written straight to the shared folder, so that the host sees them as they come.
results=${GLYPHORA_GUEST_RESULTS:-results}
while read -r name seconds command; do
  case "$name" in '' | '#'*) continue ;; esac
  started=$(date +%s)
  status=0
  timeout -k 10 "$seconds" sh -c "$command" >"$results/$name.out" 2>&1 </dev/null || status=$?
  echo "$status" >"$results/$name.rc"
  echo "$(($(date +%s) - started))" >"$results/$name.seconds"
  echo "$name: exit $status after $(($(date +%s) - started)) s"
done <list
