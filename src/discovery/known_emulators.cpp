/*
 * Holds the catalogue of known emulators that the scan matches executables against, and the
 * lookups by file name. build_catalogue creates the entries and trims every text field.
 * known_emulators keeps them in a function-local static, so every caller shares one vector and an
 * index into it stays valid for the whole run; FoundEmulator::entry stores such an index.
 * find_known_emulator answers the first matching entry's index, and known_emulator_for turns that
 * into a copy or an empty entry.
 */
#include "discovery/known_emulators.h"

#include "core/program_names.h"
#include "core/text.h"

namespace tav {

namespace {

// Each row reads as category ("MAME", "Full" or "Partial"), executable name, short name,
// description, file masks separated by ';', parameter template with its <gamedir>, <gamename> or
// <shortgamename> placeholders, and excluded files separated by ';'. The "Partial" rows carry no
// parameter template. Row order matters: lookups take the first match, and indices into this list
// are kept elsewhere, so inserting a row shifts every later index.
std::vector<KnownEmulator> build_catalogue() {
    // clang-format off
    std::vector<KnownEmulator> all = {
        {"MAME", "MAME.EXE", "MAME Emulator", "M.A.M.E Standard Windows Binary ** Recommended **", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "MAMEPP.EXE", "MAME Emulator", "M.A.M.E Windows Binary Optimized for Pentium Processors", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "DMAME.EXE", "MAME DOS Emu", "M.A.M.E Standard DOS Binary", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "DMAMEPP.EXE", "MAME DOS Emu", "M.A.M.E DOS Binary Optimized for Pentium Processors", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "MAME32.EXE", "MAME Win32 Emu", "Windows M.A.M.E Emulator with it's own frontend", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "MAMEW.EXE", "MAME Win32 Emu", "Variation on the above", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"MAME", "MAMEWPP.EXE", "MAME Win32 Emu", "Variation on the above", "*.zip", "-rompath <gamedir> <gamename>", ""},
        {"Full", "APPLEWIN.EXE", "AppleWin Apple IIe", "AppleWin Apple IIe Emulator", "*.dsk;*.do;*.bin;*.nib;*.po", "<file association><gamedir><gamename>", "master.dsk"},
        // The disc image path inside BeebEm's variable uses this system's separator.
        {"Full", "BEEBEM.EXE", "BEEBEM BBC Micro", "BEEBEM BBC Micro Emulator", "*.img;*.ssd", "<setenv\"BeebDiscLoad0\"=\"S:80:discims/<gamename>\">", ""},
        {"Full", "CALLUS95.EXE", "Callus Capcom System 1", "Callus Capcom System 1 Emulator", "*.zip", "<shortgamename>", ""},
        {"Full", "DEGA.EXE", "Dega Sega Master System", "Dega - Sega Master System / Mark III / Game Gear Emulator", "*.zip;*.dgz;*.s00;*.sms;", "<gamedir><gamename>", ""},
        {"Full", "DGEN.EXE", "DGEN Sega Megadrive", "DGEN Sega Megadrive Emulator", "*.zip", "<gamedir><gamename>", ""},
        {"Full", "EPSXE.EXE", "Epsxe Playstation", "Epsxe Playstation Emulator", "*.iso;*.bin", "-nogui -loadiso <gamedir><gamename>", "scph1000.bin;scph1001.bin;scph5000.bin;scph7502.bin"},
        {"Full", "FCEU.EXE", "NES FCE Ultra", "NES FCE Ultra Nintendo Entertainment System (NES) Emulator", "*.nes", "<gamedir><gamename>", ""},
        {"Full", "FBA.EXE", "Final Burn Alpha Capcom CPS+", "Final Burn Alpha Capcom CPS-1/CPS-2/Toaplan2/Cave/Rainbow Islands Emulator", "*.zip", "<shortgamename>", "example.zip"},
        {"Full", "GENS.EXE", "Gens Sega Genesis+", "Gens SEGA Genesis/Mega-Drive/Sega-CD/Mega-CD/32X system Emulator", "*.zip", "<gamedir><gamename>", "wgens211.zip"},
        {"Full", "NEBULA.EXE", "Nebula NeoGeo/Capcom+", "Nebula NeoGeo/Capcom CPS1/Capcom CPS2/Konami/PGM Emulator", "*.zip", "<shortgamename>", "plugsrc.zip;superscalesrc.zip"},
        {"Full", "NESTICLE.EXE", "Nesticle NES", "Nesticle Nintendo Entertainment System (NES) Emulator", "*.nes", "<gamedir><gamename>", ""},
        {"Full", "PCAEWIN.EXE", "PCAEWIN Atari 2600", "PCAEWIN Atari 2600 Emulator", "*.bin;*.a26", "<gamedir>", ""},
        {"Full", "PROJECT64.EXE", "Project 64 Nintendo N64", "Project 64 Nintendo N64 Emulator", "*.zip;*.rom;*.v64;*.usa;*.jap;*.z64", "<gamedir><gamename>", ""},
        {"Full", "PT.EXE", "Project Tempest Atari Jaguar", "Project Tempest Atari Jaguar Emulator", "*.jag", "<gamename>", ""},
        {"Full", "RAINE32.EXE", "RAINE Arcade", "RAINE Arcade Machine Emulator", "*.zip", "-g <shortgamename>", ""},
        {"Full", "REALSPEC.EXE", "RealSpectrum Sinclair Spectrum", "RealSpectrum Sinclair ZX-Spectrum Emulator", "*.sna;*.z80;*.tap", "<gamedir><gamename>", ""},
        {"Full", "STELLA.EXE", "Stellax Atari 2600", "Stellax Atari 2600 Emulator", "*.bin;*.a26", "\"<gamedir><gamename>\"", ""},
        {"Full", "VCOLECO.EXE", "Virtual Colecovision", "Virtual Colecovision Coleco Colecovision Emulator", "*.rom;*.col", "<gamedir><gamename>", "coleco.rom"},
        {"Full", "VISUALBOYADVANCE.EXE", "Visual Boy Advance Gameboy", "Visual Boy Advance Gameboy and Gameboy Advance Emulator", "*.zip", "<gamedir><gamename>", "vba-beta3.zip"},
        {"Full", "WINUAE.EXE", "WINUAE Commodore Amiga", "WINUAE Commodore Amiga Emulator", "*.adf", "-s \"floppy0=<gamedir><gamename>\" -s use_gui=no", ""},
        {"Full", "X64.EXE", "X64 Vice Commodore C64", "X64 Vice Commodore C64 Emulator", "*.d64;*.t64;*.prg;*.p00;*.000;*.001;*.002", "-autostart <gamedir><gamename>", ""},
        {"Full", "ZSNESW.EXE", "ZSNES SNES", "ZSNES Super Nintendo Entertainment System (SNES) Emulator", "*.zip", "<gamedir><gamename>", ""},
        {"Full", "ZX32.EXE", "ZX32 Sinclair ZX-Spectrun", "ZX32 Sinclair ZX-Spectrum Emulator", "*.sna;*.z80;*.zxs;*.tap", "<gamedir><gamename>", ""},
        {"Partial", "CYBERSTELLA.EXE", "Cyberstella Atari 2600", "Cyberstella Atari 2600 Emulator", "*.bin;*.a26", "", ""},
        {"Partial", "FINALBURN.EXE", "Final Burn Arcade", "Final Burn Arcade Machine Emulator", "*.zip", "", ""},
        {"Partial", "MODELER.EXE", "Modeler Sega 32 and Model 1", "Modeler Sega System 32 and Model 1 Emulator", "*.zip", "", ""},
        {"Partial", "NEBULAM2.EXE", "Nebula Model 2", "Nebula Model 2 Emulator", "*.zip", "", ""},
        {"Partial", "ULTRAHLE.EXE", "UltraHLE Nintendo N64", "UltraHLE Nintendo N64 Emulator", "*.rom;*.v64;*.z64", "", ""},
        {"Partial", "VIVANONNO.EXE", "Vivanonno Namco System 22", "Vivanonno Namco System 22 Emulator", "*.zip", "", ""},
        {"Partial", "VPINBALL.EXE", "Vpinball Visual Pinmame", "Visual Pinmame Pinball Machine Emulator", "*.vpt", "", ""},
        {"Partial", "WINKAWAKS.exe", "WinKawaks Capcom + SNK", "WinKawaks Capcom + SNK Emulator", "*.zip", "", "defaultwinkawaksini.zip;neogeo.zip;sample_ini_files.zip"},
        {"Partial", "ZINC.EXE", "Zinc Sony ZN-1/2 + Namco 11", "Zinc Sony ZN-1, ZN-2 and Namco System 11 Emulator", "*.zip", "", "firmware.zip"},
    };
    // clang-format on
    for (auto& e : all) {
        // Every text field is trimmed once here, so later comparisons and stored values never
        // carry stray blanks from the table above.
        for (std::string* field : {&e.category, &e.exename, &e.name, &e.description, &e.filemasks,
                                   &e.parametertemplate, &e.excludedfiles})
            *field = trim(*field);
    }
    return all;
}

}  // namespace

const std::vector<KnownEmulator>& known_emulators() {
    // Built on the first call only; since C++11 this initialisation is thread-safe, and the same
    // vector serves every later call.
    static const std::vector<KnownEmulator> all = build_catalogue();
    return all;
}

int find_known_emulator(std::string_view fileName) {
    const auto& all = known_emulators();
    // Linear search in catalogue order, so when two rows could match the same file the earlier row
    // wins. How a file name matches an exename (letter case, extension) is decided by
    // program_name_matches, not here.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (program_name_matches(fileName, all[i].exename)) return static_cast<int>(i);
    // -1 means no catalogue entry matched; callers use it as the "not an emulator" answer.
    return -1;
}

KnownEmulator known_emulator_for(std::string_view fileName) {
    const int i = find_known_emulator(fileName);
    // An unmatched name gives a default-constructed entry rather than an error, so callers must
    // check its fields. A match is returned by value as a copy, so changing it never alters the
    // shared catalogue.
    return i < 0 ? KnownEmulator{} : known_emulators()[static_cast<std::size_t>(i)];
}

}  // namespace tav
