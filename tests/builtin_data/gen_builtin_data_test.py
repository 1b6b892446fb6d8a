#!/usr/bin/env python3
"""The built-in data generator on a small machine list of its own."""

import io
import os
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_builtin_data as gen  # noqa: E402

LISTXML = """<?xml version="1.0"?>
<mame build="0.251 (unknown)" debug="no" mameconfig="10">
  <machine name="puckman" sourcefile="pacman/pacman.cpp">
    <description>Puck Man (Japan set 1)</description><year>1980</year>
    <manufacturer>Namco</manufacturer>
    <display tag="screen" type="raster" rotate="90" width="288" height="224" refresh="60"/>
    <input players="2" coins="2"><control type="joy" player="1" ways="4"/>
      <control type="joy" player="2" ways="4"/></input>
    <driver status="good"/>
  </machine>
  <machine name="pacman" sourcefile="pacman/pacman.cpp" cloneof="puckman" romof="puckman">
    <description>Pac-Man (Midway)</description><year>1980</year>
    <manufacturer>Namco (Midway license)</manufacturer>
    <driver status="good"/>
  </machine>
  <machine name="z80" sourcefile="src/devices/cpu/z80/z80.cpp" isdevice="yes" runnable="no">
    <description>Zilog Z80</description>
  </machine>
  <machine name="neogeo" sourcefile="neogeo/neogeo.cpp" isbios="yes">
    <description>Neo-Geo MV-6F</description><year>1990</year><manufacturer>SNK</manufacturer>
    <driver status="good"/>
  </machine>
  <machine name="boggy84" sourcefile="misc/boggy84.cpp">
    <description>Boggy '84</description><manufacturer>Kaneko's</manufacturer>
    <display type="vector" refresh="60"/>
    <driver status="imperfect"/>
  </machine>
  <machine name="mslug3" sourcefile="neogeo/neogeo.cpp" romof="neogeo">
    <description>Metal Slug 3</description><year>2000</year><manufacturer>SNK</manufacturer>
    <display type="raster" rotate="0" width="320" height="224" refresh="59"/>
    <driver status="preliminary"/>
  </machine>
  <machine name="mslug3h" sourcefile="neogeo/neogeo.cpp" cloneof="mslug3" romof="mslug3">
    <description>Metal Slug 3 (NGH)</description><year>2000?</year><manufacturer>SNK</manufacturer>
    <driver status="good"/>
  </machine>
  <machine name="sfex" sourcefile="sony/zn.cpp">
    <description>Street Fighter EX</description><year>1996</year>
    <manufacturer>Capcom / Arika</manufacturer>
    <input players="2" coins="2"><control type="joy" player="1" buttons="6" ways="8"/>
      <control type="joy" player="2" buttons="6" ways="8"/></input>
    <driver status="imperfect"/>
  </machine>
  <machine name="sfexj" sourcefile="sony/zn.cpp" cloneof="sfex" romof="sfex">
    <description>[Street Fighter EX] (Japan)</description><year>1996</year>
    <manufacturer>'Capcom'</manufacturer>
    <driver status="imperfect"/>
  </machine>
  <machine name="unrunnable" sourcefile="misc/x.cpp" runnable="no">
    <description>Not runnable</description>
  </machine>
</mame>
"""

N64 = """<?xml version="1.0"?>
<softwarelist name="n64" description="Nintendo 64 cartridges">
  <software name="1080sb">
    <description>1080\u00b0 Snowboarding (Japan, USA)</description>
    <year>1998</year><publisher>Nintendo</publisher>
    <info name="serial" value="NUS-NTEJ-JPN"/>
  </software>
  <software name="1080sbe" cloneof="1080sb">
    <description>1080\u00b0 Snowboarding (Europe) (Rev 1)</description>
    <year>1998</year><publisher>Nintendo</publisher>
  </software>
  <software name="clayf63">
    <description>Clay Fighter 63\u2153 (USA)</description>
    <year>1997</year><publisher>Interplay</publisher>
  </software>
</softwarelist>
"""


def unzip(data):
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        return {n: z.read(n) for n in z.namelist()}


