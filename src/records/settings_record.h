// The global settings record, kept in TAVCFG/settings.txt.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tav {

// Count of slots in each folder list of the MAME block: slot n of romfolders or screenshotfolders
// sits at index n - 1, so slot 100 is at [99].
inline constexpr int kFolderSlots = 100;
inline constexpr std::size_t kFolderSlotCapacity = 200;

// The MAME folder block (keys 1 to 18, 20, 21). It mirrors the MAME emulator
// record: apply_mame_record copies that record across.
struct ffoldersettingsrec {
    // Each trailing number is the field's key in the settings file. The block holds keys 1 to 18,
    // 20 and 21, and key 19 is left to findhistory in Settings.
    std::string mamefolder;                                   // 1
    std::array<std::string, kFolderSlots> romfolders;         // 2, slots 1..100 at [0..99]
    std::string mameprogram;                                  // 3
    // Indexed like romfolders: slot 1 at [0].
    std::array<std::string, kFolderSlots> screenshotfolders;  // 4
    std::string hiscorefolder;                                // 5
    std::string samplesfolder;                                // 6
    std::string cfgfolder;                                    // 7
    std::string nvramfolder;                                  // 8
    std::string memcardfolder;                                // 9
    std::string inputfolder;                                  // 10
    std::string statefolder;                                  // 11
    std::string artworkfolder;                                // 12
    std::string historyfile;                                  // 13
    std::string mameinfofile;                                 // 14
    std::string cheatfile;                                    // 15
    std::string rompathcommand;                               // 16
    std::string lastgame;                                     // 17
    bool hideclones = false;                                  // 18
    bool nostartupsounds = false;                             // 20
    bool hidemergedclones = true;                             // 21
};

// Settings adds keys 19, 22 to 26, 30 and 32 to 51 to the folder block, and no member holds keys
// 27 to 29 or 31. Because the folder block is a base, it can be assigned on its own without
// touching the fields declared here.
struct Settings : ffoldersettingsrec {
    // Entries keep the order of the find box, so the first entry is the top of the list.
    std::vector<std::string> findhistory;  // 19, the find-box list in list order
    std::string copytarget;                // 22
    bool deletecopyfirst = true;           // 23
    std::string deletedgamesfolder;        // 24
    bool deleteconfirmation = true;        // 25
    bool deletereadonly = false;           // 26
    std::string lastscreenshotfolder;      // 30
    int displaymode = 2;                   // 32
    bool deletescreenshots = true;         // 33
    bool copyconfirmation = true;          // 34
    bool copyscreenshots = true;           // 35
    std::string password;                  // 36, plain text in memory
    // The lock flags (keys 37 to 42 and 49 to 51) all start false, so a fresh record locks
    // nothing.
    bool lockdelete = false;               // 37
    bool lockcopy = false;                 // 38
    bool lockstartup = false;              // 39
    bool lockrefresh = false;              // 40
    bool lockoptions = false;              // 41
    bool lockscreenshot = false;           // 42
    bool copyalwaysask = false;            // 43
    bool deletealwaysask = false;          // 44
    bool passwordsounds = true;            // 45
    bool transparentforms = true;          // 46
    int backgroundcolour = 0;              // 47
    int displaystyle = 2;                  // 48
    bool lockedit = false;                 // 49
    bool lockimport = false;               // 50
    bool lockadult = false;                // 51
};

}  // namespace tav
