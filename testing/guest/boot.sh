#!/usr/bin/env bash
# Boots the guest image once: its init runs SHARE/job.sh from the shared folder,
# writes the job's output to SHARE/job.log and its exit code to SHARE/job.rc,
# and powers off.
#
#   boot.sh [--writable] IMAGE_DIR SHARE TIMEOUT_SECONDS CONSOLE_LOG
#
# Without --writable the image is left untouched (-snapshot). Exit status: 0
# when the job ran to its end (whatever its own code); 1 when the guest hung
# past the timeout, crashed or powered off without finishing the job, with a
# message saying which and the last lines of its console.
set -euo pipefail

writable=""
if [ "${1:-}" = "--writable" ]; then writable=1; shift; fi
[ $# -eq 4 ] || { echo "usage: boot.sh [--writable] IMAGE_DIR SHARE TIMEOUT_SECONDS CONSOLE_LOG" >&2; exit 2; }
image=$1 share=$2 timeout_seconds=$3 console=$4

for file in vmlinuz initrd.img root.img; do
  [ -f "$image/$file" ] || { echo "guest: $image/$file is missing" >&2; exit 1; }
done
[ -f "$share/job.sh" ] || { echo "guest: $share/job.sh is missing" >&2; exit 1; }
rm -f "$share/job.rc" "$share/job.log"

snapshot=(-snapshot)
[ -z "$writable" ] || snapshot=()

# -cpu max without SMAP: QEMU 7.2's emulation with SMAP on kills every Wine
# process. panic=-1 with -no-reboot ends qemu when the guest's kernel panics.
status=0
timeout --kill-after=15 "$timeout_seconds" \
  "${GLYPHORA_QEMU:-qemu-system-i386}" -machine pc -accel tcg,thread=multi -cpu max,-smap -smp 2 -m 2048 \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
    -append "console=ttyS0 root=/dev/vda rw panic=-1 quiet" \
    -drive "file=$image/root.img,if=virtio,format=raw,cache=unsafe" "${snapshot[@]}" \
    -virtfs "local,path=$share,mount_tag=host0,security_model=none" \
    -nic none -display none -monitor none -serial stdio -no-reboot \
    </dev/null >"$console" 2>&1 || status=$?

console_tail() {
  echo "--- last lines of the guest's console ($console):" >&2
  tail -n 15 "$console" | tr -d '\r' >&2 || true
}

if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "guest: no result after ${timeout_seconds} s: the guest hung or ran far too slowly, and was stopped" >&2
  console_tail
  exit 1
fi
if [ ! -f "$share/job.rc" ]; then
  echo "guest: the machine ended (qemu exit $status) before its job finished: the guest crashed or could not start the job" >&2
  console_tail
  exit 1
fi
exit 0
