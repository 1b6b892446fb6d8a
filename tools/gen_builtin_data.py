#!/usr/bin/env python3
"""Makes Tavrin's built-in game data from MAME's own machine list.

Reads the output of `mame -listxml` (MAME 0.251 as Debian packages it) and
MAME's Nintendo 64 software list, and writes deflated zip archives into
src/data/generated/, which the build compiles into the program:

  builtin_mame_list.zip        the built-in MAME game list (one tab-separated
                               line of seven fields per machine)
  builtin_gameinfo.zip         the six gameinfo.dat texts for known emulators
  Additional_NonMame_Info.zip  descriptions, years and makers of the arcade
                               boards that other emulators run (field format)
  wizsort.zip                  MAME driver source, resolution and BIOS
                               (field format)

Usage:
  tools/gen_builtin_data.py                      # runs /usr/games/mame -listxml
  tools/gen_builtin_data.py --listxml mame.xml --n64 n64.xml --out DIR

Python 3 standard library only. The output is byte-for-byte repeatable for
the same input.
"""

import argparse
import io
import os
import shutil
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET
import zipfile

CRLF = "\r\n"
# Every archive entry gets this time stamp so that the archives are repeatable.
ZIP_DATE = (2022, 12, 31, 0, 0, 0)
# The MAME release of the machine list being read, set by generate().
VERSION = [""]
MAME_DIRECTIVE = "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;MAMEWPP.EXE]"


# ---------------------------------------------------------------- text rules

def to_8bit(text):
    """One line of 8-bit (Windows Western) text: line breaks and tabs become
    spaces, characters outside the code page lose their accents or become '?'."""
    if text is None:
        return ""
    text = text.replace("\t", " ").replace("\r", " ").replace("\n", " ").strip()
    out = []
    for ch in text:
        try:
            ch.encode("cp1252")
            out.append(ch)
            continue
        except UnicodeEncodeError:
            pass
        plain = "".join(c for c in unicodedata.normalize("NFKD", ch)
                        if not unicodedata.combining(c)).replace("\u2044", "/")
        if "VULGAR FRACTION" in unicodedata.name(ch, "") and out and out[-1][-1:].isdigit():
            plain = " " + plain  # "63 1/3", not "631/3"
        try:
            plain.encode("cp1252")
            out.append(plain if plain else "?")
        except UnicodeEncodeError:
            out.append("?")
    return "".join(out)


def backquoted(text):
    """The built-in list writes an apostrophe as a backquote."""
    return text.replace("'", "`")


def encode(text):
    return text.encode("cp1252")


# ------------------------------------------------------------- MAME machines

class Machine:
    __slots__ = ("name", "sourcefile", "isbios", "isdevice", "runnable", "cloneof", "romof",
                 "description", "year", "manufacturer", "status", "displays", "players",
                 "controls")

    def runnable_game(self):
        return self.runnable and not self.isdevice and not self.isbios


def read_machines(stream):
    """Every machine of a -listxml document, in document order."""
    machines = []
    build = ""
    context = ET.iterparse(stream, events=("start", "end"))
    root = None
    for event, el in context:
        if event == "start":
            if root is None:
                root = el
                build = el.get("build", "")
            continue
        if el.tag != "machine":
            continue
        m = Machine()
        m.name = el.get("name", "")
        m.sourcefile = el.get("sourcefile", "")
        m.isbios = el.get("isbios") == "yes"
        m.isdevice = el.get("isdevice") == "yes"
        m.runnable = el.get("runnable", "yes") != "no"
        m.cloneof = el.get("cloneof", "")
        m.romof = el.get("romof", "")
        m.description = to_8bit(el.findtext("description"))
        m.year = to_8bit(el.findtext("year"))
        m.manufacturer = to_8bit(el.findtext("manufacturer"))
        driver = el.find("driver")
        m.status = driver.get("status", "") if driver is not None else ""
        m.displays = [(d.get("type", ""), d.get("rotate", "0"), d.get("width", ""),
                       d.get("height", "")) for d in el.findall("display")]
        inp = el.find("input")
        m.players = inp.get("players", "") if inp is not None else ""
        m.controls = []
        if inp is not None:
            for c in inp.findall("control"):
                m.controls.append((c.get("type", ""), c.get("player", ""), c.get("ways", ""),
                                   c.get("buttons", "")))
        machines.append(m)
        # Machines are independent: drop what was parsed so memory stays small.
        el.clear()
        root.clear()
    return build, machines


def mame_version(build):
    """"0.251 (unknown)" -> "0.251"."""
    return build.split()[0] if build.split() else ""


