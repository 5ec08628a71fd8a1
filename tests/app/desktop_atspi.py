#!/usr/bin/python3
"""One working session with the real program, driven as an assistive
technology drives it: through the desktop accessibility bus (AT-SPI).

Controls are found by their accessible names, the way a screen reader
user finds them, never by screen coordinates; text goes in as key
presses, so every box runs the handling a user's typing runs. The
figures the Report screen shows are read through accessibility and held
to kelvane-calc's figures for the saved file.

Run by desktop_atspi.sh, which starts the display, the session bus, the
accessibility bus and a window manager. Arguments:
    PROGRAM-FOLDER  a writable copy of the program folder
    WORK-FOLDER     where the projects are saved
    SHOTS-FOLDER    screenshots go here, or "-" for none
"""

import json
import os
import struct
import subprocess
import sys
import time

import pyatspi

PROGRAM_DIR, WORK_DIR, SHOTS_DIR = sys.argv[1:4]
PROGRAM = os.path.join(PROGRAM_DIR, "kelvane")
CALC = os.path.join(PROGRAM_DIR, "kelvane-calc")
# kelvane-calc opens its database for exclusive use, and the running
# program holds the one in its folder: the calculation reads a copy.
CALC_DB = os.path.join(WORK_DIR, "reference-copy.mdb")

STEP_TIMEOUT = 20.0  # seconds any one expected change may take

