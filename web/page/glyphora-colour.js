// The art in colour: each character shows the colour of its part of the
// picture. The colours, a pixel a character, are laid under the text as a
// picture stretched to one em a pixel, which the text clips (glyphora.css,
// .in-colour): each full-width character is one em wide and each line one em
// high, so every character takes its own pixel's colour. A span a character
// would do the same, but the browser lays out thousands of spans several
// times slower than one text. The header line, above the colours, keeps the
// art's own colour.

// Each art element's colours, for drawing it again (glyphora-save.js).
const shownColours = new WeakMap();

// `colours`: red, green and blue bytes of each character, row by row after
// the header; empty for art without colour.
export function showColours(pre, colours, columns, rows) {
  const coloured = colours.length > 0;
  pre.classList.toggle('in-colour', coloured);
  if (!coloured) {
    shownColours.delete(pre);
    pre.style.backgroundImage = '';
    return;
  }
  shownColours.set(pre, { colours, columns });
  const canvas = document.createElement('canvas');
  canvas.width = columns;
  canvas.height = rows + 1;  // the header's row stays clear
  const context = canvas.getContext('2d');
  const pixels = context.createImageData(columns, rows + 1);
  for (let cell = 0; cell < columns * rows; cell += 1) {
    const at = 4 * (columns + cell);
    pixels.data.set(colours.subarray(3 * cell, 3 * cell + 3), at);
    pixels.data[at + 3] = 255;
  }
  context.putImageData(pixels, 0, 0);
  pre.style.backgroundImage = `url(${canvas.toDataURL()})`;
  pre.style.backgroundSize = `${canvas.width}em ${canvas.height}em`;
}

// The colour of character `column` of line `line` (0: the header) as CSS
// gives it, or null where the art shows its own colour.
export function colourAt(pre, line, column) {
  const shown = shownColours.get(pre);
  if (!shown || line < 1 || column >= shown.columns) return null;
  const at = 3 * ((line - 1) * shown.columns + column);
  if (at + 2 >= shown.colours.length) return null;
  return `rgb(${shown.colours[at]}, ${shown.colours[at + 1]}, ${shown.colours[at + 2]})`;
}
