#!/usr/bin/env python3
"""How well each text-art tool's text shows its picture.

Each tool's output is drawn as a reader sees it: every line in a Japanese
gothic font on a grid of cells (a full-width character fills a square cell;
the half-width tools' cells are half as wide, so that both cover the same
width), dark ink on white paper. The drawing is blurred with a Gaussian of
sigma = 1/2 or 1/4 of a full-width cell in linear light (a reader's eye at a
normal distance; mirrored at the edges), the picture is resized to the same
canvas and blurred alike (the same eye looking at the picture), the drawing's
tones are fitted to the picture's with the best linear map, and the two are
compared with SSIM (Gaussian window of 1.5 pixels, on a canvas of four pixels
a cell, both on the sRGB scale).

    fidelity.py GLYPHORA WORK_DIR [--fonts NAME=FILE[:FACE],...] [--widths 40,80]
                [--sigmas 0.5,0.25] [--sheet PNG]

Prints one table a font, width and sigma: the mean over the picture set of
each tool, and each picture's score for glyphora --fine beside the best peer.
"""
import argparse
import os
import statistics
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage

import pictures

CELL = 32          # pixels a full-width cell is drawn at
SCORE_CELL = 4     # pixels a cell has where SSIM is taken
SSIM_SIGMA = 1.5


# ---------------------------------------------------------------- light

def to_linear(srgb):
    srgb = np.asarray(srgb, dtype=np.float64)
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = np.clip(linear, 0.0, 1.0)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def picture_light(path):
    """The picture's light, linear, 0 black to 1 white; transparency over white."""
    image = Image.open(path)
    if image.mode in ("RGBA", "LA", "P"):
        image = image.convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        image = Image.alpha_composite(white, image)
    rgb = to_linear(np.asarray(image.convert("RGB"), dtype=np.float64) / 255.0)
    return rgb @ np.array([0.2126, 0.7152, 0.0722])


def resize_light(light, width, height):
    """Area resampling in linear light."""
    image = Image.fromarray(light.astype(np.float32), mode="F")
    return np.asarray(image.resize((width, height), Image.BOX), dtype=np.float64)


# ---------------------------------------------------------------- drawing text

class Font:
    """One font at one cell size, with each character's coverage kept."""

    def __init__(self, path, face=0):
        self.font = ImageFont.truetype(path, CELL, index=face)
        ascent, descent = self.font.getmetrics()
        self.baseline = round(CELL * ascent / (ascent + descent))
        self.tiles = {}

    def tile(self, char, width):
        key = (char, width)
        if key not in self.tiles:
            self.tiles[key] = self._draw(char, width)
        return self.tiles[key]

    def _draw(self, char, width):
        block = block_element(char, width)
        if block is not None:
            return block
        advance = self.font.getlength(char)
        drawn_width = max(width, int(round(advance)))
        image = Image.new("L", (drawn_width, CELL), 0)
        ImageDraw.Draw(image).text((0, self.baseline), char, fill=255, font=self.font, anchor="ls")
        if drawn_width > width * 1.1:
            # A character wider than its cell is squeezed into it, as terminals do.
            image = image.resize((width, CELL), Image.BOX)
        elif drawn_width != width:
            image = image.crop((0, 0, width, CELL))
        return np.asarray(image, dtype=np.float64) / 255.0


