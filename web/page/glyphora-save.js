// Saving what the page made: a file download, and the art drawn as a PNG
// picture the way the page shows it (its font, line height and colours, at
// the art's own size: --art-font-size).
import { colourAt } from './glyphora-colour.js';

export function saveBlob(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The lines of `pre` as runs of one colour: [[{ text, colour }, ...], ...].
function runsOf(pre, ownColour) {
  const lines = pre.textContent.replace(/\n$/, '').split('\n');
  return lines.map((line, row) => {
    const runs = [];
    [...line].forEach((character, column) => {
      const colour = colourAt(pre, row, column) || ownColour;
      const last = runs[runs.length - 1];
      if (last && last.colour === colour) {
        last.text += character;
      } else {
        runs.push({ text: character, colour });
      }
    });
    return runs;
  });
}

const lineWidth = (context, runs) => runs.reduce((width, run) => width + context.measureText(run.text).width, 0);

// The lines of `pre` drawn on a canvas in the pre's own style and colours.
export function drawArt(pre) {
  const style = getComputedStyle(pre);
  // The art's own paper and ink: in colour the pre's background and text
  // colours are taken by the colours it clips (glyphora-colour.js).
  const paper = style.getPropertyValue('--art-paper').trim() || style.backgroundColor;
  const ink = style.getPropertyValue('--art-ink').trim() || style.color;
  const lines = runsOf(pre, ink);
  // The art's own size, not the size it is fitted or zoomed to on the screen.
  const fontSize = parseFloat(style.getPropertyValue('--art-font-size')) || parseFloat(style.fontSize);
  const lineHeight = style.lineHeight === 'normal' ? fontSize * 1.2
    : parseFloat(style.lineHeight) * fontSize / parseFloat(style.fontSize);
  const padding = parseFloat(style.paddingLeft) || 0;
  const font = `${style.fontStyle} ${style.fontWeight} ${fontSize}px ${style.fontFamily}`;
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d');
  context.font = font;
  const widest = lines.reduce((most, runs) => Math.max(most, lineWidth(context, runs)), 0);
  const scale = window.devicePixelRatio || 1;
  canvas.width = Math.ceil((widest + 2 * padding) * scale);
  canvas.height = Math.ceil((lines.length * lineHeight + 2 * padding) * scale);
  context.scale(scale, scale);
  context.fillStyle = paper;
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.font = font;  // resizing the canvas reset it
  context.textBaseline = 'top';
  lines.forEach((runs, row) => {
    // Half the leading above the glyphs, as the page lays out a line.
    const top = padding + row * lineHeight + (lineHeight - fontSize) / 2;
    let left = padding;
    for (const run of runs) {
      context.fillStyle = run.colour;
      context.fillText(run.text, left, top);
      left += context.measureText(run.text).width;
    }
  });
  return canvas;
}

export function savePng(pre, fileName) {
  drawArt(pre).toBlob((blob) => {
    if (blob) saveBlob(blob, fileName);
  }, 'image/png');
}
