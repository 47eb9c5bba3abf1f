"""The web page on every device, in headless Chromium: the art fitted to a
phone's and a wide screen's box and zoomed, the picture beside its art, the
site kept for use without a network and replaced by a new version, its
manifest, its content security policy, its accessibility (axe-core, in the
light and the dark scheme) and its size. Each class is one ctest test
(CMakeLists.txt).

    page_home_test.py SITE GLYPHORA SOURCE_TREE [unittest arguments, e.g. a class name]

as page_test.py, whose helpers it uses. GLYPHORA_AXE names axe-core's
axe.min.js (installed for the tests by npm, never part of the site);
GLYPHORA_WEB_SCREENSHOTS, a folder, has the fit test save the page on a phone
and on a wide screen there.
"""
import gzip
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the tests leave nothing in the source tree
import browser  # noqa: E402
import page_test  # noqa: E402
from page_test import as_shown, front_end_art  # noqa: E402

# The page's smallest fitted font size (glyphora-view.js, Smallest_Font_Px).
SMALLEST_FONT_PX = 4
SCREENS = {
    # name: Emulation.setDeviceMetricsOverride's arguments
    "phone": {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True},
    "wide": {"width": 1400, "height": 1000, "deviceScaleFactor": 1, "mobile": False},
}

# The art's box as the page lays it out.
ART_BOX_JS = """
const art = document.getElementById('art');
const style = getComputedStyle(art);
return { scrollWidth: art.scrollWidth, clientWidth: art.clientWidth, scrollHeight: art.scrollHeight,
         clientHeight: art.clientHeight, fontSize: parseFloat(style.fontSize),
         maxHeight: parseFloat(style.maxHeight), fit: document.getElementById('fit').checked,
         label: art.getAttribute('aria-label') };
"""

# Every control the user works, with where it is.
CONTROLS_JS = """
return [...document.querySelectorAll('button, input, output, label, select, a')]
  .filter((element) => element.getClientRects().length > 0 && !element.classList.contains('hidden-input'))
  .map((element) => {
    const box = element.getBoundingClientRect();
    return { name: element.id || element.textContent.trim(), left: box.left, right: box.right };
  });
"""

# Holds the page's messages to its worker until releasePosts(): the page
# stays busy, as with a picture that takes long to convert.
HOLD_POSTS_JS = """
window.heldPosts = [];
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, transfer) { window.heldPosts.push([this, message, transfer]); };
window.releasePosts = () => {
  Worker.prototype.postMessage = post;
  for (const [worker, message, transfer] of window.heldPosts) post.call(worker, message, transfer);
};
"""

# Notes every breach of the page's content security policy, in every
# document the browser opens from now on.
WATCH_POLICY_JS = """
window.policyBreaches = [];
document.addEventListener('securitypolicyviolation',
  (event) => window.policyBreaches.push(`${event.violatedDirective} ${event.blockedURI}`));
"""


def emulate(driver, screen):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", SCREENS[screen])


def scheme(driver, name):
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme", "value": name}]})


def art_box(page):
    return page.driver.execute_script(ART_BOX_JS)


def wait_for_art_box(page, condition, what):
    """The art's box once `condition` holds for it: the fit follows a
    change of size in the next frame (a ResizeObserver)."""
    return page.wait_for(lambda: (lambda box: box if condition(box) else None)(art_box(page)), what)


def copy_of_the_site(folder):
    return shutil.copytree(page_test.SITE, os.path.join(folder, "site"))


def write_offline_list(site):
    """The service worker written again for the site's files, as the build does."""
    web = os.path.join(page_test.SOURCE, "web")
    subprocess.run(["cmake", f"-DSITE={site}", f"-DTEMPLATE={os.path.join(web, 'service-worker.js.in')}",
                    "-DOUTPUT_NAME=service-worker.js", "-P", os.path.join(web, "offline-list.cmake")], check=True)
    with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as worker:
        return worker.read()


def wait_until_kept(page):
    """Waits until the page's service worker keeps the site and answers for the page."""
    page.wait_for(lambda: page.driver.execute_script(
        "const worker = navigator.serviceWorker.controller;"
        " return Boolean(worker) && worker.state === 'activated';"), "the service worker")


