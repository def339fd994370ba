"""What both end-to-end drivers report: the game's windows at one moment,
its message boxes, and the failure a check raises. The Linux driver reads
them from the accessibility tree, the Wine driver from window messages."""


class Failure(AssertionError):
    pass


class Dialog:
    def __init__(self, role, title, text, buttons, handle=None):
        self.role, self.title, self.text, self.buttons, self.handle = role, title, text, buttons, handle

    def __repr__(self):
        return f"Dialog({self.role!r}, {self.title!r}, {self.text!r}, {self.buttons!r})"


class View:
    """What the game's windows show at one moment."""

    def __init__(self):
        self.texts = {}      # accessible name -> text of the main window's text fields
        self.lengths = {}    # accessible name -> length of that text
        self.stage = None    # 1..7: which one gallows picture is showing, None unless exactly one
        self.box_text = None
        self.box_items = []
        self.dialogs = []
        self.windows = []    # titles of the showing windows other than message boxes
        self.main_shown = False

    def text(self, name):
        return self.texts.get(name)

    def dialog(self, title):
        return next((dialog for dialog in self.dialogs if dialog.title == title), None)

    def __repr__(self):
        return (f"View(main_shown={self.main_shown}, windows={self.windows}, texts={self.texts}, "
                f"lengths={self.lengths}, stage={self.stage}, box_text={self.box_text!r}, "
                f"box_items={self.box_items}, dialogs={self.dialogs})")
