"""An icon's thumbnail asked of GNOME's thumbnail factory, as Nautilus asks for it: the factory
chooses the thumbnailer by the folders of XDG_DATA_DIRS and runs it in its sandbox.

usage: gnome_thumbnail.py ICON OUTPUT.png
Writes the 128-pixel thumbnail as OUTPUT.png and exits 0; exits 1 when the factory makes none.
"""
import sys

import gi

gi.require_version("GnomeDesktop", "3.0")
from gi.repository import Gio, GLib, GnomeDesktop  # noqa: E402

icon, output = sys.argv[1:3]
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
try:
    pixbuf = factory.generate_thumbnail(Gio.File.new_for_path(icon).get_uri(),
                                        "image/vnd.microsoft.icon", None)
except GLib.Error as error:
    print(f"{icon}: no thumbnail: {error.message}")
    sys.exit(1)
if pixbuf is None:
    print(f"{icon}: no thumbnail")
    sys.exit(1)
pixbuf.savev(output, "png", [], [])
print(f"{icon}: a thumbnail of {pixbuf.get_width()} x {pixbuf.get_height()}")