def the_caches(page):
    """The names of the page's caches, each with the paths it keeps."""
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
          const kept = {};
          for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            kept[name] = (await cache.keys()).map((request) => new URL(request.url).pathname);
          }
          return kept;
        })().then(done, (problem) => done(String(problem)));""")


def jpeg_turned_a_quarter(source, path):
    """The JPEG `source` with an Exif orientation of 6 (to be turned a quarter
    clockwise to stand upright) written to `path`."""
    with open(source, "rb") as file:
        jpeg = file.read()
    entry = struct.pack(">HHIHH", 0x0112, 3, 1, 6, 0)
    tiff = b"MM\x00\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1) + entry + struct.pack(">I", 0)
    exif = b"Exif\x00\x00" + tiff
    segment = b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif
    with open(path, "wb") as file:
        file.write(jpeg[:2] + segment + jpeg[2:])
    return path


class Fit_And_Zoom(page_test.Page_Test):
    """The art's font size chosen so that a whole line fits its box, on a
    phone and on a wide screen, and the user's zoom."""

    def tearDown(self):
        self.page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        super().tearDown()

    def on(self, screen):
        emulate(self.page.driver, screen)
        self.page.open()

    def test_the_art_fits_its_box_on_both_screens(self):
        # Only the phone's box is too narrow for 97 and 160 characters at
        # the smallest size: the box scrolls there.
        scrolls = {("phone", 97), ("phone", 160)}
        for screen in SCREENS:
            self.on(screen)
            for width in (20, 60, 97, 160):
                with self.subTest(screen=screen, width=width):
                    self.page.set_settings(width=width)
                    self.assertEqual(self.page.art(), as_shown(front_end_art(width=width)))
                    box = art_box(self.page)
                    self.assertTrue(box["fit"])
                    if (screen, width) in scrolls:
                        self.assertEqual(box["fontSize"], SMALLEST_FONT_PX)
                        self.assertGreater(box["scrollWidth"], box["clientWidth"])
                        continue
                    self.assertLessEqual(box["scrollWidth"], box["clientWidth"])
                    self.assertLessEqual(box["scrollHeight"], box["clientHeight"])
                    # As large as the box allows: its width or its height
                    # nearly filled.
                    filled = max(box["scrollWidth"] / box["clientWidth"], box["scrollHeight"] / box["maxHeight"])
                    self.assertGreater(filled, 0.9, box)
                    self.assertGreater(box["fontSize"], SMALLEST_FONT_PX)
            self.keep_a_screenshot(screen)

    def keep_a_screenshot(self, screen):
        # docs/glyphora-web-phone.png and -wide.png come from these
        # (scripts/refresh-screenshot.sh --web).
        folder = os.environ.get("GLYPHORA_WEB_SCREENSHOTS")
        if not folder:
            return
        self.page.set_settings(width=60)
        path = os.path.join(folder, f"glyphora-web-{screen}.png")
        self.page.driver.save_screenshot(path)
        with open(path, "rb") as file:
            self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")

    def test_zoom_in_and_out_then_fit_again(self):
        self.on("phone")
        driver = self.page.driver
        fitted = art_box(self.page)
        self.page.element("zoom-in").click()
        zoomed = art_box(self.page)
        self.assertFalse(zoomed["fit"])
        self.assertAlmostEqual(zoomed["fontSize"], fitted["fontSize"] * 1.25, delta=0.02)
        # Wider than the phone's box now: it scrolls.
        self.assertGreater(zoomed["scrollWidth"], zoomed["clientWidth"])
        # The zoom stays as the art changes, and after a reload.
        self.page.set_settings(width=40)
        self.assertAlmostEqual(art_box(self.page)["fontSize"], zoomed["fontSize"], delta=0.01)
        self.page.reload()
        self.assertAlmostEqual(art_box(self.page)["fontSize"], zoomed["fontSize"], delta=0.01)
        self.assertFalse(art_box(self.page)["fit"])
        for _ in range(3):
            self.page.element("zoom-out").click()
        self.assertLess(art_box(self.page)["fontSize"], fitted["fontSize"])
        # Never below the smallest size.
        for _ in range(20):
            self.page.element("zoom-out").click()
        self.assertEqual(art_box(self.page)["fontSize"], SMALLEST_FONT_PX)
        self.page.element("fit").click()
        box = art_box(self.page)
        self.assertTrue(box["fit"])
        self.assertLessEqual(box["scrollWidth"], box["clientWidth"])
        self.assertGreater(box["fontSize"], SMALLEST_FONT_PX)
        self.assertEqual(driver.execute_script("return JSON.parse(localStorage.getItem('glyphora.view')).fit"), True)

    def test_the_fit_follows_the_window(self):
        self.on("wide")
        wide = art_box(self.page)
        self.page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                         dict(SCREENS["wide"], width=900))
        narrower = wait_for_art_box(self.page, lambda box: box["fontSize"] < wide["fontSize"] - 0.5,
                                    "the art fitted to the narrower window")
        self.assertLessEqual(narrower["scrollWidth"], narrower["clientWidth"])
        # Hiding the picture gives the art its room.
        self.page.element("show-picture").click()
        wider = wait_for_art_box(self.page, lambda box: box["fontSize"] > narrower["fontSize"] + 0.2,
                                 "the art fitted to the room the picture left")
        self.assertLessEqual(wider["scrollWidth"], wider["clientWidth"])

    def test_the_fit_settles_at_every_window_size(self):
        # The art's fitted height can bring the page's or the box's own
        # scrollbars, which narrow the box: the fit must not chase them.
        self.on("wide")
        driver = self.page.driver
        for width in (60, 131):
            self.page.set_settings(width=width)
            for screen_width in range(900, 1401, 110):
                for screen_height in (700, 757, 1000):
                    with self.subTest(width=width, screen=f"{screen_width}x{screen_height}"):
                        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", dict(
                            SCREENS["wide"], width=screen_width, height=screen_height))
                        box = self.settled_box()
                        if box["fontSize"] > SMALLEST_FONT_PX:
                            self.assertLessEqual(box["scrollWidth"], box["clientWidth"])
                            self.assertLessEqual(box["scrollHeight"], box["clientHeight"])

    def settled_box(self):
        """The art's box once its font size has not changed for 300 ms."""
        for _ in range(10):
            # (The box read in the page's own code: its policy lets it
            # compile no script from text.)
            changes, box = self.page.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                f"const read = () => {{ {ART_BOX_JS} }};"
                "let changes = 0;"
                "const watch = new MutationObserver((records) => { changes += records.length; });"
                "watch.observe(document.getElementById('art'), { attributes: true, attributeFilter: ['style'] });"
                "setTimeout(() => { watch.disconnect(); done([changes, read()]); }, 300);")
            if changes == 0:
                return box
        self.fail(f"the art's size did not settle: {box}")

    def test_the_controls_are_on_the_phones_screen_and_it_may_zoom(self):
        self.on("phone")
        driver = self.page.driver
        width = driver.execute_script("return window.innerWidth")
        self.assertEqual(width, 390)
        controls = driver.execute_script(CONTROLS_JS)
        self.assertGreater(len(controls), 15)
        for control in controls:
            with self.subTest(control=control["name"]):
                self.assertGreaterEqual(control["left"], 0)
                self.assertLessEqual(control["right"], width)
        # The page itself does not scroll sideways; the zoom's controls are
        # above the art.
        self.assertLessEqual(driver.execute_script("return document.documentElement.scrollWidth"), width)
        above = driver.execute_script(
            "return document.getElementById('zoom-in').getBoundingClientRect().bottom"
            " <= document.getElementById('art').getBoundingClientRect().top")
        self.assertTrue(above)
        # Pinching zooms: the viewport does not forbid it.
        viewport = driver.execute_script("return document.querySelector('meta[name=viewport]').content")
        self.assertNotIn("user-scalable=no", viewport.replace(" ", ""))
        self.assertNotIn("maximum-scale=1", viewport.replace(" ", ""))


