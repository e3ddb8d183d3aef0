"""A small WebDriver client over HTTP (standard library only) for Debian's chromium and
chromium-driver, with the DevTools protocol reached through the driver for touches; and a static
file server on 127.0.0.1 for the page under test."""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_browser():
    """Chromium and its driver: $KADIRO_CHROMIUM / $KADIRO_CHROMEDRIVER, else on PATH."""
    browser = os.environ.get("KADIRO_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver = os.environ.get("KADIRO_CHROMEDRIVER") or shutil.which("chromedriver")
    return browser, driver


class StaticServer:
    """Serves a folder on 127.0.0.1 from a thread; stop() closes it (the page is then offline)."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class WebDriverError(RuntimeError):
    pass


class Browser:
    """One headless Chromium session driven through chromedriver."""

    def __init__(self, width, height, ratio, timeout=30):
        browser, driver = find_browser()
        self.profile = tempfile.mkdtemp(prefix="kadiro-chromium-")
        port = free_port()
        self.driver = subprocess.Popen([driver, f"--port={port}", "--allowed-ips=127.0.0.1"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{port}"
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._call("GET", "/status")
                break
            except (OSError, WebDriverError):
                if time.monotonic() > deadline:
                    self.close()
                    raise
                time.sleep(0.1)
        args = ["--headless=new", "--disable-gpu-sandbox", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={self.profile}"]
        # Chromium refuses to start as root with its sandbox on; people run it as themselves.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": browser, "args": args,
                "mobileEmulation": {
                    "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio, "touch": True},
                    "userAgent": "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 "
                                 "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36"},
            },
            "goog:loggingPrefs": {"browser": "ALL"},
        }}}
        try:
            self.session = self._call("POST", "/session", caps)["sessionId"]
        except Exception:
            self.close()
            raise

    def _call(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as resp:
                answer = json.loads(resp.read() or b"{}")
        except urllib.error.HTTPError as e:
            try:
                answer = json.loads(e.read())
            except ValueError:
                raise WebDriverError(f"{method} {path}: HTTP {e.code}") from None
            v = answer.get("value", {})
            raise WebDriverError(f"{method} {path}: {v.get('error')}: {v.get('message', '')[:500]}") from None
        return answer.get("value", answer)

    def _s(self, path):
        return f"/session/{self.session}{path}"

    def go(self, url):
        self._call("POST", self._s("/url"), {"url": url})

    def reload(self):
        self._call("POST", self._s("/refresh"), {})

    def js(self, script, *args):
        return self._call("POST", self._s("/execute/sync"), {"script": script, "args": list(args)})

    def cdp(self, cmd, **params):
        return self._call("POST", self._s("/goog/cdp/execute"), {"cmd": cmd, "params": params})

    def tap(self, x, y, hold=0.08):
        """A finger down and up at CSS pixel (x, y), as a touch screen sends it."""
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(hold)
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def insert_text(self, text):
        """Text as a phone keyboard commits it into the focused text box."""
        self.cdp("Input.insertText", text=text)

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self._call("GET", self._s("/screenshot"))))

    def console(self):
        try:
            return [e.get("message", "") for e in self._call("POST", self._s("/se/log"), {"type": "browser"})]
        except WebDriverError:
            return []

    def close(self):
        if getattr(self, "session", None):
            try:
                self._call("DELETE", self._s(""), timeout=20)
            except (OSError, WebDriverError):
                pass
            self.session = None
        if self.driver:
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
            self.driver = None
        shutil.rmtree(self.profile, ignore_errors=True)
