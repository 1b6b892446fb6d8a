// One entry of the in-memory game list. Placeholder until the game table
// lands: the catalogue work defines its fixed capacities and byte layout.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

struct GameRow {
    std::string emuname;
    std::int32_t emurecno = 0;
    std::string romname;
    std::string romdesc;
    std::string year;
    std::string manufacturer;
    std::string date;
    char clone = ' ';
    char working = ' ';
    std::string parentrom;
    std::string therompath;
    std::int32_t thefilesize = 0;
    std::string Genre;
    std::string Category;
    std::string Driver;
    std::string Resolution;
    std::string VerAdded;
    char Mature = ' ';
    std::string BIOS;
    std::string ROMSET;
    std::uint16_t trailer = 0;
};

}  // namespace tav
