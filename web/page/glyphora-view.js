// How the art sits in its box, and the picture beside it. The art is either
// fitted, its font size chosen so that a whole line fits the box's width and
// every line its height, or zoomed by the user (「拡大」「縮小」). Below
// Smallest_Font_Px, where a character would be too small to show its density,
// the art is not made smaller: the box scrolls instead. Every full-width
// character is one em wide and every line one em high (glyphora.css), so the
// size follows from the art's columns and lines; a font that is not quite so
// wide is measured once and corrected. The choices are kept in the browser
// (View_Key), as the settings are.

const View_Key = 'glyphora.view';
export const Smallest_Font_Px = 4;
const Largest_Font_Px = 64;
const Default_Font_Px = 12;
const Zoom_Step = 1.25;
// The built-in picture, served beside the page as a file of the site.
const Built_In_Picture_Url = 'sample-cat.bmp';

const $ = (id) => document.getElementById(id);
const art = $('art');

let view = { fit: true, fontPx: Default_Font_Px, picture: true };
let columns = 0;
let lines = 0;
let boxWidth = 0;      // the art's content width, followed by a ResizeObserver
let pictureFile;       // the file whose picture is shown (null: the built-in one)
let pictureUrl = null; // its object URL

function readView() {
  let stored = {};
  try {
    stored = JSON.parse(localStorage.getItem(View_Key) || '{}') || {};
  } catch (ignored) {
    stored = {};
  }
  const size = Number(stored.fontPx);
  return {
    fit: stored.fit !== false,
    fontPx: Number.isFinite(size) ? clampSize(size) : Default_Font_Px,
    picture: stored.picture !== false,
  };
}

function storeView() {
  try {
    localStorage.setItem(View_Key, JSON.stringify(view));
  } catch (ignored) {
    // Storage may be off (private windows): the page still works.
  }
}

function clampSize(size) {
  return Math.min(Largest_Font_Px, Math.max(Smallest_Font_Px, Math.floor(size * 100) / 100));
}

function paddingOf(style, sides) {
  return sides.reduce((sum, side) => sum + (parseFloat(style[`padding${side}`]) || 0), 0);
}

// The width inside the art's box of `borderBoxWidth`: less its border and padding.
function innerWidth(borderBoxWidth) {
  const style = getComputedStyle(art);
  const borders = (parseFloat(style.borderLeftWidth) || 0) + (parseFloat(style.borderRightWidth) || 0);
  return borderBoxWidth - borders - paddingOf(style, ['Left', 'Right']);
}

// The font size at which the art's widest line fits the box's width and its
// lines the box's greatest height.
function fittedSize() {
  if (!columns || !boxWidth) return Default_Font_Px;
  const style = getComputedStyle(art);
  const borders = (parseFloat(style.borderTopWidth) || 0) + (parseFloat(style.borderBottomWidth) || 0);
  const down = parseFloat(style.maxHeight) - paddingOf(style, ['Top', 'Bottom']) - borders;
  // A pixel to spare: the box's width is measured in fractions, its
  // overflow in whole pixels.
  const across = (boxWidth - 1) / columns;
  return clampSize(Number.isFinite(down) && lines > 0 ? Math.min(across, (down - 1) / lines) : across);
}

function applySize() {
  if (!view.fit) {
    art.style.fontSize = `${view.fontPx}px`;
    return;
  }
  let size = fittedSize();
  art.style.fontSize = `${size}px`;
  // A font whose characters are not one em wide, or whose advances the
  // browser rounds to whole pixels at this size: measured and made smaller
  // by what it overflows.
  const padding = paddingOf(getComputedStyle(art), ['Left', 'Right']);
  for (let tries = 0; tries < 3 && columns && size > Smallest_Font_Px; tries += 1) {
    const lineWidth = art.scrollWidth - padding;
    if (lineWidth <= boxWidth) break;
    size = clampSize(Math.min(size - 0.01, size * boxWidth / lineWidth));
    art.style.fontSize = `${size}px`;
  }
}

function currentSize() {
  return parseFloat(art.style.fontSize) || Default_Font_Px;
}

function zoom(factor) {
  view.fontPx = clampSize(currentSize() * factor);
  view.fit = false;
  $('fit').checked = false;
  storeView();
  applySize();
}

function showPictureBox() {
  $('picture-box').hidden = !view.picture;
}

// The new art: `columns` characters a line and `rows` lines under its
// header, made from the picture `name`.
export function artShown(name, artColumns, rows) {
  columns = artColumns;
  lines = rows + 1;
  art.setAttribute('aria-label', `「${name}」の文字絵、${artColumns}×${rows} 文字`);
  applySize();
}

// The picture whose art is shown, decoded by the browser beside it (upright
// as the browser shows a picture): `file` null is the built-in picture. Set
// only as the art is shown, and decoded apart from its painting
// (decoding="async"), so that it never holds the art back.
export function pictureShown(file, name) {
  if (file === pictureFile) return;
  pictureFile = file;
  if (pictureUrl) URL.revokeObjectURL(pictureUrl);
  pictureUrl = file ? URL.createObjectURL(file) : null;
  const image = $('picture-view');
  image.src = pictureUrl || Built_In_Picture_Url;
  image.alt = `元の画像：${name}`;
  image.hidden = false;
}

export function setUpView() {
  view = readView();
  $('fit').checked = view.fit;
  $('show-picture').checked = view.picture;
  showPictureBox();
  $('zoom-in').addEventListener('click', () => zoom(Zoom_Step));
  $('zoom-out').addEventListener('click', () => zoom(1 / Zoom_Step));
  $('fit').addEventListener('change', () => {
    view.fit = $('fit').checked;
    if (!view.fit) view.fontPx = clampSize(currentSize());
    storeView();
    applySize();
  });
  $('show-picture').addEventListener('change', () => {
    view.picture = $('show-picture').checked;
    storeView();
    showPictureBox();
  });
  // The box's width changes with the window's, and with the picture shown
  // or hidden beside it; its height only with the font, which is not
  // fitted again for that. The width is the box's own, less its border and
  // padding: its scrollbars, which come and go with the art's size, would
  // have the art fitted again and again.
  new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const width = innerWidth(entry.borderBoxSize ? entry.borderBoxSize[0].inlineSize : art.offsetWidth);
    if (Math.abs(width - boxWidth) < 0.5) return;
    boxWidth = width;
    if (view.fit) applySize();
  }).observe(art);
  // The box's greatest height follows the window's.
  window.addEventListener('resize', () => {
    if (view.fit) applySize();
  });
  boxWidth = innerWidth(art.offsetWidth);
  applySize();
}
