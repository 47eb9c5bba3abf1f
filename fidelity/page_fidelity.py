#!/usr/bin/env python3
"""How well the web page's fine mode shows the picture, measured on the PNG
the page draws (「PNG 画像で保存」), in the font headless Chromium draws the art
in: the page's fine mode in the palette measured in that font against the
built-in palette (the page opened with ?palette=builtin).

Each picture of the fidelity set is chosen on the page at each width in fine
mode, and the art saved as the page's PNG (「PNG 画像で保存」); its pixels, below the header line and inside the
art's padding, are the drawing, which is scored as fidelity.py scores the
text it draws itself (each cell scaled to fidelity.py's cell, then the same
blur, tone fit and SSIM).

    page_fidelity.py SITE WORK_DIR [--widths 40,80] [--sigmas 0.5,0.25] [--keep FOLDER]
                     [--art-font FAMILY]

SITE is the built site (build/web/site). Run by /usr/bin/python3, which has
Debian's python3-selenium, numpy, Pillow and SciPy.
"""
import argparse
import io
import os
import shutil
import statistics
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "browser-tests"))
import browser  # noqa: E402
import fidelity  # noqa: E402
import pictures  # noqa: E402


ART_GEOMETRY = ("const style = getComputedStyle(document.getElementById('art'));"
                "return [parseFloat(style.fontSize), parseFloat(style.lineHeight), parseFloat(style.paddingLeft),"
                "        window.devicePixelRatio];")


def page_png_coverage(png, cell, line_height, padding, columns, rows):
    """The ink of the art's cells in a PNG the page drew, in linear light,
    each cell scaled to fidelity.CELL pixels: the header line and the
    padding left out. `cell`, `line_height` and `padding` in the PNG's pixels."""
    image = Image.open(io.BytesIO(png)).convert("RGB")
    light = fidelity.to_linear(np.asarray(image, dtype=np.float64) / 255.0) @ np.array([0.2126, 0.7152, 0.0722])
    top = padding + line_height  # below the header line
    art = light[round(top):round(top + rows * line_height), round(padding):round(padding + columns * cell)]
    assert art.shape == (round(rows * line_height), round(columns * cell)), art.shape
    scaled = fidelity.resize_light(art, columns * fidelity.CELL, rows * fidelity.CELL)
    return 1.0 - scaled


def fonts_drawn(driver):
    """The fonts Chromium draws the art's text in, by the glyphs it drew."""
    driver.execute_cdp_cmd("DOM.enable", {})
    driver.execute_cdp_cmd("CSS.enable", {})
    root = driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
    node = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": "#art"})["nodeId"]
    used = driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": node})["fonts"]
    return ", ".join(f"{font['familyName']} ({font['glyphCount']} glyphs)" for font in used)


def wait_idle(driver, before):
    def idle():
        state = driver.execute_script("return [document.body.dataset.state, document.body.dataset.conversions,"
                                      " document.body.dataset.palette || ''];")
        return state[0] != "busy" and int(state[1] or 0) > before and state[2] not in ("asked", "measuring")
    deadline = 120
    start = time.monotonic()
    while not idle():
        if time.monotonic() - start > deadline:
            raise RuntimeError("the page did not finish")
        time.sleep(0.02)


def saved_png(driver, folder, picture_path):
    """The PNG the page saves (「PNG 画像で保存」) of the art shown: named after
    the picture, in the browser's download folder."""
    path = os.path.join(folder, os.path.splitext(os.path.basename(picture_path))[0] + ".png")
    if os.path.exists(path):
        os.remove(path)
    driver.find_element("id", "save-png").click()
    start = time.monotonic()
    while not (os.path.exists(path) and not os.path.exists(path + ".crdownload") and os.path.getsize(path) > 0):
        if time.monotonic() - start > 60:
            raise RuntimeError(f"the page did not save {path}")
        time.sleep(0.02)
    with open(path, "rb") as file:
        return file.read()


def conversions(driver):
    return int(driver.execute_script("return document.body.dataset.conversions || '0'"))