# Report rows by caption, and the field kelvane-calc reports each under.
GAIN_ROWS = (
    [("Through Wall %d" % w, "wall %d" % w) for w in range(1, 5)]
    + [("Through Walls 5 & 6", "wall 0"), ("Through Ceiling", "ceiling"), ("Through Floor", "floor")]
    + [("Through Aperture %d" % a, "load %d" % a) for a in range(1, 9)]
    + [("From Ventilation", "ventilation"), ("Maintenance", "service"), ("From Infiltration", "doors"),
       ("From People", "people"), ("From El. Appliances", "lights"), ("From Misc. Sources", "motors"),
       ("Total", "total")]
)
LOAD_ROWS = [
    ("Enclosures (temp. diff.)", "env"), ("Enclosures (solar rad.)", "sol"),
    ("Fenestration (temp. diff.)", "prod"), ("Fenestration (solar rad.)", "resp"),
    ("Ventilation/Infiltration", "amb"), ("Maintenance/Internal", "sup"), ("Safety", "safe"),
    ("Total", "total"),
]


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls `probe` until it returns something true; fails after `timeout`."""
    end = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Exception as e:  # the tree changes under us while windows come and go
            last_error = e
        if time.monotonic() > end:
            raise Failure("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))
        time.sleep(0.05)


# --- the accessible tree ---------------------------------------------------

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "kelvane":
            return app
    return None


def states(acc):
    return acc.getState()


def showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def descendants(root, predicate):
    """Every descendant matching `predicate`, without entering the popup
    lists of drop-down lists (thousands of entries)."""
    found = []

    def walk(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            role = child.getRole()
            if predicate(child):
                found.append(child)
            if role not in (pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX):
                walk(child)

    walk(root)
    return found


def find(root, role=None, name=None, description=None, shown=True):
    def match(acc):
        return ((role is None or acc.getRoleName() == role)
                and (name is None or acc.name == name)
                and (description is None or acc.description == description)
                and (not shown or showing(acc)))
    hits = descendants(root, match)
    return hits[0] if hits else None


def top_window(title_start, role=None):
    """A window of the program whose title starts with `title_start`."""
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name.startswith(title_start) and (role is None or w.getRoleName() == role):
            return w
    return None


def named(acc, name):
    """Whether `acc` is the control a user knows as `name`. On this desktop
    a drop-down list announces its entry as its name, so the program puts
    what the list is for into its description as well."""
    return acc.name == name or (acc.getRoleName() == "combo box" and acc.description == name)


def control(window, name, role=None):
    def probe():
        hits = descendants(window, lambda a: named(a, name) and (role is None or a.getRoleName() == role)
                           and showing(a))
        return hits[0] if hits else None
    return wait_for("control %r" % name, probe)


def text_of(acc):
    return acc.queryText().getText(0, -1)


# --- acting as a user ------------------------------------------------------

def press(acc):
    actions = acc.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "Toggle", "Click", "press", "click"):
            actions.doAction(i)
            return
    actions.doAction(0)


def keys(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)


KEYSYMS = {"Return": 0xFF0D, "Tab": 0xFF09, "Escape": 0xFF1B, "Home": 0xFF50, "Down": 0xFF54,
           "Up": 0xFF52, "Right": 0xFF53, "End": 0xFF57, "F1": 0xFFBE, "F3": 0xFFC0, "BackSpace": 0xFF08,
           }


def keysym(name):
    # A single letter is its own keysym.
    return KEYSYMS.get(name) or ord(name)


def key(name):
    pyatspi.Registry.generateKeyboardEvent(keysym(name), None, pyatspi.KEY_SYM)


MODIFIER_MASKS = {"Shift": 1 << 0, "Control": 1 << 2, "Alt": 1 << 3}


def chord(*names):
    """A key with modifiers held, e.g. chord("Control", "s")."""
    *mods, last = names
    mask = 0
    for m in mods:
        mask |= MODIFIER_MASKS[m]
    pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        key(last)
    finally:
        pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_UNLOCKMODIFIERS)


def focused(acc):
    return states(acc).contains(pyatspi.STATE_FOCUSED)


def focus(acc):
    acc.queryComponent().grabFocus()
    wait_for("the focus in %r" % acc.name, lambda: focused(acc))


def enter(window, name, typed, shown_after):
    """Types into the box named `name`, leaves it with Tab and waits for
    the text it writes back on leaving."""
    box = control(window, name, "text")
    focus(box)
    # The box selects its whole text on receiving the focus: typing replaces it.
    wait_for("%r selected" % name, lambda: box.queryText().getNSelections() > 0 or not text_of(box))
    keys(typed)
    wait_for("%r to read %r" % (name, typed), lambda: text_of(box).startswith(typed))
    key("Tab")
    wait_for("%r to show %r on leaving" % (name, shown_after), lambda: text_of(box) == shown_after)


def choose(window, name, entry):
    """Chooses `entry` in the drop-down list named `name` as a keyboard
    user does: opens the list, moves to the entry with the arrow keys and
    takes it with Enter."""
    combo = control(window, name, "combo box")
    popup = combo.getChildAtIndex(0)
    entries = [popup.getChildAtIndex(i).name for i in range(popup.childCount)]
    if entry not in entries:
        raise Failure("%r does not offer %r" % (name, entry))
    if combo.name == entry:
        return
    press(combo)  # opens the list
    wait_for("the list of %r to open" % name, lambda: showing(popup))
    key("Home")
    for _ in range(entries.index(entry)):
        key("Down")
    key("Return")
    wait_for("%r to show %r" % (name, entry), lambda: combo.name == entry)
    wait_for("the list of %r to close" % name, lambda: not showing(popup))


def check(window, name, checked=True):
    box = control(window, name, "check box")
    if states(box).contains(pyatspi.STATE_CHECKED) != checked:
        press(box)
    wait_for("%r %s" % (name, "checked" if checked else "clear"),
             lambda: states(box).contains(pyatspi.STATE_CHECKED) == checked)


def toggle(window, name, checked):
    """Changes the check box named `name` through its Toggle action, as a
    screen reader's "activate" does: no click, no key."""
    box = control(window, name, "check box")
    if states(box).contains(pyatspi.STATE_CHECKED) == checked:
        raise Failure("%r is already %s" % (name, "checked" if checked else "clear"))
    actions = box.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Toggle" not in names:
        raise Failure("%r offers no Toggle action, only %r" % (name, names))
    actions.doAction(names.index("Toggle"))
    wait_for("%r %s" % (name, "checked" if checked else "clear"),
             lambda: states(box).contains(pyatspi.STATE_CHECKED) == checked)


# Where the project file holds the two check boxes' states (16-bit, 0 or 1).
CHECK_OFFSETS = {"Minimum Rate": 648, "Detailed": 720}


def saved_checks(project):
    with open(project, "rb") as f:
        data = f.read()
    return {name: struct.unpack_from("<h", data, at)[0] for name, at in CHECK_OFFSETS.items()}


def toolbar(main, key_word):
    press(control(main, key_word, "push button"))


def menu(menu_key, item_key):
    """A menu command by its access keys, e.g. menu("v", "a") for View >
    American Units. The keyboard, not the accessibility action: an action
    that opens a modal dialog would hold the bus call until it closes."""
    chord("Alt", menu_key)
    key(item_key)


