#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the Debian package of the Linux front end from a configured and built
# native build tree: what `cmake --install` puts under /usr (the program,
# stripped; the manual pages, compressed; the message catalogues; the bash
# completion), the package's copyright, the notices of the libraries linked
# into the program (THIRD-PARTY.md), the changelog, and its control data.
#   make-deb.sh BUILD_DIR OUTPUT_DIR     prints the package's path
# The version is the project's, with the Debian revision of debian/changelog.
set -euo pipefail
build=$(realpath "$1")
output=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")

version=$(bash "$source_dir/scripts/version.sh")
changelog_version=$(sed -n '1s/^glyphora (\([^)]*\)).*/\1/p' "$here/debian/changelog")
if [ "${changelog_version%-*}" != "$version" ]; then
  echo "make-deb: debian/changelog is at $changelog_version, the project at $version" >&2
  exit 1
fi
deb_version=$changelog_version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root="$stage/root"
cmake --install "$build" --prefix "$root/usr" --strip >/dev/null
# As Debian's own packages are stripped: no compiler notes either.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/glyphora"

# Manual pages and the changelog compressed as Debian wants them: gzip -9,
# without the name and time of the file, so that the package is the same
# from one build to the next.
find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +
doc="$root/usr/share/doc/glyphora"
install -d "$doc"
install -m 0644 "$here/debian/copyright" "$doc/copyright"
# The copyright file names the statically linked libraries and points here for
# their notices; compressed, as Debian compresses documentation.
gzip -9n <"$source_dir/THIRD-PARTY.md" >"$doc/THIRD-PARTY.md.gz"
gzip -9n <"$here/debian/changelog" >"$doc/changelog.Debian.gz"
chmod 0644 "$doc/THIRD-PARTY.md.gz" "$doc/changelog.Debian.gz"
install -D -m 0644 "$here/debian/lintian-overrides" "$root/usr/share/lintian/overrides/glyphora"

# The static program holds these packages' code: Built-Using names their
# sources, as Debian asks of statically linked programs.
built_using=$(for package in libc6-dev libstdc++-12-dev libjpeg62-turbo-dev libgif-dev libpng-dev zlib1g-dev libwebp-dev libfreetype-dev libbrotli-dev; do
  dpkg-query -W -f='${source:Package} (= ${source:Version})\n' "$package"
done | sort -u | paste -sd, | sed 's/,/, /g')

install -d "$root/DEBIAN"
installed_size=$(du -sk --apparent-size "$root/usr" | cut -f1)
sed -e "s/@VERSION@/$deb_version/" -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@BUILT_USING@/$built_using/" \
  "$here/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -type d -exec chmod 0755 {} +

mkdir -p "$output"
package="$output/glyphora_${deb_version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
