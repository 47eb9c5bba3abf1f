# The guest image's recipe: the files it is made from, the hash that names it
# and the cache it is kept in. Sourced by the scripts of this folder.

# Every file that decides what the image holds, relative to the checkout.
# (How the guest is booted and what runs in it at test time are not part of
# the image: changing them needs no new one.)
guest_recipe_files=(
  testing/guest/build-image.sh
  testing/guest/image/initramfs-init.sh
  testing/guest/image/guest-init.sh
  testing/guest/image/second-stage.sh
  scripts/wine-rig.sh
)

# The image's name: a hash of the recipe files' names and contents in the
# checkout at $1, so that a changed recipe gives a new image.
guest_recipe_hash() {
  local checkout=$1 file
  for file in "${guest_recipe_files[@]}"; do
    [ -f "$checkout/$file" ] || { echo "guest recipe: $checkout/$file is missing" >&2; return 1; }
  done
  for file in "${guest_recipe_files[@]}"; do
    printf '%s %s\n' "$file" "$(wc -c <"$checkout/$file")"
    cat "$checkout/$file"
  done | sha256sum | cut -c1-16
}

# Outside any checkout: CI's fresh clones on this machine share the images.
guest_cache_dir() {
  printf '%s\n' "${GLYPHORA_GUEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glyphora/guest}"
}
