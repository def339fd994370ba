#!/usr/bin/python3
"""Takes the page's screenshots for docs/ in headless Chromium (Debian's
chromium and chromium-driver, through python3-selenium): the main window at
1280x800 and on a tablet (1024x768), a question dialog, the list editor, the
sharing dialog of "Del listen…" and the question that its link brings; and
on a phone with its on-screen keyboard up, upright and on its side.
Serves build-web/site itself on a free port of 127.0.0.1; a fresh browser
profile each run.

    /usr/bin/python3 scripts/web-screenshots.py   # after scripts/build-web.sh
"""
import base64
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(ROOT, "build-web", "site")
DOCS = os.path.join(ROOT, "docs")


# A phone's on-screen keyboard up over the bottom of the page, from
# arguments[0] CSS pixels down, as iOS Safari shows it: the visual viewport
# ends there. Chromium cannot emulate that, so the page's visualViewport says
# so, and a grey stand-in shows where the keyboard is.
KEYBOARD = """
Object.defineProperty(visualViewport, 'height', {configurable: true, get: () => arguments[0]});
visualViewport.dispatchEvent(new Event('resize'));
const keyboard = document.createElement('div');
keyboard.textContent = 'tastatur';
Object.assign(keyboard.style, {position: 'fixed', left: 0, right: 0, top: arguments[0] + 'px', bottom: 0,
  zIndex: 100, background: '#d1d3d9', color: '#666', font: '20px sans-serif', display: 'flex',
  alignItems: 'center', justifyContent: 'center'});
document.body.appendChild(keyboard);
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    if not os.path.exists(os.path.join(SITE, "index.html")):
        sys.exit("build-web/site is not built: run scripts/build-web.sh first")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="ordfange-shots-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(30)
    try:
        def viewport(width, height):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

        def shot(name):
            time.sleep(0.3)
            data = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
            with open(os.path.join(DOCS, name), "wb") as out:
                out.write(base64.b64decode(data))
            print("docs/" + name)

        def ready():
            for _ in range(200):
                if driver.execute_script("return document.documentElement.dataset.ready") == "1":
                    return
                time.sleep(0.05)
            raise RuntimeError("the page did not get ready")

        viewport(1280, 800)
        driver.get(url)
        ready()
        word = driver.find_element(By.ID, "Edit1")
        word.send_keys("eaqx")
        shot("web-chromium.png")
        viewport(1024, 768)
        driver.execute_script("dispatchEvent(new Event('resize'))")
        shot("web-tablet.png")
        viewport(1280, 800)
        driver.execute_script("dispatchEvent(new Event('resize'))")
        box = driver.find_element(By.ID, "ComboBox1")
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys("Dyr")
        driver.find_element(By.ID, "Button1").click()
        shot("web-question.png")
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        shot("web-editor.png")
        driver.find_element(By.ID, "editor-cancel").click()

        # A sample list shared, and its link opened in a browser that has
        # no list of that name.
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys("Frugt")
        driver.find_element(By.ID, "Button1").click()
        driver.find_element(By.ID, "menu-Lister").click()
        driver.find_element(By.ID, "menu-Share").click()
        for _ in range(200):
            if driver.execute_script("return !document.getElementById('share-qr').hidden"):
                break
            time.sleep(0.05)
        shot("web-share.png")
        link = driver.find_element(By.ID, "share-link").get_attribute("value")
        driver.find_element(By.ID, "share-close").click()
        driver.find_element(By.ID, "menu-Lister").click()
        driver.find_element(By.ID, "menu-Delete").click()
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        driver.get(link)
        for _ in range(200):
            if driver.execute_script("return !document.getElementById('dialog-layer').hidden"):
                break
            time.sleep(0.05)
        shot("web-link-question.png")
        for name, width, height, left in (("web-phone-portrait.png", 390, 844, 508),
                                          ("web-phone-landscape.png", 844, 390, 190)):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
            driver.get(url)
            ready()
            driver.find_element(By.ID, "Edit1").send_keys("eaqx")
            driver.execute_script(KEYBOARD, left)
            shot(name)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
