# Pictures for the end-to-end scripts (sourced, not run by CTest): BMP files of 24 bits,
# rows padded to 4 bytes, written by the shell.

# The 54 header bytes of a BMP of w x h pixels ($1, $2) on stdout.
bmp_header() {
  local w="$1" h="$2" row size
  row=$(((w * 3 + 3) / 4 * 4)); size=$((row * h))
  le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
  printf 'BM'; le32 $((54 + size)); le32 0; le32 54
  le32 40; le32 "$w"; le32 "$h"; printf '\x01\x00\x18\x00'; le32 0; le32 "$size"; le32 2835; le32 2835; le32 0; le32 0
}

# A BMP picture $1 of w x h pixels ($2, $3) in one colour (a small one: pixel by pixel).
bmp() {
  local out="$1" w="$2" h="$3" pad x y p
  pad=$(((4 - w * 3 % 4) % 4))
  {
    bmp_header "$w" "$h"
    for ((y = 0; y < h; y++)); do
      for ((x = 0; x < w; x++)); do printf '\xc8\x78\x28'; done
      for ((p = 0; p < pad; p++)); do printf '\x00'; done
    done
  } > "$out"
}

# A black BMP picture $1 of w x h pixels ($2, $3), of any size.
black_bmp() {
  local out="$1" w="$2" h="$3"
  { bmp_header "$w" "$h"; head -c $((((w * 3 + 3) / 4 * 4) * h)) /dev/zero; } > "$out"
}
