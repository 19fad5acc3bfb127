#!/usr/bin/python3
# A stand-in for the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts) on
# the test's private session bus, with its Request objects. It records what the program asks for
# in a file: "sitzung PATH" for CreateSession, "kuerzel ID|DESCRIPTION|PREFERRED_TRIGGER" for each
# shortcut of BindShortcuts. Mode "binden" binds what is asked for; mode "verweigern" answers
# BindShortcuts with response 2 (refused). SIGUSR1 makes it send Activated for the first bound
# shortcut, as the portal does when the user presses its keys ("aktiviert ID" is recorded), with
# an activation token of the compositor when a token program is given (aktivierungsmarke).
# Usage: ersatzportal.py MODE RECORD-FILE [TOKEN-PROGRAM]
import signal
import subprocess
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

KUERZEL = "org.freedesktop.portal.GlobalShortcuts"
ANFRAGE = "org.freedesktop.portal.Request"
BASIS = "/org/freedesktop/portal/desktop"

modus, protokoll = sys.argv[1], sys.argv[2]
markenprogramm = sys.argv[3] if len(sys.argv) > 3 else None
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


def melden(zeile):
    with open(protokoll, "a", encoding="utf-8") as f:
        f.write(zeile + "\n")


class Anfrage(dbus.service.Object):
    @dbus.service.signal(ANFRAGE, signature="ua{sv}")
    def Response(self, code, ergebnisse):
        pass


def antworten(sender, marke, code, ergebnisse):
    pfad = "%s/request/%s/%s" % (BASIS, sender[1:].replace(".", "_"), marke)
    anfrage = Anfrage(bus, pfad)
    # After the method's reply, as the real portal answers once the user has decided.
    GLib.timeout_add(50, lambda: (anfrage.Response(dbus.UInt32(code), ergebnisse), False)[1])
    return dbus.ObjectPath(pfad)


class Portal(dbus.service.Object):
    sitzung = None
    gebunden = None

    @dbus.service.signal(KUERZEL, signature="osta{sv}")
    def Activated(self, sitzung, kennung, zeit, optionen):
        pass

    def ausloesen(self):
        if Portal.gebunden:
            optionen = {}
            if markenprogramm:
                marke = subprocess.run([markenprogramm], capture_output=True, text=True).stdout.strip()
                if marke:
                    optionen["activation_token"] = marke
            melden("aktiviert %s%s" % (Portal.gebunden, " mit Marke" if optionen else ""))
            self.Activated(dbus.ObjectPath(Portal.sitzung), Portal.gebunden, dbus.UInt64(0),
                           dbus.Dictionary(optionen, signature="sv"))
        return True

    @dbus.service.method(KUERZEL, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, optionen, sender=None):
        Portal.sitzung = "%s/session/%s/%s" % (BASIS, sender[1:].replace(".", "_"), optionen["session_handle_token"])
        melden("sitzung " + Portal.sitzung)
        return antworten(sender, optionen["handle_token"], 0,
                         dbus.Dictionary({"session_handle": dbus.ObjectPath(Portal.sitzung)}, signature="sv"))

    @dbus.service.method(KUERZEL, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, sitzung, kuerzel, eltern, optionen, sender=None):
        for kennung, e in kuerzel:
            melden("kuerzel %s|%s|%s" % (kennung, e.get("description", ""), e.get("preferred_trigger", "")))
        if modus == "verweigern" or sitzung != Portal.sitzung:
            return antworten(sender, optionen["handle_token"], 2, dbus.Dictionary({}, signature="sv"))
        Portal.gebunden = kuerzel[0][0] if kuerzel else None
        liste = dbus.Array([dbus.Struct((k, dbus.Dictionary({"description": e.get("description", ""),
                                                            "trigger_description": "Alt+F1"}, signature="sv")))
                            for k, e in kuerzel], signature="(sa{sv})")
        return antworten(sender, optionen["handle_token"], 0, dbus.Dictionary({"shortcuts": liste}, signature="sv"))


name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
portal = Portal(bus, BASIS)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, portal.ausloesen)
melden("bereit")
GLib.MainLoop().run()