def message_box(expected_text, answer):
    """Answers the message box showing `expected_text`."""
    def box():
        app = application()
        for alert in descendants(app, lambda a: a.getRoleName() == "alert"):
            if find(alert, role="label", name=expected_text) and showing(alert):
                return alert
        return None
    alert = wait_for("the message %r" % expected_text, box)
    if alert.name != "Kelvane":
        raise Failure("message box titled %r, not 'Kelvane'" % alert.name)
    press(control(alert, answer, "push button"))
    wait_for("the message to close", lambda: not showing(alert) or box() is None)


def file_dialog(title, path, returns_to=None):
    """Types `path` into the file dialog titled `title` and accepts it;
    the window `returns_to` gives (the main window when none) has the
    keyboard again afterwards."""
    dialog = wait_for("the dialog %r" % title, lambda: top_window(title, "dialog"))
    name_box = wait_for("the file name box",
                        lambda: next((t for t in descendants(dialog, lambda a: a.getRoleName() == "text"
                                                            and showing(a) and focused(a))), None))
    name_box.queryEditableText()  # a text the user can type into
    keys(path)
    wait_for("the typed name", lambda: text_of(name_box) == path)
    # The dialog's completer may still be catching up with the typing (a
    # slow build, a loaded machine) and take the first Return for itself;
    # Return again while the dialog stays open with the whole name typed.
    end = time.monotonic() + STEP_TIMEOUT
    while True:
        key("Return")
        try:
            wait_for("the dialog %r to close" % title, lambda: top_window(title, "dialog") is None, timeout=3.0)
            break
        except Failure:
            if time.monotonic() > end or text_of(name_box) != path:
                shot("stuck-dialog")
                raise
    back = returns_to or (lambda: top_window("Kelvane 2.0e - ", "frame"))
    wait_for("the window to be active again", lambda: any(active(w) for w in [back()] if w))


def shot(name):
    if SHOTS_DIR != "-":
        time.sleep(0.3)  # let the last paint reach the screen; nothing is decided on it
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS_DIR, name + ".png")], check=False)


# --- the report ------------------------------------------------------------

def report_cells(report):
    """{description: text} of the Report screen's cells: each figure and
    share cell describes itself by its row caption and column ("Through
    Wall 1, Heat Gain (Watts)", "Total, Ratio (%) of heat load")."""
    cells = {}
    for label in descendants(report, lambda a: a.getRoleName() == "label" and a.description):
        cells[label.description] = label.name
    return cells


def expected_from_calc(project, units):
    out = subprocess.run([CALC, "--db", CALC_DB, "--units", units, "--format", "json", project],
                         check=True, capture_output=True, text=True, timeout=60).stdout
    return json.loads(out)["projects"][0]


def compare_report(report, project, units):
    heading = {"si": ("Heat Gain (Watts)", "Heat Load (Watts)"), "us": ("Heat Gain (BTU/h)", "Heat Load (BTU/h)")}[units]
    expected = expected_from_calc(project, units)
    if expected.get("error"):
        raise Failure("kelvane-calc could not show %s: %s" % (project, expected["error"]))

    def wanted():
        want = {}
        for caption, key_ in GAIN_ROWS:
            want["%s, %s" % (caption, heading[0])] = expected["gain " + key_]
            want["%s, Ratio (%%) of heat gain" % caption] = expected["ratio " + key_]
        for caption, key_ in LOAD_ROWS:
            want["%s, %s" % (caption, heading[1])] = expected["rload " + key_]
            want["%s, Ratio (%%) of heat load" % caption] = expected["rlratio " + key_]
        return want

    want = wanted()
    def differences():
        cells = report_cells(report)
        missing = [k for k in want if k not in cells]
        if missing:
            return "cells not exposed: %s" % missing[:5]
        diff = ["%s: screen %r, kelvane-calc %r" % (k, cells[k], v) for k, v in want.items() if cells[k] != v]
        return "\n  ".join(diff)

    last = [None]

    def same():
        last[0] = differences()
        return not last[0]

    try:
        wait_for("the Report screen to show kelvane-calc's figures", same, timeout=10)
    except Failure:
        raise Failure("Report screen differs from kelvane-calc (%s):\n  %s" % (units, last[0]))
    total = want["Total, %s" % heading[0]]
    log("report matches kelvane-calc in %s units: total gain %s, %d cells" % (units, total, len(want)))