def builtin_list_fields(m):
    """The seven fields of one built-in list entry."""
    return [
        m.name,
        m.romof,
        "Y" if m.cloneof else "N",
        backquoted(m.description),
        m.year if m.year else "????",
        backquoted(m.manufacturer),
        "Y" if m.status == "good" else "N",
    ]


def builtin_list_text(version, machines):
    lines = ["Tavrin built-in MAME list for MAME " + version]
    for m in machines:
        if m.runnable_game():
            lines.append("\t".join(builtin_list_fields(m)))
    return CRLF.join(lines) + CRLF


# ------------------------------------------------------ descriptions of a game

CONTROL_NAMES = {
    "stick": "analog stick",
    "paddle": "paddle",
    "pedal": "pedal",
    "lightgun": "light gun",
    "positional": "positional control",
    "dial": "dial",
    "trackball": "trackball",
    "mouse": "mouse",
    "keypad": "keypad",
    "keyboard": "keyboard",
    "mahjong": "mahjong panel",
    "hanafuda": "hanafuda panel",
    "gambling": "gambling panel",
}


def joystick_name(kind, ways):
    base = {"joy": "joystick", "doublejoy": "double joysticks", "triplejoy": "triple joysticks"}[kind]
    if ways.isdigit():
        return ways + "-way " + base
    if ways == "vertical2":
        return "2-way vertical " + base
    if ways.startswith("3 (half4)"):
        return "3-way " + base
    if ways.startswith("5 (half8)"):
        return "5-way " + base
    return base


def controls_text(m):
    """Player one's controls, as MAME describes the machine's inputs."""
    parts = []
    buttons = 0
    for kind, player, ways, nbuttons in m.controls:
        if player not in ("", "1"):
            continue
        if kind in ("joy", "doublejoy", "triplejoy"):
            name = joystick_name(kind, ways)
        else:
            name = CONTROL_NAMES.get(kind, "")
        if name and name not in parts:
            parts.append(name)
        if nbuttons.isdigit():
            buttons = max(buttons, int(nbuttons))
    if buttons:
        parts.append("1 button" if buttons == 1 else "%d buttons" % buttons)
    return ", ".join(parts)


def resolution_text(m):
    """First screen as the player sees it: "224x288", "Vector", ""."""
    if not m.displays:
        return ""
    kind, rotate, width, height = m.displays[0]
    if kind == "vector":
        return "Vector"
    if width.isdigit() and height.isdigit():
        if rotate in ("90", "270"):
            width, height = height, width
        return width + "x" + height
    return kind.upper() if kind in ("lcd", "svg") else ""


def screen_orientation(m):
    if not m.displays:
        return ""
    return "vertical" if m.displays[0][1] in ("90", "270") else "horizontal"


STATUS_WORDS = {"good": "good", "imperfect": "imperfect", "preliminary": "preliminary"}


def safe_line(line):
    # A text line must never look like a section header: the reader trims
    # lines, so a leading space is invisible but keeps "[" out of column 1.
    return " " + line if line.startswith("[") else line


# ------------------------------------------------------ gameinfo.dat texts

def gameinfo_text(title, date_line, global_lines, sections):
    """A gameinfo.dat text: title, date line, [global], then the sections.
    `sections` is a list of (header name, lines). No line end after the last
    line: the writer adds one."""
    lines = [title, date_line, "", "[global]"]
    lines += [safe_line(l) for l in global_lines]
    for name, body in sections:
        lines.append("")
        lines.append("[" + name + "]")
        lines += [safe_line(l) for l in body]
    return CRLF.join(lines)


def arcade_section(m, by_name):
    body = [m.description]
    body.append("Year: " + (m.year if m.year else "unknown"))
    body.append("Manufacturer: " + (m.manufacturer if m.manufacturer else "unknown"))
    if m.players.isdigit():
        body.append("Players: " + m.players)
    controls = controls_text(m)
    if controls:
        body.append("Game Controls: " + controls)
    res = resolution_text(m)
    if res:
        orient = screen_orientation(m)
        body.append("Screen: " + res + (" (" + orient + ")" if orient and res != "Vector" else ""))
    if m.cloneof:
        parent = by_name.get(m.cloneof)
        ptitle = " (" + parent.description + ")" if parent else ""
        body.append("Game Information: a version of " + m.cloneof + ptitle + ".")
    status = STATUS_WORDS.get(m.status)
    if status:
        body.append("MAME %s rates its emulation of this set as %s." % (VERSION[0], status))
    return (m.name, body)


def machines_of(machines, sourcefiles):
    return [m for m in machines if m.runnable_game() and m.sourcefile in sourcefiles]