class Picture_View(page_test.Page_Test):
    """The picture whose art is shown, beside it, as the browser decodes it."""

    def picture_shown(self):
        self.page.wait_for(lambda: self.page.driver.execute_script(
            "const image = document.getElementById('picture-view'); return image.complete && image.naturalWidth > 0;"),
            "the picture decoded")
        return self.page.driver.execute_script(
            "const image = document.getElementById('picture-view');"
            " return { src: image.src, width: image.naturalWidth, height: image.naturalHeight, alt: image.alt,"
            " shown: image.getClientRects().length > 0 };")

    def test_the_built_in_and_chosen_pictures(self):
        shown = self.picture_shown()
        self.assertTrue(shown["src"].endswith("/sample-cat.bmp"), shown)
        self.assertEqual((shown["width"], shown["height"]), (60, 56))
        self.assertEqual(shown["alt"], "元の画像：組み込みの画像")
        self.assertTrue(shown["shown"])
        turned = jpeg_turned_a_quarter(os.path.join(page_test.FIXTURES, "quad-64x48.jpg"),
                                       os.path.join(self.scratch, "立てた.jpg"))
        for path, size in ((os.path.join(page_test.FIXTURES, "quad-64x48.gif"), (64, 48)),
                           # Upright as the browser shows it: turned by its Exif orientation.
                           (turned, (48, 64))):
            with self.subTest(picture=os.path.basename(path)):
                self.page.choose_file(path)
                shown = self.picture_shown()
                self.assertTrue(shown["src"].startswith("blob:"), shown)
                self.assertEqual((shown["width"], shown["height"]), size)
                self.assertEqual(shown["alt"], f"元の画像：{os.path.basename(path)}")
                art = art_box(self.page)
                self.assertTrue(art["label"].startswith(f"「{os.path.basename(path)}」の文字絵、60×"), art["label"])
        # A new setting keeps the picture; a refused picture leaves it.
        before = self.picture_shown()["src"]
        self.page.set_settings(width=33)
        self.assertEqual(self.picture_shown()["src"], before)
        self.page.choose_file(self.scratch_file("壊れた.gif", b"GIF89a\x01"))
        self.assertNotEqual(self.page.error(), "")
        self.assertEqual(self.picture_shown()["src"], before)

    def test_the_picture_hidden_and_remembered(self):
        self.assertTrue(self.page.element("picture-box").is_displayed())
        self.page.element("show-picture").click()
        self.assertFalse(self.page.element("picture-box").is_displayed())
        self.page.reload()
        self.assertFalse(self.page.checked("show-picture"))
        self.assertFalse(self.page.element("picture-box").is_displayed())
        self.page.element("show-picture").click()
        self.assertTrue(self.page.element("picture-box").is_displayed())

    def test_the_art_says_what_it_is(self):
        self.page.set_settings(width=41)
        self.assertEqual(art_box(self.page)["label"], "「組み込みの画像」の文字絵、41×38 文字")
        self.assertEqual(self.page.element("art").get_attribute("role"), "img")


