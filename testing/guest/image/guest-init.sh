#!/bin/sh
# PID 1 of the guest (no init system): mounts what programs need, runs the job
# the host put into the shared folder, leaves its exit code there and powers
# the machine off. The host's runner waits for qemu to end and reads the code;
# a missing code means the job never finished.
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
HOME=/root
export PATH HOME

mount_all() {
  mountpoint -q /proc || mount -t proc proc /proc
  mountpoint -q /sys || mount -t sysfs sys /sys
  mkdir -p /dev/pts /dev/shm
  mountpoint -q /dev/pts || mount -t devpts -o gid=5,mode=620 devpts /dev/pts
  mountpoint -q /dev/shm || mount -t tmpfs shm /dev/shm
}
mount_all
mountpoint -q /tmp || mount -t tmpfs tmp /tmp
mkdir -p /mnt/host
if mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 host0 /mnt/host; then
  cd /mnt/host
  status=0
  sh /mnt/host/job.sh >/mnt/host/job.log 2>&1 </dev/null || status=$?
  echo "$status" >/mnt/host/job.rc
  cd /
  umount /mnt/host
else
  echo "guest-init: the shared folder host0 could not be mounted"
fi
sync
# Read-only before the power goes, so that the root image is clean when a
# build keeps it.
mount -o remount,ro / 2>/dev/null || sync
echo o >/proc/sysrq-trigger
sleep 60