def page_drawings(url, query, picture_set, widths, keep, art_font):
    """{(picture, width): coverage} of the page's fine mode, the fonts it was
    drawn in and the palette's figures. `art_font`, when set, is the art's
    font family in place of the page's own."""
    downloads = tempfile.mkdtemp(prefix="glyphora-page-fidelity-")
    driver = browser.start_browser(download_folder=downloads)
    drawn = {}
    font = ""
    try:
        driver.get(url + query)
        wait_idle(driver, 0)
        if art_font:
            driver.execute_script("document.documentElement.style.setProperty('--art-font', arguments[0])", art_font)
        before = conversions(driver)
        driver.find_element("id", "fine").click()
        wait_idle(driver, before)
        size, line_height, padding, scale = driver.execute_script(ART_GEOMETRY)
        for width in widths:
            before = conversions(driver)
            driver.execute_script(
                "const e = document.getElementById('width'); e.value = arguments[0];"
                "e.dispatchEvent(new Event('input', {bubbles: true}));", str(width))
            wait_idle(driver, before)
            for name, path in picture_set:
                before = conversions(driver)
                driver.find_element("id", "picture-file").send_keys(os.path.abspath(path))
                wait_idle(driver, before)
                columns, rows = driver.execute_script(
                    "const t = document.getElementById('art').textContent.replace(/\\n$/, '').split('\\n');"
                    "return [[...t[1]].length, t.length - 1];")
                png = saved_png(driver, downloads, path)
                if keep:
                    label = "measured" if not query else "builtin"
                    with open(os.path.join(keep, f"{name}-{width}-{label}.png"), "wb") as file:
                        file.write(png)
                coverage = page_png_coverage(png, size * scale, line_height * scale, padding * scale, columns, rows)
                drawn[(name, width)] = coverage
        font = fonts_drawn(driver)
        palette = driver.execute_script("const d = document.body.dataset;"
                                        "return d.palette ? `${d.palette} in ${d.paletteMs} ms, longest slice "
                                        "${d.paletteSliceMs} ms, ${d.paletteCharacters} characters` : 'built-in';")
    finally:
        driver.quit()
        shutil.rmtree(downloads, ignore_errors=True)
    return drawn, font, palette


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("site")
    parser.add_argument("work")
    parser.add_argument("--widths", default="40,80")
    parser.add_argument("--sigmas", default="0.5,0.25")
    parser.add_argument("--keep", help="a folder for the PNGs the page drew")
    parser.add_argument("--art-font", help="the art's CSS font family instead of the page's own")
    args = parser.parse_args()
    picture_set = pictures.make(os.path.join(args.work, "pictures"))
    widths = [int(w) for w in args.widths.split(",")]
    sigmas = [float(s) for s in args.sigmas.split(",")]
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    modes = {"built-in palette": "?palette=builtin", "measured palette": ""}
    scores = {}  # (mode, width, sigma) -> [score by picture]
    with browser.served(args.site) as url:
        for mode, query in modes.items():
            drawn, font, palette = page_drawings(url, query, picture_set, widths, args.keep, args.art_font)
            print(f"{mode}: drawn in {font}; palette {palette}")
            for (name, width), coverage in drawn.items():
                light = fidelity.picture_light(dict(picture_set)[name])
                height, canvas_width = coverage.shape
                fitted = fidelity.resize_light(light, canvas_width, height)
                for sigma in sigmas:
                    scores.setdefault((mode, width, sigma), []).append((name, fidelity.score(coverage, fitted, sigma)))
    print("\n| columns | σ | " + " | ".join(modes) + " | pictures where the measured palette is below |")
    print("|---|---|" + "---|" * (len(modes) + 1))
    for width in widths:
        for sigma in sigmas:
            means = [statistics.mean(s for _, s in scores[(mode, width, sigma)]) for mode in modes]
            builtin, measured = (dict(scores[(mode, width, sigma)]) for mode in modes)
            below = [name for name in builtin if measured[name] < builtin[name]]
            print(f"| {width} | {sigma:g} | " + " | ".join(f"{m:.3f}" for m in means) +
                  f" | {', '.join(below) or 'none'} |")
    print("\n| picture | columns | σ | " + " | ".join(modes) + " |")
    print("|---|---|---|" + "---|" * len(modes))
    for width in widths:
        for sigma in sigmas:
            builtin, measured = (dict(scores[(mode, width, sigma)]) for mode in modes)
            for name in builtin:
                print(f"| {name} | {width} | {sigma:g} | {builtin[name]:.3f} | {measured[name]:.3f} |")


if __name__ == "__main__":
    main()
