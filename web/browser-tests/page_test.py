"""The web page in headless Chromium: its text art is the command-line front
end's, byte for byte; its downloads; its refusals; its settings and keyboard
use; its picture inputs. Each class is one ctest test (CMakeLists.txt).

    page_test.py SITE GLYPHORA SOURCE_TREE [unittest arguments, e.g. a class name]

SITE is the built site (build/web/site), GLYPHORA the native front end.
"""
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.dont_write_bytecode = True  # the tests leave nothing in the source tree
import browser  # noqa: E402

SITE = GLYPHORA = SOURCE = FIXTURES = None


def cases_of_the_cross_build_comparison():
    """(picture, width) of every line of cross_build_cases.txt."""
    cases = []
    with open(os.path.join(SOURCE, "testing", "cross_build_cases.txt"), encoding="utf-8") as listing:
        for line in listing:
            if line.strip() and not line.startswith("#"):
                picture, width = line.split()
                cases.append((picture, int(width)))
    return cases


def front_end(*args, cwd=None, language="C.UTF-8"):
    """The front end's standard output for `args`, or its error for a refusal."""
    environment = dict(os.environ, LC_ALL=language, LANGUAGE="")
    result = subprocess.run([GLYPHORA, *args], cwd=cwd, capture_output=True, env=environment)
    return result


def front_end_art(picture=None, width=60, correction=0, negative=False, fine=False, colour=False, encoding="utf-8",
                  file_format=None, frame=None):
    """What the front end writes for the settings: for a picture, run in its
    folder and named alone, as the page names the file it was given. The
    page's text is the same with colour or without; its other files are
    written in full colour when it shows colour."""
    args = ["-w", str(width), "-c", str(correction)]
    args += ["-f", file_format] if file_format else ["--encoding", encoding]
    if negative:
        args.append("-n")
    if fine:
        args.append("--fine")
    if colour and file_format:
        args.append("--color=full")
    if frame:
        args += ["--frame", str(frame)]
    cwd = None
    if picture:
        cwd, name = os.path.split(os.path.abspath(picture))
        args.append(name)
    result = front_end(*args, cwd=cwd)
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout


def webp_seed(name):
    """One of the WebP fuzzing seeds: small pictures of each kind."""
    with open(os.path.join(SOURCE, "pictures", "fuzz", "seeds", "webp", name), "rb") as file:
        return file.read()


def as_shown(output):
    """The front end's UTF-8 output as the page shows it: lines joined by LF."""
    return output.decode("utf-8").replace("\r\n", "\n")


class Page_Test(unittest.TestCase):
    """One browser for the class, the page opened afresh for each case. Fine
    mode in the built-in palette, whose art is the front end's --fine."""

    query = "?palette=builtin"

    @classmethod
    def setUpClass(cls):
        cls.asked = []  # every request the server answered: (path, status code)
        cls._server = browser.served(SITE, cls.asked)
        cls.url = cls._server.__enter__()
        cls.page = browser.Page(cls.url, cls.query)

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls._server.__exit__(None, None, None)

    def setUp(self):
        self.page.open()
        self.scratch = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def scratch_file(self, name, data):
        path = os.path.join(self.scratch, name)
        with open(path, "wb") as file:
            file.write(data)
        return path


class Same_As_Front_End(Page_Test):
    def test_the_built_in_picture_at_every_setting_that_changes_the_text(self):
        cases = [
            dict(),  # the defaults, as the page opens
            dict(width=20), dict(width=160), dict(width=97),
            dict(correction=-30), dict(correction=30), dict(correction=7, negative=True),
            dict(negative=True),
            dict(fine=True), dict(fine=True, width=20), dict(fine=True, width=160, correction=-12, negative=True),
        ]
        for settings in cases:
            with self.subTest(**settings):
                self.page.set_settings(**settings)
                self.assertEqual(self.page.art(), as_shown(front_end_art(**settings)))

    def test_every_picture_of_the_cross_build_comparison_in_both_modes(self):
        cases = cases_of_the_cross_build_comparison()
        self.assertGreater(len(cases), 10)
        shown = None
        for picture, width in cases:
            path = os.path.join(FIXTURES, picture)
            if picture != shown:
                self.page.set_settings()
                self.page.choose_file(path)
                shown = picture
            for fine in (False, True):
                with self.subTest(picture=picture, width=width, fine=fine):
                    self.page.set_settings(width=width, fine=fine)
                    self.assertEqual(self.page.art(), as_shown(front_end_art(path, width=width, fine=fine)))

    def test_jpeg_and_png_pictures(self):
        # The cross-build comparison has no PNG (the Windows program's loader
        # reads none) and one kind of JPEG; the front end reads these too, and
        # so must the page. One is named in Japanese: the header records it.
        seeds = os.path.join(SOURCE, "pictures", "fuzz", "seeds")
        pictures = [os.path.join(FIXTURES, "quad-64x48.jpg"), os.path.join(SOURCE, "docs", "glyphora-window.png"),
                    self.scratch_file("灰色の階調.png", grey_ramp_png(37, 23))]
        for name in ("colour.jpg", "grey.jpg", "progressive.jpg", "cmyk.jpg"):
            with open(os.path.join(seeds, "jpeg", name), "rb") as file:
                pictures.append(self.scratch_file("写真-" + name, file.read()))
        # PNG read row by row: interlaced, 16-bit, a palette with opacities.
        for name in ("interlaced.png", "16bit-interlaced.png", "palette-trns-interlaced.png", "16bit-grey-gamma.png"):
            with open(os.path.join(seeds, "png", name), "rb") as file:
                pictures.append(self.scratch_file("絵-" + name, file.read()))
        for path in pictures:
            self.page.choose_file(path)
            for fine in (False, True):
                with self.subTest(picture=os.path.basename(path), fine=fine):
                    self.page.set_settings(width=41, fine=fine)
                    self.assertEqual(self.page.art(), as_shown(front_end_art(path, width=41, fine=fine)))

    def test_webp_pictures(self):
        # Lossy, lossless, with alpha over white, and an animation's first frame.
        for name in ("lossy.webp", "lossless.webp", "lossless-alpha.webp", "lossy-alpha.webp", "animated.webp"):
            path = self.scratch_file("写真-" + name, webp_seed(name))
            self.page.choose_file(path)
            # The animation plays: it is stopped, and its frame shown is that
            # frame's art.
            frame = stop_playing(self.page)
            for fine in (False, True):
                with self.subTest(picture=name, fine=fine):
                    self.page.set_settings(width=23, fine=fine)
                    self.assertEqual(self.page.art(), as_shown(front_end_art(path, width=23, fine=fine, frame=frame)))