def year_range(games):
    years = sorted(g.year for g in games if g.year[:4].isdigit())
    if not years:
        return ""
    return years[0][:4] + " to " + years[-1][:4]


# Arcade boards run by non-MAME emulators: file key, exe name, title, MAME
# driver sources, and the general notes of the [global] section.
ARCADE_EMULATORS = [
    {
        "key": "zinc",
        "exe": "ZINC.EXE",
        "title": "Tavrin.exe Gameinfo.dat file for Zinc Version 0.9",
        "sources": ["sony/zn.cpp", "namco/namcos11.cpp"],
        "board": "Sony ZN-1 and ZN-2 and Namco System 11",
        "notes": [
            "Zinc emulates arcade games built on Sony's PlayStation-based boards: the ZN-1 and ZN-2",
            "boards used by Capcom, Taito, Tecmo, Atlus, Raizing and others, and Namco System 11.",
            "Each game is a zip file of ROMs named after the game (for example sfex.zip).",
            "Zinc needs the boards' BIOS ROMs as well; Tavrin does not list firmware.zip as a game.",
            "Tavrin starts Zinc without a game, so choose the game inside Zinc.",
        ],
    },
    {
        "key": "modeler",
        "exe": "MODELER.EXE",
        "title": "Tavrin.exe Gameinfo.dat file for Modeler Version 0.9.3",
        "sources": ["sega/segas32.cpp", "sega/model1.cpp"],
        "board": "Sega System 32, Multi 32 and Model 1",
        "notes": [
            "Modeler emulates Sega's System 32 boards (2D games with sprite scaling and rotation)",
            "and the Model 1 board, Sega's first 3D arcade hardware (Virtua Racing, Virtua Fighter).",
            "Each game is a zip file of ROMs named after the game (for example vr.zip).",
            "Tavrin starts Modeler without a game, so choose the game inside Modeler.",
        ],
    },
    {
        "key": "nebulam2",
        "exe": "NEBULAM2.EXE",
        "title": "Tavrin.exe Gameinfo.dat file for Nebula Model 2 Version 0.9b",
        "sources": ["sega/model2.cpp"],
        "board": "Sega Model 2",
        "notes": [
            "Nebula Model 2 emulates Sega's Model 2 arcade board (Model 2, 2A-CRX, 2B-CRX and",
            "2C-CRX), the 3D hardware of Daytona USA, Virtua Fighter 2 and Sega Rally Championship.",
            "Each game is a zip file of ROMs named after the game (for example daytona.zip).",
            "The emulator needs a fast processor and a 3D graphics card.",
            "Tavrin starts Nebula Model 2 without a game, so choose the game inside the emulator.",
        ],
    },
    {
        "key": "vivanonno",
        "exe": "VIVANONNO.EXE",
        "title": "Tavrin.exe Gameinfo.dat file for Vivanonno Version 22.0.3",
        "sources": ["namco/namcos22.cpp"],
        "board": "Namco System 22 and Super System 22",
        "notes": [
            "Vivanonno emulates Namco's System 22 and Super System 22 arcade boards, the 3D",
            "hardware of Ridge Racer, Cyber Commando, Time Crisis and Alpine Racer.",
            "Many of these games were played with a steering wheel and pedals or other special",
            "controls; a PC joystick or the keyboard stands in for them.",
            "Each game is a zip file of ROMs named after the game (for example ridger.zip).",
            "Tavrin starts Vivanonno without a game, so choose the game inside Vivanonno.",
        ],
    },
]


def arcade_gameinfo(emu, machines, by_name):
    games = machines_of(machines, emu["sources"])
    notes = list(emu["notes"])
    notes.append("")
    notes.append("The game sections below are the %d %s sets known to MAME %s (%s)," %
                 (len(games), emu["board"], VERSION[0], year_range(games)))
    notes.append("with their titles, years, makers, players and controls as MAME describes them.")
    notes.append("The section names are MAME's set names; an emulator may know a game under another")
    notes.append("name, or may not run every set listed here.")
    sections = [arcade_section(m, by_name) for m in games]
    return gameinfo_text(emu["title"], "Date: made from the machine list of MAME " + VERSION[0],
                         notes, sections)


