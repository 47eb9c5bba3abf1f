#!/usr/bin/python3
"""Times the web page in headless Chromium against the native front end.

The site is served on 127.0.0.1 and the browser started as the page's tests
do it (web/browser-tests/browser.py). Every round times, in turn (the order
reversed every other round, so that whatever else the machine is doing weighs
on all of them alike):

  - the 6000 x 4000 JPEG converted in the page at 160 characters per line,
    in the default mode, in fine mode and in colour (the art shown as runs of
    one colour in spans): the worker's own conversion time and the time from
    the file input's change to the page being ready with the new art;
  - the native front end on the same file (glyphora -w 160 FILE -o /dev/null);
  - the browser's own decode of the same file to pixels, as a page written in
    JavaScript would do it (createImageBitmap, drawn on a canvas, getImageData);
  - the page opened in a browser with a profile of its own (empty cache and
    storage) until the sample's art is on the screen, and opened once more
    in that browser (its cache filled, and its service worker answering).

  - the 8192 x 8192 PNG, stored plainly and interlaced, converted in the
    page in the default mode and in fine mode, and by the native front end.

The tables give medians over the rounds. The module's memory is read after
the big picture's conversion in a page loaded afresh for each mode, and what
the page loads is what the server was asked for while it opened, each file
compressed with gzip -9; so is every file of the site, which the page's
service worker keeps after the first visit.

With --open-against OTHER_SITE it times only the page's opening, this site
and the other (an earlier build, say) in turn in fresh browsers, each served
by its own server, the order reversed every other round.

Runs with Debian's python3-selenium, chromium and chromium-driver:
    /usr/bin/python3 bench/web_bench.py [--site DIR] [--glyphora FILE]
        [--picture FILE] [--rounds N] [--open-against OTHER_SITE]
"""
import argparse
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

