#!/usr/bin/env bash
# The logic of the 32-bit test machine's scripts, without booting it:
#   - the recipe hash names the image by every recipe file, and by nothing else;
#   - boot.sh's watchdog stops a guest that hangs, and says so; a guest that
#     ends without finishing its job is reported as such;
#   - run.sh gives each program's result: passed, failed with its output, or
#     stopped at its own deadline, and fails the run when one did not pass.
# A stand-in for qemu (GLYPHORA_QEMU) plays the guest: it runs the job in the
# shared folder, hangs, or ends at once.
set -euo pipefail
checkout="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$checkout/scripts/tests/checks.sh"

# --- The recipe hash.
source "$checkout/testing/guest/recipe.sh"
copy="$work/checkout"
for file in "${guest_recipe_files[@]}"; do
  mkdir -p "$copy/$(dirname "$file")"
  cp "$checkout/$file" "$copy/$file"
done
mkdir -p "$copy/app" && echo 'not part of the image' >"$copy/app/other.cpp"
original=$(guest_recipe_hash "$copy")
check "the same recipe gives the same name" test "$(guest_recipe_hash "$copy")" = "$original"
echo '// a new line' >>"$copy/app/other.cpp"
check "a file outside the recipe changes nothing" test "$(guest_recipe_hash "$copy")" = "$original"
for file in "${guest_recipe_files[@]}"; do
  cp "$copy/$file" "$work/saved"
  echo '# changed' >>"$copy/$file"
  check "a change of $file gives a new name" test "$(guest_recipe_hash "$copy")" != "$original"
  cp "$work/saved" "$copy/$file"
done
check "restored, the name comes back" test "$(guest_recipe_hash "$copy")" = "$original"
rm "$copy/scripts/wine-rig.sh"
check "a missing recipe file is an error" bash -c "source '$checkout/testing/guest/recipe.sh'; ! guest_recipe_hash '$copy' 2>/dev/null"
check "the cache lies outside the checkout" \
  bash -c "source '$checkout/testing/guest/recipe.sh'; case \"\$(guest_cache_dir)\" in '$checkout'/*) exit 1 ;; esac"

# --- A stand-in for qemu: the guest's behaviour is chosen by GUEST_PLAYS.
#   job: runs the job as the guest would (the rig's session replaced by a plain
#        run of the command: "rig X" runs X), then writes job.rc;
#   hang: never ends;  crash: ends at once with nothing done.
image="$work/image" bin="$work/bin"
mkdir -p "$image" "$bin"
touch "$image/vmlinuz" "$image/initrd.img" "$image/root.img"
cat >"$bin/fake-qemu" <<'FAKE'
#!/usr/bin/env bash
share=""
for arg; do
  case "$arg" in local,path=*) share=${arg#local,path=}; share=${share%%,*} ;; esac
done
case "$GUEST_PLAYS" in
  hang) exec sleep 600 ;;
  crash) echo "Kernel panic - not syncing: a stand-in"; exit 0 ;;
esac
cd "$share"
mkdir -p rig-bin
printf '#!/bin/sh\n[ "$1" = session ] && shift\nexec "$@"\n' >rig-bin/rig
chmod +x rig-bin/rig
status=0
PATH="$share/rig-bin:$PATH" rig session sh ./run-list.sh >job.log 2>&1 || status=$?
echo "$status" >job.rc
FAKE
chmod +x "$bin/fake-qemu"
export GLYPHORA_QEMU="$bin/fake-qemu"

share="$work/share"
mkdir -p "$share"
echo 'true' >"$share/job.sh"

status=0
started=$SECONDS
GUEST_PLAYS=hang bash "$checkout/testing/guest/boot.sh" "$image" "$share" 2 "$work/console" 2>"$work/err" || status=$?
check "a hung guest fails the boot" test "$status" -ne 0
check "a hung guest is stopped near its deadline" test $((SECONDS - started)) -lt 30
check "a hung guest is reported as hung" grep -q "no result after 2 s: the guest hung" "$work/err"

status=0
GUEST_PLAYS=crash bash "$checkout/testing/guest/boot.sh" "$image" "$share" 30 "$work/console" 2>"$work/err" || status=$?
check "a guest that ends early fails the boot" test "$status" -ne 0
check "a guest that ends early is reported so" grep -q "before its job finished" "$work/err"
check "with the end of its console" grep -q "Kernel panic - not syncing" "$work/err"

# --- run.sh over a list: one passes, one fails, one hangs past its deadline.
cat >"$work/list" <<'LIST'
# name seconds command
passes 20 echo fine
fails 20 echo "something went wrong"; exit 3
hangs 1 echo started; sleep 60
LIST
status=0
GUEST_PLAYS=job GLYPHORA_GUEST_BOOT_ALLOWANCE=20 \
  bash "$checkout/testing/guest/run.sh" "$image" "$share" "$work/list" >"$work/out" 2>&1 || status=$?
check "a failed program fails the run" test "$status" -ne 0
check "the passing program is named" grep -q "guest: passes: passed" "$work/out"
check "its output is kept" grep -qx "fine" "$share/results/passes.out"
check "the failing one is named with its code" grep -q "guest: fails: FAILED (exit 3" "$work/out"
check "and its output shown" grep -q "something went wrong" "$work/out"
check "the hanging one is stopped at its own deadline" grep -q "guest: hangs: stopped at its deadline of 1 s" "$work/out"
check "the count of failures" grep -q "3 programs, 2 failed" "$work/out"

cat >"$work/list" <<'LIST'
first 20 echo one
second 20 echo two
LIST
status=0
GUEST_PLAYS=job bash "$checkout/testing/guest/run.sh" "$image" "$share" "$work/list" >"$work/out" 2>&1 || status=$?
check "a list that passes passes" test "$status" -eq 0
check "every program's output" grep -qx "two" "$share/results/second.out"

status=0
GUEST_PLAYS=crash bash "$checkout/testing/guest/run.sh" "$image" "$share" "$work/list" >"$work/out" 2>&1 || status=$?
check "a crashed guest fails the run" test "$status" -ne 0
check "and says so" grep -q "before its job finished" "$work/out"

checks_done