C64_TITLE = "Tavrin.exe: C64 Commodore C64 Game Info file"
C64_NOTES = [
    "VICE's x64 emulates the Commodore 64 home computer (1982), with its 1541 disk drive",
    "and datasette tape recorder.",
    "Game files: .d64 disk images, .t64 tape images and .prg, .p00 program files.",
    "Tavrin starts x64 with -autostart, which loads and runs the game by itself;",
    "disk games can take a minute to load, and VICE's warp mode speeds this up.",
    "Most games are played with a joystick, usually in control port 2. VICE maps a PC",
    "joystick or keys of the keyboard onto the C64 joysticks: choose the device and the",
    "port in VICE's joystick settings. The C64 keyboard is mapped onto the PC keyboard.",
    "Games on several disks or tape sides ask for the next one: attach it from VICE's",
    "File menu.",
    "There is no game information for single C64 games in this file.",
]


# ------------------------------------------------------ Nintendo 64 software

def read_software(path):
    """(description, year, publisher, serial, alt_title) of every software entry."""
    entries = []
    for _, el in ET.iterparse(path):
        if el.tag != "software":
            continue
        info = {i.get("name"): i.get("value", "") for i in el.findall("info")}
        entries.append((to_8bit(el.findtext("description")), to_8bit(el.findtext("year")),
                        to_8bit(el.findtext("publisher")), to_8bit(info.get("serial", "")),
                        info.get("alt_title", "")))
        el.clear()
    return entries


def base_title(description):
    """"007 - GoldenEye (Australia, Europe)" -> "007 - GoldenEye"."""
    title = description.strip()
    while title.endswith(")") and " (" in title:
        title = title[:title.rindex(" (")].rstrip()
    return title


def prefix_of(title):
    """The section name that serves file names beginning with the title: plain
    ASCII, as game file names are usually written ("1080 Snowboarding"), and
    without the "*" and "]" that would end the name early."""
    out = []
    for ch in title:
        if ord(ch) >= 128:
            ch = "".join(c for c in unicodedata.normalize("NFKD", ch) if ord(c) < 128)
        out.append(ch)
    text = "".join(out).replace("*", "").replace("]", ")").replace("[", "(")
    return " ".join(text.split())


def n64_gameinfo(entries):
    groups = {}
    order = []
    titles = {}
    for desc, year, publisher, serial, alt in entries:
        title = base_title(desc)
        prefix = prefix_of(title)
        if not prefix:
            continue
        if prefix not in groups:
            groups[prefix] = []
            titles[prefix] = title
            order.append(prefix)
        groups[prefix].append((desc, year, publisher, serial, alt))
    notes = [
        "Nintendo 64 (1996): Project64 and UltraHLE run the game cartridges' ROM images",
        "(.z64, .v64, .rom and similar files).",
        "The sections below are the %d titles of the Nintendo 64 software list of MAME %s;" %
        (len(order), VERSION[0]),
        "each serves every game file whose name begins with the title, so keep the title at",
        "the start of the file name (for example \"1080 Snowboarding (U) [!].z64\").",
        "Controls are those of the Nintendo 64 pad: analogue stick, digital pad, A, B, Z,",
        "L, R, Start and the four C buttons; map them in the emulator's input settings.",
    ]
    sections = []
    for prefix in order:
        versions = groups[prefix]
        title = titles[prefix]
        years = sorted({v[1] for v in versions if v[1]})
        publishers = []
        for v in versions:
            if v[2] and v[2] not in publishers:
                publishers.append(v[2])
        body = [title]
        body.append("Year: " + (", ".join(years) if years else "unknown"))
        body.append("Publisher: " + (", ".join(publishers) if publishers else "unknown"))
        body.append("Game Information: known releases:")
        for desc, year, publisher, serial, alt in versions:
            line = "- " + desc
            if serial:
                line += ", serial " + serial
            body.append(line)
            alt8 = to_8bit(alt)
            if alt and "?" not in alt8 and alt8 != desc:
                body.append("  also known as " + alt8)
        sections.append((prefix + "*", body))
    return gameinfo_text("Tavrin.exe Gameinfo.dat file for Nintendo 64",
                         "Date: made from the Nintendo 64 software list of MAME " + VERSION[0],
                         notes, sections)


# ------------------------------------------------------ field-format files

def field_value(text):
    # The importer strips one quote of either kind from each end: a value that
    # begins or ends with one is wrapped in double quotes to keep it.
    if text[:1] in ("'", '"') or text[-1:] in ("'", '"'):
        return '"' + text + '"'
    return text


def field_block(header, pairs):
    lines = ["", header]
    for game, value in pairs:
        if value:
            lines.append(game + "=" + field_value(value))
    return lines if len(lines) > 2 else []


