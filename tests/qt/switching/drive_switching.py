#!/usr/bin/env python3
"""Drives "Switch to" in a running application as a person does: an edit
typed into a slider's value field, the "Switch to" button clicked, the next
application clicked in its list. What follows, by --expect:

- switched: the warning that the photograph is saved first is answered
  with "OK"; the application writes the edited photograph and ends (the test
  then looks for the next application's window);
- told: the next application's program was removed while this one ran
  (--remove); the person is told that it cannot be started instead of
  being warned, the photograph is not written and the edit stays; the
  window is then closed through the window system, leaving the edit with
  "Close without saving";
- unlisted: the next application cannot be started at all: the list does not
  offer it, the others it offers; the button's next click closes the list,
  the window is then closed as for told.

    drive_switching.py --url http://127.0.0.1:PORT/TOKEN --folder DIR --app NAME --photo FILE --pid PID
                       --close-tool VZXCLOSE --next NAME --expect switched|told|unlisted [--remove PROGRAM]
"""
import os
import sys
import time
import xmlrpc.client

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "vel4", "uiautomation"))
sys.path.insert(0, os.path.join(here, "..", "keepingwork"))
from drive_application import answer_notice, check, wait_for_photograph, wait_until  # noqa: E402
from drive_keeping import POPUP, WINDOW, Session, session_arguments  # noqa: E402

BUTTON = WINDOW + "/switchToAppButton"
LIST = WINDOW + "/switchToAppPopup"
SAVED_FIRST = ("Your image will be saved with the current edit before being sent to a new plugin. "
               "Do you want to proceed?")
APPLICATIONS = ("colorlumo", "silverlumo", "analoglumo", "tamberapp", "quellapp", "veradoreza", "sharpenout",
                "hdrlumo")


def entry(name):
    return WINDOW + "/switchToApp-" + name


def open_list(app):
    """The "Switch to" button clicked: its list opens."""
    wait_until(app, lambda: app.existsAndVisible(BUTTON) and app.getStringProperty(BUTTON, "enabled") == "true",
               "no Switch to button to click")
    check(app.mouseClick(BUTTON) is True, "Switch to was not clicked")
    wait_until(app, lambda: app.getStringProperty(LIST, "opened") == "true", "the Switch to list did not open")


def offered(app):
    return [name for name in APPLICATIONS if app.existsAndVisible(entry(name))]


def ended(app):
    """Whether the application's automation server no longer answers: it has ended, or is ending."""
    try:
        app.existsAndVisible(WINDOW)
        return False
    except (OSError, xmlrpc.client.ProtocolError):
        return True
    except xmlrpc.client.Fault as fault:
        if "has stopped" in fault.faultString:
            return True
        raise


def main():
    parser = session_arguments()
    parser.add_argument("--next", required=True)
    parser.add_argument("--expect", required=True, choices=("switched", "told", "unlisted"))
    parser.add_argument("--remove", help="the next application's program, removed once it is offered")
    args = parser.parse_args()
    session = Session(args)
    app = session.app
    with open(args.photo, "rb") as f:
        original = f.read()

    wait_for_photograph(app)
    answer_notice(app)
    app.getErrors()
    session.edit(session.first)

    open_list(app)
    others = [name for name in APPLICATIONS if name != args.app]
    if args.expect == "unlisted":
        wait_until(app, lambda: offered(app) == [name for name in others if name != args.next],
                   lambda: "the list offers %r" % offered(app))
        # The button's next click closes the list.
        check(app.mouseClick(BUTTON) is True, "Switch to was not clicked again")
        wait_until(app, lambda: app.getStringProperty(LIST, "visible") == "false", "the list stays open")
    else:
        wait_until(app, lambda: offered(app) == others, lambda: "the list offers %r" % offered(app))
        if args.remove:
            # Taken away while the application runs, after the list was made.
            os.remove(args.remove)
        check(app.mouseClick(entry(args.next)) is True, args.next + " was not clicked")
        if args.expect == "switched":
            session.question(SAVED_FIRST)
            check(app.mouseClick(POPUP + "/button0") is True, "OK was not pressed")
            # Its server goes with it: the wait is the script's own.
            deadline = time.monotonic() + 300
            while not ended(app):
                check(time.monotonic() < deadline, "the application did not end after switching")
                time.sleep(0.1)
            with open(args.photo, "rb") as f:
                check(f.read() != original, "the photograph was not written with the edit")
            print("switched")
            return
        # Told before the warning: nothing is about to be written.
        session.question(args.next + " cannot be started: its program was not found. Your image was not changed.")
        session.press("OK")
        check(session.edited(session.first), "the edit was lost")
    with open(args.photo, "rb") as f:
        check(f.read() == original, "the photograph was written")
    errors = app.getErrors()
    check(not errors, "faults: %r" % errors)
    session.close(asks=True)
    print("kept")


if __name__ == "__main__":
    main()
