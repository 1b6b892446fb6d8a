#include "maintenance/import_formats.h"

namespace tav {

// Placeholders until the converters are in: every file reads as the field
// format and is imported as it stands.
ImportFormat detect_import_format(const std::string&) {
    return ImportFormat::Field;
}

bool is_datafile(const std::string&) {
    return false;
}

std::string convert_datafile(Context&, const std::string& datafile, const std::string&) {
    return datafile;
}

std::string field_format_file(Context&, const std::string& path, ImportFormat, const std::string&) {
    return path;
}

}  // namespace tav
