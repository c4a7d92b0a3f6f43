#!/usr/bin/env python3
"""A screen reader's view of the running window, through the AT-SPI registry: finds each page's
controls by name and role, reads a slider's value and a check box's state, presses a page tab and
"Apply" through the action interface, finds the Default question with its text and buttons, and
walks a mode tile's "Applications…" dialog.

Usage: atspi_walk.py <virtual mouse file> <window caption>
Prints "ok: ..." and "FAIL: ..." lines; exits 1 on any failure."""

import subprocess
import sys
import time

import pyatspi

mouse_file, caption = sys.argv[1], sys.argv[2]
failures = 0


def check(holds, what):
    global failures
    print(("ok: " if holds else "FAIL: ") + what, flush=True)
    if not holds:
        failures += 1
    return holds


def wait_for(probe, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == caption:
                return app, window
    return None


def states(acc):
    return acc.getState()


def showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def find(root, role, name, shown=True):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and a.name == name and (not shown or showing(a)))


def find_all(root, role, shown=True):
    return pyatspi.findAllDescendants(root, lambda a: a is not None and a.getRole() == role and
                                      (not shown or showing(a)))


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "toggle"):
        for i, name in enumerate(names):
            if name.lower() == wanted:
                return action.doAction(i)
    raise RuntimeError("no press action on %s: %s" % (acc.name, names))


def mode_writes():
    try:
        with open(mouse_file, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("ModeWrites="):
                    return line.strip().split("=", 1)[1]
    except OSError:
        pass
    return ""


found = wait_for(find_frame, 15)
if not check(found is not None, "the window %r is in the registry" % caption):
    sys.exit(1)
app, frame = found

tabs = {t.name for t in find_all(frame, pyatspi.ROLE_PAGE_TAB)}
check(tabs == {"Keys", "Macro", "DPI", "LED", "System"}, "five page tabs by name: %s" % sorted(tabs))
for command in ("Save", "Apply", "Exit", "Default"):
    check(find(frame, pyatspi.ROLE_PUSH_BUTTON, command) is not None, "push button %r" % command)
status = wait_for(lambda: [s for s in find_all(frame, pyatspi.ROLE_STATUS_BAR) if "connected" in s.name.lower()], 15)
check(bool(status),
      "the status line is a status bar saying the mouse is connected: %r" %
      [s.name for s in find_all(frame, pyatspi.ROLE_STATUS_BAR)])
keys = [b.name for b in find_all(frame, pyatspi.ROLE_PUSH_BUTTON)]
check("Left Key" in keys and "Right Key" in keys, "the Keys page's key labels are push buttons")
tiles = find_all(frame, pyatspi.ROLE_RADIO_BUTTON)
check(len(tiles) == 5 and sum(states(t).contains(pyatspi.STATE_CHECKED) for t in tiles) == 1,
      "five mode tiles, one of them checked")
keys_tab = find(frame, pyatspi.ROLE_PAGE_TAB, "Keys")
check(keys_tab is not None and states(keys_tab).contains(pyatspi.STATE_SELECTED), "the Keys tab is selected")

# The System page through its tab's action.
system_tab = find(frame, pyatspi.ROLE_PAGE_TAB, "System")
press(system_tab)
speed = wait_for(lambda: find(frame, pyatspi.ROLE_SLIDER, "Mouse Pointer Speed"))
if check(speed is not None, "pressing the System tab shows the slider 'Mouse Pointer Speed'"):
    value = speed.queryValue()
    check(value.minimumValue == 0 and value.maximumValue == 10 and 0 <= value.currentValue <= 10,
          "the slider reads %s in 0..10" % value.currentValue)
    target = 7 if value.currentValue != 7 else 6
    value.currentValue = target
    check(wait_for(lambda: speed.queryValue().currentValue == target), "the slider is set to %d" % target)
check(wait_for(lambda: states(system_tab).contains(pyatspi.STATE_SELECTED)), "the System tab is now selected")
precision = find(frame, pyatspi.ROLE_CHECK_BOX, "Enhance pointer precision")
if check(precision is not None, "check box 'Enhance pointer precision'"):
    before = states(precision).contains(pyatspi.STATE_CHECKED)
    press(precision)
    check(wait_for(lambda: states(precision).contains(pyatspi.STATE_CHECKED) != before),
          "toggling it changes its checked state (was %s)" % before)
check(find(frame, pyatspi.ROLE_CHECK_BOX, "Scroll one screen at a time") is not None,
      "check box 'Scroll one screen at a time'")

# The DPI page: its report rates are a radio group.
press(find(frame, pyatspi.ROLE_PAGE_TAB, "DPI"))
rates = wait_for(lambda: [r.name for r in find_all(frame, pyatspi.ROLE_RADIO_BUTTON) if "Hz" in r.name])
check(len(rates) == 4, "four report rates as radio buttons: %s" % rates)
check(find(frame, pyatspi.ROLE_CHECK_BOX, "XY synch") is not None, "check box 'XY synch'")
press(find(frame, pyatspi.ROLE_PAGE_TAB, "Macro"))
check(wait_for(lambda: find_all(frame, pyatspi.ROLE_LIST)) != [], "the Macro page shows a list")
cycles = find(frame, pyatspi.ROLE_CHECK_BOX, "Cycles(1-9)")
check(cycles is not None and cycles.getState().contains(pyatspi.STATE_CHECKED), "check box 'Cycles(1-9)', checked")
check(find(frame, pyatspi.ROLE_CHECK_BOX, "Looping") is not None, "check box 'Looping'")

# Apply through its action: the virtual mouse takes the five modes.
before = mode_writes()
press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Apply"))
check(wait_for(lambda: mode_writes() not in ("", before), 20), "Apply wrote to the mouse (%r -> %r)" %
      (before, mode_writes()))

# Default asks first: a dialog with its question and its two answers. (Greyed while Apply runs.)
default = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Default")
check(wait_for(lambda: states(default).contains(pyatspi.STATE_SENSITIVE), 20), "Default is available again")
press(default)


def question():
    for window in app:
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and showing(window):
            return window
    return None


dialog = wait_for(question)
if dialog is None:
    print("windows:", [(w.name, w.getRoleName(), showing(w)) for w in app if w is not None])
if check(dialog is not None, "Default opens a dialog"):
    texts = [t.name for t in find_all(dialog, pyatspi.ROLE_LABEL) + find_all(dialog, pyatspi.ROLE_STATIC)]
    check(any("factory" in t.lower() or "default" in t.lower() for t in texts), "its question: %s" % texts)
    buttons = {b.name for b in find_all(dialog, pyatspi.ROLE_PUSH_BUTTON)}
    check({"Replace", "Cancel"} <= buttons, "its answers: %s" % sorted(buttons))
    cancel = find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel")
    if cancel is not None:
        press(cancel)
        check(wait_for(lambda: question() is None), "Cancel closes it")

# A mode tile's menu (a right click, as the tile has no action for it) offers "Applications…": a
# dialog whose every control a screen reader names, and whose check box turns by its action.
window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % caption.replace(".", "\\.")],
                           capture_output=True, text=True).stdout.split()[:1]