class Generator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False,
                                         encoding="utf-8") as f:
            f.write(N64)
            cls.n64 = f.name
        cls.outputs = gen.generate(io.BytesIO(LISTXML.encode("utf-8")), cls.n64)
        cls.archives = {name: unzip(gen.zip_bytes(entries))
                        for name, entries in cls.outputs.items()}

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.n64)

    def text(self, archive, entry):
        return self.archives[archive][entry].decode("cp1252")

    def test_builtin_list_fields_and_order(self):
        lines = self.text("builtin_mame_list.zip", "builtin_mame_list.txt").split("\r\n")
        self.assertEqual(lines[0], "Tavrin built-in MAME list for MAME 0.251")
        self.assertEqual(lines[-1], "")
        rows = [l.split("\t") for l in lines[1:-1]]
        self.assertEqual(rows, [
            ["puckman", "", "N", "Puck Man (Japan set 1)", "1980", "Namco", "Y"],
            ["pacman", "puckman", "Y", "Pac-Man (Midway)", "1980", "Namco (Midway license)", "Y"],
            # Backquotes for apostrophes, "????" for a missing year, working only when good.
            ["boggy84", "", "N", "Boggy `84", "????", "Kaneko`s", "N"],
            ["mslug3", "neogeo", "N", "Metal Slug 3", "2000", "SNK", "N"],
            ["mslug3h", "mslug3", "Y", "Metal Slug 3 (NGH)", "2000?", "SNK", "Y"],
            ["sfex", "", "N", "Street Fighter EX", "1996", "Capcom / Arika", "N"],
            ["sfexj", "sfex", "Y", "[Street Fighter EX] (Japan)", "1996", "`Capcom`", "N"],
        ])

    def test_wizsort_driver_resolution_and_bios(self):
        lines = self.text("wizsort.zip", "wizsort.ini").split("\r\n")
        self.assertEqual(lines[0], gen.MAME_DIRECTIVE)
        driver = lines.index("[DRIVER]")
        resolution = lines.index("[RESOLUTION]")
        bios = lines.index("[BIOS]")
        self.assertLess(driver, resolution)
        self.assertLess(resolution, bios)
        self.assertIn("puckman=pacman.cpp", lines[driver:resolution])
        # A rotated screen is given as the player sees it.
        self.assertIn("puckman=224x288", lines[resolution:bios])
        self.assertIn("boggy84=Vector", lines[resolution:bios])
        self.assertIn("mslug3=320x224", lines[resolution:bios])
        # The BIOS is found through the parent's romof as well.
        self.assertEqual([l for l in lines[bios:] if "=" in l], ["mslug3=neogeo", "mslug3h=neogeo"])

    def test_additional_info_for_zinc(self):
        lines = self.text("Additional_NonMame_Info.zip", "Additional_NonMame_Info.dat").split("\r\n")
        zinc = lines.index("[emulator=ZINC.EXE]")
        self.assertEqual(lines[zinc:zinc + 12], [
            "[emulator=ZINC.EXE]", "",
            "[DESCRIPTION]", "sfex=Street Fighter EX", "sfexj=[Street Fighter EX] (Japan)", "",
            "[YEAR]", "sfex=1996", "sfexj=1996", "",
            "[MANUFACTURER]", "sfex=Capcom / Arika",
        ])
        # A value with quotes at its ends is wrapped so the importer keeps them.
        self.assertEqual(lines[zinc + 12], "sfexj=\"'Capcom'\"")
        self.assertIn("[emulator=MODELER.EXE]", lines)

    def test_zinc_gameinfo_sections(self):
        text = self.text("builtin_gameinfo.zip", "zinc.dat")
        self.assertFalse(text.endswith("\r\n"))
        lines = text.split("\r\n")
        self.assertEqual(lines[0], "Tavrin.exe Gameinfo.dat file for Zinc Version 0.9")
        self.assertTrue(lines[1].startswith("Date"))
        self.assertEqual(lines[3], "[global]")
        sfex = lines.index("[sfex]")
        self.assertEqual(lines[sfex + 1:sfex + 6], [
            "Street Fighter EX", "Year: 1996", "Manufacturer: Capcom / Arika", "Players: 2",
            "Game Controls: 8-way joystick, 6 buttons",
        ])
        # A title that starts with "[" must not read as a section header.
        sfexj = lines.index("[sfexj]")
        self.assertEqual(lines[sfexj + 1], " [Street Fighter EX] (Japan)")
        self.assertIn("Game Information: a version of sfex (Street Fighter EX).", lines)
        headers = [l for l in lines if l.startswith("[")]
        self.assertEqual(headers, ["[global]", "[sfex]", "[sfexj]"])

    def test_n64_sections_serve_file_name_prefixes(self):
        lines = self.text("builtin_gameinfo.zip", "n64.dat").split("\r\n")
        headers = [l for l in lines if l.startswith("[")]
        # Regional versions share one section; its name is plain ASCII.
        self.assertEqual(headers, ["[global]", "[1080 Snowboarding*]", "[Clay Fighter 63 1/3*]"])
        at = lines.index("[1080 Snowboarding*]")
        self.assertEqual(lines[at + 1], "1080\u00b0 Snowboarding")
        self.assertIn("- 1080\u00b0 Snowboarding (Europe) (Rev 1)", lines)

    def test_c64_text_has_only_a_global_section(self):
        lines = self.text("builtin_gameinfo.zip", "x64.dat").split("\r\n")
        self.assertEqual(lines[0], "Tavrin.exe: C64 Commodore C64 Game Info file")
        self.assertEqual([l for l in lines if l.startswith("[")], ["[global]"])

    def test_archives_are_repeatable(self):
        again = gen.generate(io.BytesIO(LISTXML.encode("utf-8")), self.n64)
        for name, entries in self.outputs.items():
            self.assertEqual(gen.zip_bytes(entries), gen.zip_bytes(again[name]), name)


class TextRules(unittest.TestCase):
    def test_to_8bit(self):
        self.assertEqual(gen.to_8bit(" Pok\u00e9mon\tStadium\n"), "Pok\u00e9mon Stadium")
        self.assertEqual(gen.to_8bit("Ry\u016b\u014d"), "Ryuo")
        self.assertEqual(gen.to_8bit("\u30b4\u30eb\u30d5"), "???")
        self.assertEqual(gen.to_8bit(None), "")

    def test_field_value(self):
        self.assertEqual(gen.field_value("Rockin' Kats"), "Rockin' Kats")
        self.assertEqual(gen.field_value("Hangin'"), "\"Hangin'\"")
        self.assertEqual(gen.field_value("\"Q\" Bert"), "\"\"Q\" Bert\"")


if __name__ == "__main__":
    unittest.main()
