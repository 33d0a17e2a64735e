#!/usr/bin/python3
"""What a screen reader finds in the window, read through AT-SPI.

usage: atspi_walk.py enable
       atspi_walk.py check DUMP_FILE [BOX=DESCRIPTION ...] [--press BUTTON=DESCRIPTION]

enable   turns assistive technology on for the session bus, as a screen reader does.
check    finds the running tessivo, checks the frame, that every card is named (the
         cards of the calculators among them) and that
         every box is described by the result beside it and then by the values of its
         card's output rows (after the refusal its card shows, if any), waits until each BOX named
         on the command line has DESCRIPTION, optionally presses a button by its
         name and waits for its new description, and writes the Electricity Cost
         card, as a reader walks it, to DUMP_FILE.
"""
import sys
import time

# The cards every build has; a card of its own a build adds is checked the same way.
TITLES = [
    "Ohm's Law & Watts Law", "Electricity Cost", "Margin & Markup",
    "Return on Investment (ROI)", "AI Token Cost Estimator", "Break-Even Analysis",
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def enable():
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def until(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        got = probe()
        if got is not None:
            return got
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def find_frame(pyatspi):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "tessivo":
                for child in app:
                    if child is not None and child.getRoleName() == "frame":
                        return child
        return None
    return until("the tessivo application and its frame", probe)


def cards(frame):
    return {node.name: node for node in descendants(frame) if node.getRoleName() == "panel"}


def boxes(card):
    """Each box with the text after it in reading order: the result beside it."""
    nodes = list(descendants(card))
    out = []
    for i, node in enumerate(nodes):
        if node.getRoleName() == "text":
            beside = next((n for n in nodes[i + 1:] if n.getRoleName() == "label"), None)
            out.append((node, beside))
    return out


def output_values(card):
    """The values of the card's output rows: the described texts after its last box's result."""
    nodes = list(descendants(card))
    last = max((i for i, n in enumerate(nodes) if n.getRoleName() == "text"), default=len(nodes))
    after = [n for n in nodes[last + 1:] if n.getRoleName() == "label"]
    return [n for n in after[1:] if n.description]


def dump(card):
    lines = []

    def walk(node, depth):
        # Unnamed fillers are the layout's; a reader passes over them.
        shown = node.getRoleName() != "filler" or node.name
        if shown:
            line = "  " * depth + f"{node.getRoleName()} \"{node.name}\""
            if node.description:
                line += f" — {node.description}"
            lines.append(line)
        for child in node:
            if child is not None:
                walk(child, depth + 1 if shown else depth)

    walk(card, 0)
    return "\n".join(lines) + "\n"


def check(dump_file, expectations, press):
    import pyatspi
    frame = find_frame(pyatspi)
    if frame.name != "Tessivo":
        fail(f"the frame is named {frame.name!r}")
    found = until("the cards", lambda: cards(frame) if set(TITLES) <= set(cards(frame)) else None)
    if "" in found:
        fail(f"cards: {sorted(found)}")

    for title in found:
        rows = [f"{n.description} {n.name}" for n in output_values(found[title])]
        for box, beside in boxes(found[title]):
            what = beside.description if beside is not None else ""
            wanted = ". ".join(([f"{what} {beside.name}"] if what else []) + rows)
            # A card that refuses its boxes from the start (empty, say) tells
            # the refusal it shows first.
            refusals = {n.name for n in descendants(found[title]) if n.getRoleName() == "label" and n.name}
            told = box.description.split(". ", 1)
            if len(told) == 2 and told[0] in refusals and told[1] == wanted:
                continue
            if box.description != wanted:
                fail(f"{title} / {box.name}: described {box.description!r}, beside it and below {wanted!r}")

    def box_named(label):
        for title in found:
            for box, _ in boxes(found[title]):
                if f"{title}/{box.name}" == label:
                    return box
        fail(f"no box {label}")

    for expectation in expectations:
        label, wanted = expectation.split("=", 1)
        box = box_named(label)
        until(f"{label} described as {wanted!r} (is {box.description!r})",
              lambda: True if box.description == wanted else None, 10)

    if press:
        name, wanted = press.split("=", 1)
        button = next((n for n in descendants(frame) if n.getRoleName() == "push button" and n.name == name), None)
        if button is None:
            fail(f"no button named {name!r}")
        action = button.queryAction()
        action.doAction(next(i for i in range(action.nActions) if action.getName(i) in ("Press", "press", "click")))
        until(f"{name} described as {wanted!r} (is {button.description!r})",
              lambda: True if button.description == wanted else None, 10)

    with open(dump_file, "w") as out:
        out.write(dump(found["Electricity Cost"]))


def main(argv):
    if argv[1:2] == ["enable"]:
        enable()
    elif argv[1:2] == ["check"] and len(argv) >= 3:
        rest = argv[3:]
        press = None
        if "--press" in rest:
            i = rest.index("--press")
            press = rest[i + 1]
            rest = rest[:i] + rest[i + 2:]
        check(argv[2], rest, press)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv)