# --- the session -----------------------------------------------------------

def active(acc):
    return states(acc).contains(pyatspi.STATE_ACTIVE)


def main_window(title_start="Kelvane 2.0e - "):
    """The main window once it has the keyboard: keys sent before that go nowhere."""
    main = wait_for("the main window", lambda: top_window(title_start, "frame"), timeout=60)
    # A loaded machine may take long to hand the new window the keyboard.
    wait_for("the main window to be active", lambda: active(main), timeout=60)
    return main


def screen(main, caption):
    """Brings a screen forward with its toolbar button; its controls are
    looked for inside it only, since the screens behind it are showing
    too as far as accessibility can tell."""
    toolbar(main, caption)
    return wait_for("the %s screen" % caption,
                    lambda: next(iter(descendants(main, lambda a: a.name == caption and a.getRoleName()
                                                  in ("filler", "panel", "internal frame"))), None))


def start():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([PROGRAM], env=env)


def ended(process, timeout=STEP_TIMEOUT):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure("the program did not end")


def enter_office(main):
    enc = screen(main, "Enclosures")
    choose(enc, "Wall 1 orientation", "West")
    enter(enc, "Height of all walls", "2700", "2700 mm")
    enter(enc, "Wall 1 length", "6000", "6000 mm")
    enter(enc, "Wall 2 length", "4500", "4500 mm")
    for wall in ("Wall 1", "Wall 2"):
        choose(enc, wall + " type", "External (medium)")
        choose(enc, wall + " insulation", "Rock wool batt 100")
        enter(enc, wall + " number of insulation layers", "1", "1")
        enter(enc, wall + " portion of solar radiation", "100", "100 %")
    choose(enc, "Construction", "Average")
    shot("enclosures")

    fen = screen(main, "Fenestration")
    choose(fen, "Aperture 1 fenestration product", "Dbl low-e Ar, Al-TB")
    choose(fen, "Aperture 1 place of installation", "Wall 1 (West)")
    enter(fen, "Aperture 1 height", "1500", "1500 mm")
    enter(fen, "Aperture 1 width", "2400", "2400 mm")
    enter(fen, "Aperture 1 total quantity", "1", "1")
    choose(fen, "Aperture 1 interior shading", "Venetian Blinds (at 45°)")
    shot("fenestration")

    reg = screen(main, "Regime")
    choose(reg, "City", "London, UK")
    check(reg, "Detailed", True)
    toggle(reg, "Minimum Rate", True)
    enter(reg, "Minimum Rate of Outside Air Supply per Person", "30", "30 cu.m/h")
    enter(reg, "Number of People Appearing Inside at One Time", "4", "4")
    enter(reg, "Daily Average Total Power of Electric Appliances", "800", "800 W")
    shot("regime")
    # Without the detail the frame goes and the percentage counts instead.
    toggle(reg, "Detailed", False)
    wait_for("the percentage box", lambda: find(reg, role="text", name="Maintenance Heat Gains Percentage"))


def dialogs(main):
    """About, and the insulation editor's Find with Find Next (F3): each
    search goes on from the record the last one found."""
    menu("h", "a")
    about = wait_for("the About box", lambda: top_window("About", "dialog"))
    shot("about")
    press(control(about, "OK", "push button"))
    wait_for("the About box to close", lambda: top_window("About", "dialog") is None)
    # The menu keys go to the main window only once it has the keyboard back.
    wait_for("the main window to be active again", lambda: active(main), timeout=60)

    menu("e", "i")
    editor = wait_for("the insulation editor", lambda: top_window("Insulation", "dialog"))
    name = control(editor, "Insulation Name", "text")
    shot("insulation-editor")
    press(control(editor, "Find Record...", "push button"))
    query = wait_for("the Find Record dialog", lambda: top_window("Find Record", "dialog"))
    wait_for("the Find Record box", lambda: focused(control(query, "Enter insulation name:", "text")))
    shot("find-record")
    keys("wool")
    key("Return")
    wait_for("the first wool", lambda: text_of(name) == "Glass wool batt 100")
    # F3 goes to the editor only once it has the keyboard back from the
    # closing Find Record dialog; a loaded machine may take a while.
    wait_for("the Find Record dialog to close", lambda: not showing(query))
    wait_for("the insulation editor to be active again", lambda: active(editor), timeout=60)
    for expected in ("Glass wool batt 150", "Glass wool board HD"):
        key("F3")
        wait_for("Find Next to reach %r" % expected, lambda: text_of(name) == expected)
    # Nothing was edited: closing asks nothing.
    key("Escape")
    wait_for("the editor to close", lambda: top_window("Insulation", "dialog") is None)
    wait_for("the main window to be active again", lambda: active(main), timeout=60)


