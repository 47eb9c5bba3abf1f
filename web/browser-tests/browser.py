"""The web page in a real browser, for the tests: the site served from a
local web server, Debian's Chromium headless under Debian's ChromeDriver, and
a small driver of the page's controls that waits for each conversion.

Run by /usr/bin/python3, which has Debian's python3-selenium.
"""
import contextlib
import functools
import http.server
import json
import os
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# A conversion of the pictures here takes milliseconds; this is only how long
# a stuck page is waited for before the test fails.
WAIT_SECONDS = 60


class _Recording_Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the site quietly and notes every request, the page's worker's
    too, as (path, status code) in the server's `asked` list; adds the
    server's `headers` to every answer."""

    def end_headers(self):
        for name, value in self.server.headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_request(self, code="-", size="-"):
        self.server.asked.append((urllib.parse.urlsplit(self.path).path, str(code)))

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(site, asked=None, headers=None):
    """The site on http://127.0.0.1:PORT/ for as long as the block runs; each
    request is appended to `asked` as (path, status code). `headers` (a dict)
    are sent with every answer."""
    handler = functools.partial(_Recording_Handler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.asked = asked if asked is not None else []
    server.headers = headers or {}
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/"
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


def start_browser(download_folder=None, window_size="1280,900", profile=None, log_path=None):
    """Debian's Chromium, headless, under Debian's ChromeDriver. Downloads go
    to `download_folder`; `profile` is a folder for a profile of its own (a
    fresh one each time by default); `log_path` keeps the browser's own log,
    the page's and its worker's console among it."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                     f"--window-size={window_size}", "--lang=ja", "--force-device-scale-factor=1",
                     # No name but the local server's resolves: a page that
                     # reached for anything elsewhere would fail here.
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    if profile:
        options.add_argument(f"--user-data-dir={profile}")
        options.add_argument("--no-first-run")
    if download_folder:
        options.add_experimental_option("prefs", {
            "download.default_directory": download_folder,
            "download.prompt_for_download": False,
        })
    # "performance" carries the page's network events.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if log_path:
        options.add_argument("--enable-logging=stderr")
        service = Service(CHROMEDRIVER, log_path=log_path, service_args=["--enable-chrome-logs"])
    else:
        service = Service(CHROMEDRIVER)
    driver = webdriver.Chrome(service=service, options=options)
    if download_folder:
        driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": download_folder})
    return driver


class Page:
    """The page in one browser, with its own download folder; opened with
    `query` after its address (e.g. "?palette=builtin")."""

    def __init__(self, url, query=""):
        self.url = url
        self.query = query
        self._downloads = tempfile.TemporaryDirectory()
        self.downloads = self._downloads.name
        self.driver = start_browser(self.downloads)

    def close(self):
        self.driver.quit()
        self._downloads.cleanup()

    # ---- waiting ----

    def conversions(self):
        return int(self.body().get_attribute("data-conversions") or 0)

    def wait_for(self, condition, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.02)
        raise AssertionError(f"waited {WAIT_SECONDS} s for {what}; page state "
                             f"{self.body().get_attribute('data-state')!r}, error {self.error()!r}")

    def after_conversion(self, action):
        """Does `action`, then waits until the conversion it started has ended."""
        before = self.conversions()
        action()
        self.wait_for(lambda: self.conversions() > before and self.state() != "busy", "the conversion")

    # ---- reading ----

    def body(self):
        return self.driver.find_element(By.TAG_NAME, "body")

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def state(self):
        return self.body().get_attribute("data-state")

    def art(self):
        """The text art as the page shows it: its lines joined by LF."""
        return self.driver.execute_script("return document.getElementById('art').textContent")

    def error(self):
        return self.driver.execute_script("return document.getElementById('error').textContent")

    def requested_addresses(self):
        """Every address the page asked for since the last call (its worker's
        requests are not among them: the server notes those)."""
        addresses = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                addresses.append(message["params"]["request"]["url"])
        return addresses

    def value(self, element_id):
        return self.driver.execute_script(f"return document.getElementById('{element_id}').value")

    def checked(self, element_id):
        return self.driver.execute_script(f"return document.getElementById('{element_id}').checked")

    # ---- doing ----

    def open(self, clear_settings=True):
        self.driver.get(self.url + self.query)
        if clear_settings:
            self.driver.execute_script("localStorage.clear()")
            self.driver.get(self.url + self.query)
        self.wait_for(lambda: self.conversions() >= 1, "the built-in picture's art")

    def reload(self):
        self.driver.refresh()
        self.wait_for(lambda: self.conversions() >= 1, "the art after reloading")

    def set_range(self, element_id, value):
        """Moves a slider as a user's drag does: its value, then an input event."""
        if int(self.value(element_id)) == value:
            return
        self.after_conversion(lambda: self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); e.value = arguments[1];"
            "e.dispatchEvent(new Event('input', {bubbles: true}));", element_id, str(value)))

    def set_checkbox(self, element_id, ticked):
        if self.checked(element_id) != ticked:
            self.after_conversion(lambda: self.element(element_id).click())

    def set_settings(self, width=60, correction=0, negative=False, fine=False, colour=False):
        self.set_range("width", width)
        self.set_range("correction", correction)
        self.set_checkbox("negative", negative)
        self.set_checkbox("fine", fine)
        self.set_checkbox("colour", colour)

    def choose_file(self, path):
        """The picture chosen with the file chooser; waits for its conversion."""
        self.after_conversion(lambda: self.element("picture-file").send_keys(os.path.abspath(path)))

    def downloaded(self, click_id, name):
        """Clicks a save button and returns the bytes of the file it saved."""
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        self.element(click_id).click()
        self.wait_for(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload")
                      and os.path.getsize(path) > 0, f"the download {name}")
        with open(path, "rb") as file:
            return file.read()