class Downloads(Page_Test):
    def test_the_code_page_932_file_is_the_front_ends(self):
        picture = os.path.join(FIXTURES, "coords-200x150.bmp")
        for settings in (dict(), dict(width=131, correction=-4, negative=True), dict(width=80, fine=True)):
            with self.subTest(**settings):
                self.page.set_settings(**settings)
                saved = self.page.downloaded("save-cp932", "無題.txt")
                self.assertEqual(saved, front_end_art(encoding="cp932", **settings))
        self.page.set_settings()
        self.page.choose_file(picture)
        saved = self.page.downloaded("save-cp932", "coords-200x150.txt")
        expected = front_end_art(picture, encoding="cp932")
        self.assertEqual(saved, expected)
        # What the Windows program writes: code page 932, CR LF after every line.
        self.assertTrue(saved.endswith(b"\r\n"))
        self.assertEqual(saved.count(b"\n"), saved.count(b"\r\n"))
        # The same through -o, which the front end writes through another path.
        written = os.path.join(self.scratch, "out.txt")
        result = front_end("--encoding", "cp932", "-o", written, "coords-200x150.bmp", cwd=FIXTURES)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(written, "rb") as file:
            self.assertEqual(saved, file.read())

    def test_the_utf8_file_is_the_front_ends(self):
        self.page.set_settings(width=33, fine=True)
        self.assertEqual(self.page.downloaded("save-utf8", "無題.txt"), front_end_art(width=33, fine=True))

    def test_the_png_picture_shows_every_line(self):
        self.page.set_settings(width=40)
        png = self.page.downloaded("save-png", "無題.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        # 40 full-width characters of 12 px and 36 rows (+ the header line) of
        # 12 px, with the page's padding; a font that lacked the characters
        # would draw them narrower.
        self.assertGreaterEqual(width, 40 * 12)
        self.assertLess(width, 40 * 12 + 40)
        self.assertGreaterEqual(height, 38 * 12)
        self.assertLess(height, 38 * 12 + 40)
        # Drawn: not one colour throughout.
        self.assertGreater(len(png), 2000)

    def test_copy_puts_the_art_on_the_clipboard(self):
        driver = self.page.driver
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.page.set_settings(width=25)
        self.page.element("copy-button").click()
        self.page.wait_for(lambda: "コピーしました" in self.page.element("status-text").text, "the copy")
        copied = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.readText().then(done, (e) => done('failed: ' + e));")
        self.assertEqual(copied, as_shown(front_end_art(width=25)))


# Counts the pixels of a PNG (base64, the first argument) whose channels
# differ by more than 60: coloured, not black, grey or white. (Read as a
# picture: the page's policy lets it fetch from nowhere but its site.)
COLOURED_PIXELS_JS = """
const done = arguments[arguments.length - 1];
const image = new Image();
image.src = 'data:image/png;base64,' + arguments[0];
image.decode().then(() => createImageBitmap(image))
  .then((bitmap) => {
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let coloured = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) - Math.min(pixels[i], pixels[i + 1], pixels[i + 2]) > 60) {
        coloured += 1;
      }
    }
    done(coloured);
  }, (problem) => done(String(problem)));
"""


class Colour_And_Files(Page_Test):
    """The art in colour, and the HTML, SVG and PNG files, which are the front
    end's own byte for byte (the PNG is drawn in the page's font)."""

    def coloured_picture(self):
        return os.path.join(FIXTURES, "quad-64x48.bmp")

    def coloured_pixels(self, png_base64):
        """Pixels of a PNG whose red, green and blue differ much: drawn in the
        picture's colours rather than in black, grey or white."""
        return self.page.driver.execute_async_script(COLOURED_PIXELS_JS, png_base64)

    def test_colour_changes_no_character_and_shows_on_the_screen(self):
        self.page.choose_file(self.coloured_picture())
        for settings in (dict(width=40), dict(width=160, fine=True, correction=9), dict(width=33, negative=True)):
            with self.subTest(**settings):
                self.page.set_settings(colour=True, **settings)
                self.assertEqual(self.page.art(), as_shown(front_end_art(self.coloured_picture(), **settings)))
                self.assertGreater(self.coloured_pixels(self.page.element("art").screenshot_as_base64), 500)
                self.page.set_settings(colour=False, **settings)
                self.assertEqual(self.coloured_pixels(self.page.element("art").screenshot_as_base64), 0)

    def test_html_and_svg_files_are_the_front_ends(self):
        cases = [
            (None, dict()),
            (None, dict(colour=True, width=45)),
            (self.coloured_picture(), dict(colour=True, fine=True, negative=True, correction=-6)),
            (self.coloured_picture(), dict(width=20)),
        ]
        for picture, settings in cases:
            if picture:
                self.page.choose_file(picture)
            self.page.set_settings(**settings)
            stem = os.path.splitext(os.path.basename(picture))[0] if picture else "無題"
            for file_format in ("html", "svg"):
                with self.subTest(picture=picture, file_format=file_format, **settings):
                    saved = self.page.downloaded(f"save-{file_format}", f"{stem}.{file_format}")
                    self.assertEqual(saved, front_end_art(picture, file_format=file_format, **settings))

    def the_png_saved(self):
        """The PNG the page saves, in base64."""
        png = self.page.downloaded("save-png", "quad-64x48.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        return base64.b64encode(png).decode("ascii")

    def test_the_png_is_in_colour_when_the_art_is(self):
        self.page.choose_file(self.coloured_picture())
        self.page.set_settings(width=40, colour=True)
        self.assertGreater(self.coloured_pixels(self.the_png_saved()), 500)
        self.page.set_settings(width=40, colour=False)
        self.assertEqual(self.coloured_pixels(self.the_png_saved()), 0)


class Refusals(Page_Test):
    def assert_refused_and_art_kept(self, path):
        art_before = self.page.art()
        self.page.choose_file(path)
        name = os.path.basename(path)
        # The reason is the front end's, in Japanese, and the message names the file.
        result = front_end(name, cwd=os.path.dirname(path), language="ja_JP.UTF-8")
        self.assertEqual(result.returncode, 1)
        reason = result.stderr.decode().strip().split(f"{name}: ", 1)[1]
        self.assertEqual(self.page.error(), f"「{name}」を文字絵にできません。{reason}")
        self.assertEqual(self.page.state(), "error")
        self.assertEqual(self.page.art(), art_before)
        # The settings go on applying to the picture whose art is shown.
        self.page.set_range("width", 44)
        self.assertEqual(self.page.art(), as_shown(front_end_art(width=44)))
        self.assertEqual(self.page.error(), "")

    def test_a_broken_picture(self):
        cases = {
            "broken.jpg": b"\xff\xd8\xff\xe0" + b"\x00" * 40,
            "not-a-picture.gif": "文字絵ではありません".encode(),
            "cut.png": grey_ramp_png(30, 30)[:60],
            "cut.webp": webp_seed("lossy.webp")[:40],
            "empty.bmp": b"",
        }
        for name, data in cases.items():
            with self.subTest(name):
                self.page.open()
                self.assert_refused_and_art_kept(self.scratch_file(name, data))

    def test_a_header_over_the_size_limit(self):
        for width, height in ((100000, 100000), (8193, 8192)):
            with self.subTest(width=width, height=height):
                self.page.open()
                self.assert_refused_and_art_kept(self.scratch_file(f"huge-{width}.bmp", bmp_header(width, height)))


    def test_a_module_that_cannot_be_loaded_is_reported(self):
        site = os.path.join(self.scratch, "site")
        shutil.copytree(SITE, site, ignore=shutil.ignore_patterns("glyphora-core.wasm"))
        with browser.served(site) as url:
            self.page.driver.get(url)
            self.page.wait_for(lambda: self.page.state() == "error", "the page to give up")
            self.assertEqual(self.page.error(), "「組み込みの画像」を文字絵にできません。"
                             "メモリが足りないか、ページの一部を読み込めなかったため、変換できませんでした。")
            self.assertEqual(self.page.art(), "")


class Settings_And_Keyboard(Page_Test):
    def test_the_settings_are_kept_after_a_reload(self):
        self.page.set_settings(width=97, correction=-5, negative=True, fine=True, colour=True)
        self.page.reload()
        self.assertEqual(self.page.value("width"), "97")
        self.assertEqual(self.page.value("correction"), "-5")
        self.assertTrue(self.page.checked("negative"))
        self.assertTrue(self.page.checked("fine"))
        self.assertTrue(self.page.checked("colour"))
        self.assertEqual(self.page.art(), as_shown(front_end_art(width=97, correction=-5, negative=True, fine=True)))
        self.assertEqual(self.page.element("width-value").text, "97")

    def test_unreadable_stored_settings_give_the_defaults(self):
        for stored in ("{not json", '{"width": 500, "correction": "x", "negative": 1}', "null"):
            with self.subTest(stored=stored):
                self.page.driver.execute_script("localStorage.setItem('glyphora.settings', arguments[0])", stored)
                self.page.reload()
                self.assertEqual(self.page.value("width"), "60")
                self.assertEqual(self.page.value("correction"), "0")
                self.assertFalse(self.page.checked("negative"))
                self.assertEqual(self.page.art(), as_shown(front_end_art()))

    def test_stored_settings_are_checked_against_the_ranges(self):
        # The ends of each range are kept; a step beyond either end, or a
        # value that is not a whole number, gives that setting's default.
        cases = [
            ('{"width": 20, "correction": -30}', dict(width=20, correction=-30)),
            ('{"width": 160, "correction": 30}', dict(width=160, correction=30)),
            ('{"width": 19, "correction": -31}', dict(width=60, correction=0)),
            ('{"width": 161, "correction": 31}', dict(width=60, correction=0)),
            ('{"width": 80.5, "correction": 12}', dict(width=60, correction=12)),
        ]
        for stored, settings in cases:
            with self.subTest(stored=stored):
                self.page.driver.execute_script("localStorage.setItem('glyphora.settings', arguments[0])", stored)
                self.page.reload()
                self.assertEqual(self.page.value("width"), str(settings["width"]))
                self.assertEqual(self.page.value("correction"), str(settings["correction"]))
                self.assertEqual(self.page.element("width-value").text, str(settings["width"]))
                self.assertEqual(self.page.art(), as_shown(front_end_art(**settings)))

    def focus_order(self, count):
        driver = self.page.driver
        driver.execute_script("document.activeElement && document.activeElement.blur()")
        order = []
        for _ in range(count):
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(driver.execute_script("return document.activeElement.id || document.activeElement.tagName"))
        return order

    def test_every_control_is_reached_and_used_from_the_keyboard(self):
        self.assertEqual(self.focus_order(18), [
            "open-button", "width", "correction", "negative", "fine", "colour",
            "copy-button", "save-cp932", "save-utf8", "save-png", "save-html", "save-svg",
            "zoom-out", "zoom-in", "fit", "show-picture", "art", "A"])
        driver = self.page.driver
        active = driver.switch_to.active_element
        self.page.element("width").click()  # focus; the click's own value is set next
        for keys, settings in (
                ((Keys.HOME,), dict(width=20)),
                ((Keys.ARROW_RIGHT,) * 3, dict(width=23)),
                ((Keys.END,), dict(width=160)),
                ((Keys.ARROW_LEFT,), dict(width=159))):
            with self.subTest(keys=len(keys), **settings):
                for key in keys:
                    self.page.after_conversion(lambda: driver.switch_to.active_element.send_keys(key))
                self.assertEqual(self.page.value("width"), str(settings["width"]))
                self.assertEqual(self.page.art(), as_shown(front_end_art(**settings)))
        active = driver.switch_to.active_element
        self.page.after_conversion(lambda: active.send_keys(Keys.TAB, Keys.ARROW_LEFT))  # correction -1
        self.page.after_conversion(lambda: driver.switch_to.active_element.send_keys(Keys.TAB, Keys.SPACE))
        self.assertTrue(self.page.checked("negative"))
        self.assertEqual(self.page.art(), as_shown(front_end_art(width=159, correction=-1, negative=True)))
        # Enter on a save button saves (past 精細表示, カラー and コピー).
        driver.switch_to.active_element.send_keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(driver.execute_script("return document.activeElement.id"), "save-cp932")
        path = os.path.join(self.page.downloads, "無題.txt")
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.page.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, "the download by Enter")

    def test_the_view_controls_from_the_keyboard(self):
        driver = self.page.driver

        def font_size():
            return float(driver.execute_script(
                "return getComputedStyle(document.getElementById('art')).fontSize")[:-2])
        fitted = font_size()
        self.page.element("zoom-in").send_keys(Keys.ENTER)  # focuses it, then Enter
        self.assertGreater(font_size(), fitted)
        self.assertFalse(self.page.checked("fit"))
        # Tab back to 縮小 (Shift+Tab) and Space on it: a step smaller.
        zoomed = font_size()
        driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(driver.execute_script("return document.activeElement.id"), "zoom-out")
        driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertLess(font_size(), zoomed)
        # 画面に合わせる by Space fits the art again.
        driver.switch_to.active_element.send_keys(Keys.TAB, Keys.TAB, Keys.SPACE)
        self.assertTrue(self.page.checked("fit"))
        self.assertAlmostEqual(font_size(), fitted, delta=0.02)
        # 元の画像 by Space hides the picture, and shows it again.
        driver.switch_to.active_element.send_keys(Keys.TAB, Keys.SPACE)
        self.assertFalse(self.page.element("picture-box").is_displayed())
        driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertTrue(self.page.element("picture-box").is_displayed())


class Picture_Inputs(Page_Test):
    def send_file_by_event(self, kind, path):
        """A file dropped on the page or pasted into it; waits for its conversion."""
        self.page.after_conversion(lambda: send_file_by_event(self.page, kind, path))

    def test_dropped_pasted_and_chosen_pictures(self):
        picture = os.path.join(FIXTURES, "quad-64x48.gif")
        expected = as_shown(front_end_art(picture))
        for way in ("drop", "paste", "chooser"):
            with self.subTest(way=way):
                self.page.open()
                if way == "chooser":
                    self.page.choose_file(picture)
                else:
                    self.send_file_by_event(way, picture)
                self.assertEqual(self.page.art(), expected)
                self.assertEqual(self.page.element("picture-name").text, "quad-64x48.gif")

    def test_the_picture_stays_when_the_settings_change(self):
        picture = os.path.join(FIXTURES, "interlaced-64x48.gif")
        self.page.choose_file(picture)
        self.page.set_settings(width=77, correction=3)
        self.assertEqual(self.page.art(), as_shown(front_end_art(picture, width=77, correction=3)))

    def test_a_screenshot_of_the_page_with_the_built_in_picture(self):
        # docs/glyphora-web.png is refreshed from this one (scripts/refresh-screenshot.sh --web).
        target = os.environ.get("GLYPHORA_WEB_SCREENSHOT")
        if not target:
            self.skipTest("GLYPHORA_WEB_SCREENSHOT names no file")
        self.page.driver.set_window_size(1280, 1000)
        self.page.set_settings(width=60)
        self.page.driver.save_screenshot(target)
        with open(target, "rb") as file:
            self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")



# Page scripts for the steps below. Each puts a hook in the page that
# watches or adds to what the page does and leaves the page's own working as
# it is.

# Counts the messages the page posts to its worker with bytes handed over:
# the pictures.
COUNT_PICTURES_POSTED_JS = """
window.picturesPosted = 0;
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, transfer) {
  if (transfer && transfer.length > 0) window.picturesPosted += 1;
  return post.call(this, message, transfer);
};
"""

# Runs arguments[0] (a script) in a task of its own once the page's next read
# of a file has given it the bytes: the page then holds the picture and has
# handed it on, or is about to.
AFTER_THE_NEXT_READ_JS = """
const step = new Function(arguments[0]);
const read = Blob.prototype.arrayBuffer;
Blob.prototype.arrayBuffer = function () {
  Blob.prototype.arrayBuffer = read;
  const bytes = read.call(this);
  bytes.then(() => setTimeout(step, 0));
  return bytes;
};
"""

# The worker fails on the page's next message as a module that ran out of
# memory makes it fail: it answers nothing, and an error comes from it later.
BREAK_AFTER_THE_NEXT_POST_JS = """
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, transfer) {
  Worker.prototype.postMessage = post;
  post.call(this, message, transfer);
  this.terminate();
  setTimeout(() => this.dispatchEvent(new ErrorEvent('error', { message: 'out of memory', cancelable: true })));
};
"""


def stop_playing(page):
    """Stops an animated picture's frames, and waits for the page to rest;
    the frame shown, or None for a still picture."""
    if not page.element("playback").is_displayed():
        return None
    if page.element("play-button").text == "停止":
        page.element("play-button").click()
    page.wait_for(lambda: page.body().get_attribute("data-playing") == "false", "the frames to stop")
    page.wait_for(lambda: page.state() != "busy", "the last frame")
    return int(page.body().get_attribute("data-frame"))


def move_slider_js(element_id, value):
    return (f"const e = document.getElementById('{element_id}'); e.value = '{value}';"
            " e.dispatchEvent(new Event('input', {bubbles: true}));")


def big_jpeg_in_the_browser(driver, path, width, height):
    """A photograph-like JPEG of width x height written to `path`, encoded by
    the browser (gradients under a tiled noise, quality 0.9): a picture whose
    conversion takes the page a while."""
    data = driver.execute_async_script("""
        const [width, height, done] = arguments;
        const canvas = new OffscreenCanvas(width, height);
        const context = canvas.getContext('2d');
        const across = context.createLinearGradient(0, 0, width, height);
        across.addColorStop(0, '#102030');
        across.addColorStop(0.5, '#e0c080');
        across.addColorStop(1, '#304010');
        context.fillStyle = across;
        context.fillRect(0, 0, width, height);
        const noise = new ImageData(257, 251);
        let seed = 7;
        for (let i = 0; i < noise.data.length; i += 4) {
          seed = (seed * 1103515245 + 12345) % 2147483648;
          noise.data.fill(seed % 256, i, i + 3);
          noise.data[i + 3] = 48;
        }
        const tile = new OffscreenCanvas(noise.width, noise.height);
        tile.getContext('2d').putImageData(noise, 0, 0);
        context.fillStyle = context.createPattern(tile, 'repeat');
        context.fillRect(0, 0, width, height);
        canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 }).then((blob) => {
          const reader = new FileReader();
          reader.onload = () => done(reader.result.split(',')[1]);
          reader.readAsDataURL(blob);
        }, (problem) => done('failed: ' + problem));
        """, width, height)
    if data.startswith("failed"):
        raise AssertionError(f"the browser made no JPEG: {data}")
    with open(path, "wb") as file:
        file.write(base64.b64decode(data))
    return path


def send_file_by_event(page, kind, path):
    """A file dropped on the page or pasted into it, as the browser hands it
    over; returns at once."""
    with open(path, "rb") as file:
        data = base64.b64encode(file.read()).decode()
    page.driver.execute_script(
        "const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));"
        "const transfer = new DataTransfer();"
        "transfer.items.add(new File([bytes], arguments[2]));"
        "const event = arguments[0] === 'drop'"
        "  ? new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true})"
        "  : new ClipboardEvent('paste', {clipboardData: transfer, bubbles: true, cancelable: true});"
        "document.getElementById('art').dispatchEvent(event);", kind, data, os.path.basename(path))


class Steps_During_A_Conversion(Page_Test):
    """Whatever the user moves while a picture is read or converted, the
    newest picture and the newest settings make the art shown at the end."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pictures = tempfile.mkdtemp()
        cls.page.driver.set_script_timeout(browser.WAIT_SECONDS)
        cls.big = big_jpeg_in_the_browser(cls.page.driver, os.path.join(cls.pictures, "写真-6000x4000.jpg"),
                                          6000, 4000)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.pictures)
        super().tearDownClass()

    def start_the_big_picture(self):
        """The big JPEG chosen; returns once the page has handed it to its worker."""
        driver = self.page.driver
        driver.execute_script(COUNT_PICTURES_POSTED_JS)
        self.page.element("picture-file").send_keys(self.big)
        self.page.wait_for(lambda: driver.execute_script("return window.picturesPosted") >= 1,
                           "the big picture handed to the worker")

    def assert_the_art_of(self, picture, width):
        self.assertEqual(self.page.element("picture-name").text, os.path.basename(picture))
        self.assertEqual(self.page.art(), as_shown(front_end_art(picture, width=width)))

    def test_a_slider_moved_as_a_big_picture_is_chosen(self):
        driver = self.page.driver
        ways = {
            # The slider in the same moment as the choice, while the file is read.
            "at once": lambda: (self.page.element("picture-file").send_keys(self.big),
                                driver.execute_script(move_slider_js("width", 71))),
            # The slider as soon as the page has the file's bytes, while they
            # go to the worker and are converted.
            "once read": lambda: (driver.execute_script(AFTER_THE_NEXT_READ_JS, move_slider_js("width", 71)),
                                  self.page.element("picture-file").send_keys(self.big)),
        }
        for when, steps in ways.items():
            with self.subTest(when=when):
                self.page.open()
                self.page.after_conversion(steps)
                self.assertEqual(self.page.value("width"), "71")
                self.assert_the_art_of(self.big, 71)

    def test_a_picture_dropped_or_pasted_while_another_converts_then_a_slider(self):
        picture = os.path.join(FIXTURES, "quad-64x48.gif")
        for way in ("drop", "paste"):
            for when in ("at once", "once read"):
                with self.subTest(way=way, when=when):
                    self.page.open()
                    before = self.page.conversions()
                    self.start_the_big_picture()
                    slider = move_slider_js("width", 37)
                    if when == "once read":
                        self.page.driver.execute_script(AFTER_THE_NEXT_READ_JS, slider)
                    send_file_by_event(self.page, way, picture)
                    if when == "at once":
                        self.page.driver.execute_script(slider)
                    self.page.wait_for(lambda: self.page.conversions() > before and self.page.state() != "busy",
                                       "the conversions")
                    self.assert_the_art_of(picture, 37)

    def test_a_refused_picture_while_another_converts_then_a_slider(self):
        refused = self.scratch_file("壊れた.jpg", b"\xff\xd8\xff\xe0" + b"\x00" * 40)
        result = front_end(os.path.basename(refused), cwd=self.scratch, language="ja_JP.UTF-8")
        self.assertEqual(result.returncode, 1)
        reason = result.stderr.decode().strip().split("壊れた.jpg: ", 1)[1]
        for way in ("drop", "paste"):
            with self.subTest(way=way):
                self.page.open()
                before = self.page.conversions()
                self.start_the_big_picture()
                self.page.driver.execute_script(AFTER_THE_NEXT_READ_JS, move_slider_js("width", 52))
                send_file_by_event(self.page, way, refused)
                self.page.wait_for(lambda: self.page.conversions() > before and self.page.state() != "busy",
                                   "the conversions")
                # The picture before the refused one stays, at the new width,
                # and the message about the refused one is still there.
                self.assert_the_art_of(self.big, 52)
                self.assertEqual(self.page.error(), f"「壊れた.jpg」を文字絵にできません。{reason}")

    def test_the_picture_shown_outlives_a_broken_worker(self):
        picture = os.path.join(FIXTURES, "interlaced-64x48.gif")
        self.page.choose_file(picture)
        driver = self.page.driver
        driver.execute_script(BREAK_AFTER_THE_NEXT_POST_JS)
        self.page.set_range("width", 90)
        self.assertEqual(self.page.error(), "「interlaced-64x48.gif」を文字絵にできません。"
                         "メモリが足りないか、ページの一部を読み込めなかったため、変換できませんでした。")
        self.assert_the_art_of(picture, 60)
        # A new worker is handed the picture shown, not the built-in one.
        self.page.set_range("width", 91)
        self.assert_the_art_of(picture, 91)
        self.assertEqual(self.page.error(), "")

class Animation(Page_Test):
    """An animated GIF played as animated art, stopped and played again on
    its button, each frame shown the art of glyphora --frame N."""

    def frame_art(self, path, frame, width=60):
        folder, name = os.path.split(path)
        result = front_end("-w", str(width), "--frame", str(frame), name, cwd=folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return result.stdout

    def shown_frame(self):
        return int(self.page.body().get_attribute("data-frame") or 0)

    def stop(self):
        button = self.page.element("play-button")
        self.assertEqual(button.text, "停止")
        button.click()
        self.page.wait_for(lambda: self.page.body().get_attribute("data-playing") == "false", "the stop")
        self.assertEqual(button.text, "再生")
        # The frame asked for before the stop may still come: wait until the page is at rest.
        self.page.wait_for(lambda: self.page.state() != "busy", "the last frame")

    def test_it_plays_stops_and_plays_again_showing_each_frame_as_the_front_end_does(self):
        path = self.scratch_file("動く.gif", animated_gif(64, 48, 3, delay_centiseconds=8))
        self.page.choose_file(path)
        self.assertTrue(self.page.element("playback").is_displayed())
        frames = [as_shown(self.frame_art(path, n)) for n in (1, 2, 3)]
        self.assertEqual(len(set(frames)), 3)  # the frames' arts differ
        # Playing: the art goes from frame to frame by itself.
        seen = set()
        self.page.wait_for(lambda: seen.add(self.page.art()) or len(seen & set(frames)) == 3, "every frame shown")
        self.assertEqual(self.page.element("play-button").text, "停止")

        self.stop()
        frame = self.shown_frame()
        self.assertIn(frame, (1, 2, 3))
        self.assertEqual(self.page.art(), frames[frame - 1])
        self.assertEqual(self.page.element("frame-info").text, f"コマ {frame}/3")
        time.sleep(0.4)  # five frames' time: nothing moves
        self.assertEqual(self.shown_frame(), frame)
        self.assertEqual(self.page.art(), frames[frame - 1])
        # What is saved is the frame shown; the settings apply to it.
        self.assertEqual(self.page.downloaded("save-utf8", "動く.txt"), self.frame_art(path, frame))
        self.page.set_range("width", 40)
        self.assertEqual(self.shown_frame(), frame)
        self.assertEqual(self.page.art(), as_shown(self.frame_art(path, frame, width=40)))

        # Played again by the keyboard: Enter on the button.
        before = self.page.art()
        self.page.element("play-button").send_keys(Keys.ENTER)
        self.page.wait_for(lambda: self.page.art() != before, "the art to move again")
        self.assertEqual(self.page.element("play-button").text, "停止")

    def test_a_stop_while_a_frame_is_converted_keeps_the_frame_it_shows(self):
        # Frames slow to convert, and shown briefly: the page is nearly always
        # converting the next one, which comes after the stop.
        path = self.scratch_file("重い.gif", animated_gif(320, 240, 3, delay_centiseconds=2))
        self.page.set_range("width", 160)
        self.page.choose_file(path)
        self.page.wait_for(lambda: self.page.state() == "busy", "a frame's conversion")
        self.stop()
        frame = self.shown_frame()
        self.page.set_range("width", 150)
        self.assertEqual(self.shown_frame(), frame)
        self.assertEqual(self.page.art(), as_shown(self.frame_art(path, frame, width=150)))

    def test_a_still_picture_has_no_playback_controls(self):
        self.assertFalse(self.page.element("playback").is_displayed())  # the built-in picture
        path = self.scratch_file("動く.gif", animated_gif(64, 48, 2, delay_centiseconds=8))
        self.page.choose_file(path)
        self.assertTrue(self.page.element("playback").is_displayed())
        self.stop()
        self.page.choose_file(os.path.join(FIXTURES, "quad-64x48.gif"))  # one frame
        self.assertFalse(self.page.element("playback").is_displayed())
        self.assertEqual(self.page.art(), as_shown(front_end_art(os.path.join(FIXTURES, "quad-64x48.gif"))))


class Served_From_The_Package(Page_Test):
    """The site as the release package unpacks it (SITE is then that folder)."""

    def test_the_built_in_picture_and_nothing_from_elsewhere(self):
        # The browser resolves no name but the local server's (browser.py):
        # the page works with nothing from elsewhere.
        self.page.requested_addresses()  # forgets what opening the page asked for so far
        self.page.open(clear_settings=False)
        picture = os.path.join(FIXTURES, "quad-64x48.bmp")
        self.page.choose_file(picture)
        self.page.set_settings(width=50, fine=True)
        self.assertEqual(self.page.art(), as_shown(front_end_art(picture, width=50, fine=True)))
        for address in self.page.requested_addresses():
            # The picture shown beside the art is read from its object URL.
            self.assertTrue(address.startswith((self.url, "blob:" + self.url)), address)
        # Its own server gave every part of the page: on the first visit (the
        # service worker answers from what it kept after that).
        for path in ("/", "/glyphora-page.js", "/glyphora-worker.js", "/glyphora-core.js", "/glyphora-core.wasm",
                     "/service-worker.js", "/manifest.webmanifest"):
            self.assertIn(path, [asked_path for asked_path, _ in self.asked])
        # Nor does any file of the site name an address elsewhere.
        for name in os.listdir(SITE):
            if name.endswith((".html", ".js", ".css", ".svg", ".webmanifest")):
                with open(os.path.join(SITE, name), encoding="utf-8") as file:
                    text = file.read()
                self.assertNotIn("://", text.replace('xmlns="http://www.w3.org/2000/svg"', ""), name)

    def test_the_licences_are_listed(self):
        self.page.driver.get(self.url + "licenses/")
        listed = self.page.driver.find_element(By.TAG_NAME, "body").text
        for library in ("Glyphora", "libjpeg-turbo", "libpng", "zlib", "giflib", "emscripten"):
            self.assertIn(library, listed)
        with open(os.path.join(SITE, "licenses", "LICENSE.txt"), encoding="utf-8") as licence:
            self.assertIn("MIT", licence.read())


class Measured_Palette(Page_Test):
    """Fine mode in a palette measured in the font the browser draws the art
    in: the notice while it is measured, the art made again in it, kept in
    the browser across a reload, and measured anew when what was kept is
    malformed or of another version. Its art is the engine's for those
    measures: the native page_palette_art's (GLYPHORA_NATIVE_PALETTE_ART)."""

    query = ""
    Notice = "字の濃さを測っています…"

    # Every change of the notice and of the art, as it happens: [notice, art].
    Recorder = """
        window.glyphoraSeen = [];
        new MutationObserver(() => {
          const notice = document.getElementById('palette-status');
          const art = document.getElementById('art');
          if (!notice || !art) return;
          const now = [notice.textContent, art.textContent];
          const last = window.glyphoraSeen[window.glyphoraSeen.length - 1];
          if (!last || last[0] !== now[0] || last[1] !== now[1]) window.glyphoraSeen.push(now);
        }).observe(document, { subtree: true, childList: true, characterData: true });
    """

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": cls.Recorder})

    def setUp(self):
        super().setUp()
        self.forget_palettes()

    def forget_palettes(self):
        self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const request = indexedDB.deleteDatabase('glyphora');"
            "request.onsuccess = request.onerror = request.onblocked = () => done(true);")

    def stored(self):
        """The records the page keeps: [{key, version, measures (bytes)}]."""
        records = self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const open = indexedDB.open('glyphora');"
            "open.onupgradeneeded = () => open.transaction.abort();"  # none kept: none made here either
            "open.onerror = () => done([]);"
            "open.onsuccess = () => {"
            "  const all = open.result.transaction('palettes').objectStore('palettes').getAll();"
            "  all.onsuccess = () => done(all.result.map((r) => {"
            "    const bytes = new Uint8Array(r.measures.buffer, r.measures.byteOffset, r.measures.byteLength);"
            "    let text = '';"
            "    for (let i = 0; i < bytes.length; i += 0x8000) {"
            "      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));"
            "    }"
            "    return { key: r.key, version: r.version, measures: btoa(text) };"
            "  }));"
            "  all.onerror = () => done([]);"
            "};")
        return [dict(r, measures=base64.b64decode(r["measures"])) for r in records]

    def spoil_stored(self, change):
        """Rewrites every kept record by `change`, JavaScript over `r`."""
        self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const open = indexedDB.open('glyphora');"
            "open.onsuccess = () => {"
            "  const store = open.result.transaction('palettes', 'readwrite').objectStore('palettes');"
            "  const all = store.getAll();"
            "  all.onsuccess = () => {"
            f"    for (const r of all.result) {{ {change}; store.put(r); }}"
            "    store.transaction.oncomplete = () => { open.result.close(); done(true); };"
            "  };"
            "};")

    def palette(self):
        return self.page.body().get_attribute("data-palette")

    def wait_for_palette(self):
        """Waits until the palette is in use and the art made again in it."""
        self.page.wait_for(lambda: self.palette() in ("measured", "stored", "builtin")
                           and self.page.state() != "busy", "the palette")
        return self.palette()

    def native_art(self, measures, width, picture=None):
        path = os.path.join(self.scratch, "measures.f64")
        with open(path, "wb") as file:
            file.write(measures)
        result = subprocess.run([os.environ["GLYPHORA_NATIVE_PALETTE_ART"], path, str(width),
                                 *([picture] if picture else [])], capture_output=True)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return as_shown(result.stdout)

    def test_measured_once_shown_and_kept_across_a_reload(self):
        self.page.set_settings(width=60)
        self.page.driver.execute_script("window.glyphoraSeen.length = 0")
        self.page.element("fine").click()
        self.assertEqual(self.wait_for_palette(), "measured")
        builtin = as_shown(front_end_art(width=60, fine=True))
        seen = self.page.driver.execute_script("return window.glyphoraSeen")
        # Said while measuring, with the built-in palette's art on the screen;
        # the art in the measured palette once the notice is gone.
        self.assertIn([self.Notice, builtin], seen)
        self.assertEqual(self.page.element("palette-status").get_attribute("role"), "status")
        self.assertEqual(self.page.element("palette-status").text, "")
        records = self.stored()
        self.assertEqual(len(records), 1)
        measured = self.native_art(records[0]["measures"], 60)
        self.assertNotEqual(measured, builtin)
        self.assertEqual(self.page.art(), measured)
        self.assertEqual(seen[-1], ["", measured])
        characters = int(self.page.body().get_attribute("data-palette-characters"))
        self.assertGreater(characters, 5000)
        # A picture of its own, and a reload: the palette is read back, not measured.
        picture = os.path.join(FIXTURES, "quad-64x48.bmp")
        self.page.choose_file(picture)
        self.assertEqual(self.page.art(), self.native_art(records[0]["measures"], 60, picture))
        self.page.reload()
        self.assertEqual(self.wait_for_palette(), "stored")
        self.assertEqual(self.page.art(), measured)
        seen = self.page.driver.execute_script("return window.glyphoraSeen")
        self.assertEqual({notice for notice, _ in seen}, {""})  # read back, not measured: nothing said
        self.assertEqual(int(self.page.body().get_attribute("data-palette-characters")), characters)
        self.assertEqual([r["measures"] for r in self.stored()], [records[0]["measures"]])

    def test_settings_moved_while_measuring_are_converted_meanwhile(self):
        self.page.set_settings(width=60)
        self.page.driver.execute_script("window.glyphoraSeen.length = 0")
        # Fine mode, and at once another width: its art comes between two
        # slices of the measuring, in the built-in palette.
        self.page.driver.execute_script(
            "document.getElementById('fine').click();"
            "const width = document.getElementById('width'); width.value = '30';"
            "width.dispatchEvent(new Event('input', {bubbles: true}));")
        self.assertEqual(self.wait_for_palette(), "measured")
        seen = self.page.driver.execute_script("return window.glyphoraSeen")
        self.assertIn([self.Notice, as_shown(front_end_art(width=30, fine=True))], seen)
        self.assertEqual(self.page.art(), self.native_art(self.stored()[0]["measures"], 30))

    def test_what_was_kept_is_measured_anew_when_malformed_or_of_another_version(self):
        self.page.set_settings(width=40, fine=True)
        self.assertEqual(self.wait_for_palette(), "measured")
        good = self.page.art()
        cases = [
            ("another version", "r.version = 'drawing 0, module 0'"),
            ("cut short", "r.measures = r.measures.slice(0, 650)"),
            ("not numbers", "r.measures = 'nothing'"),
            ("a coverage out of range", "r.measures[5] = 7"),
            ("not a number", "r.measures[r.measures.length - 1] = NaN"),
        ]
        for what, change in cases:
            with self.subTest(what):
                self.spoil_stored(change)
                self.page.reload()
                self.assertEqual(self.wait_for_palette(), "measured")
                self.assertEqual(self.page.art(), good)
                self.page.reload()
                self.assertEqual(self.wait_for_palette(), "stored")

    def test_kept_also_where_a_database_of_the_name_has_no_store(self):
        self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const open = indexedDB.open('glyphora', 3);"
            "open.onsuccess = () => { open.result.close(); done(true); };")
        self.page.set_settings(width=40, fine=True)
        self.assertEqual(self.wait_for_palette(), "measured")
        self.page.reload()
        self.assertEqual(self.wait_for_palette(), "stored")
        self.assertEqual(len(self.stored()), 1)

    def test_not_measured_without_fine_mode_nor_with_the_built_in_palette_asked_for(self):
        self.page.set_settings(width=50, correction=3)
        self.assertIsNone(self.palette())
        self.page.driver.get(self.url + "?palette=builtin")
        self.page.wait_for(lambda: self.page.conversions() >= 1, "the art")
        self.page.set_settings(width=50, fine=True)
        self.assertIsNone(self.palette())
        self.assertEqual(self.page.art(), as_shown(front_end_art(width=50, fine=True)))
        self.assertEqual(self.stored(), [])


