#!/usr/bin/env python3
"""Takes the screenshots of the Windows program under Wine for the README:
docs/ordfange-wine.png (the main window during a game) and
docs/about-wine.png (the about window).

    python3 scripts/wine-screenshots.py [BUILD]   (default: build-win64)

BUILD is a 64-bit Windows build with the game and the test driver built
(cmake --build BUILD --target ordfange e2e_driver e2e_notepad). The prefix
is the test runs' own (scripts/winerun.py): the faces the game names that
Windows has and Debian lacks are replaced by Debian's metric-compatible ones
(Liberation for Arial, MS Sans Serif and Courier New, the URW faces for
Shelley and Monotony), so the pictures show what a Windows user sees.
"""

import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
sys.dont_write_bytecode = True
import wineharness  # noqa: E402
from view import png  # noqa: E402
from Xlib import X, display  # noqa: E402


def grab(screen, box, path):
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    data = screen.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
    rows = []
    for y in range(height):
        line = data[y * width * 4:(y + 1) * width * 4]
        row = bytearray(width * 3)
        row[0::3], row[1::3], row[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(row))
    with open(path, "wb") as out:
        out.write(png(width, height, rows))
    print(path)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-win64"))
    os.environ.setdefault("ORDFANGE_WINE_TOOLS", os.path.join(build, "tests", "e2e", "wine"))
    with wineharness.Scenario(os.path.join(build, "src", "win32", "ordfange.exe")) as s:
        s.write("Dyr.txt", b"Vild Dyr\r\n")
        s.write("Frugt.txt", b"Kiwi\r\n")
        game = s.game().start()
        game.wait_main(lambda v: v.text("Ordet") == ".... ...", "the first game")
        game.type("dxq")
        screen = display.Display(s.wine.display).screen().root

        def shoot(handle, file_name):
            time.sleep(1)  # let the window paint
            answer = game.driver.ask("rect", handle)
            box = tuple(int(field) for field in answer[0].split()[1:])
            grab(screen, box, os.path.join(root, "docs", file_name))

        view = game.wait_main(lambda v: v.text("Forkerte bogstaver") == "xq", "two misses")
        shoot(view.handles["main"], "ordfange-wine.png")
        game.key("alt+o")
        view = game.wait_for("the about window", lambda v: "about" in v.handles and v.windows.count("Ordfange") == 2)
        shoot(view.handles["about"], "about-wine.png")
        game.close_main()
        game.wait_exit()


if __name__ == "__main__":
    main()
