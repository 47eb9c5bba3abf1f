// Saving what the page made: a file download, and the art drawn as a PNG
// picture the way the page shows it (its font, size, line height and colours).
export function saveBlob(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The lines of `pre` drawn on a canvas in the pre's own style.
export function drawArt(pre) {
  const style = getComputedStyle(pre);
  const lines = pre.textContent.replace(/\n$/, '').split('\n');
  const fontSize = parseFloat(style.fontSize);
  const lineHeight = style.lineHeight === 'normal' ? fontSize * 1.2 : parseFloat(style.lineHeight);
  const padding = parseFloat(style.paddingLeft) || 0;
  const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d');
  context.font = font;
  const widest = lines.reduce((most, line) => Math.max(most, context.measureText(line).width), 0);
  const scale = window.devicePixelRatio || 1;
  canvas.width = Math.ceil((widest + 2 * padding) * scale);
  canvas.height = Math.ceil((lines.length * lineHeight + 2 * padding) * scale);
  context.scale(scale, scale);
  context.fillStyle = style.backgroundColor;
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = style.color;
  context.font = font;  // resizing the canvas reset it
  context.textBaseline = 'top';
  lines.forEach((line, row) => {
    // Half the leading above the glyphs, as the page lays out a line.
    context.fillText(line, padding, padding + row * lineHeight + (lineHeight - fontSize) / 2);
  });
  return canvas;
}

export function savePng(pre, fileName) {
  drawArt(pre).toBlob((blob) => {
    if (blob) saveBlob(blob, fileName);
  }, 'image/png');
}