# ---- small pictures made here ----

def grey_ramp_png(width, height):
    """A greyscale PNG, darker to the right and down."""
    import zlib
    rows = b"".join(b"\x00" + bytes((255 - (x * 255 // max(width - 1, 1) + y * 3)) % 256 for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def animated_gif(width, height, frames, delay_centiseconds):
    """An animated GIF of `frames` full frames of four colours, each a
    pattern of its own, played for ever. The data is written without
    compression: a clear code before every pixel keeps the codes 3 bits."""
    palette = bytes((0, 0, 0, 90, 90, 90, 180, 180, 180, 255, 255, 255))
    gif = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0) + palette
    gif += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in range(frames):
        gif += b"\x21\xf9\x04" + struct.pack("<BHBB", 0, delay_centiseconds, 0, 0)
        gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        codes = []
        for y in range(height):
            for x in range(width):
                codes += [4, (x // 8 + y // 8 + frame) % 4]
        codes.append(5)
        bits = "".join(format(code, "03b")[::-1] for code in codes)
        bits += "0" * (-len(bits) % 8)
        data = bytes(int(bits[i:i + 8][::-1], 2) for i in range(0, len(bits), 8))
        gif += b"\x02" + b"".join(bytes((len(data[i:i + 255]),)) + data[i:i + 255] for i in range(0, len(data), 255))
        gif += b"\x00"
    return gif + b"\x3b"


def bmp_header(width, height):
    """A 24-bit BMP's headers claiming width x height, with no pixels behind them."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, 14 + len(info)) + info


if __name__ == "__main__":
    SITE, GLYPHORA, SOURCE = (os.path.abspath(argument) for argument in sys.argv[1:4])
    FIXTURES = os.path.join(SOURCE, "testing", "fixtures")
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
