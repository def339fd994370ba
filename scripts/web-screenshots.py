#!/usr/bin/env python3
"""Takes the screenshots of the web page for the README, in headless
Chromium through the test driver (tests/e2e/webharness.py):
docs/web-chromium.png (a game at 1280x800), docs/web-tablet.png (the same on
a tablet's screen, 820x1180, as an iPad Air held upright), docs/web-editor.png
(the page's list editor) and docs/web-question.png (a question dialog).

    python3 scripts/web-screenshots.py [SITE]   (default: build-web/site)

SITE is the site scripts/build-web.sh built; it is served by
scripts/serve-web.sh on a free port of 127.0.0.1 with a fresh profile.
"""

import os
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
sys.dont_write_bytecode = True
import webharness  # noqa: E402

DOCS = os.path.join(root, "docs")
TABLET = (820, 1180)


def shoot(game, name):
    path = os.path.join(DOCS, name)
    with open(path, "wb") as out:
        out.write(game.driver.get_screenshot_as_png())
    print(path)


def main(argv):
    site = argv[1] if len(argv) > 1 else os.path.join(root, "build-web", "site")
    with webharness.Scenario(site) as s:
        s.write("Dyr.txt", "Bjørn\r\nRæv\r\nMåge\r\nSolsort\r\n".encode("cp1252"))
        game = s.game().start()
        game.wait_main(lambda v: v.text("Ordet"), "the first game")
        game.type("rsx")
        game.wait_main(lambda v: "x" in v.text("Forkerte bogstaver"), "a miss")
        game.driver.execute_script("document.activeElement && document.activeElement.blur()")
        shoot(game, "web-chromium.png")

        browser = game.browser
        browser.cdp("Emulation.setDeviceMetricsOverride",
                    {"width": TABLET[0], "height": TABLET[1], "deviceScaleFactor": 1, "mobile": True})
        game.wait_main(lambda v: v.text("Ordet"), "the game on the tablet's screen")
        game.driver.execute_script("window.dispatchEvent(new Event('resize'))")
        shoot(game, "web-tablet.png")
        browser.cdp("Emulation.clearDeviceMetricsOverride")
        game.driver.execute_script("window.dispatchEvent(new Event('resize'))")

        game.editor_stand_in = False
        game.menu("menu-Lister", "menu-Edit")
        game.wait_for("the list editor", lambda v: v.editor is not None)
        shoot(game, "web-editor.png")
        game.driver.find_element("id", "editor-cancel").click()
        game.wait_main()

        game.click("box")
        game.key("ctrl+a")
        game.type("Frugt")
        game.click("Nyt ord")
        game.wait_dialog("Meddelelse")
        shoot(game, "web-question.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