def block_element(char, width):
    """Block elements (U+2580 to U+259F) drawn as terminals draw them, exactly."""
    code = ord(char)
    if not 0x2580 <= code <= 0x259F:
        return None
    tile = np.zeros((CELL, width))
    h, w = CELL, width
    eighth_rows = lambda n: slice(h - h * n // 8, h)
    if code == 0x2580:
        tile[: h // 2] = 1
    elif 0x2581 <= code <= 0x2588:
        tile[eighth_rows(code - 0x2580)] = 1
    elif 0x2589 <= code <= 0x258F:
        tile[:, : w * (0x2590 - code) // 8] = 1
    elif code == 0x2590:
        tile[:, w // 2:] = 1
    elif 0x2591 <= code <= 0x2593:
        tile[:] = (code - 0x2590) / 4
    elif code == 0x2594:
        tile[: h // 8] = 1
    elif code == 0x2595:
        tile[:, w - w // 8:] = 1
    else:
        quads = {0x2596: "3", 0x2597: "4", 0x2598: "1", 0x2599: "134", 0x259A: "14",
                 0x259B: "123", 0x259C: "124", 0x259D: "2", 0x259E: "23", 0x259F: "234"}[code]
        for q in quads:
            r, c = divmod(int(q) - 1, 2)
            tile[r * h // 2:(r + 1) * h // 2, c * w // 2:(c + 1) * w // 2] = 1
    return tile


def draw_text(lines, font, full_width):
    """Coverage of the lines, one cell per character: full_width says whether
    the tool's cells are square (glyphora) or half as wide (the others)."""
    cell_w = CELL if full_width else CELL // 2
    columns = max(len(line) for line in lines)
    canvas = np.zeros((len(lines) * CELL, columns * cell_w))
    for row, line in enumerate(lines):
        for column, char in enumerate(line):
            if char in (" ", "\u3000"):
                continue
            tile = font.tile(char, cell_w)
            canvas[row * CELL:(row + 1) * CELL, column * cell_w:(column + 1) * cell_w] = tile
    return canvas


# ---------------------------------------------------------------- scoring

def ssim(a, b):
    c1, c2 = 0.01 ** 2, 0.03 ** 2
    blur = lambda x: ndimage.gaussian_filter(x, SSIM_SIGMA, mode="reflect", truncate=3.5)
    mu_a, mu_b = blur(a), blur(b)
    var_a = blur(a * a) - mu_a ** 2
    var_b = blur(b * b) - mu_b ** 2
    cov = blur(a * b) - mu_a * mu_b
    index = ((2 * mu_a * mu_b + c1) * (2 * cov + c2)) / ((mu_a ** 2 + mu_b ** 2 + c1) * (var_a + var_b + c2))
    return float(index.mean())


def score(coverage, light, sigma_cells):
    """SSIM of the blurred drawing against the picture seen at the same
    distance (blurred alike), after the tone fit."""
    height, width = coverage.shape
    # Both are mirrored at their edges, as the SSIM window is. Repeating the
    # outermost pixel row instead would carry one row through the last
    # characters' margins or strokes out a blur's width, and score the text's
    # edge band against a stripe it never shows.
    seen = ndimage.gaussian_filter(1.0 - coverage, sigma_cells * CELL, mode="reflect")
    small = (width * SCORE_CELL // CELL, height * SCORE_CELL // CELL)
    seen = to_srgb(resize_light(seen, *small))
    target = to_srgb(resize_light(ndimage.gaussian_filter(light, sigma_cells * CELL, mode="reflect"), *small))
    design = np.stack([seen.ravel(), np.ones(seen.size)], axis=1)
    fit, *_ = np.linalg.lstsq(design, target.ravel(), rcond=None)
    fitted = (design @ fit).reshape(seen.shape)
    return ssim(fitted, target)


def flat_cells(light, columns, rows):
    """The coverage of each full-width cell drawn flat in its own mean tone."""
    cells = resize_light(light, columns, rows)
    return 1.0 - np.kron(cells, np.ones((CELL, CELL)))


# ---------------------------------------------------------------- the tools

def flat_at_drawn_ink(coverage):
    """Each full-width cell of a drawing filled flat with its own mean ink:
    the tones the characters were chosen for, without their shapes."""
    rows, columns = coverage.shape[0] // CELL, coverage.shape[1] // CELL
    means = coverage[: rows * CELL, : columns * CELL].reshape(rows, CELL, columns, CELL).mean(axis=(1, 3))
    return np.kron(means, np.ones((CELL, CELL)))


def run(command):
    result = subprocess.run(command, capture_output=True, check=True)
    return result.stdout.decode("utf-8")


def glyphora_lines(text):
    lines = text.split("\r\n")
    return [line for line in lines[1:] if line]  # the header first


def strip_escapes(text):
    import re
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)


def tools(glyphora, font_arg):
    """(name, full-width, command maker) of each tool in the table."""
    return [
        ("glyphora (default)", True, lambda pic, n: [glyphora, "-w", str(n), pic]),
        ("glyphora --fine", True, lambda pic, n: [glyphora, "--fine", "-w", str(n), pic]),
        ("glyphora --fine --font", True, lambda pic, n: [glyphora, "--font", font_arg, "-w", str(n), pic]),
        ("jp2a --invert", False, lambda pic, n: ["jp2a", "--invert", f"--width={2 * n}", pic]),
        ("chafa", False, lambda pic, n: ["chafa", "-f", "symbols", "-c", "none", "--invert",
                                         "-s", f"{2 * n}x1000", pic]),
        ("chafa --dither diffusion", False, lambda pic, n: ["chafa", "-f", "symbols", "-c", "none", "--invert",
                                                            "--dither", "diffusion", "-s", f"{2 * n}x1000", pic]),
    ]


PEERS = ("jp2a --invert", "chafa", "chafa --dither diffusion")
# A reference that tells the tones --fine chose from the shapes it drew them
# with: its characters' cells each filled flat with the ink drawn there.
FLAT_CHOICE = "--fine --font, each cell flat at its character's ink"


def tool_coverage(name, full_width, command, font):
    text = run(command)
    if name.startswith("glyphora"):
        lines = glyphora_lines(text)
    else:
        lines = [line for line in strip_escapes(text).split("\n") if line]
    return draw_text(lines, font, full_width), lines


def evaluate(glyphora, picture_set, font_name, font_file, face, widths, sigmas, sheet=None):
    font = Font(font_file, face)
    font_arg = f"{font_file}:{face}" if face else font_file
    results = {}  # (width, sigma) -> {tool: [scores by picture]}
    drawn = {}    # (picture, tool) -> coverage at the first width, for the contact sheet
    for width in widths:
        per_tool = {sigma: {} for sigma in sigmas}
        for name, path in picture_set:
            light = picture_light(path)
            for tool, full, make in tools(glyphora, font_arg):
                coverage, _ = tool_coverage(tool, full, make(path, width), font)
                height, canvas_width = coverage.shape
                fitted_light = resize_light(light, canvas_width, height)
                for sigma in sigmas:
                    per_tool[sigma].setdefault(tool, []).append(score(coverage, fitted_light, sigma))
                if width == widths[0]:
                    drawn[(name, tool)] = coverage
                if tool == "glyphora --fine --font":
                    flat = flat_at_drawn_ink(coverage)
                    for sigma in sigmas:
                        per_tool[sigma].setdefault(FLAT_CHOICE, []).append(score(flat, fitted_light, sigma))
            rows = glyphora_rows(glyphora, path, width)
            ideal = flat_cells(light, width, rows)
            canvas = resize_light(light, width * CELL, rows * CELL)
            for sigma in sigmas:
                per_tool[sigma].setdefault("each cell its ideal tone", []).append(score(ideal, canvas, sigma))
                grey = np.full(ideal.shape, 0.5)
                per_tool[sigma].setdefault("a flat grey page", []).append(score(grey, canvas, sigma))
        for sigma in sigmas:
            results[(width, sigma)] = per_tool[sigma]
    if sheet:
        contact_sheet(sheet, picture_set, drawn, widths[0])
    return results


def glyphora_rows(glyphora, path, width):
    return len(glyphora_lines(run([glyphora, "-w", str(width), path])))


# ---------------------------------------------------------------- output

def print_tables(font_name, results, picture_names):
    for (width, sigma), per_tool in results.items():
        print(f"\n### {font_name}, {width} full-width columns, blur sigma = {sigma} cell\n")
        print("| tool | mean SSIM after tone fit | lowest |")
        print("|---|---|---|")
        for tool, scores in per_tool.items():
            print(f"| {tool} | {statistics.mean(scores):.3f} | {min(scores):.3f} |")
        fine = per_tool["glyphora --fine --font"]
        builtin = per_tool["glyphora --fine"]
        best_peer = [max(per_tool[p][i] for p in PEERS) for i in range(len(fine))]
        chafa_d = per_tool["chafa --dither diffusion"]
        print("\n| picture | --fine --font | --fine | chafa --dither diffusion | best peer |")
        print("|---|---|---|---|---|")
        for i, name in enumerate(picture_names):
            mark = "" if fine[i] > chafa_d[i] else " (below)"
            print(f"| {name} | {fine[i]:.3f}{mark} | {builtin[i]:.3f} | {chafa_d[i]:.3f} | {best_peer[i]:.3f} |")
    sys.stdout.flush()


SUMMARY_TOOLS = [
    ("glyphora (default)", "glyphora default"), ("glyphora --fine", "`--fine`"),
    ("glyphora --fine --font", "`--fine --font`"), ("jp2a --invert", "jp2a `--invert`"), ("chafa", "chafa"),
    ("chafa --dither diffusion", "chafa `--dither diffusion`"), ("each cell its ideal tone", "each cell its ideal tone"),
    (FLAT_CHOICE, "`--fine --font`, each cell flat at its character's ink"),
    ("a flat grey page", "flat grey"),
]


def print_summary(all_results, picture_set):
    """The means in one table, a row for each font, width and sigma. In bold:
    --fine --font above chafa --dither diffusion, and --fine (built-in) above
    both jp2a and plain chafa; last, the pictures (black-and-white ones aside)
    where --fine --font is not above chafa --dither diffusion."""
    colour = [not pictures.black_and_white(path) for _, path in picture_set]
    print("\n### Summary: mean SSIM after tone fit\n")
    print("| font read in | columns | σ | " + " | ".join(label for _, label in SUMMARY_TOOLS) +
          " | `--font` pictures not above chafa dithered (black-and-white aside) |")
    print("|---|---|---|" + "---|" * (len(SUMMARY_TOOLS) + 1))
    for font, results in all_results.items():
        for (width, sigma), per_tool in results.items():
            mean = {tool: statistics.mean(scores) for tool, scores in per_tool.items()}
            cells = []
            for tool, _ in SUMMARY_TOOLS:
                text = f"{mean[tool]:.3f}"
                if tool == "glyphora --fine --font" and mean[tool] > mean["chafa --dither diffusion"]:
                    text = f"**{text}**"
                if tool == "glyphora --fine" and mean[tool] > max(mean["jp2a --invert"], mean["chafa"]):
                    text = f"**{text}**"
                cells.append(text)
            fine, dithered = per_tool["glyphora --fine --font"], per_tool["chafa --dither diffusion"]
            below = [picture_set[i][0] for i in range(len(fine)) if colour[i] and fine[i] <= dithered[i]]
            count = f"{len(below)}: " + ", ".join(below) if 0 < len(below) <= 3 else f"{len(below)} of {sum(colour)}"
            print(f"| {font} | {width} | {sigma:g} | " + " | ".join(cells) + f" | {count} |")


def contact_sheet(path, picture_set, drawn, width):
    """Picture | default | fine | best peer, one picture a row, at `width` columns."""
    tile_w = 320
    rows = []
    for name, picture in picture_set:
        light = picture_light(picture)
        best = "chafa --dither diffusion"  # the best peer by this measure on the mean
        columns = [1.0 - resize_light(light, *fit_size(light.shape, tile_w))]
        for tool in ("glyphora (default)", "glyphora --fine", best):
            coverage = drawn[(name, tool)]
            columns.append(resize_light(coverage, *fit_size(coverage.shape, tile_w)))
        height = max(c.shape[0] for c in columns)
        row = np.ones((height, (tile_w + 8) * len(columns)))
        for i, c in enumerate(columns):
            row[: c.shape[0], i * (tile_w + 8): i * (tile_w + 8) + c.shape[1]] = 1.0 - c
        rows.append(row)
        rows.append(np.ones((8, row.shape[1])))
    sheet = np.vstack(rows)
    header = np.ones((28, sheet.shape[1]))
    image = Image.fromarray((to_srgb(np.vstack([header, sheet])) * 255).astype(np.uint8), mode="L")
    draw = ImageDraw.Draw(image)
    best = "chafa --dither diffusion"
    for i, label in enumerate(("picture", "glyphora (default)", "glyphora --fine", best)):
        draw.text((i * (tile_w + 8) + 4, 6), label, fill=0)
    image.save(path, optimize=True)


def fit_size(shape, width):
    height = max(1, round(shape[0] * width / shape[1]))
    return width, height


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("glyphora")
    parser.add_argument("work")
    parser.add_argument("--fonts", required=True, help="NAME=FILE[:FACE],...")
    parser.add_argument("--widths", default="40,80")
    parser.add_argument("--sigmas", default="0.5,0.25")
    parser.add_argument("--sheet", help="the contact sheet to write (from the first font)")
    parser.add_argument("--only", help="picture names, comma-separated")
    args = parser.parse_args()

    picture_set = pictures.make(os.path.join(args.work, "pictures"))
    if args.only:
        picture_set = [p for p in picture_set if p[0] in args.only.split(",")]
    widths = [int(w) for w in args.widths.split(",")]
    sigmas = [float(s) for s in args.sigmas.split(",")]
    print(f"Pictures: {', '.join(name for name, _ in picture_set)}.")
    all_results = {}
    for index, entry in enumerate(args.fonts.split(",")):
        font_name, font_file = entry.split("=", 1)
        face = 0
        if ":" in font_file and font_file.rsplit(":", 1)[1].isdigit():
            font_file, face_text = font_file.rsplit(":", 1)
            face = int(face_text)
        results = evaluate(args.glyphora, picture_set, font_name, font_file, face, widths, sigmas,
                           args.sheet if index == 0 else None)
        print_tables(font_name, results, [name for name, _ in picture_set])
        all_results[font_name] = results
    print_summary(all_results, picture_set)


if __name__ == "__main__":
    main()