def additional_nonmame_info(machines):
    lines = [
        "; Additional game information for Tavrin: descriptions, years and makers of the",
        "; arcade games of Zinc, Modeler, Nebula Model 2 and Vivanonno, made from the machine",
        "; list of MAME %s. Game names are MAME's set names." % VERSION[0],
    ]
    for emu in ARCADE_EMULATORS:
        games = machines_of(machines, emu["sources"])
        lines.append("")
        lines.append("[emulator=" + emu["exe"] + "]")
        lines += field_block("[DESCRIPTION]", [(m.name, m.description) for m in games])
        lines += field_block("[YEAR]", [(m.name, m.year) for m in games])
        lines += field_block("[MANUFACTURER]", [(m.name, m.manufacturer) for m in games])
    return CRLF.join(lines) + CRLF


def bios_of(m, by_name):
    """The BIOS set a machine's ROMs come from, following romof to the end."""
    seen = set()
    cur = m
    while cur.romof and cur.romof not in seen:
        seen.add(cur.romof)
        nxt = by_name.get(cur.romof)
        if nxt is None:
            return ""
        if nxt.isbios:
            return nxt.name
        cur = nxt
    return ""


def wizsort(machines, by_name):
    games = [m for m in machines if m.runnable_game()]
    lines = [
        MAME_DIRECTIVE,
        "; Driver source, screen resolution and BIOS set of every game of MAME %s," % VERSION[0],
        "; made from MAME's own machine list. The first line is always read as the MAME",
        "; directive.",
    ]
    lines += field_block("[DRIVER]", [(m.name, os.path.basename(m.sourcefile)) for m in games])
    lines += field_block("[RESOLUTION]", [(m.name, resolution_text(m)) for m in games])
    lines += field_block("[BIOS]", [(m.name, bios_of(m, by_name)) for m in games])
    return CRLF.join(lines) + CRLF


# ---------------------------------------------------------------- archives

def zip_bytes(entries):
    """A deflated zip archive of (name, bytes) entries, repeatable byte for byte."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=ZIP_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            z.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    return buf.getvalue()


def write_file(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def generate(listxml_stream, n64_path):
    """The archives' names and entries, made from a machine list and the N64 list."""
    build, machines = read_machines(listxml_stream)
    VERSION[0] = mame_version(build)
    if not VERSION[0]:
        sys.exit("gen_builtin_data: the machine list names no MAME release")
    by_name = {m.name: m for m in machines}

    gameinfo = [(emu["key"] + ".dat", encode(arcade_gameinfo(emu, machines, by_name)))
                for emu in ARCADE_EMULATORS]
    gameinfo.append(("x64.dat", encode(gameinfo_text(
        C64_TITLE, "Date: general notes, written with the built-in data of MAME " + VERSION[0],
        C64_NOTES, []))))
    gameinfo.append(("n64.dat", encode(n64_gameinfo(read_software(n64_path)))))

    return {
        "builtin_mame_list.zip": [("builtin_mame_list.txt",
                                   encode(builtin_list_text(VERSION[0], machines)))],
        "builtin_gameinfo.zip": gameinfo,
        "Additional_NonMame_Info.zip": [("Additional_NonMame_Info.dat",
                                         encode(additional_nonmame_info(machines)))],
        "wizsort.zip": [("wizsort.ini", encode(wizsort(machines, by_name)))],
    }


def write_outputs(outputs, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, entries in outputs.items():
        data = zip_bytes(entries)
        write_file(os.path.join(out_dir, name), data)
        raw = sum(len(d) for _, d in entries)
        print("%-28s %9d bytes (%d uncompressed)" % (name, len(data), raw))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listxml", help="a saved `mame -listxml` file (default: run MAME)")
    parser.add_argument("--mame", default=shutil.which("mame") or "/usr/games/mame",
                        help="the MAME program to run for -listxml")
    parser.add_argument("--n64", default="/usr/share/games/mame/hash/n64.xml",
                        help="MAME's Nintendo 64 software list")
    parser.add_argument("--out", default=os.path.join(here, "..", "src", "data", "generated"),
                        help="folder for the archives")
    args = parser.parse_args()

    # Nothing is written unless the whole machine list was read.
    if args.listxml:
        with open(args.listxml, "rb") as f:
            outputs = generate(f, args.n64)
    else:
        proc = subprocess.Popen([args.mame, "-listxml"], stdout=subprocess.PIPE)
        outputs = generate(proc.stdout, args.n64)
        if proc.wait() != 0:
            sys.exit("gen_builtin_data: %s -listxml failed" % args.mame)
    write_outputs(outputs, args.out)
    games = outputs["builtin_mame_list.zip"][0][1].count(b"\r\n") - 1
    print("MAME %s: %d games in the built-in list" % (VERSION[0], games))


if __name__ == "__main__":
    main()