from selenium.webdriver.common.by import By

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The site's server and the browser are the ones the page's tests use.
sys.path.insert(0, os.path.join(ROOT, "web", "browser-tests"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import browser as web_browser  # noqa: E402

WIDTH = 160
# What the page's memory is weighed against: the picture decoded to 4 bytes
# a pixel, as a canvas holds it.
GOAL_MEMORY_FRACTION = 0.25
GOAL_NATIVE_RATIO = 2.0
GOAL_SITE_BYTES = 600 * 1024
# The module's memory after the big PNGs, whose files alone are far larger.
GOAL_PNG_MEMORY_BYTES = 48 * 1000 * 1000
PNG_MODES = ("default", "--fine")
# How long one conversion or page load may take before the run is abandoned.
TIMEOUT_S = 120
# The page's modes that are timed: the name a row has, and the settings.
MODES = {
    "default": {"fine": False, "colour": False},
    "--fine": {"fine": True, "colour": False},
    "colour": {"fine": False, "colour": True},
}


class Browser:
    """Headless Chromium with a profile of its own, removed when it quits.
    The browser's own log (with the page's and its worker's console) is
    kept, to say why a page failed."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="glyphora-bench-profile-")
        self.log = os.path.join(self.profile, "chromedriver.log")
        try:
            self.driver = web_browser.start_browser(window_size="1280,1024", profile=os.path.join(self.profile, "data"),
                                                    log_path=self.log)
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_script_timeout(TIMEOUT_S)
        self.driver.set_page_load_timeout(TIMEOUT_S)

    def version(self):
        return self.driver.capabilities.get("browserVersion", "?")

    def console(self, lines=30):
        """The last console messages and errors in the browser's log."""
        try:
            with open(self.log, errors="replace") as log:
                wanted = [line.rstrip() for line in log if "CONSOLE" in line or ":ERROR:" in line]
        except OSError:
            return ""
        return "\n".join(wanted[-lines:])

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page_Failed(RuntimeError):
    pass


# Waits for the page's next finished conversion after `action` (a script
# run first) and answers the page's state then.
AFTER_ACTION_JS = """
const done = arguments[arguments.length - 1];
const body = document.body;
const before = Number(body.dataset.conversions || 0);
const observer = new MutationObserver(() => {
  if (Number(body.dataset.conversions || 0) > before) {
    observer.disconnect();
    done(body.dataset.state);
  }
});
observer.observe(body, { attributes: true, attributeFilter: ['data-conversions'] });
(new Function(arguments[0]))();
"""

# Before a file is given to the page's file input: notes when the input's
# change comes (a capturing listener, so before the page's own), when the
# page hands the bytes to its worker and when the worker's answer arrives
# (the worker's postMessage and onmessage wrapped once), when the page is
# ready with the art, and when the frame after that has been laid out and
# painted (the task after the next animation frame).
WATCH_CONVERSION_JS = """
const body = document.body;
const before = Number(body.dataset.conversions || 0);
const times = {};
document.addEventListener('change', () => { times.change = performance.now(); },
                          { capture: true, once: true });
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, transfer) {
  Worker.prototype.postMessage = post;
  times.posted = performance.now();
  const pageHandler = this.onmessage;
  this.onmessage = (event) => {
    times.answered = performance.now();
    this.onmessage = pageHandler;
    pageHandler.call(this, event);
  };
  return post.call(this, message, transfer);
};
window.glyphoraBench = new Promise((resolve) => {
  const observer = new MutationObserver(() => {
    if (Number(body.dataset.conversions || 0) <= before) return;
    observer.disconnect();
    times.ready = performance.now();
    const art = document.getElementById('art').textContent;
    const result = {
      times, state: body.dataset.state, convertMs: Number(body.dataset.convertMs),
      memoryBytes: Number(body.dataset.memoryBytes),
      name: document.getElementById('picture-name').textContent,
      lines: art.replace(/\\n$/, '').split('\\n'),
    };
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { times.painted = performance.now(); resolve(result); };
      channel.port2.postMessage(0);
    });
  });
  observer.observe(body, { attributes: true, attributeFilter: ['data-conversions'] });
});
"""

WAIT_CONVERSION_JS = """
const done = arguments[arguments.length - 1];
window.glyphoraBench.then((result) => {
  // Only the first and the widest line go back: the art itself stays here.
  const widest = Math.max(...result.lines.map((line) => line.length));
  done(Object.assign(result, { lines: result.lines.length, first: result.lines[0], widest }));
});
"""

# The browser's own decode of the file in the input `bench-decode` to its
# pixels, as a page would do it in JavaScript; `arguments[0]` asks the
# canvas to be kept for reading (willReadFrequently), which keeps it out of
# the graphics processor.
DECODE_JS = """
const readFrequently = arguments[0];
const done = arguments[arguments.length - 1];
const file = document.getElementById('bench-decode').files[0];
const started = performance.now();
createImageBitmap(file).then((bitmap) => {
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d', { willReadFrequently: readFrequently });
  context.drawImage(bitmap, 0, 0);
  const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height);
  const milliseconds = performance.now() - started;
  bitmap.close();
  done({ milliseconds, width: pixels.width, height: pixels.height, bytes: pixels.data.length });
}, (problem) => done({ error: String(problem) }));
"""


class Page:
    """The page in one browser, its picture input and settings."""

    def __init__(self, browser, url):
        self.browser = browser
        self.driver = browser.driver
        self.url = url

    def load(self):
        self.driver.get(self.url)
        self.driver.execute_script("localStorage.clear()")
        self.wait_first_art()

    def failed(self, message):
        return Page_Failed(f"{message}\nThe browser's console:\n{self.browser.console()}")

    def wait_first_art(self):
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            state = self.driver.execute_script(
                "const d = document.body.dataset;"
                " return [d.state, d.firstArtMs || null, JSON.stringify(d), location.href];")
            if state[0] == "error":
                raise self.failed(f"the page could not convert its sample: {state[2]}")
            if state[0] == "ready" and state[1] is not None:
                return float(state[1])
            if time.monotonic() > deadline:
                raise self.failed(f"the page did not show its sample's art: {state[2]} at {state[3]}")
            time.sleep(0.02)

    def act(self, script):
        state = self.driver.execute_async_script(AFTER_ACTION_JS, script)
        if state != "ready":
            raise self.failed(f"the page's conversion after {script!r} ended in state {state}")

    def set_width(self, width):
        self.act(f"const e = document.getElementById('width'); e.value = {width};"
                 " e.dispatchEvent(new Event('input'));")

    def set_checkbox(self, name, ticked):
        """Sets a checkbox; a change converts the present picture."""
        if self.driver.execute_script(f"return document.getElementById('{name}').checked") != ticked:
            self.act(f"const e = document.getElementById('{name}'); e.checked = !e.checked;"
                     " e.dispatchEvent(new Event('change'));")

    def set_mode(self, mode):
        for name, ticked in MODES[mode].items():
            self.set_checkbox(name, ticked)

    def convert(self, picture):
        """Gives the picture to the page's file input; the page's times."""
        self.driver.execute_script(WATCH_CONVERSION_JS)
        self.driver.find_element(By.ID, "picture-file").send_keys(picture)
        result = self.driver.execute_async_script(WAIT_CONVERSION_JS)
        if result["state"] != "ready" or result["name"] != os.path.basename(picture):
            raise self.failed(f"the page did not convert {picture}: {result['state']}, {result['name']}")
        if result["widest"] != WIDTH:
            raise RuntimeError(f"the page's art is {result['widest']} characters wide, not {WIDTH}")
        return result

    def add_decode_input(self, picture):
        self.driver.execute_script(
            "const input = document.createElement('input'); input.type = 'file';"
            " input.id = 'bench-decode'; input.hidden = true; document.body.append(input);")
        self.driver.find_element(By.ID, "bench-decode").send_keys(picture)

    def decode(self, read_frequently):
        result = self.driver.execute_async_script(DECODE_JS, read_frequently)
        if "error" in result:
            raise RuntimeError(f"the browser could not decode the picture: {result['error']}")
        return result


def picture_size(picture):
    output = subprocess.run(["identify", "-format", "%w %h", picture], check=True,
                            capture_output=True, text=True).stdout
    return tuple(int(number) for number in output.split())


def run_native(glyphora, picture, mode):
    options = {"default": [], "--fine": ["--fine"], "colour": ["-f", "html", "--color=full"]}[mode]
    command = [glyphora, *options, "-w", str(WIDTH), picture, "-o", os.devnull]
    started = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - started) * 1000


def open_fresh(url, requested):
    """The page opened in a new browser with an empty profile, then once more
    in the same browser: both first-art times, and the paths the server was
    asked for on the first load."""
    browser = Browser()
    try:
        # A blank page first, so that the browser's own start is done.
        browser.driver.get("about:blank")
        requested.clear()
        page = Page(browser, url)
        page.load()
        fresh = page.wait_first_art()
        # The page's own account of what it loaded (without its worker's).
        entries = browser.driver.execute_script(
            "return performance.getEntriesByType('resource').map((entry) => entry.name);")
        loaded = [urllib.parse.urlsplit(path).path for path in [url, *entries]]
        # What the page asked for: not what its service worker, registered
        # once the art is shown, asks for to keep every file of the site.
        asked = list(requested)
        paths = [path for path, _ in asked]
        if "/service-worker.js" in paths:
            cut = paths.index("/service-worker.js")
            asked = asked[:cut] + [(path, code) for path, code in asked[cut:]
                                   if path in loaded and path not in paths[:cut]]
        page.load()
        cached = page.wait_first_art()
        return fresh, cached, loaded, asked
    finally:
        browser.quit()


def median(values):
    return statistics.median(values)


def gzip_size(path):
    with open(path, "rb") as source:
        return len(subprocess.run(["gzip", "-9", "-c"], stdin=source, check=True,
                                  capture_output=True).stdout)


def site_file(site, path):
    relative = urllib.parse.unquote(path).lstrip("/")
    if relative == "" or relative.endswith("/"):
        relative += "index.html"
    return os.path.join(site, relative)


def measure(args, url, requested):
    picture = os.path.abspath(args.picture)
    width, height = picture_size(picture)
    samples = {}  # name -> [values]

    def add(name, value):
        samples.setdefault(name, []).append(value)

    browser = Browser()
    try:
        # Fine mode in the built-in palette, as native --fine: the palette
        # measured in the browser's font would come in the middle of a round.
        page = Page(browser, url + "?palette=builtin")
        version = browser.version()
        # The module's memory after the big picture, each mode in a page of
        # its own (a new worker: the memory only grows); these are also the
        # first, unmeasured conversions.
        memory = {}
        for mode in MODES:
            page.load()
            page.set_width(WIDTH)
            page.set_mode(mode)
            memory[mode] = page.convert(picture)["memoryBytes"]
        for png in args.png:
            for mode in PNG_MODES:
                page.load()
                page.set_width(WIDTH)
                page.set_mode(mode)
                memory[(png, mode)] = page.convert(png)["memoryBytes"]
        page.add_decode_input(picture)
        for read_frequently in (False, True):
            page.decode(read_frequently)
        for mode in MODES:
            run_native(args.glyphora, picture, mode)

        def in_page(mode):
            page.set_mode(mode)
            result = page.convert(picture)
            suffix = "" if mode == "default" else " " + mode
            times = result["times"]
            add("page" + suffix, result["convertMs"])
            add("page end to end" + suffix, times["ready"] - times["change"])
            add("read" + suffix, times["posted"] - times["change"])
            add("to the worker and back" + suffix, times["answered"] - times["posted"] - result["convertMs"])
            add("show" + suffix, times["ready"] - times["answered"])
            add("paint" + suffix, times["painted"] - times["ready"])

        def png_in_page(png, mode):
            page.set_mode(mode)
            result = page.convert(png)
            times = result["times"]
            add(("page", png, mode), result["convertMs"])
            add(("page end to end", png, mode), times["ready"] - times["change"])

        def decode(read_frequently):
            result = page.decode(read_frequently)
            if (result["width"], result["height"]) != (width, height) or result["bytes"] != width * height * 4:
                raise RuntimeError(f"the browser's decode gave {result}")
            add(f"decode{' (willReadFrequently)' if read_frequently else ''}", result["milliseconds"])

        def open_page():
            try:
                fresh, cached, loaded, asked = open_fresh(url, requested)
            except Page_Failed as failure:
                # Counted and shown, not hidden: the other rows go on.
                print(f"a fresh load failed: {failure}", file=sys.stderr)
                add("failed loads", str(failure).splitlines()[0])
                return
            add("open", fresh)
            add("open, cached", cached)
            samples["loaded"] = loaded
            samples["requested"] = asked

        plan = [
            *[lambda mode=mode: in_page(mode) for mode in MODES],
            *[lambda mode=mode: add("native" + ("" if mode == "default" else " " + mode),
                                    run_native(args.glyphora, picture, mode)) for mode in MODES],
            lambda: decode(False),
            lambda: decode(True),
            open_page,
            *[lambda png=png, mode=mode: png_in_page(png, mode) for png in args.png for mode in PNG_MODES],
            *[lambda png=png, mode=mode: add(("native", png, mode), run_native(args.glyphora, png, mode))
              for png in args.png for mode in PNG_MODES],
        ]
        for round_number in range(args.rounds):
            print(f"round {round_number + 1} of {args.rounds}", file=sys.stderr)
            for step in plan if round_number % 2 == 0 else reversed(plan):
                step()
    finally:
        browser.quit()
    return samples, memory, version, (width, height)


def report(samples, memory, version, size, picture, site, rounds):
    width, height = size
    pixels_bytes = width * height * 4
    goal_memory = pixels_bytes * GOAL_MEMORY_FRACTION
    mb = 1000 * 1000
    decode = median(samples["decode"])
    decode_kept = median(samples["decode (willReadFrequently)"])
    reference = min(decode, decode_kept)

    def met(condition):
        return "met" if condition else "**not met**"

    def verdict(conversion_met, whole_met):
        if conversion_met == whole_met:
            return met(conversion_met)
        return f"{met(conversion_met)} for the conversion, {met(whole_met)} end to end"

    print(f"Medians of {rounds} interleaved rounds, {WIDTH} characters per line; headless Chromium {version}.")
    print(f"The picture: {os.path.basename(picture)}, {width} × {height}, "
          f"{os.path.getsize(picture) / mb:.1f} MB; decoded to 4 bytes a pixel it is {pixels_bytes / mb:.0f} MB.")
    print("Page: the worker's own conversion (from the bytes to both encodings), and in brackets from the "
          "file input's change to the page ready with the art; the ratios likewise.")
    print(f"Browser decode: createImageBitmap, drawn on an OffscreenCanvas, getImageData; "
          f"{decode:.0f} ms, {decode_kept:.0f} ms with willReadFrequently; the faster is the reference.")
    print()
    print("| row | page | native glyphora | page ÷ native (goal ≤ 2×) | page ÷ browser decode (goal < 1) "
          "| WebAssembly memory (goal ≤ ¼ of the pixels) |")
    print("|---|---|---|---|---|---|")
    for mode in MODES:
        suffix = "" if mode == "default" else " " + mode
        name = f"{width}x{height} JPEG q90 in the page" if mode == "default" else mode
        if mode == "colour":
            name += " (native: -f html --color=full)"
        conversion = median(samples["page" + suffix])
        whole = median(samples["page end to end" + suffix])
        native = median(samples["native" + suffix])
        print(f"| {name} | {conversion:.0f} ms ({whole:.0f} ms) | {native:.0f} ms "
              f"| {conversion / native:.2f}× ({whole / native:.2f}×): "
              f"{verdict(conversion <= GOAL_NATIVE_RATIO * native, whole <= GOAL_NATIVE_RATIO * native)} "
              f"| {conversion / reference:.2f} ({whole / reference:.2f}): "
              f"{verdict(conversion < reference, whole < reference)} "
              f"| {memory[mode] / mb:.1f} MB, {memory[mode] / pixels_bytes:.2f} of {pixels_bytes / mb:.0f} MB: "
              f"{met(memory[mode] <= goal_memory)} |")
    if samples.get("open"):
        print(f"| page open to the sample's art | {median(samples['open']):.0f} ms from navigation, fresh profile "
              f"({median(samples['open, cached']):.0f} ms loaded again, cache filled) | – | – | – | – |")

    failed = samples.get("failed loads", [])
    if failed:
        print(f"| page open, failures | **{len(failed)} of {len(failed) + len(samples.get('open', []))} fresh "
              f"loads did not show the art**: {'; '.join(failed)} | – | – | – | – |")

    files = {}
    for path, code in samples.get("requested", []):
        if code == "200":
            files[path] = site_file(site, path)
    loaded = set(samples.get("loaded", []))
    missing = sorted(loaded - set(files))
    compressed = {path: gzip_size(file) for path, file in files.items()}
    total = sum(compressed.values())
    print(f"| everything the page loads (gzip) | {total / 1024:.0f} KB in {len(files)} files: "
          f"{met(total <= GOAL_SITE_BYTES)} (goal ≤ {GOAL_SITE_BYTES // 1024} KB) | – | – | – | – |")
    # The service worker keeps the whole site after the first visit.
    site_files = [os.path.join(folder, name) for folder, _, names in os.walk(site) for name in names]
    site_total = sum(gzip_size(path) for path in site_files)
    print(f"| every file of the site, kept for use offline (gzip) | {site_total / 1024:.0f} KB in {len(site_files)} "
          f"files: {met(site_total <= GOAL_SITE_BYTES)} (goal ≤ {GOAL_SITE_BYTES // 1024} KB) | – | – | – | – |")
    print()
    print("| file | size | gzip -9 | in the page's resource timing |")
    print("|---|---|---|---|")
    for path, size_gz in sorted(compressed.items(), key=lambda item: -item[1]):
        print(f"| {path} | {os.path.getsize(files[path]) / 1024:.1f} KB | {size_gz / 1024:.1f} KB "
              f"| {'yes' if path in loaded else 'no'} |")
    if missing:
        print(f"\n(not served, though the page's resource timing lists them: {', '.join(missing)})")
    print()
    print("Where the page's time goes (medians, ms): the file read, to the worker and back (without the "
          "conversion; the bytes are handed over, not copied), the conversion (with the bytes read into "
          "the module from the worker a chunk at a time), the art put in the page, the next frame laid out "
          "and painted.")
    print()
    print("| row | read | to the worker and back | conversion | show | paint | change to painted |")
    print("|---|---|---|---|---|---|---|")
    for mode in MODES:
        suffix = "" if mode == "default" else " " + mode
        parts = [median(samples[part + suffix]) for part in ("read", "to the worker and back", "page", "show",
                                                             "paint")]
        painted = median([whole + paint for whole, paint in zip(samples["page end to end" + suffix],
                                                                 samples["paint" + suffix])])
        print(f"| {mode} | " + " | ".join(f"{part:.0f}" for part in parts)
              + f" | {painted:.0f} |")
    painted_of = {mode: median([whole + paint for whole, paint in
                                zip(samples["page end to end" + ("" if mode == "default" else " " + mode)],
                                    samples["paint" + ("" if mode == "default" else " " + mode)])])
                  for mode in MODES}
    print()
    print(f"Colour against the default mode, change to painted: {painted_of['colour'] / painted_of['default']:.2f}×.")


def report_png(samples, memory, pngs):
    """The big PNGs' rows: time in the page and natively, and the module's
    memory after each (a page loaded afresh for each)."""
    if not pngs:
        return
    mb = 1000 * 1000
    print()
    print("| PNG, 160 characters | page (file input to art ready) | native glyphora | WebAssembly memory "
          f"(goal < {GOAL_PNG_MEMORY_BYTES // mb} MB) |")
    print("|---|---|---|---|")
    for png in pngs:
        for mode in PNG_MODES:
            conversion = median(samples[("page", png, mode)])
            whole = median(samples[("page end to end", png, mode)])
            native = median(samples[("native", png, mode)])
            used = memory[(png, mode)]
            print(f"| {os.path.basename(png)} ({os.path.getsize(png) / mb:.0f} MB), {mode} | {conversion:.0f} ms "
                  f"({whole:.0f} ms) | {native:.0f} ms | {used / mb:.1f} MB: "
                  f"{'met' if used < GOAL_PNG_MEMORY_BYTES else '**not met**'} |")


def compare_opening(sites, rounds):
    """The page opened in fresh browsers from each of `sites` in turn: the
    medians (and ranges) of the first art, fresh and opened again."""
    copies = tempfile.mkdtemp(prefix="glyphora-web-bench-")
    times = {site: ([], []) for site in sites}
    try:
        with contextlib.ExitStack() as servers:
            urls = []
            for number, site in enumerate(sites):
                copy = shutil.copytree(site, os.path.join(copies, f"site-{number}"))
                urls.append(servers.enter_context(web_browser.served(copy, [])))
            for round_number in range(rounds):
                print(f"round {round_number + 1} of {rounds}", file=sys.stderr)
                order = list(zip(sites, urls))
                for site, url in order if round_number % 2 == 0 else reversed(order):
                    fresh, cached, _, _ = open_fresh(url, [])
                    times[site][0].append(fresh)
                    times[site][1].append(cached)
    finally:
        shutil.rmtree(copies, ignore_errors=True)

    def spread(values):
        return f"{median(values):.0f} ms ({min(values):.0f} to {max(values):.0f})"

    print(f"\nThe page opened to the sample's art, medians of {rounds} interleaved rounds:\n")
    print("| site | fresh profile | opened again |")
    print("|---|---|---|")
    for site in sites:
        print(f"| {site} | {spread(times[site][0])} | {spread(times[site][1])} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(ROOT, "build/web/site"),
                        help="the built site (default: build/web/site)")
    parser.add_argument("--glyphora", default=os.path.join(ROOT, "build/native/cli/glyphora"),
                        help="the native front end (default: build/native/cli/glyphora)")
    parser.add_argument("--picture", default=os.path.join(ROOT, "build/bench/jpg-6000x4000.jpg"),
                        help="the picture (default: build/bench/jpg-6000x4000.jpg, made when missing)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--no-png", action="store_true", help="leave out the 8192 x 8192 PNG rows")
    parser.add_argument("--open-against", metavar="OTHER_SITE",
                        help="time only the page's opening, against this other built site")
    args = parser.parse_args()
    if args.open_against:
        for site in (args.site, args.open_against):
            if not os.path.exists(os.path.join(site, "index.html")):
                parser.error(f"{os.path.join(site, 'index.html')} is missing")
        compare_opening([args.open_against, args.site], args.rounds)
        return 0
    for path in (os.path.join(args.site, "index.html"), args.glyphora):
        if not os.path.exists(path):
            parser.error(f"{path} is missing")
    if not os.path.exists(args.picture):
        if os.path.basename(args.picture) != "jpg-6000x4000.jpg":
            parser.error(f"{args.picture} is missing")
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import bench
        os.makedirs(os.path.dirname(os.path.abspath(args.picture)), exist_ok=True)
        bench.big_jpeg(os.path.dirname(os.path.abspath(args.picture)))
    args.png = []
    if not args.no_png:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import bench
        work = os.path.join(ROOT, "build/bench")
        os.makedirs(work, exist_ok=True)
        args.png = [bench.big_png(work, interlaced=False), bench.big_png(work, interlaced=True)]
    # The site and the program are copied first and the copies timed: a
    # build that rewrites them during the run would otherwise be served half
    # old, half new.
    copies = tempfile.mkdtemp(prefix="glyphora-web-bench-")
    try:
        site = shutil.copytree(args.site, os.path.join(copies, "site"))
        args.glyphora = shutil.copy2(args.glyphora, os.path.join(copies, "glyphora"))
        requested = []  # (path, status code) of every request the server answered
        with web_browser.served(site, requested) as url:
            samples, memory, version, size = measure(args, url, requested)
        report(samples, memory, version, size, args.picture, site, args.rounds)
        report_png(samples, memory, args.png)
    finally:
        shutil.rmtree(copies, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