# --- a job ---------------------------------------------------------------

JOB_TITLE = "Kelvane 2.0e - Job - "
# The room table's columns (engine/job.h, JobColumn).
ROOM, COUNT, TOTAL, SENSIBLE, LATENT, SHR, SUPPLY_AIR, SUPPLY_FLOW = 0, 1, 3, 4, 5, 6, 7, 8


def table_rows(table):
    """The cells' texts of the Rooms table, row by row."""
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def tenths(figure):
    return round(float(figure) * 10)


def figure(tenths_):
    return "%s%d.%d" % ("-" if tenths_ < 0 else "", abs(tenths_) // 10, abs(tenths_) % 10)


def build_job(main, rooms, job_file):
    """A job of three rooms built in the Job window as a keyboard user
    builds it: File > New Job..., Add Rooms... with the three files at
    once, one count changed in its cell; the block total row against the
    rows added up by hand, and the saved job against kelvane-calc."""
    # On a loaded machine the menu may not be open yet when the letter
    # comes: then the keys are pressed again.
    job = None
    for attempt in range(3):
        menu("f", "j")
        try:
            job = wait_for("the Job window", lambda: top_window(JOB_TITLE + "Untitled job"), timeout=20)
            break
        except Failure:
            if attempt == 2:
                raise
            key("Escape")
    wait_for("the Job window to be active", lambda: active(job), timeout=60)
    table = control(job, "Rooms", "table")
    if len(table_rows(table)) != 1:
        raise Failure("a new job shows %r, not the block row alone" % table_rows(table))

    chord("Alt", "a")  # Add Rooms...
    file_dialog("Add Rooms", " ".join('"%s"' % r for r in rooms), returns_to=lambda: job)
    names = [os.path.splitext(os.path.basename(r))[0] for r in rooms]
    wait_for("the three rooms and the block row",
             lambda: [row[ROOM] for row in table_rows(table)] == names + ["Block total"])
    wait_for("the caption to mark the job changed", lambda: job.name.endswith(" *"))

    # The table follows the diversity factor in the tab order; the last
    # room added is its current row: Right to its count, type, Enter.
    focus(control(job, "Diversity factor"))
    key("Tab")
    key("Right")
    keys("4")
    key("Return")
    wait_for("the count of %r to read 4" % names[-1], lambda: table_rows(table)[2][COUNT] == "4")

    def block_is_the_hand_sum():
        rows = table_rows(table)
        counts = [int(row[COUNT]) for row in rows[:3]]
        block = rows[3]
        for column in (TOTAL, SENSIBLE, LATENT, SUPPLY_FLOW):
            if block[column] != figure(sum(n * tenths(row[column]) for n, row in zip(counts, rows))):
                return False
        return block[COUNT] == "6"
    wait_for("the block total to add up the rows times their counts", block_is_the_hand_sum)
    rows = table_rows(table)
    label = control(job, "Block total", "label")
    statement = "Block total: %s W for 6 rooms (sum of room peaks; the plant peak may be lower)" % rows[3][TOTAL]
    wait_for("the block lines", lambda: label.description.startswith(statement))
    shot("job")

    chord("Control", "s")
    file_dialog("Save Job As", job_file, returns_to=lambda: job)
    wait_for("the caption to name the job", lambda: job.name == JOB_TITLE + job_file)
    out = subprocess.run([CALC, "--db", CALC_DB, "--format", "json", job_file],
                         check=True, capture_output=True, text=True, timeout=60).stdout
    calc = json.loads(out)["job"]
    shown = [(row[ROOM], row[COUNT], row[TOTAL], row[SENSIBLE], row[LATENT], row[SUPPLY_FLOW]) for row in rows[:3]]
    reported = [(r["name"], str(r["count"]), r["rload total"], r["sensible"], r["latent"], r["supply airflow"])
                for r in calc["rooms"]]
    if shown != reported:
        raise Failure("the Job window shows %r, kelvane-calc reports %r" % (shown, reported))
    block = calc["block"]
    if (block["sum of room peaks"], block["sensible"], block["supply airflow"]) != \
            (rows[3][TOTAL], rows[3][SENSIBLE], rows[3][SUPPLY_FLOW]):
        raise Failure("block row %r, kelvane-calc's block %r" % (rows[3], block))
    log("job of three rooms matches kelvane-calc: block total %s W, sensible %s W, %s m³/h"
        % (rows[3][TOTAL], rows[3][SENSIBLE], rows[3][SUPPLY_FLOW]))

    press(control(job, "Close job window", "push button"))
    wait_for("the Job window to close", lambda: not showing(job))
    wait_for("the main window to be active again", lambda: active(main), timeout=60)


def run():
    os.makedirs(WORK_DIR, exist_ok=True)
    subprocess.run(["cp", os.path.join(PROGRAM_DIR, "kelvane.mdb"), CALC_DB], check=True)
    office = os.path.join(WORK_DIR, "office.rcf")
    back = os.path.join(WORK_DIR, "office-back.rcf")

    log("== first start: database choice")
    program = start()
    choice = wait_for("the database choice", lambda: top_window("Kelvane Database Choice", "dialog"), timeout=60)
    shot("database-choice")
    press(control(choice, "Countries of the World", "radio button"))
    press(control(choice, "Done", "push button"))
    message_box("You have chosen 'Countries of the World' database. Do you want to set it up?", "Yes")
    main = main_window("Kelvane 2.0e - Untitled")
    shot("main-start")

    log("== a project entered by keyboard")
    enter_office(main)
    try:
        wait_for("the modified mark", lambda: main.name == "Kelvane 2.0e - Untitled*")
    except Failure:
        raise Failure("the caption reads %r, not 'Kelvane 2.0e - Untitled*'" % main.name)

    log("== About and the insulation editor's Find Next")
    dialogs(main)

    log("== save with the standard key")
    chord("Control", "s")
    file_dialog("Save Data File As", os.path.join(WORK_DIR, "office"))  # the extension comes from the dialog
    wait_for("the caption to name the file", lambda: main.name == "Kelvane 2.0e - " + office)
    if not os.path.exists(office):
        raise Failure("no %s" % office)
    checks = saved_checks(office)
    if checks != {"Minimum Rate": 1, "Detailed": 0}:
        raise Failure("the saved check boxes are %r, the screen showed Minimum Rate checked and Detailed clear"
                      % checks)

    report = screen(main, "Report")
    shot("report")
    compare_report(report, office, "si")

    log("== American units and back")
    menu("v", "a")
    wait_for("the American headings", lambda: find(main, role="label", name="Heat Gain (BTU/h)"))
    compare_report(report, office, "us")
    shot("report-american")
    menu("v", "i")
    wait_for("the International headings", lambda: find(main, role="label", name="Heat Gain (Watts)"))
    if main.name.endswith("*"):
        raise Failure("a look in American units marked the project changed")
    # Save As writes the record as it stands after the round trip, so the
    # screen is checked against exactly what it holds.
    menu("f", "a")
    file_dialog("Save Data File As", back)
    wait_for("the caption to name %s" % back, lambda: main.name == "Kelvane 2.0e - " + back)
    compare_report(report, back, "si")

    log("== exit with the standard key")
    chord("Control", "q")
    code = ended(program)
    if code != 0:
        raise Failure("exit code %d" % code)

    log("== second start: open the saved file")
    program = start()
    main = main_window("Kelvane 2.0e - Untitled")
    chord("Control", "o")
    file_dialog("Open Data File", office)
    wait_for("the caption to name the file", lambda: main.name == "Kelvane 2.0e - " + office)
    report = screen(main, "Report")
    compare_report(report, office, "si")
    shot("report-reopened")
    if main.name.endswith("*"):
        raise Failure("opening a file marked it changed")

    log("== a job of three rooms")
    meeting = os.path.join(WORK_DIR, "meeting.rcf")
    subprocess.run(["cp", back, meeting], check=True)
    build_job(main, [office, back, meeting], os.path.join(WORK_DIR, "floor.rcj"))

    chord("Control", "q")
    code = ended(program)
    if code != 0:
        raise Failure("exit code %d" % code)
    log("desktop run passed")


if __name__ == "__main__":
    try:
        run()
    except Failure as e:
        log("FAIL: %s" % e)
        shot("failure")
        sys.exit(1)
