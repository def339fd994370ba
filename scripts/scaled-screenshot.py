#!/usr/bin/env python3
"""Takes the screenshot of the Linux program on a scaled desktop for the
README: docs/ordfange-scaled.png, the main window during a game on a screen
of 192 dots per inch (a desktop scaled to 200 %), in a private X server.

    python3 scripts/scaled-screenshot.py [BUILD]   (default: build)

BUILD is a Linux build with the game built; the Python must have the AT-SPI
bindings of the end-to-end tests (/usr/bin/python3 after
scripts/install-deps.sh).
"""

import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
sys.dont_write_bytecode = True
import harness  # noqa: E402


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
    with harness.Scenario(os.path.join(build, "ordfange"), dpi=192) as s:
        s.write("Dyr.txt", b"Vild Dyr\r\n")
        s.write("Frugt.txt", b"Kiwi\r\n")
        game = s.game().start()
        game.wait_main(lambda v: v.text("Ordet") == ".... ...", "the first game")
        game.type("dxq")
        game.wait_main(lambda v: v.text("Forkerte bogstaver") == "xq", "two misses")
        time.sleep(1)  # let the window paint
        path = os.path.join(root, "docs", "ordfange-scaled.png")
        with open(path, "wb") as out:
            out.write(harness.png(*game.x.image(game.main_window())))
        print(path)
        game.close_main()
        game.wait_exit()


if __name__ == "__main__":
    main()
