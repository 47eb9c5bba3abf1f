#!/usr/bin/env bash
# Builds the 32-bit test machine once per machine and recipe: a Debian 12 i386
# guest image with 32-bit Wine, Xvfb, IPA Gothic, the ja_JP.UTF-8 locale and a
# win32 Wine prefix set up by scripts/wine-rig.sh, booted by qemu-system-i386
# (see boot.sh). Prints the image's folder on standard output.
#
#   build-image.sh
#
# The image lands in the cache (recipe.sh), named by the hash of its recipe;
# an image already there is used as it is. It is built in a temporary folder
# of the cache and moved into place only when complete, so that a build cut
# short leaves nothing that looks finished; the next build clears such
# leftovers. Concurrent callers wait for one build. About 8 minutes.
set -euo pipefail
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$checkout/testing/guest/recipe.sh"

mirror=http://deb.debian.org/debian
suite=bookworm
# The guest's packages. The kernel is unpacked on the host and not installed in
# the guest: its installation would build an initramfs for minutes under
# emulation, and a small one of our own does.
guest_packages=linux-image-686-pae,busybox-static,wine,wine32,xvfb,xauth,fonts-ipafont-gothic,fontconfig,locales,procps
# What the initramfs loads to mount the root image and the shared folder.
initramfs_modules=(virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p)
# The second stage takes 6 to 7 minutes and the prefix about one; allow four
# times that for a slow run of the emulation.
second_stage_timeout=2400

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "guest image: $*" >&2; }

cache=$(guest_cache_dir)
hash=$(guest_recipe_hash "$checkout")
image_dir="$cache/$hash"

image_ready() { [ -f "$image_dir/ready" ]; }

# Runs a step with its output in a log, shown only when the step fails.
logged() {
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    say "failed: $*"
    tail -n 30 "$log" >&2
    return 1
  fi
}

stage_one() {
  local root=$1 logs=$2
  say "stage 1: debootstrap --foreign of $suite i386 from $mirror"
  logged "$logs/debootstrap.log" $SUDO debootstrap --arch=i386 --foreign --variant=minbase \
    --include="$guest_packages" "$suite" "$root" "$mirror"
  # --foreign leaves /proc a link to the host's /proc, a loop in the guest.
  $SUDO rm -f "$root/proc"
  $SUDO mkdir -p "$root/proc"
  # Leave the kernel and initramfs-tools out of the guest's own installation.
  local list
  for list in base required; do
    tr ' ' '\n' <"$root/debootstrap/$list" | grep -vE '^(linux-image-|initramfs-tools)' \
      | tr '\n' ' ' | $SUDO tee "$root/debootstrap/$list.new" >/dev/null
    $SUDO mv "$root/debootstrap/$list.new" "$root/debootstrap/$list"
  done
  grep -vE '^(linux-image-|initramfs-tools)' "$root/debootstrap/debpaths" \
    | $SUDO tee "$root/debootstrap/debpaths.new" >/dev/null
  $SUDO mv "$root/debootstrap/debpaths.new" "$root/debootstrap/debpaths"

  $SUDO install -m 755 "$checkout/testing/guest/image/guest-init.sh" "$root/sbin/glyphora-init"
  $SUDO install -D -m 755 "$checkout/scripts/wine-rig.sh" "$root/opt/glyphora/wine-rig.sh"
}

# The kernel from its package, and an initramfs of busybox and the modules.
kernel_and_initramfs() {
  local root=$1 out=$2 work=$3
  local kernel_deb busybox_deb version
  kernel_deb=$(ls "$root"/var/cache/apt/archives/linux-image-[0-9].[0-9]*.deb)
  busybox_deb=$(ls "$root"/var/cache/apt/archives/busybox-static_*.deb)
  say "kernel and initramfs from $(basename "$kernel_deb")"
  dpkg-deb -x "$kernel_deb" "$work/kernel"
  version=$(ls "$work/kernel/lib/modules")
  depmod -b "$work/kernel" "$version"
  cp "$work/kernel/boot/vmlinuz-$version" "$out/vmlinuz"

  local initramfs="$work/initramfs" module path
  mkdir -p "$initramfs/bin" "$initramfs/lib/modules"
  dpkg-deb -x "$busybox_deb" "$work/busybox"
  cp "$work/busybox/bin/busybox" "$initramfs/bin/busybox"
  install -m 755 "$checkout/testing/guest/image/initramfs-init.sh" "$initramfs/init"
  : >"$initramfs/modules"
  for module in "${initramfs_modules[@]}"; do
    # modprobe lists a module's dependencies first, in load order.
    modprobe -d "$work/kernel" -S "$version" --show-depends "$module" | while read -r verb path _; do
      [ "$verb" = insmod ] || continue
      local name
      name=$(basename "$path")
      grep -qx "/lib/modules/$name" "$initramfs/modules" && continue
      cp "$path" "$initramfs/lib/modules/$name"
      echo "/lib/modules/$name" >>"$initramfs/modules"
    done
  done
  (cd "$initramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$out/initrd.img"
}

stage_two() {
  local out=$1 work=$2
  local share="$work/share"
  mkdir -p "$share"
  cp "$checkout/testing/guest/image/second-stage.sh" "$share/job.sh"
  say "stage 2 in the guest: Debian's second stage, locale, fonts, Wine prefix (about 8 minutes)"
  bash "$checkout/testing/guest/boot.sh" --writable "$out" "$share" "$second_stage_timeout" "$out/second-stage-console.log"
  cp "$share/job.log" "$out/second-stage.log"
  if [ "$(cat "$share/job.rc")" != 0 ]; then
    say "the set-up in the guest failed (exit $(cat "$share/job.rc")); its last lines:"
    tail -n 30 "$share/job.log" >&2
    return 1
  fi
}

# Replays the journal, then gives the unused blocks back so that the sparse
# image stays small (the first run skips the discard after a replay).
tidy_image() {
  local image=$1
  e2fsck -fy "$image" >/dev/null 2>&1 || [ $? -le 1 ]
  e2fsck -fy -E discard "$image" >/dev/null 2>&1 || [ $? -le 1 ]
}

build() {
  mkdir -p "$cache"
  # Leftovers of a build that was cut short (no build runs: we hold the lock).
  $SUDO rm -rf "$cache"/building.*
  local work out
  work=$(mktemp -d "$cache/building.XXXXXX")
  out="$work/image"
  mkdir -p "$out" "$work/logs"
  local started=$SECONDS
  stage_one "$work/root" "$work/logs"
  kernel_and_initramfs "$work/root" "$out" "$work"
  say "root image"
  logged "$work/logs/mke2fs.log" $SUDO mke2fs -q -t ext4 -L glyphora-root -d "$work/root" "$out/root.img" 6G
  $SUDO chown "$(id -u):$(id -g)" "$out/root.img"
  $SUDO rm -rf "$work/root"
  stage_two "$out" "$work"
  tidy_image "$out/root.img"
  echo "$hash" >"$out/recipe-hash"
  echo "built in $((SECONDS - started)) s on $(date -u +%F)" >"$out/ready"
  mv "$out" "$image_dir"
  rm -rf "$work"
  say "ready in $((SECONDS - started)) s: $image_dir"
}

if ! image_ready; then
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  flock 9
  image_ready || build
  flock -u 9
fi
echo "$image_dir"
