// The two zip archives carried by the program and extracted into TAVCFG at
// start when their files are missing.
#pragma once

#include <span>

namespace tav::data {

// Holds "Additional_NonMame_Info.dat".
std::span<const unsigned char> additional_nonmame_info_zip();
// Holds "wizsort.ini".
std::span<const unsigned char> wizsort_zip();

}  // namespace tav::data