class Offline(unittest.TestCase):
    """The site kept by its service worker: reloaded with its server stopped,
    the page opens and converts; a new version replaces the old at the next
    visit and says so. Each case has its own copy of the site, server and
    browser."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.site = copy_of_the_site(self.folder)
        self.asked = []
        self.server = browser.served(self.site, self.asked)
        self.url = self.server.__enter__()
        self.serving = True
        self.page = browser.Page(self.url)
        self.page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY_JS})

    def tearDown(self):
        self.page.close()
        self.stop_the_server()
        shutil.rmtree(self.folder)

    def stop_the_server(self):
        if self.serving:
            self.server.__exit__(None, None, None)
            self.serving = False

    def assert_nothing_from_elsewhere(self):
        for address in self.page.requested_addresses():
            # The art's colours are a data: picture; the picture shown an
            # object URL of this site's.
            self.assertTrue(address.startswith((self.url, "blob:" + self.url, "data:image/png;")), address)
        self.assertEqual(self.page.driver.execute_script("return window.policyBreaches"), [])

    def test_reloaded_without_its_server_it_opens_and_converts(self):
        self.page.open()
        wait_until_kept(self.page)
        kept = the_caches(self.page)
        self.assertEqual(len(kept), 1, kept)
        paths = next(iter(kept.values()))
        for path in ("/index.html", "/glyphora-page.js", "/glyphora-worker.js", "/glyphora-core.js",
                     "/glyphora-core.wasm", "/sample-cat.bmp", "/licenses/index.html"):
            self.assertIn(path, paths)
        self.stop_the_server()
        self.page.reload()
        self.assertEqual(self.page.state(), "ready")
        picture = os.path.join(page_test.FIXTURES, "quad-64x48.bmp")
        self.page.choose_file(picture)
        self.page.set_settings(width=50, fine=True)
        self.assertEqual(self.page.art(), as_shown(front_end_art(picture, width=50, fine=True)))
        self.assertEqual(self.page.error(), "")
        self.page.driver.get(self.url + "licenses/")
        self.assertIn("libjpeg-turbo", self.page.driver.find_element("tag name", "body").text)
        self.page.driver.get(self.url)
        self.page.wait_for(lambda: self.page.conversions() >= 1, "the page again")
        self.assert_nothing_from_elsewhere()

    def change_the_site(self, marker):
        """A new version of the site: a file added, as a new script of the
        page would be, and index.html changed; the worker written again."""
        with open(os.path.join(self.site, "glyphora-added.js"), "w", encoding="utf-8") as added:
            added.write("export const added = true;\n")
        index = os.path.join(self.site, "index.html")
        with open(index, encoding="utf-8") as file:
            text = file.read()
        with open(index, "w", encoding="utf-8") as file:
            file.write(text.replace("</head>", f'<meta name="glyphora-test-version" content="{marker}">\n</head>'))
        return write_offline_list(self.site)

    def notice(self):
        return self.page.driver.execute_script("return document.getElementById('notice').textContent")

    def version_shown(self):
        return self.page.driver.execute_script(
            "const meta = document.querySelector('meta[name=glyphora-test-version]'); return meta && meta.content;")

    def test_a_new_version_replaces_the_old_at_the_next_visit(self):
        with open(os.path.join(self.site, "service-worker.js"), encoding="utf-8") as worker:
            old_worker = worker.read()
        self.page.open()
        wait_until_kept(self.page)
        self.assertEqual(self.notice(), "")
        new_worker = self.change_the_site("2")
        self.assertNotEqual(new_worker.splitlines()[1], old_worker.splitlines()[1])  # Site_Version
        self.assertIn('"glyphora-added.js"', new_worker)
        # The next visit: the new version takes over and the page says so.
        self.page.driver.get(self.url)
        self.page.wait_for(lambda: self.notice() == "新しい版に更新しました。"
                           and self.page.conversions() >= 1, "the new version")
        self.assertEqual(self.version_shown(), "2")
        kept = the_caches(self.page)
        self.assertEqual(len(kept), 1, kept)
        self.assertIn("/glyphora-added.js", next(iter(kept.values())))
        # It is the version kept now.
        self.stop_the_server()
        self.page.reload()
        self.assertEqual(self.version_shown(), "2")
        self.assertEqual(self.notice(), "")
        self.assert_nothing_from_elsewhere()

    def test_a_new_version_waits_for_the_picture_chosen(self):
        self.page.open()
        wait_until_kept(self.page)
        picture = os.path.join(page_test.FIXTURES, "quad-64x48.gif")
        self.page.choose_file(picture)
        self.change_the_site("3")
        self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.getRegistration().then((registration) => registration.update()).then(done, done);")
        self.page.wait_for(lambda: self.notice()
                           == "新しい版を取り込みました。ページを開き直すと新しい版になります。", "the notice")
        # Not reloaded: the picture's art stays.
        self.assertEqual(self.page.art(), as_shown(front_end_art(picture)))
        self.assertIsNone(self.version_shown())

    def test_it_can_be_installed(self):
        self.page.open()
        wait_until_kept(self.page)
        driver = self.page.driver
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest.get("errors"), [], manifest)
        data = json.loads(manifest["data"])
        self.assertIn("文字絵", data["name"])
        self.assertEqual(data["lang"], "ja")
        self.assertEqual(sorted(icon["sizes"] for icon in data["icons"]), ["192x192", "512x512", "any"])
        for icon in data["icons"]:
            with open(os.path.join(self.site, icon["src"]), "rb") as file:
                head = file.read(24)
            if icon["type"] == "image/png":
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                size = struct.unpack(">II", head[16:24])
                self.assertEqual(f"{size[0]}x{size[1]}", icon["sizes"])
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [], errors)
        self.assertEqual(driver.execute_script("return document.querySelector('meta[name=theme-color]').content"),
                         data["theme_color"])

    def test_the_policy_refuses_other_sites(self):
        self.page.open()
        refused = self.page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch('http://elsewhere.invalid/').then(() => done('fetched'), (problem) => done(String(problem)));")
        self.assertNotEqual(refused, "fetched")
        breaches = self.page.driver.execute_script("return window.policyBreaches")
        self.assertEqual(breaches, ["connect-src http://elsewhere.invalid/"])

    def test_the_policy_holds_when_the_server_sends_it(self):
        # A server that sends the page's policy with every file (the
        # worker's too, which the page's <meta> does not reach): the module
        # is still compiled, and nothing is refused.
        self.stop_the_server()
        with open(os.path.join(self.site, "index.html"), encoding="utf-8") as index:
            text = index.read()
        policy = " ".join(text.split('http-equiv="Content-Security-Policy"', 1)[1]
                          .split('content="', 1)[1].split('"', 1)[0].split())
        self.assertIn("'wasm-unsafe-eval'", policy)
        with browser.served(self.site, headers={"Content-Security-Policy": policy}) as url:
            self.page.url = self.url = url
            self.page.open()
            picture = os.path.join(page_test.FIXTURES, "quad-64x48.jpg")
            self.page.choose_file(picture)
            self.page.set_settings(width=30, colour=True)
            self.assertEqual(self.page.art(), as_shown(front_end_art(picture, width=30)))
            self.assertEqual(self.page.error(), "")
            self.assert_nothing_from_elsewhere()


class Accessibility(page_test.Page_Test):
    """axe-core finds nothing in the page's states, in the light and the
    dark scheme."""

    @classmethod
    def setUpClass(cls):
        axe = os.environ.get("GLYPHORA_AXE", "")
        if not os.path.isfile(axe):
            raise AssertionError(f"axe-core is not installed (GLYPHORA_AXE={axe!r}): configure the web preset, "
                                 "which installs it with npm ci (web/browser-tests/package.json)")
        with open(axe, encoding="utf-8") as file:
            cls.axe_source = file.read()
        super().setUpClass()
        cls.page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY_JS})

    def tearDown(self):
        scheme(self.page.driver, "light")
        super().tearDown()

    def violations(self):
        driver = self.page.driver
        driver.execute_script(self.axe_source)
        found = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { resultTypes: ['violations'] }).then(
              (results) => done(results.violations.map((violation) => ({
                id: violation.id, impact: violation.impact,
                nodes: violation.nodes.map((node) => `${node.target.join(' ')}: ${node.failureSummary}`) }))),
              (problem) => done([{ id: 'axe failed', nodes: [String(problem)] }]));""")
        self.assertEqual(driver.execute_script("return window.policyBreaches"), [])
        return found

    def test_no_violation_in_any_state_or_scheme(self):
        driver = self.page.driver
        broken = self.scratch_file("壊れた.png", b"\x89PNG\r\n\x1a\n" + b"\x00" * 20)
        coloured = os.path.join(page_test.FIXTURES, "quad-64x48.bmp")
        for name, background in (("light", "rgb(244, 244, 240)"), ("dark", "rgb(28, 28, 30)")):
            scheme(driver, name)
            self.page.open()
            # The scheme took: the page's colours, the art's own white paper.
            self.assertEqual(driver.execute_script("return getComputedStyle(document.body).backgroundColor"),
                             background)
            self.assertEqual(driver.execute_script(
                "return getComputedStyle(document.getElementById('art')).backgroundColor"), "rgb(255, 255, 255)")
            with self.subTest(scheme=name, state="start"):
                # The notice of a new version, as it would show.
                driver.execute_script("document.getElementById('notice').textContent = '新しい版に更新しました。'")
                self.assertEqual(self.violations(), [])
            with self.subTest(scheme=name, state="art"):
                self.page.choose_file(coloured)
                self.page.set_settings(width=40, colour=True)
                self.assertEqual(self.violations(), [])
                self.page.set_settings(width=40, fine=True, colour=False)
                self.assertEqual(self.violations(), [])
            with self.subTest(scheme=name, state="error"):
                self.page.choose_file(broken)
                self.assertEqual(self.page.state(), "error")
                self.assertEqual(self.violations(), [])
            with self.subTest(scheme=name, state="busy"):
                driver.execute_script(HOLD_POSTS_JS)
                before = self.page.conversions()
                driver.execute_script(page_test.move_slider_js("width", 70))
                self.page.wait_for(lambda: self.page.state() == "busy"
                                   and self.page.element("progress").is_displayed(), "the progress shown")
                self.assertEqual(self.violations(), [])
                driver.execute_script("window.releasePosts()")
                self.page.wait_for(lambda: self.page.conversions() > before and self.page.state() != "busy",
                                   "the conversion")


class Site_Budget(unittest.TestCase):
    """What the site holds: every file, the module's too, gzip-compressed,
    under 600 KB, and nothing the tests use."""

    def test_the_site_is_small_and_holds_no_test_tool(self):
        total = 0
        for folder, _, names in os.walk(page_test.SITE):
            for name in names:
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, page_test.SITE)
                self.assertNotIn("node_modules", relative)
                self.assertNotIn("axe", name.lower())
                with open(path, "rb") as file:
                    data = file.read()
                self.assertNotIn(b"axe-core", data, relative)
                total += len(gzip.compress(data, compresslevel=9))
        print(f"the site: {total / 1024:.0f} KB with gzip -9", file=sys.stderr)
        self.assertLess(total, 600 * 1024)


if __name__ == "__main__":
    page_test.SITE, page_test.GLYPHORA, page_test.SOURCE = (os.path.abspath(argument) for argument in sys.argv[1:4])
    page_test.FIXTURES = os.path.join(page_test.SOURCE, "testing", "fixtures")
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