if check(bool(window_id), "the window is found to right-click a tile"):
    subprocess.run(["xdotool", "mousemove", "--window", window_id[0], "221", "560", "click", "3"])
    item = wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Applications\u2026"))
    if check(item is not None, "the tile's menu has 'Applications\u2026'"):
        press(item)
        dialog = wait_for(question)
        if check(dialog is not None, "'Applications\u2026' opens a dialog"):
            for role, name in ((pyatspi.ROLE_LIST, "Applications that play this mode:"),
                               (pyatspi.ROLE_TEXT, "Application:"),
                               (pyatspi.ROLE_COMBO_BOX, "Running now:"),
                               (pyatspi.ROLE_CHECK_BOX, "Follow the application in front"),
                               (pyatspi.ROLE_PUSH_BUTTON, "Add"), (pyatspi.ROLE_PUSH_BUTTON, "Remove"),
                               (pyatspi.ROLE_PUSH_BUTTON, "OK"), (pyatspi.ROLE_PUSH_BUTTON, "Cancel")):
                check(find(dialog, role, name) is not None, "%s %r" % (role, name))
            follow = find(dialog, pyatspi.ROLE_CHECK_BOX, "Follow the application in front")
            if follow is not None:
                before = states(follow).contains(pyatspi.STATE_CHECKED)
                press(follow)
                check(wait_for(lambda: states(follow).contains(pyatspi.STATE_CHECKED) != before),
                      "its check box turns (was %s)" % before)
            press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
            check(wait_for(lambda: question() is None), "Cancel closes it")

sys.exit(1 if failures else 0)
