#!/bin/busybox sh
# The guest's first process, in a small initramfs: loads the drivers the disk
# and the shared folder need (Debian's kernel has them only as modules), mounts
# the root image and hands over to its init.
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev /newroot
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
while read -r module; do
  insmod "$module" || echo "initramfs: could not load $module"
done </modules
# The disk may appear a moment after its driver loads.
tries=0
while [ ! -b /dev/vda ] && [ "$tries" -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
if ! mount -t ext4 -o rw /dev/vda /newroot; then
  echo "initramfs: cannot mount the root image /dev/vda"
  echo o >/proc/sysrq-trigger
fi
mount --move /dev /newroot/dev
umount /proc /sys
exec switch_root /newroot /sbin/glyphora-init
