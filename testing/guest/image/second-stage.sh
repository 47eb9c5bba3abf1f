# The image's own set-up, run once inside the guest while the image is built:
# Debian's second stage, the Japanese locale, the font cache and the Wine
# prefix, made by the same rig (and so with the same settings) as on the host.
set -eu
echo "second stage: $(date -u +%T)"
/debootstrap/debootstrap --second-stage
# The second stage unmounts these when it ends; Wine and Xvfb need them.
mkdir -p /dev/pts /dev/shm
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /dev/pts || mount -t devpts -o gid=5,mode=620 devpts /dev/pts
mountpoint -q /dev/shm || mount -t tmpfs shm /dev/shm

echo "locale: $(date -u +%T)"
sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
locale-gen
fc-cache -f

echo "wine prefix: $(date -u +%T)"
WINEARCH=win32 /opt/glyphora/wine-rig.sh --prefix /opt/glyphora/wineprefix session true
test -f /opt/glyphora/wineprefix/.glyphora-ready
grep -q '"Version"="win2k"' /opt/glyphora/wineprefix/user.reg
grep -q '#arch=win32' /opt/glyphora/wineprefix/system.reg

# The downloaded packages are installed now: no need to keep them in the image.
rm -f /var/cache/apt/archives/*.deb
echo "done: $(date -u +%T)"
