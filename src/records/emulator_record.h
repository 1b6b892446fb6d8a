// One emulator of the registry kept in TAVCFG/emus.txt.
#pragma once

#include <string>
#include <vector>

namespace tav {

inline constexpr std::size_t kMaxEmulators = 1000;

struct eemurec {
    std::string description;                     // 1, at most 240
    std::string status;                          // 2, "Y" active, "N" inactive; at most 20
    std::string programfile;                     // 3, at most 100
    std::string programfolder;                   // 4, at most 240
    std::vector<std::string> gamefolders;        // 5, each at most 250
    std::string extensions;                      // 6, at most 240
    std::vector<std::string> screenshotfolders;  // 7, each at most 250
    std::string batchfolder;                     // 9, at most 240
    std::string overridebatchfiles;              // 12, one character
    std::vector<std::string> parameters;         // 14, each at most 200
    std::string excludedfiles;                   // 15, at most 240
};

// The registry: records numbered from 1 (emurecarray[0] is record 1), and the
// find_emulator cache.
struct EmulatorRegistry {
    std::vector<eemurec> emurecarray{1};
    std::string lastFindDescription;
    int lastFindAnswer = 0;
    bool cacheValid = false;
};

}  // namespace tav
