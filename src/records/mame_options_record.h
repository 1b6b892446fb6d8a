// One MAME option set: the switches a MAME game is started with. The default
// set lives in TAVCFG/default.txt, a game's own set in TAVCFG/<game>.txt.
#pragma once

#include <string>
#include <vector>

namespace tav {

// Field order and comments follow the keys of the options file. The member
// initialisers are the factory defaults.
struct ooptionsrec {
    bool sound = true;                     // 1
    bool window = false;                   // 2: run in a window (false: full screen)
    bool directdraw = true;                // 3
    int frameskip = 0;                     // 4
    bool autoframeskip = true;             // 5
    bool waitvsync = false;                // 6
    bool triplebuffer = false;             // 7
    int resolutionx = 0;                   // 8
    int resolutiony = 0;                   // 9
    int resolutiondepth = 0;               // 10
    int refresh = 0;                       // 11
    bool scanlines = false;                // 12
    bool switchres = true;                 // 13
    bool switchbpp = true;                 // 14
    bool maximize = true;                  // 15
    bool keepaspect = true;                // 16
    bool matchrefresh = false;             // 17
    bool syncrefresh = false;              // 18
    bool dirty = true;                     // 19
    bool throttle = true;                  // 20
    int fullscreenbrightness = 0;          // 21
    std::string effect = "none";           // 22
    int screenaspecth = 4;                 // 23
    int screenaspectv = 3;                 // 24
    bool rotate = false;                   // 25
    bool ror = false;                      // 26
    bool rol = false;                      // 27
    bool flipx = false;                    // 28
    bool flipy = false;                    // 29
    int debugresolutionw = 0;              // 30
    int debugresolutionh = 0;              // 31
    double gamma = 1.0;                    // 32, stored as a whole number
    bool antialias = true;                 // 33
    double beamrange = 1.0;                // 34, stored as a whole number
    int flicker = 0;                       // 35
    bool translucency = true;              // 36
    bool hotrodse = false;                 // 37: input devices 37-40 and 56 exclude each other
    bool hotrod = false;                   // 38
    bool mouse = false;                    // 39
    bool joystick = false;                 // 40
    int samplerate = 44100;                // 41: 11025, 22050, 33075 or 44100
    bool samples = true;                   // 42
    bool resamplefilter = true;            // 43
    int volume = 0;                        // 44: -32 to 0
    bool artwork = true;                   // 45
    bool cheat = false;                    // 46
    bool debug = false;                    // 47
    std::string recordfile = "MYINPUT";    // 48
    std::string playbackfile = "MYINPUT";  // 49
    bool log = false;                      // 50
    bool usedefault = true;                // 51: the game is started with the default set
    int recordplaybackmode = 0;            // 52: 0 normal, 1 record input, 2 play input back
    std::vector<std::string> additionalparameters;  // 53, one line per entry
    int dossoundcard = 0;                           // 54: position in the sound card list, 0 to 7
    bool disablemameparameters = false;             // 55: only the game and the additional lines
    bool lightgun = false;                          // 56
    bool steadykey = false;                         // 57
    std::string ctrlr;                              // 58
    bool skipdisclaimer = false;                    // 59
    bool skipgameinfo = false;                      // 60
    bool minimize = true;  // 61: minimise the front end while the game runs

    bool operator==(const ooptionsrec&) const = default;
};

// Key of the default set.
inline constexpr const char* kDefaultOptionsKey = "default";
// Key that forces the next load to read its file.
inline constexpr const char* kUnknownOptionsKey = "?";

// The one option set held in memory and the name of the set it holds:
// "default", a game's name, "" (default values, no file read for them) or
// "?" (unknown: the next load reads).
struct MameOptionsState {
    ooptionsrec options;
    std::string loadedKey = kUnknownOptionsKey;
};

}  // namespace tav
